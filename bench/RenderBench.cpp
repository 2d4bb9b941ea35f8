// The CPU side of a frame in the window: walking the scene and filling the batches, for a
// 20 x 20 x 20 grid with a hint on every face (what the GL renderer then draws in two calls).
#include <benchmark/benchmark.h>

#include "platform/render/Camera.h"
#include "platform/render/FaceDecals.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/GlRenderer.h"

namespace {

struct Grid {
  Engine::HeadlessBackend backend;
  Engine::World world{backend};
  Engine::Sdl::FontAtlas font;

  explicit Grid(int n) {
    std::string error;
    if (auto file = Engine::Sdl::FontAtlas::FindFontFile(&error)) font.Build(*file, 64, &error);
    world.AddScene("Grid", [n](Engine::Scene&) {
      Engine::World& w = *Engine::World::Current();
      auto& cam = w.CreateObject("Camera");
      cam.tag = "MainCamera";
      cam.transform().SetLocalPosition({0.0f, 0.0f, -40.0f});
      cam.AddComponent<Engine::Camera>().orthographicSize = 14.0f;
      auto material = Engine::MakeMaterial("Block", {0.9f, 0.9f, 0.9f, 1.0f});
      auto& node = w.CreateObject("Grid");
      node.transform().SetLocalEulerAngles({20.0f, 30.0f, 0.0f});
      for (int x = 0; x < n; ++x)
        for (int y = 0; y < n; ++y)
          for (int z = 0; z < n; ++z) {
            auto& block = w.CreateObject("Block", &node);
            float c = (static_cast<float>(n) - 1.0f) / 2.0f;
            block.transform().SetLocalPosition({x - c, y - c, z - c});
            block.AddComponent<Engine::MeshRenderer>().material = material;
            auto& decals = block.AddComponent<Engine::FaceDecals>();
            for (int f = 0; f < Engine::FaceDecals::FACE_COUNT; ++f) {
              auto& d = decals.Edit(f);
              d.number = static_cast<std::int16_t>((x + y + z) % 20);
              d.marker = static_cast<std::uint8_t>((x + f) % 3);
              d.numberVisible = d.markerVisible = true;
            }
          }
    });
    world.LoadScene(0);
    world.Step();
  }
};

void BM_ExtractFrame20Cubed(benchmark::State& state) {
  Grid grid(20);
  Engine::Sdl::FrameBatches batches;
  for (auto _ : state) {
    Engine::Sdl::ExtractFrame(grid.world, grid.font, 1.0f, batches);
    benchmark::DoNotOptimize(batches.cubes.data());
  }
  state.counters["cubes"] = static_cast<double>(batches.cubes.size());
}
BENCHMARK(BM_ExtractFrame20Cubed)->Unit(benchmark::kMillisecond);

// The same frame as the renderer fills it, from what its last walk saw: with the grid still,
// and with the grid turning a little every frame (a drag). Only the blocks that can be seen
// are looked at.
void BM_ExtractFrame20CubedFromLastWalk(benchmark::State& state) {
  Grid grid(20);
  const bool turning = state.range(0) != 0;
  Engine::GameObject* node = nullptr;
  grid.world.VisitObjectsWhile([&](Engine::GameObject& o) {
    if (o.name == "Grid") node = &o;
    return node == nullptr;
  });
  Engine::Sdl::FrameBatches batches;
  Engine::Sdl::SceneCache cache;
  float angle = 30.0f;
  Engine::Sdl::ExtractFrame(grid.world, grid.font, 1.0f, batches, nullptr, {}, &cache);
  for (auto _ : state) {
    if (turning) node->transform().SetLocalEulerAngles({20.0f, angle += 0.5f, 0.0f});
    Engine::Sdl::ExtractFrame(grid.world, grid.font, 1.0f, batches, nullptr, {}, &cache);
    benchmark::DoNotOptimize(batches.cubes.data());
  }
  state.counters["cubes"] = static_cast<double>(batches.cubes.size());
}
BENCHMARK(BM_ExtractFrame20CubedFromLastWalk)->Arg(0)->Arg(1)->ArgNames({"turning"})->Unit(benchmark::kMicrosecond);

// Everything the CPU does for a frame before the draw calls: the batches, the nearest-first
// order and the faces that face the camera, as the renderer runs them.
void BM_PrepareFrame20Cubed(benchmark::State& state) {
  Grid grid(20);
  Engine::Sdl::FrameBatches batches;
  std::vector<std::pair<float, std::uint32_t>> keys;
  std::vector<Engine::Sdl::CubeInstance> sorted;
  std::vector<Engine::Sdl::FaceInstance> faces;
  for (auto _ : state) {
    Engine::Sdl::ExtractFrame(grid.world, grid.font, 1.0f, batches);
    Engine::Sdl::SortFrontToBack(batches.viewProjection, batches.cubes, keys, sorted);
    Engine::Sdl::ExpandVisibleFaces(sorted, batches.viewDirection, faces, batches.screenUp);
    benchmark::DoNotOptimize(faces.data());
  }
  state.counters["faces"] = static_cast<double>(faces.size());
}
BENCHMARK(BM_PrepareFrame20Cubed)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
