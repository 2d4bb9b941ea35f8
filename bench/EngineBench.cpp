// The engine's frame cost with a full 20 x 20 x 20 grid under one turning node.
#include <benchmark/benchmark.h>

#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

constexpr int SIDE = 20;

class Turner : public Component {
 protected:
  void Update() override { transform().Rotate({0, 1, 0}, 1.0f); }
};

class Block : public Component {};

GameObject& MakeGrid(World& world) {
  GameObject& grid = world.CreateObject("grid");
  for (int x = 0; x < SIDE; ++x)
    for (int y = 0; y < SIDE; ++y)
      for (int z = 0; z < SIDE; ++z) {
        GameObject& block = world.CreateObject("block", &grid);
        block.transform().SetLocalPosition(glm::vec3(x, y, z) - glm::vec3((SIDE - 1) / 2.0f));
        // A block carries its behaviour, collider, renderer and face visuals.
        for (int c = 0; c < 4; ++c) block.AddComponent<Block>();
      }
  return grid;
}

// A frame in which the grid turns and nothing reads the blocks' world placement.
void BM_FrameWithTurningGrid(benchmark::State& state) {
  HeadlessBackend backend;
  World world(backend);
  MakeGrid(world).AddComponent<Turner>();
  for (auto _ : state) world.Step();
}
BENCHMARK(BM_FrameWithTurningGrid)->Unit(benchmark::kMicrosecond);

// Turning the grid, then reading every block's world position (what a renderer does).
void BM_TurnAndReadEveryBlock(benchmark::State& state) {
  HeadlessBackend backend;
  World world(backend);
  GameObject& grid = MakeGrid(world);
  for (auto _ : state) {
    grid.transform().Rotate({0, 1, 0}, 1.0f);
    glm::vec3 sum(0.0f);
    for (const auto& block : grid.children()) sum += block->transform().position();
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TurnAndReadEveryBlock)->Unit(benchmark::kMicrosecond);

// Making the grid from a block template, as a stage set-up does, and destroying it again.
void BM_InstantiateAndDestroyGrid(benchmark::State& state) {
  HeadlessBackend backend;
  World world(backend);
  const Template block{"block", [](GameObject& root) {
                         for (int c = 0; c < 4; ++c) root.AddComponent<Block>();
                       }};
  for (auto _ : state) {
    GameObject& grid = world.CreateObject("grid");
    for (int i = 0; i < SIDE * SIDE * SIDE; ++i) world.Instantiate(block, &grid);
    world.Destroy(grid);
  }
}
BENCHMARK(BM_InstantiateAndDestroyGrid)->Unit(benchmark::kMillisecond);

// Destroying every block one by one in a frame, as the won sequence does before the finished
// model takes the grid's place.
class DestroyChildren : public Component {
 protected:
  void Update() override {
    for (const auto& child : gameObject().children()) world().Destroy(*child);
  }
};

void BM_DestroyEveryBlockInAFrame(benchmark::State& state) {
  HeadlessBackend backend;
  World world(backend);
  for (auto _ : state) {
    state.PauseTiming();
    GameObject& grid = MakeGrid(world);
    world.Step();
    grid.AddComponent<DestroyChildren>();
    state.ResumeTiming();
    world.Step();
    state.PauseTiming();
    world.Destroy(grid);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DestroyEveryBlockInAFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
