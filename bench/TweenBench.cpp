// What tweens cost per frame: every block of a full 20 x 20 x 20 grid punching at once (the
// worst a clear-zeros tap on painted rows can ask for), and making a won-sequence timeline.
#include <benchmark/benchmark.h>

#include <vector>

#include "platform/ui/Fader.h"
#include "platform/time/Tween.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

constexpr int BLOCKS = 20 * 20 * 20;

void BM_FrameWithEveryBlockPunching(benchmark::State& state) {
  HeadlessBackend backend;
  World world(backend);
  GameObject& grid = world.CreateObject("grid");
  std::vector<GameObject*> blocks;
  for (int i = 0; i < BLOCKS; ++i) blocks.push_back(&world.CreateObject("block", &grid));
  int frame = 0;
  for (auto _ : state) {
    // Restart the punches every 30 frames (0.5 s), as fresh taps would.
    if (frame++ % 30 == 0)
      for (GameObject* b : blocks) DOPunchScale(b->transform(), glm::vec3(0.2f), 0.5f, 10, 1.0f);
    world.Step();
  }
}
BENCHMARK(BM_FrameWithEveryBlockPunching)->Unit(benchmark::kMicrosecond);

void BM_BuildAndPlayAWonSequence(benchmark::State& state) {
  HeadlessBackend backend(0.5f);
  World world(backend);
  GameObject& stage = world.CreateObject("stage");
  Fader& fade = world.CreateObject("FadeScreen").AddComponent<Fader>();
  for (auto _ : state) {
    Sequence seq(world);
    seq.Append(DORotate(stage.transform(), {-22, 44, -20}, 2.0f))
        .AppendCallback([&] { fade.alpha = 0.0f; })
        .Append(DOFade(fade, 1.0f, 0.5f))
        .AppendCallback([] {})
        .Append(DOFade(fade, 0.0f, 0.5f))
        .AppendCallback([] {})
        .SetEase(Ease::Linear);
    for (int i = 0; i < 7; ++i) world.Step();
  }
}
BENCHMARK(BM_BuildAndPlayAWonSequence)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
