// The row step is a dynamic programme over the cells of the row. A state after i cells is the
// number of object cells so far, the number of runs so far (capped at 3, since the hint only
// tells one, two, or three and more) and whether cell i - 1 is an object cell. The counts of
// one (runs, previous) pair are kept as a bit mask, so a step over a cell is a handful of
// shifts and ors. Forward masks say which states the known cells before i allow; backward
// masks say from which states the cells from i on can still end in a state the hint accepts.
// A value of cell i is possible when some forward state at i, taking that value, lands in a
// backward state at i + 1.
#include "solver/LineSolver.h"

#include <cassert>
#include <cstdint>

#include "model/StageDescription.h"
#include "solver/Hints.h"

namespace Game::Solver {

namespace {

constexpr int MAX_LENGTH = Game::Scripts::MAX_STAGE_SIZE;
using Masks = std::uint32_t[4][2];  // [runs 0..3][previous cell is object]

constexpr int RunsAfterObject(int runs, int previous) {
  return previous ? runs : (runs < 3 ? runs + 1 : 3);
}

bool RunsAccepted(int runs, int code) {
  switch (code) {
    case 0: return runs <= 1;
    case 1: return runs == 2;
    default: return runs >= 3;
  }
}

}  // namespace

RowStep SolveRow(int hint, std::span<Cell> cells) {
  const int length = static_cast<int>(cells.size());
  assert(length <= MAX_LENGTH);
  if (hint < 0 || HintRunCode(hint) > 2 || HintCount(hint) > length) return {true, 0};
  const int count = HintCount(hint);
  const int code = HintRunCode(hint);
  const std::uint32_t keep = (2u << count) - 1;  // counts above the hint can never come back

  Masks forward[MAX_LENGTH + 1] = {};
  Masks backward[MAX_LENGTH + 1] = {};
  forward[0][0][0] = 1;
  for (int i = 0; i < length; ++i) {
    const bool canEmpty = cells[i] != Cell::Object;
    const bool canObject = cells[i] != Cell::Empty;
    for (int r = 0; r < 4; ++r) {
      for (int p = 0; p < 2; ++p) {
        const std::uint32_t m = forward[i][r][p];
        if (m == 0) continue;
        if (canEmpty) forward[i + 1][r][0] |= m;
        if (canObject) forward[i + 1][RunsAfterObject(r, p)][1] |= (m << 1) & keep;
      }
    }
  }
  for (int r = 0; r < 4; ++r)
    for (int p = 0; p < 2; ++p)
      backward[length][r][p] = RunsAccepted(r, code) ? (1u << count) : 0;
  for (int i = length - 1; i >= 0; --i) {
    const bool canEmpty = cells[i] != Cell::Object;
    const bool canObject = cells[i] != Cell::Empty;
    for (int r = 0; r < 4; ++r) {
      for (int p = 0; p < 2; ++p) {
        std::uint32_t m = 0;
        if (canEmpty) m |= backward[i + 1][r][0];
        if (canObject) m |= backward[i + 1][RunsAfterObject(r, p)][1] >> 1;
        backward[i][r][p] = m;
      }
    }
  }
  if ((forward[0][0][0] & backward[0][0][0]) == 0) return {true, 0};

  RowStep step;
  for (int i = 0; i < length; ++i) {
    if (cells[i] != Cell::Unknown) continue;
    bool emptyPossible = false;
    bool objectPossible = false;
    for (int r = 0; r < 4; ++r) {
      for (int p = 0; p < 2; ++p) {
        const std::uint32_t m = forward[i][r][p];
        if (m == 0) continue;
        emptyPossible = emptyPossible || (m & backward[i + 1][r][0]) != 0;
        objectPossible = objectPossible || ((m << 1) & backward[i + 1][RunsAfterObject(r, p)][1]) != 0;
      }
    }
    // Both impossible cannot happen: the whole row has a consistent filling.
    assert(emptyPossible || objectPossible);
    if (emptyPossible != objectPossible) {
      cells[i] = objectPossible ? Cell::Object : Cell::Empty;
      ++step.fixed;
    }
  }
  return step;
}

double CountRowFillings(int hint, int length) {
  assert(length <= MAX_LENGTH);
  if (hint < 0 || HintRunCode(hint) > 2 || HintCount(hint) > length) return 0.0;
  const int count = HintCount(hint);
  const int code = HintRunCode(hint);
  // ways[c][r][p] after i cells, the same states as the row step.
  double ways[MAX_LENGTH + 2][4][2] = {};
  ways[0][0][0] = 1.0;
  for (int i = 0; i < length; ++i) {
    double next[MAX_LENGTH + 2][4][2] = {};
    for (int c = 0; c <= count; ++c)
      for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 2; ++p) {
          const double w = ways[c][r][p];
          if (w == 0.0) continue;
          next[c][r][0] += w;
          if (c < count) next[c + 1][RunsAfterObject(r, p)][1] += w;
        }
    for (int c = 0; c <= count; ++c)
      for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 2; ++p) ways[c][r][p] = next[c][r][p];
  }
  double total = 0.0;
  for (int r = 0; r < 4; ++r)
    if (RunsAccepted(r, code)) total += ways[count][r][0] + ways[count][r][1];
  return total;
}

}  // namespace Game::Solver
