#include "solver/Hints.h"

namespace Game::Solver {

int RowHintValue(std::span<const bool> object) {
  int count = 0;
  int runs = 0;
  bool previous = false;
  for (bool cell : object) {
    if (cell) {
      ++count;
      if (!previous) ++runs;
    }
    previous = cell;
  }
  const int code = runs <= 1 ? 0 : (runs == 2 ? 1 : 2);
  return count + code * HINT_BREAK;
}

bool IsValidHint(int value, int rowLength) {
  if (value < 0) return false;
  const int count = HintCount(value);
  const int code = HintRunCode(value);
  if (code > 2 || count > rowLength) return false;
  // k runs of `count` cells need count >= k and count + (k - 1) gaps <= length.
  const int runs = code + 1;
  if (code == 0) return true;
  return count >= runs && count + runs - 1 <= rowLength;
}

}  // namespace Game::Solver
