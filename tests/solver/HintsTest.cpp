/*
 * Pins down the number that stands for a row's hint: its count of object cells, plus 100 when they
 * form two runs or 200 for three or more. The tests encode drawn rows, split values back into
 * count and run code, and check which values fit a row length.
 */
#include "solver/Hints.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Game::Solver {
namespace {

// A row may have at most 32 characters, the buffer's size; the span stops at the row's length, so
// unset cells are never read.
int HintOf(const std::string& row) {
  bool cells[32];
  for (std::size_t i = 0; i < row.size(); ++i) cells[i] = row[i] == '#';
  return RowHintValue(std::span<const bool>(cells, row.size()));
}

TEST(Hints, EncodeTheCountAndHowManyRunsTheObjectCellsForm) {
  const struct {
    std::string row;
    int value;
  } cases[] = {
      {"#####...............", 5},
      {"##...###............", 105},
      {"#.#.#...............", 203},
      {"#.#.#.#.............", 204},  // four runs still say "three or more"
      {"....#############...", 13},   // empty cells outside the run separate nothing
      {"....................", 0},
      {"####################", 20},
      {"...................#", 1},
      {"#", 1},
      {".", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(HintOf(c.row), c.value) << c.row;
}

TEST(Hints, SplitAValueIntoCountAndRunCode) {
  EXPECT_EQ(HintCount(105), 5);
  EXPECT_EQ(HintRunCode(105), 1);
  EXPECT_EQ(HintCount(203), 3);
  EXPECT_EQ(HintRunCode(203), 2);
  EXPECT_EQ(HintCount(NO_HINT), -1);
  EXPECT_EQ(HintRunCode(NO_HINT), -1);
}

TEST(Hints, KnowWhichValuesARowCanHave) {
  // Runs need gaps between them: 203 fits 5 cells as #.#.#, but 204 needs 4 + 2 = 6.
  const struct {
    int value, length;
    bool valid;
  } cases[] = {
      {0, 1, true},    {1, 1, true},   {2, 1, false},   {101, 5, false}, {102, 3, true},
      {103, 3, false}, {203, 5, true}, {204, 5, false}, {202, 9, false}, {300, 20, false},
      {-1, 5, false},  {100, 5, false}, {20, 20, true}, {119, 20, true}, {120, 20, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(IsValidHint(c.value, c.length), c.valid) << c.value << " on " << c.length;
}

}  // namespace
}  // namespace Game::Solver
