// The solver's costs: a full check of the largest stage, line solving of a typical one and of
// each shipped stage, hint selection as the content tools run it and on blob stages of every
// size, and the uniqueness table of random and blob stages up to 10 x 10 x 10.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/BallStages.h"
#include "solver/Analysis.h"
#include "solver/HintSelection.h"
#include "solver/HintGrid.h"
#include "solver/SplitMix64.h"

namespace {

using namespace Game::Solver;

// A few overlapping balls: a blobby object like the finished models.
StageDescription Blobs(int side) {
  const TestSupport::Ball balls[] = {
      {0.35, 0.4, 0.5, 0.28}, {0.68, 0.55, 0.45, 0.22}, {0.5, 0.78, 0.6, 0.16}, {0.3, 0.2, 0.3, 0.14}};
  return TestSupport::BallStage(side, balls);
}

void CheckOfTheLargestStageWithEveryHint(benchmark::State& state) {
  StageDescription stage = Blobs(20);
  ShowAllHints(stage);
  const HintGrid puzzle = HintGrid::FromStage(stage);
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
  const HintGrid puzzle = HintGrid::FromStage(*read.stage);
  const std::vector<bool> object = ObjectCells(*read.stage);
  for (auto _ : state) benchmark::DoNotOptimize(Analyse(puzzle, object).difficulty.score);
}
BENCHMARK(CheckOfTheShippedPlanet)->Unit(benchmark::kMillisecond);

void LineSolvingOfATypicalStage(benchmark::State& state) {
  const HintSelection selection = SelectHints(Blobs(10), 1);
  const HintGrid puzzle = HintGrid::FromStage(selection.stage);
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
  const HintGrid puzzle = HintGrid::FromStage(*read.stage);
  Propagator propagator(puzzle);
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()));
  for (auto _ : state) {
    std::fill(grid.begin(), grid.end(), Cell::Unknown);
    if (propagator.Run(grid) != PropagationResult::Solved) state.SkipWithError("a shipped stage should line-solve");
    benchmark::DoNotOptimize(grid.data());
  }
}

void HintSelectionOfAShippedStage(benchmark::State& state, const std::string& file);

// Line solving and hint selection of each stage file, named World_N/Name.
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
    const std::string selection = "HintSelectionOfAShippedStage/" + file.parent_path().filename().string() + "/" +
                                  file.stem().string();
    benchmark::RegisterBenchmark(selection.c_str(), HintSelectionOfAShippedStage, file.string())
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

// A few balls at random places with random sizes: the blob-shaped stages of the uniqueness
// table and of hint selection.
StageDescription RandomBlobs(int side, std::uint64_t seed) {
  SplitMix64 random{seed};
  const int count = 3 + static_cast<int>(random.Next() % 3);
  std::vector<TestSupport::Ball> balls;
  for (int i = 0; i < count; ++i)
    balls.push_back({0.2 + 0.6 * random.Uniform(), 0.2 + 0.6 * random.Uniform(), 0.2 + 0.6 * random.Uniform(),
                     0.14 + 0.18 * random.Uniform()});
  return TestSupport::BallStage(side, balls);
}

// Each cell an object cell with the given chance.
std::vector<bool> RandomObject(int side, double density, std::uint64_t seed) {
  SplitMix64 random{seed};
  std::vector<bool> object(static_cast<std::size_t>(side * side * side));
  for (std::size_t c = 0; c < object.size(); ++c) object[c] = random.Uniform() < density;
  return object;
}

// The object's hints on a seeded share of the rows, the rest hidden.
HintGrid WithShownShare(V3 size, const std::vector<bool>& object, double share, std::uint64_t seed) {
  HintGrid puzzle = HintGrid::WithAllHints(size, object);
  SplitMix64 random{seed ^ 0xA5A5A5A5ull};
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (random.Uniform() >= share) puzzle.SetHint(row, NO_HINT);
  return puzzle;
}

