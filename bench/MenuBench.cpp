// What the stage cards cost: the figures of a world's stages worked out afresh (par time by the
// line solver, the model's picture), and looked up again as the menus do on every visit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "app/scenes/StageFigures.h"
#include "model/StageAssets.h"
#include "platform/io/Resources.h"

namespace {

std::vector<std::string> Stages(int world) {
  Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
  return Game::Scripts::ListStageAssets(world);
}

void BM_StageCardFiguresOfAWorldWorkedOut(benchmark::State& state) {
  const int world = static_cast<int>(state.range(0));
  const std::vector<std::string> stages = Stages(world);
  for (auto _ : state) {
    Game::App::ForgetStageFigures();
    for (const std::string& stage : stages) benchmark::DoNotOptimize(Game::App::FiguresOf(world, stage).parSeconds);
  }
}
BENCHMARK(BM_StageCardFiguresOfAWorldWorkedOut)->DenseRange(1, 3)->Unit(benchmark::kMillisecond);

void BM_StageCardFiguresOfAWorldKept(benchmark::State& state) {
  const int world = static_cast<int>(state.range(0));
  const std::vector<std::string> stages = Stages(world);
  for (const std::string& stage : stages) Game::App::FiguresOf(world, stage);
  for (auto _ : state)
    for (const std::string& stage : stages) benchmark::DoNotOptimize(Game::App::FiguresOf(world, stage).parSeconds);
}
BENCHMARK(BM_StageCardFiguresOfAWorldKept)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
