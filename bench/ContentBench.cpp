// How long the finished model of the largest shipped stage takes to read and write: the game
// reads it when a stage is won, at the moment the won sequence starts.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "model/VoxModel.h"

namespace {

std::vector<std::uint8_t> PlanetBytes() {
  std::ifstream in(std::string(HINTCUBE_ASSET_DIR) + "/Models/Planet.vox", std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_ReadVoxOfTheLargestModel(benchmark::State& state) {
  const auto bytes = PlanetBytes();
  for (auto _ : state) {
    auto model = Game::Scripts::ReadVox(bytes, "Models/Planet.vox");
    if (!model) state.SkipWithError(model.error.c_str());
    benchmark::DoNotOptimize(model);
  }
}
BENCHMARK(BM_ReadVoxOfTheLargestModel);

void BM_WriteVoxOfTheLargestModel(benchmark::State& state) {
  const auto model = Game::Scripts::ReadVox(PlanetBytes(), "Models/Planet.vox");
  if (!model) {
    state.SkipWithError(model.error.c_str());
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(Game::Scripts::WriteVox(*model.model));
}
BENCHMARK(BM_WriteVoxOfTheLargestModel);

}  // namespace

BENCHMARK_MAIN();
