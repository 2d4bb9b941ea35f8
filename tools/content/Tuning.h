// Moving a stage's shown hints towards what its world asks for: a difficulty figure, a share
// of hints hidden, and a cap on how much of one axis shows.
#pragma once

#include <cstdint>

#include "solver/HintGrid.h"

namespace Content {

struct HintGoal {
  int difficulty = 0;          // the figure to come near
  double minHidden = 0.0;      // share of all rows whose hint stays hidden, at least
  double maxAxisShown = 1.0;   // share of one axis' rows shown, at most
  std::uint64_t seed = 0;
  int trials = 0;              // moves tried before settling for the best so far
};

struct Tuned {
  Game::Solver::HintGrid grid;
  int difficulty = 0;
  int shown = 0;
  bool meetsRules = false;     // hidden share and axis cap both kept
};

// A seeded hill climb from `start`, which must be line-solvable: hiding a hint, showing one,
// or trading one for another that works later on; a move is kept when it breaks the rules
// less, or keeps them and comes nearer the goal. Every state kept is line-solvable, hence
// unique. `all` holds every row's hint.
Tuned TuneHints(const Game::Solver::HintGrid& all, const Game::Solver::HintGrid& start, const HintGoal& goal);

// The share of rows of each axis that show a hint, and how far a grid is from the rules.
int RuleExcess(const Game::Solver::HintGrid& grid, const HintGoal& goal);

}  // namespace Content
