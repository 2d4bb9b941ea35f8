// The row step against brute force: every filling of the row is tried, and a cell is fixed
// exactly when all fillings that agree with the hint and the known cells agree on it.
#include "solver/LineSolver.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "solver/Hints.h"

namespace Game::Solver {
namespace {

std::string Show(const std::vector<Cell>& cells) {
  std::string text;
  for (Cell c : cells) text += c == Cell::Object ? '#' : (c == Cell::Empty ? '.' : '?');
  return text;
}

// What enumeration says: whether some filling agrees, and the cells all agreeing ones share.
struct Expected {
  bool consistent = false;
  std::vector<Cell> cells;
  double fillings = 0;
};

// The hint value of every filling of a row of `length` cells, by bit pattern.
const std::vector<int>& HintOfFilling(int length) {
  static std::vector<int> tables[21];
  std::vector<int>& table = tables[length];
  if (table.empty()) {
    table.resize(1u << length);
    bool cells[20];
    for (unsigned bits = 0; bits < table.size(); ++bits) {
      for (int i = 0; i < length; ++i) cells[i] = (bits >> i) & 1u;
      table[bits] = RowHintValue(std::span<const bool>(cells, length));
    }
  }
  return table;
}

Expected BruteForce(int hint, const std::vector<Cell>& known) {
  const int length = static_cast<int>(known.size());
  unsigned mustObject = 0, mustEmpty = 0;
  for (int i = 0; i < length; ++i) {
    if (known[i] == Cell::Object) mustObject |= 1u << i;
    if (known[i] == Cell::Empty) mustEmpty |= 1u << i;
  }
  const std::vector<int>& hints = HintOfFilling(length);
  unsigned alwaysObject = ~0u, alwaysEmpty = ~0u;
  Expected e;
  // Every filling that keeps the known cells: the known object cells with each subset of the
  // unknown ones.
  const unsigned free = ~(mustObject | mustEmpty) & ((1u << length) - 1u);
  for (unsigned subset = free;; subset = (subset - 1) & free) {
    const unsigned bits = mustObject | subset;
    const bool last = subset == 0;
    if (hints[bits] != hint) {
      if (last) break;
      continue;
    }
    e.consistent = true;
    e.fillings += 1;
    alwaysObject &= bits;
    alwaysEmpty &= ~bits;
    if (last) break;
  }
  e.cells = known;
  for (int i = 0; i < length; ++i) {
    if ((alwaysObject >> i) & 1u) e.cells[i] = Cell::Object;
    if ((alwaysEmpty >> i) & 1u) e.cells[i] = Cell::Empty;
  }
  return e;
}

// Every count 0..length with each run code, plus values no row can have.
std::vector<int> HintsFor(int length) {
  std::vector<int> hints;
  for (int code = 0; code < 3; ++code)
    for (int count = 0; count <= length; ++count) hints.push_back(count + code * HINT_BREAK);
  hints.push_back(length + 1);
  return hints;
}

void ExpectAgreesWithBruteForce(int hint, const std::vector<Cell>& known) {
  const Expected expected = BruteForce(hint, known);
  std::vector<Cell> cells = known;
  const RowStep step = SolveRow(hint, cells);
  const std::string where = "hint " + std::to_string(hint) + " on " + Show(known);
  ASSERT_EQ(step.contradiction, !expected.consistent) << where;
  if (step.contradiction) {
    EXPECT_EQ(Show(cells), Show(known)) << where << ": a contradiction leaves the row alone";
    return;
  }
  ASSERT_EQ(Show(cells), Show(expected.cells)) << where;
  int fixed = 0;
  for (std::size_t i = 0; i < known.size(); ++i) fixed += known[i] != cells[i];
  EXPECT_EQ(step.fixed, fixed) << where;
}

TEST(LineSolver, AgreesWithEnumerationOnEveryPatternUpToSevenCells) {
  for (int length = 1; length <= 7; ++length) {
    int patterns = 1;
    for (int i = 0; i < length; ++i) patterns *= 3;
    for (int hint : HintsFor(length)) {
      for (int p = 0; p < patterns; ++p) {
        std::vector<Cell> known(length);
        for (int i = 0, rest = p; i < length; ++i, rest /= 3) known[i] = static_cast<Cell>(rest % 3);
        ExpectAgreesWithBruteForce(hint, known);
        if (HasFatalFailure()) return;
      }
    }
  }
}

// Rows up to ten cells are checked on every pattern below; the longer rows of real stages
// (up to 20) on samples. Most samples are rows of a real filling with some cells known, so
// that the hint fits and the solver has something to find; the rest have any hint.
TEST(LineSolver, AgreesWithEnumerationOnSampledRowsOfElevenToTwentyCells) {
  std::mt19937 random(20270103);
  for (int length = 11; length <= 20; ++length) {
    const std::vector<int> hints = HintsFor(length);
    for (int sample = 0; sample < 300; ++sample) {
      const int density = 20 + static_cast<int>(random() % 60);
      // Mostly unknown cells, since those are the rows propagation meets most, but never more
      // than the enumeration walks through quickly.
      const int unknownShare = sample % 4 == 0 ? 30 : 65;
      std::vector<Cell> known(length);
      bool filling[20];
      int unknown = 0;
      for (int i = 0; i < length; ++i) {
        filling[i] = static_cast<int>(random() % 100) < density;
        const bool hide = unknown < 13 && static_cast<int>(random() % 100) < unknownShare;
        unknown += hide;
        known[i] = hide ? Cell::Unknown : filling[i] ? Cell::Object : Cell::Empty;
      }
      const int hint = sample % 5 == 4 ? hints[random() % hints.size()]
                                       : RowHintValue(std::span<const bool>(filling, static_cast<std::size_t>(length)));
      ExpectAgreesWithBruteForce(hint, known);
      if (HasFatalFailure()) return;
    }
  }
}

// A row of 10 cells has 3^10 patterns of known cells and 2^10 fillings: enumerating the
// fillings anew for each pattern is too slow, but the enumerations share work. What the
// fillings that agree with a pattern have in common, when the pattern has an unknown cell, is
// what the fillings of the two patterns with that cell set to object and to empty have in
// common together. Walking down from the fully known patterns gives every pattern's answer in
// a few operations, by enumeration still, never by the solver's own reasoning.
struct Agreement {
  unsigned always = ~0u;  // cells that are object in every agreeing filling
  unsigned ever = 0;      // cells that are object in some agreeing filling
  bool any = false;
};

// One case per length, so the longest rows do not wait for the shorter ones.
class LineSolverEveryPattern : public ::testing::TestWithParam<int> {};

TEST_P(LineSolverEveryPattern, AgreesWithEnumeration) {
  const int length = GetParam();
  int patterns = 1;
  std::vector<int> power(length);
  for (int i = 0; i < length; ++i) {
    power[i] = patterns;
    patterns *= 3;
  }
  const std::vector<int>& hintOf = HintOfFilling(length);
  std::vector<Agreement> agreement(patterns);
  std::vector<Cell> known(length), cells(length);
  for (int hint : HintsFor(length)) {
    // Digits are Cell values: 0 unknown, 1 object, 2 empty. Setting an unknown digit makes a
    // larger pattern, so walking down meets both settings first.
    for (int p = patterns - 1; p >= 0; --p) {
      int unknownAt = -1;
      unsigned bits = 0;
      for (int i = 0, rest = p; i < length; ++i, rest /= 3) {
        if (rest % 3 == 0 && unknownAt < 0) unknownAt = i;
        if (rest % 3 == 1) bits |= 1u << i;
      }
      Agreement& a = agreement[p];
      if (unknownAt < 0) {
        a = hintOf[bits] == hint ? Agreement{bits, bits, true} : Agreement{};
      } else {
        const Agreement& object = agreement[p + power[unknownAt]];
        const Agreement& empty = agreement[p + 2 * power[unknownAt]];
        a = {object.always & empty.always, object.ever | empty.ever, object.any || empty.any};
      }
    }
    for (int p = 0; p < patterns; ++p) {
      for (int i = 0, rest = p; i < length; ++i, rest /= 3) known[i] = static_cast<Cell>(rest % 3);
      cells = known;
      const RowStep step = SolveRow(hint, cells);
      // Checked by hand and reported once: two million rows are too many for a macro per cell.
      const Agreement& a = agreement[p];
      bool agrees = step.contradiction == !a.any;
      if (agrees && step.contradiction) agrees = cells == known;
      if (agrees && !step.contradiction) {
        int fixed = 0;
        for (int i = 0; i < length; ++i) {
          const Cell expected = (a.always >> i) & 1u ? Cell::Object
                                : (a.ever >> i) & 1u ? Cell::Unknown
                                                     : Cell::Empty;
          agrees = agrees && cells[i] == (known[i] == Cell::Unknown ? expected : known[i]);
          fixed += known[i] != cells[i];
        }
        agrees = agrees && step.fixed == fixed;
      }
      if (!agrees) {
        std::vector<Cell> expected = known;
        for (int i = 0; i < length; ++i)
          if (known[i] == Cell::Unknown && a.any)
            expected[i] = (a.always >> i) & 1u ? Cell::Object : ((a.ever >> i) & 1u ? Cell::Unknown : Cell::Empty);
        FAIL() << "hint " << hint << " on " << Show(known) << ": the solver gives "
               << (step.contradiction ? "a contradiction" : Show(cells)) << " (" << step.fixed
               << " fixed), enumeration " << (a.any ? Show(expected) : "a contradiction");
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(RowsOfEightToTenCells, LineSolverEveryPattern, ::testing::Values(8, 9, 10),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Length" + std::to_string(info.param);
                         });

TEST(LineSolver, CountsFillingsOfAnUnknownRowLikeEnumeration) {
  for (int length = 1; length <= 10; ++length)
    for (int hint : HintsFor(length))
      EXPECT_EQ(CountRowFillings(hint, length),
                BruteForce(hint, std::vector<Cell>(length, Cell::Unknown)).fillings)
          << "hint " << hint << ", length " << length;
}

std::vector<Cell> Parse(const std::string& text) {
  std::vector<Cell> cells;
  for (char c : text) cells.push_back(c == '#' ? Cell::Object : (c == '.' ? Cell::Empty : Cell::Unknown));
  return cells;
}

TEST(LineSolver, SolvesRowsOfTheLongestStage) {
  struct Case {
    int hint;
    std::string known, expected;  // expected "!" for a contradiction
  };
  const Case cases[] = {
      {20, "????????????????????", "####################"},
      {0, "????????????????????", "...................."},
      {0, "?????#??????????????", "!"},
      // 19 cells in two runs leave one gap somewhere inside: only the ends are known.
      {119, "????????????????????", "#??????????????????#"},
      {218, "????????????????????", "#??????????????????#"},
      {219, "????????????????????", "!"},
      {10, "?????#??????????????", "?????#####?????....."},
      {105, "#???????????????????", "#???????????????????"},
      {203, "????#????##?????????", "!"},  // the ## run leaves too few cells for three runs
      {203, "????#????#??????????", "???.#.??.#.?????????"},
      {204, "##??????????????????", "##.?????????????????"},
  };
  for (const Case& c : cases) {
    std::vector<Cell> cells = Parse(c.known);
    const RowStep step = SolveRow(c.hint, cells);
    if (c.expected == "!") {
      EXPECT_TRUE(step.contradiction) << c.hint << " on " << c.known;
    } else {
      EXPECT_FALSE(step.contradiction) << c.hint << " on " << c.known;
      EXPECT_EQ(Show(cells), c.expected) << c.hint << " on " << c.known;
    }
  }
}

}  // namespace
}  // namespace Game::Solver
