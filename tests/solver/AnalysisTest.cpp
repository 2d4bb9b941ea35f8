#include "solver/Analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <random>
#include <thread>

#include "solver/HintSelection.h"
#include "solver/StageBuilder.h"

namespace Game::Solver {
namespace {

using Testing::Picture;
using Testing::StageFromLayers;

// A puzzle showing only the listed hints of the object's rows.
HintGrid WithHints(const StageDescription& stage, const std::vector<RowName>& shown) {
  const std::vector<bool> object = ObjectCells(stage);
  const HintGrid all = HintGrid::WithAllHints(stage.StageSize, object);
  HintGrid puzzle(stage.StageSize);
  for (RowName name : shown) {
    const int row = all.RowIndex(name);
    puzzle.SetHint(row, all.Hint(row));
  }
  return puzzle;
}

std::string ObjectPicture(const StageDescription& stage) {
  const HintGrid puzzle(stage.StageSize);
  std::vector<Cell> grid;
  for (bool b : ObjectCells(stage)) grid.push_back(b ? Cell::Object : Cell::Empty);
  return Picture(puzzle, grid);
}

TEST(Analysis, AStageWithEveryHintOfAPlainShapeIsLineSolvable) {
  const StageDescription stage = StageFromLayers({{"##.", "#..", "..."}, {"#..", "...", "..#"}});
  const HintGrid puzzle = HintGrid::WithAllHints(stage.StageSize, ObjectCells(stage));
  const StageAnalysis analysis = Analyse(puzzle);
  EXPECT_TRUE(analysis.lineSolvable);
  EXPECT_EQ(analysis.uniqueness, Uniqueness::Unique);
  EXPECT_EQ(Picture(puzzle, analysis.solution), ObjectPicture(stage));
  EXPECT_GE(analysis.difficulty.rounds, 1);
  EXPECT_EQ(analysis.searchNodes, 0);
}

TEST(Analysis, AStageLineLogicCannotFinishCanStillBeUnique) {
  // Line logic alone stalls here; only trying a cell and meeting a contradiction settles it.
  const StageDescription stage = StageFromLayers({{"##..", "..##", "#.#.", "#..."}});
  const HintGrid puzzle = WithHints(stage, {{Axis::X, 0, 0}, {Axis::X, 1, 0}, {Axis::X, 2, 0},
                                          {Axis::X, 3, 0}, {Axis::Y, 1, 0}, {Axis::Y, 2, 0},
                                          {Axis::Y, 3, 0}});
  for (const bool knowingTheObject : {false, true}) {
    const StageAnalysis analysis =
        knowingTheObject ? Analyse(puzzle, ObjectCells(stage)) : Analyse(puzzle);
    EXPECT_FALSE(analysis.lineSolvable);
    EXPECT_EQ(analysis.uniqueness, Uniqueness::Unique);
    EXPECT_EQ(Picture(puzzle, analysis.solution), ObjectPicture(stage));
    EXPECT_GT(analysis.searchNodes, 0);
    EXPECT_GT(analysis.difficulty.openCells, 0);
    EXPECT_GT(analysis.difficulty.score, 50);
    EXPECT_NE(Picture(puzzle, analysis.lineSolution).find('?'), std::string::npos);
  }
}

TEST(Analysis, ADiagonalWithoutDepthHintsHasTwoSolutions) {
  const StageDescription stage = StageFromLayers({{"#.", ".#"}});
  const HintGrid puzzle = WithHints(stage, {{Axis::X, 0, 0}, {Axis::X, 1, 0}, {Axis::Y, 0, 0},
                                          {Axis::Y, 1, 0}});
  for (const bool knowingTheObject : {false, true}) {
    const StageAnalysis analysis =
        knowingTheObject ? Analyse(puzzle, ObjectCells(stage)) : Analyse(puzzle);
    EXPECT_FALSE(analysis.lineSolvable);
    EXPECT_EQ(analysis.uniqueness, Uniqueness::Multiple);
    EXPECT_NE(Picture(puzzle, analysis.solution), Picture(puzzle, analysis.otherSolution));
    // The two are the two diagonals, apart in every cell.
    for (const CellGrid* g : {&analysis.solution, &analysis.otherSolution}) {
      const std::string p = Picture(puzzle, *g);
      EXPECT_TRUE(p == "#.\n.#\n" || p == ".#\n#.\n") << p;
    }
    EXPECT_EQ(DifferingCells(analysis), (std::vector<int>{0, 1, 2, 3}));
  }
}

TEST(Analysis, HintsThatContradictEachOtherHaveNoSolution) {
  HintGrid puzzle(V3{3, 1, 1});
  puzzle.SetHint(puzzle.RowIndex({Axis::X, 0, 0}), 3);
  puzzle.SetHint(puzzle.RowIndex({Axis::Z, 1, 0}), 0);
  const StageAnalysis analysis = Analyse(puzzle);
  EXPECT_FALSE(analysis.lineSolvable);
  EXPECT_EQ(analysis.uniqueness, Uniqueness::NoSolution);
}

// Counts the objects that satisfy the shown hints by trying every object (up to 2).
int CountSolutions(const HintGrid& puzzle) {
  const int cells = puzzle.cellCount();
  int solutions = 0;
  std::vector<bool> object(cells);
  for (unsigned bits = 0; bits < (1u << cells) && solutions < 2; ++bits) {
    for (int c = 0; c < cells; ++c) object[c] = (bits >> c) & 1u;
    bool ok = true;
    for (int row = 0; row < puzzle.rowCount() && ok; ++row)
      ok = puzzle.Hint(row) == NO_HINT || RowHintOf(puzzle, object, row) == puzzle.Hint(row);
    solutions += ok;
  }
  return solutions;
}

TEST(Analysis, VerdictsAgreeWithTryingEveryObjectOnSmallStages) {
  std::mt19937 random(77);
  const V3 sizes[] = {{2, 2, 2}, {3, 2, 2}, {4, 3, 1}, {3, 3, 1}, {5, 2, 1}};
  for (int sample = 0; sample < 150; ++sample) {
    const V3 size = sizes[sample % 5];
    HintGrid puzzle(size);
    std::vector<bool> object(puzzle.cellCount());
    for (std::size_t c = 0; c < object.size(); ++c) object[c] = random() % 2;
    for (int row = 0; row < puzzle.rowCount(); ++row) {
      const unsigned roll = random() % 10;
      // Mostly the object's own hints; now and then a wrong one, so contradictions occur.
      if (roll < 5) puzzle.SetHint(row, RowHintOf(puzzle, object, row));
      if (roll == 9) puzzle.SetHint(row, static_cast<int>(random() % 3));
    }
    const int solutions = CountSolutions(puzzle);
    const StageAnalysis analysis = Analyse(puzzle);
    const StageAnalysis guided = Analyse(puzzle, object);
    SearchLimits satAtOnce;
    satAtOnce.maxNodes = 0;
    const StageAnalysis bySat = Analyse(puzzle, satAtOnce);
    const StageAnalysis guidedBySat = Analyse(puzzle, object, satAtOnce);
    const Uniqueness expected = solutions == 0   ? Uniqueness::NoSolution
                                : solutions == 1 ? Uniqueness::Unique
                                                 : Uniqueness::Multiple;
    EXPECT_EQ(analysis.uniqueness, expected) << "sample " << sample;
    EXPECT_EQ(guided.uniqueness, expected) << "sample " << sample << ", knowing the object";
    EXPECT_EQ(bySat.uniqueness, expected) << "sample " << sample << ", by the SAT solver";
    EXPECT_EQ(guidedBySat.uniqueness, expected) << "sample " << sample << ", by the SAT solver knowing the object";
    EXPECT_EQ(guided.lineSolvable, analysis.lineSolvable) << "sample " << sample;
    if (analysis.lineSolvable) {
      EXPECT_EQ(solutions, 1) << "sample " << sample;
    }
  }
}


// The hints of `puzzle` that `grid`, a full solution, breaks; none when it agrees with them all.
std::vector<int> RowsBroken(const HintGrid& puzzle, const CellGrid& grid) {
  std::vector<bool> object;
  for (Cell c : grid) object.push_back(c == Cell::Object);
  std::vector<int> broken;
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.Hint(row) != NO_HINT && RowHintOf(puzzle, object, row) != puzzle.Hint(row))
      broken.push_back(row);
  return broken;
}

bool Complete(const CellGrid& grid) {
  return !grid.empty() && std::find(grid.begin(), grid.end(), Cell::Unknown) == grid.end();
}

// Small stages whose answers are known, each decided three ways: by the search, by the SAT
// solver from the start (a node budget of 0) and by the SAT solver knowing the object.
TEST(Analysis, SearchAndSatSolverGiveTheKnownVerdictOnSmallStages) {
  const StageDescription diagonal = StageFromLayers({{"#.", ".#"}});
  const StageDescription stalls = StageFromLayers({{"##..", "..##", "#.#.", "#..."}});
  // Three layers, each a diagonal one way or the other; one depth row says one layer goes one
  // way, the other says one layer goes the other way, and two layers are left over.
  HintGrid threeLayers(V3{2, 2, 3});
  for (int row = 0; row < threeLayers.rowCount(); ++row)
    if (threeLayers.AxisOf(row) != Axis::Z) threeLayers.SetHint(row, 1);
  threeLayers.SetHint(threeLayers.RowIndex({Axis::Z, 0, 0}), 1);
  threeLayers.SetHint(threeLayers.RowIndex({Axis::Z, 1, 0}), 1);
  HintGrid crossing(V3{3, 2, 1});  // a full row crosses an empty column
  crossing.SetHint(crossing.RowIndex({Axis::X, 0, 0}), 3);
  crossing.SetHint(crossing.RowIndex({Axis::Y, 1, 0}), 0);
  HintGrid tooMany(V3{3, 2, 1});  // five cells in a row of three
  tooMany.SetHint(tooMany.RowIndex({Axis::X, 1, 0}), 5);
  HintGrid twoRunsOfOne(V3{2, 1, 1});  // two runs cannot fit in two cells
  twoRunsOfOne.SetHint(twoRunsOfOne.RowIndex({Axis::X, 0, 0}), 102);

  const struct {
    const char* name;
    HintGrid puzzle;
    const StageDescription* object;  // the stage the hints came from, when there is one
    Uniqueness expected;
    bool lineSolvable;
  } cases[] = {
      {"two diagonals", WithHints(diagonal, {{Axis::X, 0, 0}, {Axis::X, 1, 0}, {Axis::Y, 0, 0}, {Axis::Y, 1, 0}}),
       &diagonal, Uniqueness::Multiple, false},
      {"unique but not line-solvable",
       WithHints(stalls, {{Axis::X, 0, 0}, {Axis::X, 1, 0}, {Axis::X, 2, 0}, {Axis::X, 3, 0}, {Axis::Y, 1, 0},
                          {Axis::Y, 2, 0}, {Axis::Y, 3, 0}}),
       &stalls, Uniqueness::Unique, false},
      {"no solution though every row alone fits", threeLayers, nullptr, Uniqueness::NoSolution, false},
      {"crossing rows that contradict", crossing, nullptr, Uniqueness::NoSolution, false},
      {"a count larger than the row", tooMany, nullptr, Uniqueness::NoSolution, false},
      {"two runs in two cells", twoRunsOfOne, nullptr, Uniqueness::NoSolution, false},
      {"every hint of a plain shape", HintGrid::WithAllHints(stalls.StageSize, ObjectCells(stalls)), &stalls,
       Uniqueness::Unique, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(CountSolutions(c.puzzle), c.expected == Uniqueness::Multiple ? 2 : (c.expected == Uniqueness::Unique ? 1 : 0));
    SearchLimits satAtOnce;
    satAtOnce.maxNodes = 0;
    std::vector<std::pair<const char*, StageAnalysis>> runs = {{"search", Analyse(c.puzzle)},
                                                              {"SAT", Analyse(c.puzzle, satAtOnce)}};
    if (c.object) runs.push_back({"SAT knowing the object", Analyse(c.puzzle, ObjectCells(*c.object), satAtOnce)});
    for (const auto& [how, analysis] : runs) {
      SCOPED_TRACE(how);
      EXPECT_EQ(analysis.uniqueness, c.expected) << ToString(analysis.uniqueness);
      EXPECT_EQ(analysis.lineSolvable, c.lineSolvable);
      if (c.expected != Uniqueness::Multiple) {
        EXPECT_TRUE(DifferingCells(analysis).empty());
      }
      if (c.expected == Uniqueness::Unique) {
        ASSERT_TRUE(Complete(analysis.solution));
        EXPECT_TRUE(RowsBroken(c.puzzle, analysis.solution).empty());
        if (c.object) {
          EXPECT_EQ(Picture(c.puzzle, analysis.solution), ObjectPicture(*c.object));
        }
      }
      if (c.expected == Uniqueness::Multiple) {
        ASSERT_TRUE(Complete(analysis.solution));
        ASSERT_TRUE(Complete(analysis.otherSolution));
        EXPECT_TRUE(RowsBroken(c.puzzle, analysis.solution).empty());
        EXPECT_TRUE(RowsBroken(c.puzzle, analysis.otherSolution).empty());
        EXPECT_NE(analysis.solution, analysis.otherSolution);
      }
    }
  }
}

// Half the cells of a 10 x 10 x 10 box at random, every hint shown: line logic leaves most
// cells open and the search, knowing the object, probes them one by one for a long time.
TEST(Analysis, ALargeStageTheSearchCannotFinishIsDecidedByTheSatSolver) {
  std::mt19937 random(0);
  const HintGrid shape(V3{10, 10, 10});
  std::vector<bool> object(shape.cellCount());
  for (std::size_t c = 0; c < object.size(); ++c) object[c] = random() % 1000 < 500;
  const HintGrid puzzle = HintGrid::WithAllHints(shape.size(), object);
  SearchLimits limits;
  limits.maxNodes = 50;
  const StageAnalysis analysis = Analyse(puzzle, object, limits);
  EXPECT_FALSE(analysis.lineSolvable);
  EXPECT_GT(analysis.difficulty.openCells, 500);
  EXPECT_TRUE(analysis.satCompleted);
  ASSERT_EQ(analysis.uniqueness, Uniqueness::Multiple) << ToString(analysis.uniqueness);
  ASSERT_TRUE(Complete(analysis.otherSolution));
  EXPECT_TRUE(RowsBroken(puzzle, analysis.otherSolution).empty());
  std::vector<bool> other;
  for (Cell c : analysis.otherSolution) other.push_back(c == Cell::Object);
  EXPECT_NE(other, object);
}

TEST(Analysis, OnlyTheTimeLimitOrACancelLeaveTheVerdictUnknown) {
  // A 6 x 6 x 6 grid with only the hints "three cells" on the X rows has countless solutions;
  // a search of two nodes finds none of them, and the SAT solver takes over.
  HintGrid puzzle(V3{6, 6, 6});
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.AxisOf(row) == Axis::X) puzzle.SetHint(row, 3);
  SearchLimits fewNodes;
  fewNodes.maxNodes = 2;
  const StageAnalysis decided = Analyse(puzzle, fewNodes);
  EXPECT_EQ(decided.uniqueness, Uniqueness::Multiple) << ToString(decided.uniqueness);
  EXPECT_TRUE(decided.satCompleted);

  SearchLimits noTime = fewNodes;
  noTime.maxTime = std::chrono::milliseconds(0);
  EXPECT_EQ(Analyse(puzzle, noTime).uniqueness, Uniqueness::Unknown);
  noTime.maxNodes = 1000000;  // the search itself stops at the limit too
  EXPECT_EQ(Analyse(puzzle, noTime).uniqueness, Uniqueness::Unknown);

  const std::atomic<bool> cancelled{true};
  SearchLimits cancel = fewNodes;
  cancel.cancel = &cancelled;
  EXPECT_EQ(Analyse(puzzle, cancel).uniqueness, Uniqueness::Unknown);
  const std::atomic<bool> notCancelled{false};
  cancel.cancel = &notCancelled;
  EXPECT_EQ(Analyse(puzzle, cancel).uniqueness, Uniqueness::Multiple);

  // Raised once the SAT solver has taken over the check of a large stage of many solutions:
  // the check stops there.
  std::mt19937 random(1);
  const HintGrid shape(V3{10, 10, 10});
  std::vector<bool> object(shape.cellCount());
  for (std::size_t c = 0; c < object.size(); ++c) object[c] = random() % 2;
  const HintGrid large = HintGrid::WithAllHints(shape.size(), object);
  std::atomic<bool> stop{false};
  SearchLimits stoppable = fewNodes;
  stoppable.cancel = &stop;
  bool satStarted = false;
  stoppable.satStarting = [&] {
    satStarted = true;
    stop = true;
  };
  StageAnalysis stopped;
  std::thread worker([&] { stopped = Analyse(large, stoppable); });
  worker.join();
  EXPECT_TRUE(satStarted) << "the search alone cannot decide this stage";
  EXPECT_EQ(stopped.uniqueness, Uniqueness::Unknown) << ToString(stopped.uniqueness);

  // A stage line logic settles needs neither, and is decided however little time is left.
  const StageDescription plain = StageFromLayers({{"##.", "#..", "..."}});
  EXPECT_EQ(Analyse(HintGrid::WithAllHints(plain.StageSize, ObjectCells(plain)), noTime).uniqueness,
            Uniqueness::Unique);
}

// The stage turned into each of its 24 orientations: rows map to rows and every hint reads the
// same backwards, so a player meets the same puzzle, and the figure must not move.
HintGrid Turned(const HintGrid& puzzle, const std::array<int, 3>& axes, const std::array<bool, 3>& flip) {
  const V3 s = puzzle.size();
  const int from[3] = {s.x, s.y, s.z};
  int to[3];
  for (int a = 0; a < 3; ++a) to[axes[a]] = from[a];
  HintGrid turned(V3{to[0], to[1], to[2]});
  for (int row = 0; row < puzzle.rowCount(); ++row) {
    if (puzzle.Hint(row) == NO_HINT) continue;
    const V3 c = puzzle.CellAt(puzzle.RowCell(row, 0));
    const int at[3] = {c.x, c.y, c.z};
    int moved[3];
    for (int a = 0; a < 3; ++a) moved[axes[a]] = flip[a] ? from[a] - 1 - at[a] : at[a];
    const int cell = turned.CellIndex(moved[0], moved[1], moved[2]);
    turned.SetHint(turned.RowsThrough(cell)[axes[static_cast<int>(puzzle.AxisOf(row))]], puzzle.Hint(row));
  }
  return turned;
}

TEST(Analysis, TheDifficultyOfAStageIsTheSameInEachOfItsOrientations) {
  // A lopsided key with a bent bit, so no turn maps it onto itself, with a lean set of hints
  // that takes several rounds.
  const StageDescription drawn = StageFromLayers({{".###....", "#..#....", "#..#####", ".###..#.", "......#."},
                                                  {".###....", "#..#....", "#..####.", ".###.#..", "........"},
                                                  {"........", "........", "...#....", "........", "........"}});
  const StageDescription stage = SelectHints(drawn, 7).stage;
  const HintGrid puzzle = HintGrid::FromStage(stage);
  const StageAnalysis reference = Analyse(puzzle, ObjectCells(stage));
  ASSERT_TRUE(reference.lineSolvable);
  ASSERT_GE(reference.difficulty.rounds, 3) << "too easy to show an order of the rows";
  std::array<int, 3> axes{0, 1, 2};
  int orientations = 0;
  do {
    const bool evenPermutation = ((axes[0] < axes[1]) + (axes[1] < axes[2]) + (axes[0] < axes[2])) % 2 == 1;
    for (int flips = 0; flips < 8; ++flips) {
      const std::array<bool, 3> flip{(flips & 1) != 0, (flips & 2) != 0, (flips & 4) != 0};
      // A turn, not a mirror image: an even permutation with an even number of flips.
      if (evenPermutation != ((flip[0] + flip[1] + flip[2]) % 2 == 0)) continue;
      ++orientations;
      const StageAnalysis turned = Analyse(Turned(puzzle, axes, flip));
      SCOPED_TRACE("axes " + std::to_string(axes[0]) + std::to_string(axes[1]) + std::to_string(axes[2]) +
                   ", flips " + std::to_string(flips));
      EXPECT_TRUE(turned.lineSolvable);
      EXPECT_EQ(turned.uniqueness, Uniqueness::Unique);
      EXPECT_EQ(turned.difficulty.score, reference.difficulty.score);
      EXPECT_EQ(turned.propagation.fixedPerRound, reference.propagation.fixedPerRound);
      EXPECT_EQ(turned.difficulty.largestStep, reference.difficulty.largestStep);
    }
  } while (std::next_permutation(axes.begin(), axes.end()));
  EXPECT_EQ(orientations, 24);
}

}  // namespace
}  // namespace Game::Solver
