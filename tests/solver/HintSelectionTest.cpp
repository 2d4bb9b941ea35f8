/*
 * Checks how hints are chosen for a stage: enough must stay for line logic to finish it, and with
 * default options none may be spare. Stages are built from fixed seeds or fixed shapes, so a run
 * can be repeated. SelectHints returns a stage with its hint lists filled in, and the tests turn
 * that stage back into a HintGrid and pass it to Analyse. The solver thus confirms independently
 * what the selection reports about itself, such as its rounds, difficulty and line solvability.
 */
#include "support/BallStages.h"
#include "solver/HintSelection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <random>

#include "solver/Analysis.h"
#include "solver/StageBuilder.h"

namespace Game::Solver {
namespace {

// A lumpy object: a seeded random walk of blobs, more like a model than noise is.
StageDescription LumpyStage(V3 size, unsigned seed) {
  StageDescription stage;
  stage.StageSize = size;
  std::mt19937 random(seed);
  HintGrid grid(size);
  std::vector<bool> object(grid.cellCount());
  V3 at{size.x / 2, size.y / 2, size.z / 2};
  // The walk takes half as many steps as there are cells but may revisit some, so at most half the
  // box is filled: 108 of 216 cells for 6x6x6. Each step moves at most one cell along one axis, so
  // the object stays in one piece.
  for (int step = 0; step < grid.cellCount() / 2; ++step) {
    object[grid.CellIndex(at.x, at.y, at.z)] = true;
    // Pointers into `at` let the drawn axis be moved in place. At a wall the clamp leaves the walk
    // where it is, and the step marks the same cell again.
    int* axis[] = {&at.x, &at.y, &at.z};
    const int sides[] = {size.x, size.y, size.z};
    const int a = static_cast<int>(random() % 3);
    *axis[a] = std::clamp(*axis[a] + (random() % 2 ? 1 : -1), 0, sides[a] - 1);
  }
  // Listing from the flags rather than during the walk enters a revisited cell only once, in index
  // order.
  for (int c = 0; c < grid.cellCount(); ++c)
    if (object[c]) stage.BelongsToObject.push_back(grid.CellAt(c));
  return stage;
}

// Analyse gets only the puzzle, not the object, so the answer rests on the shown hints alone.
bool LineSolvable(const HintGrid& puzzle) { return Analyse(puzzle).lineSolvable; }

TEST(HintSelection, ShowAllHintsGivesEveryRowTheObjectsHint) {
  StageDescription stage = LumpyStage({4, 3, 2}, 3);
  ShowAllHints(stage);
  // There is one row along an axis for each pair of coordinates on the other two: in a 4x3x2 box
  // that is 6 along X, 8 along Y and 12 along Z.
  EXPECT_EQ(stage.Xhints.size(), 3u * 2u);
  EXPECT_EQ(stage.Yhints.size(), 4u * 2u);
  EXPECT_EQ(stage.Zhints.size(), 4u * 3u);
  const HintGrid puzzle = HintGrid::FromStage(stage);
  const std::vector<bool> object = ObjectCells(stage);
  for (int row = 0; row < puzzle.rowCount(); ++row)
    EXPECT_EQ(puzzle.Hint(row), RowHintOf(puzzle, object, row)) << "row " << row;
}

// A few overlapping balls, like most finished models.
StageDescription BlobStage(int side) {
  const TestSupport::Ball balls[] = {{0.35, 0.4, 0.5, 0.3}, {0.68, 0.55, 0.45, 0.24}, {0.5, 0.78, 0.6, 0.18}};
  return TestSupport::BallStage(side, balls);
}

TEST(HintSelection, KeepsTheStageLineSolvableWithOnlyHintsItNeeds) {
  const struct {
    const char* name;
    StageDescription stage;
  } cases[] = {{"lumpy 6x6x6", LumpyStage({6, 6, 6}, 11)}, {"blobs 8x8x8", BlobStage(8)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const HintSelection selection = SelectHints(c.stage, 1);
    ASSERT_TRUE(selection.lineSolvable);
    EXPECT_FALSE(selection.cancelled);
    EXPECT_EQ(selection.stage.BelongsToObject.size(), c.stage.BelongsToObject.size());
    HintGrid puzzle = HintGrid::FromStage(selection.stage);
    EXPECT_EQ(puzzle.ShownHintCount(), selection.shown);
    EXPECT_EQ(selection.total, puzzle.rowCount());
    // Strictly fewer, so a selection that hides nothing cannot pass.
    EXPECT_LT(selection.shown, selection.total);

    const std::vector<bool> object = ObjectCells(c.stage);
    const StageAnalysis analysis = Analyse(puzzle);
    ASSERT_TRUE(analysis.lineSolvable);
    EXPECT_EQ(selection.rounds, analysis.difficulty.rounds);
    // Hides one hint at a time and expects line logic to stall. The hint is put back before the
    // next row, so each is judged against the whole selected set. This shows that no single hint
    // is spare, not that no smaller set exists.
    for (int row = 0; row < puzzle.rowCount(); ++row) {
      const int hint = puzzle.Hint(row);
      if (hint == NO_HINT) continue;
      EXPECT_EQ(hint, RowHintOf(puzzle, object, row)) << "row " << row;
      puzzle.SetHint(row, NO_HINT);
      EXPECT_FALSE(LineSolvable(puzzle)) << "row " << row << " could have been hidden too";
      puzzle.SetHint(row, hint);
    }
  }
}

TEST(HintSelection, KeepingTheDifficultyBoundsTheRoundsOfLineLogic) {
  const StageDescription stage = BlobStage(8);
  const HintSelection free = SelectHints(stage, 3);
  ASSERT_TRUE(free.lineSolvable);
  // One round below what the same seed reaches unbounded, so the free selection itself would break
  // the bound: 4 free rounds give a bound of 3.
  const int bound = free.rounds - 1;
  ASSERT_GE(bound, 1) << "the stage should take a few rounds once its hints are chosen freely";
  HintSelectionOptions keep;
  keep.maxRounds = bound;
  const HintSelection kept = SelectHints(stage, 3, keep);
  ASSERT_TRUE(kept.lineSolvable);
  const StageAnalysis analysis = Analyse(HintGrid::FromStage(kept.stage));
  EXPECT_TRUE(analysis.lineSolvable);
  EXPECT_LE(analysis.difficulty.rounds, bound);
  EXPECT_EQ(kept.rounds, analysis.difficulty.rounds);
  EXPECT_LT(kept.shown, kept.total) << "the bound still lets some hints go";
}

TEST(HintSelection, ACancelledSelectionIsStillLineSolvable) {
  const StageDescription stage = BlobStage(8);
  // Raised before the call, so the selection meets the cancel from the start. The options hold
  // only a pointer, so the flag must outlive the call.
  const std::atomic<bool> cancelled{true};
  HintSelectionOptions options;
  options.cancel = &cancelled;
  const HintSelection selection = SelectHints(stage, 1, options);
  EXPECT_TRUE(selection.cancelled);
  EXPECT_TRUE(selection.lineSolvable);
  EXPECT_TRUE(Analyse(HintGrid::FromStage(selection.stage)).lineSolvable);
}

TEST(HintSelection, TheSameSeedGivesTheSameHintsAndOtherSeedsVary) {
  const StageDescription stage = LumpyStage({7, 5, 6}, 5);
  const HintSelection first = SelectHints(stage, 42);
  const HintSelection again = SelectHints(stage, 42);
  EXPECT_EQ(first.stage.Xhints, again.stage.Xhints);
  EXPECT_EQ(first.stage.Yhints, again.stage.Yhints);
  EXPECT_EQ(first.stage.Zhints, again.stage.Zhints);
  bool varied = false;
  // Two seeds may happen to choose the same hints, so up to six are tried and the first difference
  // ends the loop.
  for (std::uint64_t seed = 1; seed <= 6 && !varied; ++seed) {
    const HintSelection other = SelectHints(stage, seed);
    varied = other.stage.Xhints != first.stage.Xhints || other.stage.Yhints != first.stage.Yhints ||
             other.stage.Zhints != first.stage.Zhints;
  }
  EXPECT_TRUE(varied);
}

TEST(HintSelection, KeepsEveryHintWhenEvenAllOfThemLeaveAGuess) {
  // Two checkerboards give every row the hint 1: no hint can tell them apart.
  const StageDescription stage = Testing::StageFromLayers({{"#.", ".#"}, {".#", "#."}});
  const HintSelection selection = SelectHints(stage, 1);
  EXPECT_FALSE(selection.lineSolvable);
  EXPECT_EQ(selection.shown, selection.total);
  // A 2x2x2 box has four rows along each of three axes, 12 in all, and every one keeps its hint.
  EXPECT_EQ(selection.stage.Xhints.size() + selection.stage.Yhints.size() +
                selection.stage.Zhints.size(),
            12u);
}

TEST(HintSelection, SeveralSeedsKeepTheFewestHintsOrTheDifficultyNearestTheTarget) {
  const StageDescription stage = LumpyStage({7, 6, 6}, 9);
  std::vector<HintSelection> single;
  HintSelectionOptions one;
  one.seeds = 1;
  // Seeds 20 to 23 one by one, the same four that a selection with four seeds starting at 20 is
  // expected to try.
  for (std::uint64_t seed = 20; seed < 24; ++seed) single.push_back(SelectHints(stage, seed, one));
  HintSelectionOptions four;
  four.seeds = 4;
  const HintSelection fewest = SelectHints(stage, 20, four);
  int least = single[0].shown;
  for (const HintSelection& s : single) least = std::min(least, s.shown);
  EXPECT_EQ(fewest.shown, least);
  EXPECT_EQ(HintGrid::FromStage(fewest.stage).ShownHintCount(), least);

  // Aim at the seed whose figure lies furthest from the fewest-hints one: it must be chosen.
  const auto far = std::max_element(single.begin(), single.end(), [&](const auto& a, const auto& b) {
    return std::abs(a.difficulty - fewest.difficulty) < std::abs(b.difficulty - fewest.difficulty);
  });
  // With equal figures the aimed selection would match whatever it chose, and the check would
  // prove nothing.
  ASSERT_NE(far->difficulty, fewest.difficulty) << "the seeds should not all score alike";
  four.targetDifficulty = far->difficulty;
  const HintSelection aimed = SelectHints(stage, 20, four);
  // The target is exactly one seed's figure, so the nearest distance is zero. Figures are compared
  // rather than hints, since two seeds may share one.
  EXPECT_EQ(aimed.difficulty, far->difficulty);
  EXPECT_EQ(Analyse(HintGrid::FromStage(aimed.stage)).difficulty.score, far->difficulty);
  EXPECT_TRUE(Analyse(HintGrid::FromStage(aimed.stage)).lineSolvable);
}

TEST(HintSelection, ACapOnOneAxisSharePrefersASetWithinIt) {
  // Here the fewest hints lean on one axis more than another seed's set does.
  const StageDescription stage = LumpyStage({7, 6, 6}, 9);
  // The largest part of any one axis's rows that show a hint. In 7x6x6, 18 of 36 X rows, 28 of 42
  // Y rows and 21 of 42 Z rows give 0.5, 0.67 and 0.5, so 0.67.
  auto worstShare = [&](const HintSelection& s) {
    const HintGrid grid = HintGrid::FromStage(s.stage);
    double worst = 0.0;
    for (const Axis axis : {Axis::X, Axis::Y, Axis::Z}) {
      int rows = 0, shown = 0;
      for (int row = 0; row < grid.rowCount(); ++row) {
        if (grid.AxisOf(row) != axis) continue;
        ++rows;
        shown += grid.Hint(row) != NO_HINT;
      }
      worst = std::max(worst, static_cast<double>(shown) / rows);
    }
    return worst;
  };
  HintSelectionOptions one;
  one.seeds = 1;
  double leastLean = 1.0;
  for (std::uint64_t seed = 5; seed < 11; ++seed) leastLean = std::min(leastLean, worstShare(SelectHints(stage, seed, one)));
  HintSelectionOptions six;
  six.seeds = 6;
  const HintSelection loose = SelectHints(stage, 5, six);
  ASSERT_GT(worstShare(loose), leastLean) << "the fewest hints should lean on one axis more than some seed does";
  HintSelectionOptions capped = six;
  // The cap equals the share of the least leaning seed, so at least one of the six candidates fits
  // within it.
  capped.maxAxisShown = leastLean;
  const HintSelection kept = SelectHints(stage, 5, capped);
  ASSERT_TRUE(kept.lineSolvable);
  EXPECT_TRUE(Analyse(HintGrid::FromStage(kept.stage)).lineSolvable);
  EXPECT_LE(worstShare(kept), capped.maxAxisShown + 1e-9);
  EXPECT_EQ(kept.axisExcess, 0);
  // The uncapped choice already has the fewest hints of the same six seeds, so the capped one can
  // at best tie with it.
  EXPECT_GE(kept.shown, loose.shown) << "the cap costs hints, never saves them";
}

}  // namespace
}  // namespace Game::Solver
