// The solver's costs: a full check of the largest stage, line solving of a typical one and of
// each shipped stage, and hint selection as the content tools run it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "solver/Analysis.h"
#include "solver/HintSelection.h"
#include "solver/Puzzle.h"

namespace {

using namespace Game::Solver;

// A few overlapping balls: a blobby object like the finished models, seeded by the centres.
StageDescription Blobs(int side) {
  StageDescription stage;
  stage.StageSize = {side, side, side};
  const double s = side;
  const double balls[][4] = {{0.35, 0.4, 0.5, 0.28}, {0.68, 0.55, 0.45, 0.22},
                             {0.5, 0.78, 0.6, 0.16}, {0.3, 0.2, 0.3, 0.14}};
  for (int x = 0; x < side; ++x)
    for (int y = 0; y < side; ++y)
      for (int z = 0; z < side; ++z)
        for (const auto& b : balls) {
          const double dx = (x + 0.5) / s - b[0], dy = (y + 0.5) / s - b[1], dz = (z + 0.5) / s - b[2];
          if (dx * dx + dy * dy + dz * dz < b[3] * b[3]) {
            stage.BelongsToObject.push_back({x, y, z});
            break;
          }
        }
  return stage;
}

void CheckOfTheLargestStageWithEveryHint(benchmark::State& state) {
  StageDescription stage = Blobs(20);
  ShowAllHints(stage);
  const Puzzle puzzle = Puzzle::FromStage(stage);
  const std::vector<bool> object = ObjectCells(stage);
  for (auto _ : state) {
    const StageAnalysis analysis = Analyse(puzzle, object);
    if (!analysis.lineSolvable) state.SkipWithError("the bench stage should be line-solvable");
    benchmark::DoNotOptimize(analysis.difficulty.score);
  }
}
BENCHMARK(CheckOfTheLargestStageWithEveryHint)->Unit(benchmark::kMillisecond);

// The largest shipped stage as the checker sees it, with the hints it really shows.
void CheckOfTheShippedPlanet(benchmark::State& state) {
  const auto read = Game::Scripts::ReadStageFile(HINTCUBE_ASSET_DIR "/Stages/World_3/Planet.json");
  if (!read) {
    state.SkipWithError(read.error.c_str());
    return;
  }
  const Puzzle puzzle = Puzzle::FromStage(*read.stage);
  const std::vector<bool> object = ObjectCells(*read.stage);
  for (auto _ : state) benchmark::DoNotOptimize(Analyse(puzzle, object).difficulty.score);
}
BENCHMARK(CheckOfTheShippedPlanet)->Unit(benchmark::kMillisecond);

void LineSolvingOfATypicalStage(benchmark::State& state) {
  const HintSelection selection = SelectHints(Blobs(10), 1);
  const Puzzle puzzle = Puzzle::FromStage(selection.stage);
  Propagator propagator(puzzle);
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()));
  for (auto _ : state) {
    std::fill(grid.begin(), grid.end(), Cell::Unknown);
    if (propagator.Run(grid) != PropagationResult::Solved)
      state.SkipWithError("the selected hints should line-solve the stage");
    benchmark::DoNotOptimize(grid.data());
  }
  state.counters["shown"] = selection.shown;
}
BENCHMARK(LineSolvingOfATypicalStage)->Unit(benchmark::kMillisecond);

// Line solving of one shipped stage with the hints it shows, from nothing known to solved.
void LineSolvingOfAShippedStage(benchmark::State& state, const std::string& file) {
  const auto read = Game::Scripts::ReadStageFile(file);
  if (!read) {
    state.SkipWithError(read.error.c_str());
    return;
  }
  const Puzzle puzzle = Puzzle::FromStage(*read.stage);
  Propagator propagator(puzzle);
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()));
  for (auto _ : state) {
    std::fill(grid.begin(), grid.end(), Cell::Unknown);
    if (propagator.Run(grid) != PropagationResult::Solved) state.SkipWithError("a shipped stage should line-solve");
    benchmark::DoNotOptimize(grid.data());
  }
}

// One benchmark per stage file, named World_N/Name.
void RegisterShippedStages() {
  namespace fs = std::filesystem;
  std::vector<fs::path> files;
  std::error_code ec;
  for (const auto& entry : fs::recursive_directory_iterator(HINTCUBE_ASSET_DIR "/Stages", ec))
    if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != "Worlds.json")
      files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  for (const fs::path& file : files) {
    const std::string name = "LineSolvingOfAShippedStage/" + file.parent_path().filename().string() + "/" +
                             file.stem().string();
    benchmark::RegisterBenchmark(name.c_str(), LineSolvingOfAShippedStage, file.string())
        ->Unit(benchmark::kMillisecond);
  }
}

void HintSelectionFor10Cubed(benchmark::State& state) {
  const StageDescription stage = Blobs(10);
  int shown = 0;
  for (auto _ : state) {
    const HintSelection selection = SelectHints(stage, 1);
    shown = selection.shown;
    benchmark::DoNotOptimize(selection.stage.Xhints.data());
  }
  state.counters["shown"] = shown;
}
BENCHMARK(HintSelectionFor10Cubed)->Unit(benchmark::kMillisecond);

void RowStepOnALongRow(benchmark::State& state) {
  std::vector<Cell> row(20, Cell::Unknown);
  for (auto _ : state) {
    std::fill(row.begin(), row.end(), Cell::Unknown);
    row[3] = Cell::Object;
    benchmark::DoNotOptimize(SolveRow(109, row));
  }
}
BENCHMARK(RowStepOnALongRow);

}  // namespace

int main(int argc, char** argv) {
  RegisterShippedStages();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
