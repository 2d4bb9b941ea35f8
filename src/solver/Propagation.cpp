#include "solver/Propagation.h"

#include <algorithm>
#include <cassert>

namespace Game::Solver {

Propagator::Propagator(const Puzzle& puzzle)
    : puzzle_(puzzle), queued_(static_cast<std::size_t>(puzzle.rowCount()), 0) {
  current_.reserve(puzzle.rowCount());
  next_.reserve(puzzle.rowCount());
}

void Propagator::Queue(int row) {
  if (queued_[row] || puzzle_.Hint(row) == NO_HINT) return;
  queued_[row] = 1;
  next_.push_back(row);
}

PropagationResult Propagator::Run(CellGrid& grid, PropagationStats* stats) {
  assert(static_cast<int>(grid.size()) == puzzle_.cellCount());
  next_.clear();
  for (int row = 0; row < puzzle_.rowCount(); ++row) Queue(row);
  if (stats) stats->fixedByRow.assign(static_cast<std::size_t>(puzzle_.rowCount()), 0);
  return Drain(grid, stats, nullptr);
}

PropagationResult Propagator::RunFrom(CellGrid& grid, std::span<const int> changedCells,
                                      PropagationStats* stats, std::vector<int>* trail) {
  assert(static_cast<int>(grid.size()) == puzzle_.cellCount());
  next_.clear();
  for (int cell : changedCells)
    for (int row : puzzle_.RowsThrough(cell)) Queue(row);
  if (stats) stats->fixedByRow.resize(static_cast<std::size_t>(puzzle_.rowCount()), 0);
  return Drain(grid, stats, trail);
}

PropagationResult Propagator::Drain(CellGrid& grid, PropagationStats* stats,
                                    std::vector<int>* trail) {
  Cell cells[Game::Scripts::MAX_STAGE_SIZE];
  bool contradiction = false;
  while (!next_.empty() && !contradiction) {
    std::swap(current_, next_);
    next_.clear();
    int fixedThisRound = 0;
    for (std::size_t q = 0; q < current_.size(); ++q) {
      const int row = current_[q];
      queued_[row] = 0;
      if (contradiction) continue;  // only clearing the queue flags now
      const int length = puzzle_.RowLength(row);
      for (int i = 0; i < length; ++i) cells[i] = grid[puzzle_.RowCell(row, i)];
      const RowStep step = SolveRow(puzzle_.Hint(row), std::span<Cell>(cells, length));
      if (stats) ++stats->rowSteps;
      if (step.contradiction) {
        contradiction = true;
        continue;
      }
      if (step.fixed == 0) continue;
      fixedThisRound += step.fixed;
      if (stats) {
        ++stats->usefulSteps;
        stats->largestStep = std::max(stats->largestStep, step.fixed);
        stats->fixedByRow[row] += step.fixed;
      }
      for (int i = 0; i < length; ++i) {
        const int cell = puzzle_.RowCell(row, i);
        if (grid[cell] != Cell::Unknown || cells[i] == Cell::Unknown) continue;
        grid[cell] = cells[i];
        if (trail) trail->push_back(cell);
        for (int other : puzzle_.RowsThrough(cell))
          if (other != row) Queue(other);
      }
    }
    // The last generation only confirms what is known; it is not a round a player would see.
    if (stats && fixedThisRound > 0) stats->fixedPerRound.push_back(fixedThisRound);
  }
  for (int row : next_) queued_[row] = 0;
  next_.clear();
  if (contradiction) return PropagationResult::Contradiction;
  const bool solved = std::none_of(grid.begin(), grid.end(),
                                   [](Cell c) { return c == Cell::Unknown; });
  return solved ? PropagationResult::Solved : PropagationResult::Stalled;
}

}  // namespace Game::Solver