// The uniqueness table: random and blob stages up to 10 x 10 x 10, with every hint or a share
// of them, checked under the default limits as `check` does (knowing the object) and without
// the object. The label is the verdict; "uniqueness unknown" would mean the 60 s ran out.
void UniquenessOfAStage(benchmark::State& state, int side, double density, double shownShare, bool knowing) {
  const V3 size{side, side, side};
  const std::uint64_t seed = static_cast<std::uint64_t>(side * 1000 + density * 100 + shownShare * 10);
  std::vector<bool> object;
  if (density > 0) {
    object = RandomObject(side, density, seed);
  } else {
    object = ObjectCells(RandomBlobs(side, seed));
  }
  const HintGrid puzzle = WithShownShare(size, object, shownShare, seed);
  StageAnalysis analysis;
  for (auto _ : state) {
    analysis = knowing ? Analyse(puzzle, object) : Analyse(puzzle);
    benchmark::DoNotOptimize(analysis.uniqueness);
  }
  state.SetLabel(std::string(ToString(analysis.uniqueness)) + (analysis.lineSolvable ? ", line-solvable" : "") +
                 (analysis.satCompleted ? ", by SAT" : ""));
  state.counters["open"] = analysis.difficulty.openCells;
  state.counters["nodes"] = static_cast<double>(analysis.searchNodes);
}

void RegisterUniquenessTable() {
  for (const bool knowing : {true, false})
    for (const int side : {6, 8, 10})
      for (const double density : {0.3, 0.5, 0.7, 0.0})  // 0: blobs
        for (const double shown : {1.0, 0.6}) {
          std::ostringstream name;
          name << "Uniqueness/" << (knowing ? "knowing/" : "blind/") << side << "^3/";
          if (density > 0) name << "random" << static_cast<int>(density * 100) << "%";
          else name << "blobs";
          name << "/shown" << static_cast<int>(shown * 100) << "%";
          benchmark::RegisterBenchmark(name.str().c_str(), UniquenessOfAStage, side, density, shown, knowing)
              ->Unit(benchmark::kMillisecond)
              ->Iterations(1);
        }
}

// Hint selection from every hint shown on blob stages of each size: the share hidden and the
// rounds line logic then takes, per seed of the shape.
void HintSelectionOfBlobs(benchmark::State& state) {
  const int side = static_cast<int>(state.range(0));
  const StageDescription stage = RandomBlobs(side, static_cast<std::uint64_t>(state.range(1)));
  HintSelection selection;
  for (auto _ : state) {
    selection = SelectHints(stage, 1);
    benchmark::DoNotOptimize(selection.shown);
  }
  if (!selection.lineSolvable) state.SkipWithError("the blob stage should be line-solvable with every hint");
  state.counters["hidden%"] = 100.0 * (selection.total - selection.shown) / selection.total;
  state.counters["rounds"] = selection.rounds;
}
BENCHMARK(HintSelectionOfBlobs)
    ->ArgsProduct({{8, 10, 12, 14, 16, 20}, {1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// Hint selection of each shipped stage's object, as the content tool starts it.
void HintSelectionOfAShippedStage(benchmark::State& state, const std::string& file) {
  const auto read = Game::Scripts::ReadStageFile(file);
  if (!read) {
    state.SkipWithError(read.error.c_str());
    return;
  }
  HintSelection selection;
  for (auto _ : state) {
    selection = SelectHints(*read.stage, 1);
    benchmark::DoNotOptimize(selection.shown);
  }
  const HintGrid shipped = HintGrid::FromStage(*read.stage);
  state.counters["hidden%"] = 100.0 * (selection.total - selection.shown) / selection.total;
  state.counters["shipped hidden%"] = 100.0 * (shipped.rowCount() - shipped.ShownHintCount()) / shipped.rowCount();
}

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
  RegisterUniquenessTable();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
