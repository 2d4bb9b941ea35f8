#include "solver/Propagation.h"

#include <algorithm>
#include <cassert>

namespace Game::Solver {

Propagator::Propagator(const HintGrid& puzzle)
    : puzzle_(puzzle), queued_(static_cast<std::size_t>(puzzle.rowCount()), 0) {
  current_.reserve(puzzle.rowCount());
  next_.reserve(puzzle.rowCount());
}

namespace {

constexpr int MAX_LENGTH = Game::Scripts::MAX_STAGE_SIZE;
constexpr int HINTS_PER_LENGTH = 3 * (MAX_LENGTH + 1);  // run codes 0..2, counts 0..20

}  // namespace

// Answers a row with no known cell from `fresh_`, filling the entry on first use; other rows go
// straight to SolveRow.
RowStep Propagator::Step(int hint, std::span<Cell> cells) {
  const int length = static_cast<int>(cells.size());
  // These bounds also keep the table index below in range.
  const bool cacheable = hint >= 0 && HintRunCode(hint) <= 2 && HintCount(hint) <= length &&
                         std::all_of(cells.begin(), cells.end(), [](Cell c) { return c == Cell::Unknown; });
  if (!cacheable) return SolveRow(hint, cells);
  if (fresh_.empty()) fresh_.resize(static_cast<std::size_t>((MAX_LENGTH + 1) * HINTS_PER_LENGTH));
  // With counts 0..20 a length takes 63 entries: length 5, run code 1, count 3 is entry 5 * 63 +
  // 21 + 3 = 339.
  FreshRow& entry = fresh_[length * HINTS_PER_LENGTH + HintRunCode(hint) * (MAX_LENGTH + 1) + HintCount(hint)];
  if (!entry.computed) {
    std::copy(cells.begin(), cells.end(), entry.cells.begin());
    entry.step = SolveRow(hint, std::span<Cell>(entry.cells.data(), cells.size()));
    entry.computed = true;
  }
  if (!entry.step.contradiction && entry.step.fixed > 0)
    std::copy(entry.cells.begin(), entry.cells.begin() + length, cells.begin());
  return entry.step;
}

// Arrays that already have the right size keep their contents, so a continued run adds to the
// earlier record.
void Propagator::PrepareRecord(PropagationStats* stats) const {
  if (!stats || !stats->recordSteps) return;
  if (static_cast<int>(stats->cellStep.size()) != puzzle_.cellCount())
    stats->cellStep.assign(static_cast<std::size_t>(puzzle_.cellCount()), -1);
  if (static_cast<int>(stats->firstStepOfRow.size()) != puzzle_.rowCount())
    stats->firstStepOfRow.assign(static_cast<std::size_t>(puzzle_.rowCount()), -1);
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
  // Only this array restarts; the other counters go on from what the caller passed in.
  if (stats) stats->fixedByRow.assign(static_cast<std::size_t>(puzzle_.rowCount()), 0);
  PrepareRecord(stats);
  return Drain(grid, stats, nullptr);
}

PropagationResult Propagator::RunFrom(CellGrid& grid, std::span<const int> changedCells,
                                      PropagationStats* stats, std::vector<int>* trail) {
  assert(static_cast<int>(grid.size()) == puzzle_.cellCount());
  next_.clear();
  for (int cell : changedCells)
    for (int row : puzzle_.RowsThrough(cell)) Queue(row);
  // Unlike Run, keeps the counts already there.
  if (stats) stats->fixedByRow.resize(static_cast<std::size_t>(puzzle_.rowCount()), 0);
  PrepareRecord(stats);
  return Drain(grid, stats, trail);
}

PropagationResult Propagator::Drain(CellGrid& grid, PropagationStats* stats,
                                    std::vector<int>* trail) {
  Cell cells[Game::Scripts::MAX_STAGE_SIZE];
  if (pending_.size() != grid.size()) pending_.assign(grid.size(), Cell::Unknown);
  bool contradiction = false;
  while (!next_.empty() && !contradiction) {
    std::swap(current_, next_);
    next_.clear();
    changed_.clear();
    const bool record = stats && stats->recordSteps;
    // Every row of the round reads the grid as the round found it; what they fix lands at
    // the end. So the rounds, and the difficulty figure built on them, do not depend on the
    // order of the rows, and a stage turned another way scores the same.
    for (std::size_t q = 0; q < current_.size(); ++q) {
      const int row = current_[q];
      queued_[row] = 0;
      if (contradiction) continue;  // only clearing the queue flags now
      const int length = puzzle_.RowLength(row);
      bool open = false;
      for (int i = 0; i < length; ++i) {
        cells[i] = grid[puzzle_.RowCell(row, i)];
        open = open || cells[i] == Cell::Unknown;
      }
      if (!open) {
        // Nothing left to fix, only whether the row agrees with its hint: checks from part of
        // a solution (hint selection) meet many such rows.
        bool object[Game::Scripts::MAX_STAGE_SIZE];
        for (int i = 0; i < length; ++i) object[i] = cells[i] == Cell::Object;
        if (stats) ++stats->rowSteps;
        contradiction = RowHintValue(std::span<const bool>(object, length)) != puzzle_.Hint(row);
        continue;
      }
      const RowStep step = Step(puzzle_.Hint(row), std::span<Cell>(cells, length));
      if (stats) ++stats->rowSteps;
      if (step.contradiction) {
        contradiction = true;
        continue;
      }
      if (step.fixed == 0) continue;
      const int stepIndex = stats ? stats->usefulSteps : 0;
      if (record && stats->firstStepOfRow[row] < 0) stats->firstStepOfRow[row] = stepIndex;
      if (stats) {
        ++stats->usefulSteps;
        stats->largestStep = std::max(stats->largestStep, step.fixed);
        stats->fixedByRow[row] += step.fixed;
      }
      for (int i = 0; i < length && !contradiction; ++i) {
        const int cell = puzzle_.RowCell(row, i);
        if (grid[cell] != Cell::Unknown || cells[i] == Cell::Unknown) continue;
        if (pending_[cell] == Cell::Unknown) {
          // A crossing row may fix the same cell later in the round; the first one gets it.
          pending_[cell] = cells[i];
          changed_.push_back({cell, row});
          if (record) stats->cellStep[cell] = stepIndex;
        } else if (pending_[cell] != cells[i]) {
          contradiction = true;  // two rows of the round disagree on the cell
        }
      }
    }
    for (const auto& [cell, by] : changed_) {
      grid[cell] = pending_[cell];
      pending_[cell] = Cell::Unknown;
      if (trail) trail->push_back(cell);
      // The row that fixed it has nothing more to learn from it.
      for (int other : puzzle_.RowsThrough(cell))
        if (other != by) Queue(other);
    }
    // The last generation only confirms what is known; it is not a round a player would see.
    if (stats && !changed_.empty()) stats->fixedPerRound.push_back(static_cast<int>(changed_.size()));
  }
  for (int row : next_) queued_[row] = 0;
  next_.clear();
  if (contradiction) return PropagationResult::Contradiction;
  const bool solved = std::none_of(grid.begin(), grid.end(),
                                   [](Cell c) { return c == Cell::Unknown; });
  return solved ? PropagationResult::Solved : PropagationResult::Stalled;
}

}  // namespace Game::Solver
