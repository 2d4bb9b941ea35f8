#include "solver/ParTime.h"

#include <gtest/gtest.h>

#include "solver/Analysis.h"
#include "solver/StageBuilder.h"

namespace Game::Solver {
namespace {

using Testing::StageFromLayers;

TEST(ParTime, TheFormulaCountsBlocksRoundsAndSidesAndRoundsUpToTenSeconds) {
  struct Case {
    int blocks, rounds;
    V3 size;
    int par;
  };
  const Case cases[] = {
      {0, 0, {1, 1, 1}, 20},       // nothing to do still leaves the fixed start
      {2, 0, {1, 1, 1}, 30},       // 21 s is rounded up, never down
      {10, 1, {3, 3, 3}, 40},      // 20 + 5 + 9 = 34
      {10, 3, {3, 3, 3}, 60},      // two more rounds, two more sweeps: 52
      {18, 2, {5, 5, 2}, 60},      // 20 + 9 + 24 = 53
      {6750, 9, {20, 20, 20}, 3940},  // 20 + 3375 + 540 = 3935
  };
  for (const Case& c : cases) {
    ParFigures figures;
    figures.blocksToBreak = c.blocks;
    figures.rounds = c.rounds;
    figures.size = c.size;
    EXPECT_EQ(ParSeconds(figures), c.par) << c.blocks << " blocks, " << c.rounds << " rounds";
  }
}

TEST(ParTime, FiguresComeFromTheShownHintsAndTheObject) {
  StageDescription stage = StageFromLayers({{"##.", "#..", "..."}, {"#..", "...", "..#"}});
  const std::vector<bool> object = ObjectCells(stage);
  const HintGrid all = HintGrid::WithAllHints(stage.StageSize, object);
  all.WriteHints(stage);

  const ParFigures figures = ParFiguresOf(stage);
  EXPECT_EQ(figures.size, (V3{3, 3, 2}));
  EXPECT_EQ(figures.blocksToBreak, 18 - 5);
  // The same rounds the stage check reports as part of the difficulty.
  EXPECT_EQ(figures.rounds, Analyse(all).difficulty.rounds);
  EXPECT_GE(figures.rounds, 1);
  EXPECT_EQ(ParTimeOf(stage), ParSeconds(figures));
}

TEST(ParTime, HintsThatCostARoundWhenHiddenLengthenThePar) {
  // One layer deep, each Z row is a single cell and gives it away at once. Without them the
  // rows across settle the picture over several rounds.
  StageDescription shown = StageFromLayers({{".##.", "#...", "...."}});
  HintGrid::WithAllHints(shown.StageSize, ObjectCells(shown)).WriteHints(shown);
  StageDescription hidden = shown;
  hidden.Zhints.clear();

  const ParFigures all = ParFiguresOf(shown);
  const ParFigures fewer = ParFiguresOf(hidden);
  EXPECT_EQ(all.rounds, 1);
  EXPECT_GT(fewer.rounds, all.rounds);
  EXPECT_EQ(fewer.blocksToBreak, all.blocksToBreak);
  EXPECT_GT(ParSeconds(fewer), ParSeconds(all));
}

TEST(ParTime, AStageWithNoHintsShownHasNoRounds) {
  const StageDescription stage = StageFromLayers({{"#.", ".#"}});
  const ParFigures figures = ParFiguresOf(stage);
  EXPECT_EQ(figures.rounds, 0);
  EXPECT_EQ(figures.blocksToBreak, 2);
}

}  // namespace
}  // namespace Game::Solver
