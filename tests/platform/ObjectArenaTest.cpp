// The memory scene objects live in: handed out side by side, and given back whole.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <thread>
#include <vector>

#include "platform/io/Log.h"
#include "platform/core/ObjectArena.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

struct Plain final : Component {};

struct Part {
  std::uint8_t bytes[200] = {};
};

// The calling thread keeps one chunk as its current one, so after everything is freed at most
// that one more chunk than before may be left.
constexpr std::size_t CURRENT_CHUNK = 1;

TEST(ObjectArena, ObjectsMadeOneAfterAnotherSitSideBySide) {
  std::vector<std::shared_ptr<Part>> parts;
  for (int i = 0; i < 100; ++i) parts.push_back(MakeArenaShared<Part>());
  // A shared object is its control block and the value, rounded up to 16 bytes.
  const std::ptrdiff_t step = reinterpret_cast<char*>(parts[1].get()) - reinterpret_cast<char*>(parts[0].get());
  int adjacent = 0;
  for (std::size_t i = 1; i < parts.size(); ++i)
    if (reinterpret_cast<char*>(parts[i].get()) - reinterpret_cast<char*>(parts[i - 1].get()) == step) ++adjacent;
  EXPECT_GE(step, static_cast<std::ptrdiff_t>(sizeof(Part)));
  EXPECT_LE(step, static_cast<std::ptrdiff_t>(sizeof(Part) + 32));
  EXPECT_GE(adjacent, 97) << "only a chunk boundary may break the run";
}

TEST(ObjectArena, ChunksGoBackOnceEverythingInThemIsFreed) {
  const std::size_t before = ObjectArena::LiveChunks();
  std::vector<std::shared_ptr<Part>> parts;
  for (int i = 0; i < 2000; ++i) parts.push_back(MakeArenaShared<Part>());  // several chunks
  EXPECT_GT(ObjectArena::LiveChunks(), before + 3);
  // Freed out of order, with a weak handle outliving its object for a while: the first part
  // lies in a chunk that is no longer current.
  std::weak_ptr<Part> first = parts.front();
  for (std::size_t i = 0; i < parts.size(); i += 2) parts[i].reset();
  for (std::size_t i = 1; i < parts.size(); i += 2) parts[i].reset();
  EXPECT_TRUE(first.expired());
  const std::size_t held = ObjectArena::LiveChunks();
  first.reset();
  EXPECT_EQ(ObjectArena::LiveChunks(), held - 1) << "the weak handle held its control block's chunk";
  EXPECT_LE(ObjectArena::LiveChunks(), before + CURRENT_CHUNK);
}

TEST(ObjectArena, ObjectsMayBeFreedOnAnotherThreadThanTheOneThatMadeThem) {
  const std::size_t before = ObjectArena::LiveChunks();
  std::vector<std::shared_ptr<Part>> madeThere;
  std::thread maker([&] {
    for (int i = 0; i < 1000; ++i) madeThere.push_back(MakeArenaShared<Part>());
  });
  maker.join();  // its current chunk was let go when it ended
  std::vector<std::shared_ptr<Part>> madeHere;
  for (int i = 0; i < 1000; ++i) madeHere.push_back(MakeArenaShared<Part>());
  std::thread freer([&] { madeHere.clear(); });
  freer.join();
  madeThere.clear();
  EXPECT_LE(ObjectArena::LiveChunks(), before + CURRENT_CHUNK);
}

TEST(ObjectArena, LargeObjectsComeFromTheGeneralHeap) {
  struct Big {
    std::uint8_t bytes[ObjectArena::MAX_ARENA_BYTES + 1] = {};
  };
  const std::size_t before = ObjectArena::LiveChunks();
  std::vector<std::shared_ptr<Big>> big;
  for (int i = 0; i < 40; ++i) big.push_back(MakeArenaShared<Big>());
  EXPECT_LE(ObjectArena::LiveChunks(), before + CURRENT_CHUNK);
  big.clear();
}

TEST(ObjectArena, AWorldGivesBackTheMemoryOfEveryObjectItDestroyed) {
  Log::SetStderrEnabled(false);
  const std::size_t before = ObjectArena::LiveChunks();
  {
    HeadlessBackend backend;
    World world(backend);
    Template block{"Block", [](GameObject& root) { root.AddComponent<Plain>(); }};
    GameObject& grid = world.CreateObject("Grid");
    for (int i = 0; i < 8000; ++i) world.Instantiate(block, &grid);
    EXPECT_GT(ObjectArena::LiveChunks(), before + 10);
    world.Destroy(grid);
    world.Step();
    EXPECT_LE(ObjectArena::LiveChunks(), before + 2) << "the grid's chunks stay held after it was destroyed";
  }
  EXPECT_LE(ObjectArena::LiveChunks(), before + CURRENT_CHUNK);
  Log::SetStderrEnabled(true);
}

}  // namespace
