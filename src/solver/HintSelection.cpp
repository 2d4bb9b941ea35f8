// Hiding hints can only take deductions away, never add them, so one pass suffices: a hint
// that had to stay when it was tried is needed by every smaller set tried later, and the
// result is a set where each shown hint is needed.
//
// The pass order decides which such set we reach. Redundant hints go first: in the
// propagation with every hint shown, many rows never fix a cell, since the crossing rows have
// settled them already, while others do most of the work. Trying the idle ones first keeps
// the working ones, and reaches about a tenth fewer hints than a plain shuffle. Ties, which
// are many, are broken by a seeded jitter, so the seed still varies the result.
#include "solver/HintSelection.h"

#include <algorithm>

#include "solver/Propagation.h"
#include "solver/Puzzle.h"
#include "solver/SplitMix64.h"

namespace Game::Solver {

namespace {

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
  PropagationStats full;
  selection.lineSolvable = propagator.Run(grid, &full) == PropagationResult::Solved;
  if (selection.lineSolvable) {
    SplitMix64 random{seed};
    std::vector<std::pair<double, int>> order;  // (key, row), highest key tried first
    order.reserve(puzzle.rowCount());
    for (int row = 0; row < puzzle.rowCount(); ++row)
      order.push_back({-full.fixedByRow[row] + 2.0 * random.Uniform(), row});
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
