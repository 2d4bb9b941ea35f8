// The last word on uniqueness: when line logic and the search leave a stage undecided, the cells
// still open become the variables of a SAT problem that CaDiCaL settles.
#pragma once

#include <atomic>
#include <chrono>
#include <vector>

#include "solver/Propagation.h"
#include "solver/HintGrid.h"

namespace Game::Solver {

// When a check must give up: at a deadline, or as soon as another thread raises `cancel`.
struct StopWhen {
  std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max();
  const std::atomic<bool>* cancel = nullptr;

  bool Reached() const {
    return (cancel && cancel->load(std::memory_order_relaxed)) ||
           std::chrono::steady_clock::now() >= deadline;
  }
};

enum class SatVerdict { NoSolution, Unique, Multiple, Stopped };

struct SatOutcome {
  SatVerdict verdict = SatVerdict::Stopped;
  CellGrid first;   // a full solution when one was found (or the one given)
  CellGrid second;  // another one when the verdict is Multiple
};

// Decides how many objects agree with the shown hints and the cells `grid` already fixes
// (none, one, or more), given that every shown row is consistent with `grid`. With `known`, a
// full solution already in hand, only a second one is looked for.
SatOutcome CompleteWithSat(const HintGrid& puzzle, const CellGrid& grid, const CellGrid* known,
                           const StopWhen& stop);

}  // namespace Game::Solver
