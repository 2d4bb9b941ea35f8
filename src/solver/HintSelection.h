// Choosing which hints a stage shows: as few as line logic still needs.
#pragma once

#include <atomic>
#include <cstdint>

#include "model/StageDescription.h"

namespace Game::Solver {

using Game::Scripts::StageDescription;

// Replaces the stage's hint lists with every row's hint, computed from its object cells.
void ShowAllHints(StageDescription& stage);

struct HintSelectionOptions {
  // Above 0: a hint stays hidden only while line logic still finishes in at most this many
  // rounds, so a gentle stage stays gentle. 0: any number of rounds.
  int maxRounds = 0;
  // How many seeds to try, from the given one up; the best set wins, so that no one seed's
  // luck decides a stage. Best is the fewest hints shown, or with a target the difficulty
  // nearest it (then the fewest hints); either way within `maxAxisShown` first.
  int seeds = 3;
  // Above 0: the difficulty score (see Analysis.h) the caller wants the stage to have.
  int targetDifficulty = 0;
  // A set showing more than this share of one axis' rows loses to any set that does not, so
  // that no single view tells most of a stage.
  double maxAxisShown = 1.0;
  // Another thread may raise it to stop early; the selection so far is returned, still
  // line-solvable. Read, never written; it must outlive the call.
  const std::atomic<bool>* cancel = nullptr;
};

struct HintSelection {
  StageDescription stage;      // the input with the chosen hints shown
  bool lineSolvable = false;   // false: even every hint shown leaves guessing; all are kept
  int shown = 0;
  int total = 0;
  int rounds = 0;              // rounds line logic takes with the chosen hints
  int difficulty = 0;          // the difficulty score with the chosen hints
  std::uint64_t seed = 0;      // the seed whose set was kept
  int axisExcess = 0;          // rows shown past `maxAxisShown`, summed over the axes
  bool cancelled = false;      // stopped by the cancel flag before the end
};

// Starting from every row's hint, hides hints one by one, keeping each hidden when the stage
// stays line-solvable (and within `options.maxRounds`), once per seed. The stage's own hint
// lists are not read. The same stage, seed and options always give the same hints; every hint
// left shown is one line logic cannot do without.
HintSelection SelectHints(const StageDescription& stage, std::uint64_t seed,
                          const HintSelectionOptions& options = {});

}  // namespace Game::Solver
