#include "solver/Analysis.h"

#include <gtest/gtest.h>

#include <random>

#include "solver/StageBuilder.h"

namespace Game::Solver {
namespace {

using Testing::Picture;
using Testing::StageFromLayers;

// A puzzle showing only the listed hints of the object's rows.
Puzzle WithHints(const StageDescription& stage, const std::vector<RowName>& shown) {
  const std::vector<bool> object = ObjectCells(stage);
  const Puzzle all = Puzzle::WithAllHints(stage.StageSize, object);
  Puzzle puzzle(stage.StageSize);
  for (RowName name : shown) {
    const int row = all.RowIndex(name);
    puzzle.SetHint(row, all.Hint(row));
  }
  return puzzle;
}

std::string ObjectPicture(const StageDescription& stage) {
  const Puzzle puzzle(stage.StageSize);
  std::vector<Cell> grid;
  for (bool b : ObjectCells(stage)) grid.push_back(b ? Cell::Object : Cell::Empty);
  return Picture(puzzle, grid);
}

TEST(Analysis, AStageWithEveryHintOfAPlainShapeIsLineSolvable) {
  const StageDescription stage = StageFromLayers({{"##.", "#..", "..."}, {"#..", "...", "..#"}});
  const Puzzle puzzle = Puzzle::WithAllHints(stage.StageSize, ObjectCells(stage));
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
  const Puzzle puzzle = WithHints(stage, {{Axis::X, 0, 0}, {Axis::X, 1, 0}, {Axis::X, 2, 0},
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
  const Puzzle puzzle = WithHints(stage, {{Axis::X, 0, 0}, {Axis::X, 1, 0}, {Axis::Y, 0, 0},
                                          {Axis::Y, 1, 0}});
  for (const bool knowingTheObject : {false, true}) {
    const StageAnalysis analysis =
        knowingTheObject ? Analyse(puzzle, ObjectCells(stage)) : Analyse(puzzle);
    EXPECT_FALSE(analysis.lineSolvable);
    EXPECT_EQ(analysis.uniqueness, Uniqueness::Multiple);
    EXPECT_NE(Picture(puzzle, analysis.solution), Picture(puzzle, analysis.otherSolution));
    // The two are the two diagonals.
    for (const CellGrid* g : {&analysis.solution, &analysis.otherSolution}) {
      const std::string p = Picture(puzzle, *g);
      EXPECT_TRUE(p == "#.\n.#\n" || p == ".#\n#.\n") << p;
    }
  }
}

TEST(Analysis, HintsThatContradictEachOtherHaveNoSolution) {
  Puzzle puzzle(V3{3, 1, 1});
  puzzle.SetHint(puzzle.RowIndex({Axis::X, 0, 0}), 3);
  puzzle.SetHint(puzzle.RowIndex({Axis::Z, 1, 0}), 0);
  const StageAnalysis analysis = Analyse(puzzle);
  EXPECT_FALSE(analysis.lineSolvable);
  EXPECT_EQ(analysis.uniqueness, Uniqueness::NoSolution);
}

TEST(Analysis, ASearchThatRunsOutOfNodesSaysItDoesNotKnow) {
  // A 6 x 6 x 6 grid with only the hints "three cells" on the X rows has countless solutions;
  // a search allowed two nodes cannot find two of them at the leaves.
  Puzzle puzzle(V3{6, 6, 6});
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.AxisOf(row) == Axis::X) puzzle.SetHint(row, 3);
  SearchLimits limits;
  limits.maxNodes = 2;
  EXPECT_EQ(Analyse(puzzle, limits).uniqueness, Uniqueness::Unknown);
}

// Counts the objects that satisfy the shown hints by trying every object (up to 2).
int CountSolutions(const Puzzle& puzzle) {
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
    Puzzle puzzle(size);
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
    const Uniqueness expected = solutions == 0   ? Uniqueness::NoSolution
                                : solutions == 1 ? Uniqueness::Unique
                                                 : Uniqueness::Multiple;
    EXPECT_EQ(analysis.uniqueness, expected) << "sample " << sample;
    EXPECT_EQ(guided.uniqueness, expected) << "sample " << sample << ", knowing the object";
    EXPECT_EQ(guided.lineSolvable, analysis.lineSolvable) << "sample " << sample;
    if (analysis.lineSolvable) {
      EXPECT_EQ(solutions, 1) << "sample " << sample;
    }
  }
}

}  // namespace
}  // namespace Game::Solver
