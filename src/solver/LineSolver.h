// One row at a time: which unknown cells every filling that agrees with the hint agrees on.
#pragma once

#include <cstdint>
#include <span>

namespace Game::Solver {

enum class Cell : std::uint8_t { Unknown = 0, Object = 1, Empty = 2 };

struct RowStep {
  bool contradiction = false;  // no filling agrees with the hint and the known cells
  int fixed = 0;               // unknown cells this step turned into Object or Empty
};

// Fixes, in place, every unknown cell of `cells` on which all consistent fillings agree. The
// cells are left as they were on a contradiction. `hint` is a shown hint value (not NO_HINT);
// one the game could not show is a contradiction. Rows are at most MAX_STAGE_SIZE long.
RowStep SolveRow(int hint, std::span<Cell> cells);

// The number of fillings of an unknown row of `length` cells that agree with `hint`.
double CountRowFillings(int hint, int length);

}  // namespace Game::Solver
