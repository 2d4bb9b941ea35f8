// Choosing which hints a stage shows: as few as line logic still needs.
#pragma once

#include <cstdint>

#include "model/StageDescription.h"

namespace Game::Solver {

using Game::Scripts::StageDescription;

// Replaces the stage's hint lists with every row's hint, computed from its object cells.
void ShowAllHints(StageDescription& stage);

struct HintSelection {
  StageDescription stage;      // the input with the chosen hints shown
  bool lineSolvable = false;   // false: even every hint shown leaves guessing; all are kept
  int shown = 0;
  int total = 0;
};

// Starting from every row's hint, hides hints one by one in an order fixed by `seed`, keeping
// each hidden when the stage stays line-solvable. The same stage and seed always give the same
// hints. Hints the full propagation hardly needed are tried first, so the ones that do the
// work tend to stay.
HintSelection SelectHints(const StageDescription& stage, std::uint64_t seed);

}  // namespace Game::Solver
