// Row hints as the game encodes them: the count of object cells plus HINT_BREAK times a run
// code (0: at most one run, 1: exactly two runs, 2: three or more).
#pragma once

#include <span>

#include "model/StageDescription.h"

namespace Game::Solver {

using Game::Scripts::HINT_BREAK;

constexpr int NO_HINT = -1;

// The hint value of a row whose cells are `object` (true = object cell), in row order.
int RowHintValue(std::span<const bool> object);

// The object-cell count of a hint value; the run code (0, 1 or 2). Both -1 for NO_HINT.
constexpr int HintCount(int value) { return value < 0 ? -1 : value % HINT_BREAK; }
constexpr int HintRunCode(int value) { return value < 0 ? -1 : value / HINT_BREAK; }

// True when a value is one the game can show: a count of at most `rowLength` cells with a run
// code the count allows (two runs need two cells, three runs three).
bool IsValidHint(int value, int rowLength);

}  // namespace Game::Solver
