// Hiding hints can only take deductions away, never add them, so one pass suffices: a hint
// that had to stay when it was tried is needed by every smaller set tried later, and the
// result is a set where each shown hint is needed. The pass order decides which such set we
// reach. Each hint gets a key: how weak it is (log2 of the fillings its row allows when
// nothing else is known) plus a seeded jitter of up to four, so weak hints go first but the
// seed still varies the result.
#include "solver/HintSelection.h"

#include <algorithm>
#include <cmath>

#include "solver/Propagation.h"
#include "solver/Puzzle.h"

namespace Game::Solver {

namespace {

// SplitMix64: tiny, and the same numbers on every platform and standard library.
struct SplitMix64 {
  std::uint64_t state;
  std::uint64_t Next() {
    std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  double Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
};

bool LineSolvable(Propagator& propagator, CellGrid& grid) {
  std::fill(grid.begin(), grid.end(), Cell::Unknown);
  return propagator.Run(grid) == PropagationResult::Solved;
}

}  // namespace

void ShowAllHints(StageDescription& stage) {
  const Puzzle puzzle = Puzzle::WithAllHints(stage.StageSize, ObjectCells(stage));
  puzzle.WriteHints(stage);
}

HintSelection SelectHints(const StageDescription& stage, std::uint64_t seed) {
  HintSelection selection;
  selection.stage = stage;
  Puzzle puzzle = Puzzle::WithAllHints(stage.StageSize, ObjectCells(stage));
  selection.total = puzzle.rowCount();
  Propagator propagator(puzzle);
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()), Cell::Unknown);
  selection.lineSolvable = LineSolvable(propagator, grid);
  if (selection.lineSolvable) {
    SplitMix64 random{seed};
    std::vector<std::pair<double, int>> order;
    order.reserve(puzzle.rowCount());
    for (int row = 0; row < puzzle.rowCount(); ++row) {
      const double fillings = CountRowFillings(puzzle.Hint(row), puzzle.RowLength(row));
      order.push_back({std::log2(std::max(1.0, fillings)) + 4.0 * random.Uniform(), row});
    }
    std::sort(order.begin(), order.end(), [](const auto& l, const auto& r) {
      return l.first > r.first || (l.first == r.first && l.second < r.second);
    });
    for (const auto& [key, row] : order) {
      const int hint = puzzle.Hint(row);
      puzzle.SetHint(row, NO_HINT);
      if (!LineSolvable(propagator, grid)) puzzle.SetHint(row, hint);
    }
  }
  puzzle.WriteHints(selection.stage);
  selection.shown = puzzle.ShownHintCount();
  return selection;
}

}  // namespace Game::Solver
