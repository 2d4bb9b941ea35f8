// Line-by-line propagation over the rows of all three axes until nothing changes.
#pragma once

#include <array>
#include <span>
#include <utility>
#include <vector>

#include "solver/LineSolver.h"
#include "solver/HintGrid.h"

namespace Game::Solver {

using CellGrid = std::vector<Cell>;  // by HintGrid::CellIndex

enum class PropagationResult { Solved, Stalled, Contradiction };

// What the propagation did. A round is one generation of the row queue: round 1 takes every
// hinted row, round n + 1 the rows whose cells changed during round n. Every row of a round
// works from the grid as the round began, as a player reading all rows at once would.
struct PropagationStats {
  std::vector<int> fixedPerRound;
  int rowSteps = 0;     // line solver calls
  int usefulSteps = 0;  // calls that fixed at least one cell
  int largestStep = 0;  // most cells fixed by one call
  std::vector<int> fixedByRow;  // cells each row's steps fixed, by row number
  // Kept only when `recordSteps` is set: for each cell, how many useful steps came before the
  // one that fixed it, and for each row, how many came before its first useful one (-1: none).
  // A run continued from a grid keeps counting from `usefulSteps` as it stands, so a caller
  // can splice the record of a continuation onto the first part of an earlier one.
  bool recordSteps = false;
  std::vector<int> cellStep;
  std::vector<int> firstStepOfRow;
  int rounds() const { return static_cast<int>(fixedPerRound.size()); }
};

class Propagator {
 public:
  explicit Propagator(const HintGrid& puzzle);

  // Propagates from every hinted row, from the cells `grid` already holds.
  PropagationResult Run(CellGrid& grid, PropagationStats* stats = nullptr);
  // Propagates from the hinted rows through `changedCells` only: the rest is already settled.
  // Every cell it fixes is appended to `trail` when given, so a search can undo it.
  PropagationResult RunFrom(CellGrid& grid, std::span<const int> changedCells,
                            PropagationStats* stats = nullptr, std::vector<int>* trail = nullptr);

 private:
  PropagationResult Drain(CellGrid& grid, PropagationStats* stats, std::vector<int>* trail);
  void Queue(int row);
  void PrepareRecord(PropagationStats* stats) const;
  RowStep Step(int hint, std::span<Cell> cells);

  // What a row step makes of a row with no cell known, which depends only on the hint and the
  // length: the first round meets such rows by the hundred, and most of them again each time
  // hint selection checks a stage anew.
  struct FreshRow {
    bool computed = false;
    RowStep step;
    std::array<Cell, Game::Scripts::MAX_STAGE_SIZE> cells{};
  };
  std::vector<FreshRow> fresh_;  // by length and hint, see Step

  const HintGrid& puzzle_;
  std::vector<int> current_, next_;
  std::vector<Cell> pending_;  // what this round's rows fixed, applied when it ends
  std::vector<std::pair<int, int>> changed_;  // (cell, row that fixed it) of `pending_`
  std::vector<char> queued_;
};

}  // namespace Game::Solver
