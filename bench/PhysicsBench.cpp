// A tap on the biggest puzzle: one ray cast through a turned 20 x 20 x 20 grid of blocks.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

constexpr int SIZE = 20;

struct Puzzle {
  Puzzle() {
    world.screen().width = 1080;
    world.screen().height = 2340;
    GameObject& cam = world.CreateObject("Main Camera");
    cam.tag = "MainCamera";
    cam.transform().SetPosition({0, 0, -5});
    camera = &cam.AddComponent<Camera>();
    camera->orthographicSize = 1.2f;
    grid = &world.CreateObject("grid");
    grid->transform().SetEulerAngles({-25, 35, 0});
    grid->transform().SetLocalScale(glm::vec3(1.0f / SIZE));
    for (int x = 0; x < SIZE; ++x)
      for (int y = 0; y < SIZE; ++y)
        for (int z = 0; z < SIZE; ++z) {
          GameObject& b = world.CreateObject("block", grid);
          b.transform().SetLocalPosition(glm::vec3(x, y, z) - (SIZE - 1) * 0.5f);
          b.AddComponent<BoxCollider>();
          blocks.push_back(&b);
        }
    std::mt19937 random(1);
    std::uniform_real_distribution<float> px(300, 780), py(900, 1440);
    for (int i = 0; i < 256; ++i) taps.push_back({px(random), py(random)});
  }
  HeadlessBackend backend;
  World world{backend};
  Camera* camera = nullptr;
  GameObject* grid = nullptr;
  std::vector<GameObject*> blocks;
  std::vector<glm::vec2> taps;
};

// A tap with nothing changed since the last one.
void BM_TapRaycast(benchmark::State& state) {
  Puzzle p;
  std::size_t i = 0;
  int hits = 0;
  for (auto _ : state) {
    RaycastHit hit;
    hits += Physics::Raycast(p.world, p.camera->ScreenPointToRay(p.taps[i++ % p.taps.size()]), 10, ALL_LAYERS, &hit);
    benchmark::DoNotOptimize(hit);
  }
  state.counters["hit share"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TapRaycast);

// A drag update that turns the grid, then a cast: the parent moved, the blocks did not. Most
// of this is the turn itself (every block's world matrix is marked stale), not the cast.
void BM_TapAfterTurning(benchmark::State& state) {
  Puzzle p;
  std::size_t i = 0;
  float angle = 0;
  for (auto _ : state) {
    p.grid->transform().SetEulerAngles({-25, angle += 1.0f, 0});
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::Raycast(p.world, p.camera->ScreenPointToRay(p.taps[i++ % p.taps.size()]), 10, ALL_LAYERS, &hit));
  }
}
BENCHMARK(BM_TapAfterTurning);

// The tap after the previous tap broke a block (its object switched off).
void BM_TapAfterBreaking(benchmark::State& state) {
  Puzzle p;
  std::size_t i = 0;
  for (auto _ : state) {
    GameObject* b = p.blocks[i % p.blocks.size()];
    b->SetActive(!b->activeSelf());
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::Raycast(p.world, p.camera->ScreenPointToRay(p.taps[i++ % p.taps.size()]), 10, ALL_LAYERS, &hit));
  }
}
BENCHMARK(BM_TapAfterBreaking);

// The tap after one block was punched (its scale changed): the grid's cache is rebuilt.
void BM_TapAfterABlockMoved(benchmark::State& state) {
  Puzzle p;
  std::size_t i = 0;
  for (auto _ : state) {
    p.blocks[i % p.blocks.size()]->transform().SetLocalScale(glm::vec3(i % 2 ? 1.0f : 1.1f));
    RaycastHit hit;
    benchmark::DoNotOptimize(Physics::Raycast(p.world, p.camera->ScreenPointToRay(p.taps[i++ % p.taps.size()]), 10, ALL_LAYERS, &hit));
  }
}
BENCHMARK(BM_TapAfterABlockMoved);

}  // namespace

BENCHMARK_MAIN();
