/*
 * Runs row solving across small grids and checks the ways it can end: solved, stalled with cells
 * still unknown, or in contradiction. Each test gives a HintGrid to a Propagator, which fills a
 * separate CellGrid in place.
 */
#include "solver/Propagation.h"

#include <gtest/gtest.h>

#include <numeric>

#include "solver/StageBuilder.h"

namespace Game::Solver {
namespace {

using Testing::Picture;
using Testing::StageFromLayers;

TEST(Propagation, WorksInRoundsUntilEveryCellIsKnown) {
  // An L in one layer: the full bottom row settles first, then the rows it crosses.
  const StageDescription stage = StageFromLayers({{"###", "#..", "#.."}});
  HintGrid puzzle = HintGrid::WithAllHints(stage.StageSize, ObjectCells(stage));
  // In a one-layer stage a Z row is a single cell, so its hint would settle that cell without any
  // crossing row.
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.AxisOf(row) == Axis::Z) puzzle.SetHint(row, NO_HINT);
  Propagator propagator(puzzle);
  CellGrid grid(puzzle.cellCount(), Cell::Unknown);
  PropagationStats stats;
  ASSERT_EQ(propagator.Run(grid, &stats), PropagationResult::Solved);
  EXPECT_EQ(Picture(puzzle, grid), "###\n#..\n#..\n");
  EXPECT_EQ(std::accumulate(stats.fixedPerRound.begin(), stats.fixedPerRound.end(), 0), 9);
  EXPECT_GE(stats.rounds(), 1);
  EXPECT_LE(stats.usefulSteps, stats.rowSteps);
  // The bottom row's hint of 3 fixes three unknown cells at once, and no row here is longer.
  EXPECT_EQ(stats.largestStep, 3);
}

TEST(Propagation, StallsWhereNoRowDecidesAndLeavesTheRestOpen) {
  // Every X and Y row has hint 1 on two cells, which both diagonals satisfy, so no row alone can
  // fix a cell.
  const StageDescription stage = StageFromLayers({{"#.", ".#"}});
  HintGrid puzzle = HintGrid::WithAllHints(stage.StageSize, ObjectCells(stage));
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.AxisOf(row) == Axis::Z) puzzle.SetHint(row, NO_HINT);
  Propagator propagator(puzzle);
  CellGrid grid(puzzle.cellCount(), Cell::Unknown);
  EXPECT_EQ(propagator.Run(grid), PropagationResult::Stalled);
  EXPECT_EQ(Picture(puzzle, grid), "??\n??\n");
}

TEST(Propagation, FromOneChangedCellFollowsItsRowsAndRecordsWhatItFixed) {
  const StageDescription stage = StageFromLayers({{"#.", ".#"}});
  HintGrid puzzle = HintGrid::WithAllHints(stage.StageSize, ObjectCells(stage));
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.AxisOf(row) == Axis::Z) puzzle.SetHint(row, NO_HINT);
  Propagator propagator(puzzle);
  CellGrid grid(puzzle.cellCount(), Cell::Unknown);
  const int corner = puzzle.CellIndex(0, 0, 0);
  // Emptying this corner forces object cells at (1,0) and (0,1), and their other rows then empty
  // (1,1): three cells fixed.
  grid[corner] = Cell::Empty;
  std::vector<int> trail;
  const int changed[] = {corner};
  EXPECT_EQ(propagator.RunFrom(grid, changed, nullptr, &trail), PropagationResult::Solved);
  EXPECT_EQ(Picture(puzzle, grid), ".#\n#.\n");
  EXPECT_EQ(trail.size(), 3u);  // the three cells the choice forced, not the choice itself
}

TEST(Propagation, ReportsAContradictionBetweenCrossingRows) {
  HintGrid puzzle(V3{2, 2, 1});
  puzzle.SetHint(puzzle.RowIndex({Axis::X, 0, 0}), 2);  // the bottom row is full
  puzzle.SetHint(puzzle.RowIndex({Axis::Y, 0, 0}), 0);  // but its first column is empty
  Propagator propagator(puzzle);
  CellGrid grid(puzzle.cellCount(), Cell::Unknown);
  EXPECT_EQ(propagator.Run(grid), PropagationResult::Contradiction);
  // The propagator is usable again afterwards: nothing stays queued.
  puzzle.SetHint(puzzle.RowIndex({Axis::Y, 0, 0}), 1);
  // Cells fixed under the old hints must not carry over. The propagator was built before the hint
  // changed, so this passes only if it works from the puzzle's current hints.
  std::fill(grid.begin(), grid.end(), Cell::Unknown);
  EXPECT_NE(propagator.Run(grid), PropagationResult::Contradiction);
}

}  // namespace
}  // namespace Game::Solver
