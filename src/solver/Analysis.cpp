// Uniqueness: when line logic stalls, a depth-first search branches on one unknown cell at a
// time and propagates after each choice, undoing through a trail of the cells it fixed. The
// branch cell is taken from the hinted row with the fewest unknown cells, where a choice
// tends to settle the most.
//
// Without an object the search counts solutions and stops at the second. With the object
// the stage was made from, it probes each open cell instead: set it against the object and
// search for any solution from there. One found is the second solution; none means the cell
// is forced to the object's value, which is fixed and propagated before the next probe, so
// later probes start from a smaller puzzle.
//
// A search that runs out of nodes hands what it has not decided to the SAT solver
// (SatCompletion.cpp), which always decides given time: only the caller's time limit, or its
// cancel flag, gives "uniqueness unknown".
#include "solver/Analysis.h"

#include <algorithm>
#include <cmath>

#include "solver/SatCompletion.h"

namespace Game::Solver {

const char* ToString(Uniqueness uniqueness) {
  switch (uniqueness) {
    case Uniqueness::Unique: return "unique";
    case Uniqueness::Multiple: return "not unique";
    case Uniqueness::NoSolution: return "no solution";
    case Uniqueness::Unknown: return "uniqueness unknown";
  }
  return "?";
}

namespace {

using Clock = std::chrono::steady_clock;

StopWhen StopFor(const SearchLimits& limits) {
  StopWhen stop;
  stop.cancel = limits.cancel;
  // Far enough for any caller, near enough not to overflow the clock.
  const auto longest = std::chrono::hours(24 * 365);
  if (limits.maxTime < longest) stop.deadline = Clock::now() + limits.maxTime;
  return stop;
}

struct Budget {
  std::int64_t nodes = 0;
  std::int64_t maxNodes;
  StopWhen stop;
  bool outOfNodes = false;  // the SAT solver takes over
  bool stopped = false;     // out of time or cancelled: nobody takes over
  const std::function<void()>* satStarting;

  explicit Budget(const SearchLimits& limits)
      : maxNodes(limits.maxNodes), stop(StopFor(limits)), satStarting(&limits.satStarting) {}
  // Counts one node; false once a limit is reached.
  bool Spend() {
    if (exhausted()) return false;
    ++nodes;
    if (nodes > maxNodes) outOfNodes = true;
    else if ((nodes & 15) == 1 && stop.Reached()) stopped = true;
    return !exhausted();
  }
  bool exhausted() const { return outOfNodes || stopped; }
};

// An unknown cell to branch on, or -1 when none is left.
int ChooseBranchCell(const HintGrid& puzzle, const CellGrid& grid) {
  int best = -1;
  int bestUnknown = 1 << 30;
  for (int row = 0; row < puzzle.rowCount(); ++row) {
    if (puzzle.Hint(row) == NO_HINT) continue;
    int unknown = 0;
    int first = -1;
    for (int i = 0; i < puzzle.RowLength(row); ++i) {
      const int cell = puzzle.RowCell(row, i);
      if (grid[cell] != Cell::Unknown) continue;
      if (first < 0) first = cell;
      ++unknown;
    }
    if (unknown > 0 && unknown < bestUnknown) {
      best = first;
      bestUnknown = unknown;
    }
  }
  if (best >= 0) return best;
  // Only cells outside every hinted row are left.
  const auto it = std::find(grid.begin(), grid.end(), Cell::Unknown);
  return it == grid.end() ? -1 : static_cast<int>(it - grid.begin());
}

struct SearchOutcome {
  int solutions = 0;
  CellGrid first, second;
};

// Depth-first search from a stalled grid for up to `wanted` solutions. The object's value of
// a cell is tried first when an object is given.
SearchOutcome Search(const HintGrid& puzzle, Propagator& propagator, const CellGrid& start,
                     const std::vector<bool>* object, int wanted, Budget& budget) {
  SearchOutcome out;
  CellGrid grid = start;
  std::vector<int> trail;
  struct Frame {
    int cell;
    std::size_t mark;
    int tried;
  };
  std::vector<Frame> stack;
  stack.push_back({ChooseBranchCell(puzzle, grid), 0, 0});
  while (!stack.empty()) {
    Frame& frame = stack.back();
    while (trail.size() > frame.mark) {
      grid[trail.back()] = Cell::Unknown;
      trail.pop_back();
    }
    if (frame.tried == 2) {
      stack.pop_back();
      continue;
    }
    const int cell = frame.cell;
    const bool objectFirst = object && (*object)[cell];
    const bool tryObject = (frame.tried == 0) == objectFirst;
    ++frame.tried;
    if (!budget.Spend()) break;
    grid[cell] = tryObject ? Cell::Object : Cell::Empty;
    trail.push_back(cell);
    const int changed[] = {cell};
    const PropagationResult result = propagator.RunFrom(grid, changed, nullptr, &trail);
    if (result == PropagationResult::Contradiction) continue;
    if (result == PropagationResult::Solved) {
      (out.solutions == 0 ? out.first : out.second) = grid;
      if (++out.solutions == wanted) break;
      continue;
    }
    stack.push_back({ChooseBranchCell(puzzle, grid), trail.size(), 0});
  }
  return out;
}

bool Satisfies(const HintGrid& puzzle, const std::vector<bool>& object) {
  if (static_cast<int>(object.size()) != puzzle.cellCount()) return false;
  for (int row = 0; row < puzzle.rowCount(); ++row)
    if (puzzle.Hint(row) != NO_HINT && RowHintOf(puzzle, object, row) != puzzle.Hint(row))
      return false;
  return true;
}

}  // namespace

Difficulty RateLineLogic(const PropagationStats& stats, const CellGrid& lineSolution) {
  Difficulty d;
  d.rounds = stats.rounds();
  d.largestStep = stats.largestStep;
  d.openCells = static_cast<int>(std::count(lineSolution.begin(), lineSolution.end(), Cell::Unknown));
  long long fixed = 0;
  double weighted = 0.0;
  for (int r = 0; r < stats.rounds(); ++r) {
    fixed += stats.fixedPerRound[r];
    weighted += static_cast<double>(r + 1) * stats.fixedPerRound[r];
  }
  d.meanRound = fixed > 0 ? weighted / static_cast<double>(fixed) : 0.0;
  double score = 10.0 * d.meanRound + d.rounds;
  if (d.openCells > 0) score += 50.0 + d.openCells;
  d.score = static_cast<int>(std::lround(score));
  return d;
}

namespace {

// The rest of a check the search gave up on, from `grid`, which holds only cells every
// solution shares.
void FinishWithSat(const HintGrid& puzzle, const CellGrid& grid, const CellGrid* known,
                   const Budget& budget, StageAnalysis& analysis) {
  if (budget.stopped) {
    analysis.uniqueness = Uniqueness::Unknown;
    return;
  }
  if (*budget.satStarting) (*budget.satStarting)();
  SatOutcome sat = CompleteWithSat(puzzle, grid, known, budget.stop);
  analysis.satCompleted = true;
  switch (sat.verdict) {
    case SatVerdict::NoSolution: analysis.uniqueness = Uniqueness::NoSolution; break;
    case SatVerdict::Unique: analysis.uniqueness = Uniqueness::Unique; break;
    case SatVerdict::Multiple: analysis.uniqueness = Uniqueness::Multiple; break;
    case SatVerdict::Stopped: analysis.uniqueness = Uniqueness::Unknown; break;
  }
  if (!sat.first.empty()) analysis.solution = std::move(sat.first);
  if (!sat.second.empty()) analysis.otherSolution = std::move(sat.second);
}

StageAnalysis AnalyseWith(const HintGrid& puzzle, const std::vector<bool>* object,
                          const SearchLimits& limits) {
  StageAnalysis analysis;
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()), Cell::Unknown);
  Propagator propagator(puzzle);
  const PropagationResult result = propagator.Run(grid, &analysis.propagation);
  analysis.lineSolution = grid;
  analysis.solution = grid;
  analysis.difficulty = RateLineLogic(analysis.propagation, grid);
  if (result == PropagationResult::Solved) {
    analysis.lineSolvable = true;
    analysis.uniqueness = Uniqueness::Unique;
    return analysis;
  }
  if (result == PropagationResult::Contradiction) {
    analysis.uniqueness = Uniqueness::NoSolution;
    return analysis;
  }

  Budget budget(limits);
  if (object && Satisfies(puzzle, *object)) {
    CellGrid objectGrid(grid.size());
    for (int cell = 0; cell < puzzle.cellCount(); ++cell)
      objectGrid[cell] = (*object)[cell] ? Cell::Object : Cell::Empty;
    analysis.solution = objectGrid;
    analysis.uniqueness = Uniqueness::Unique;
    bool handOver = false;
    std::vector<int> trail;
    for (int cell = 0; cell < puzzle.cellCount(); ++cell) {
      if (grid[cell] != Cell::Unknown) continue;
      if (!budget.Spend()) {
        handOver = true;
        break;
      }
      trail.clear();
      grid[cell] = (*object)[cell] ? Cell::Empty : Cell::Object;
      trail.push_back(cell);
      const int changed[] = {cell};
      const PropagationResult probe = propagator.RunFrom(grid, changed, nullptr, &trail);
      if (probe == PropagationResult::Solved) {
        analysis.uniqueness = Uniqueness::Multiple;
        analysis.otherSolution = grid;
        break;
      }
      if (probe == PropagationResult::Stalled) {
        SearchOutcome other = Search(puzzle, propagator, grid, object, 1, budget);
        if (other.solutions > 0) {
          analysis.uniqueness = Uniqueness::Multiple;
          analysis.otherSolution = std::move(other.first);
          break;
        }
        if (budget.exhausted()) {
          for (int undo : trail) grid[undo] = Cell::Unknown;
          handOver = true;
          break;
        }
      }
      for (int undo : trail) grid[undo] = Cell::Unknown;
      grid[cell] = (*object)[cell] ? Cell::Object : Cell::Empty;
      propagator.RunFrom(grid, changed);
    }
    if (handOver) FinishWithSat(puzzle, grid, &objectGrid, budget, analysis);
  } else {
    SearchOutcome search = Search(puzzle, propagator, grid, nullptr, 2, budget);
    if (search.solutions >= 1) analysis.solution = search.first;
    if (search.solutions >= 2) {
      analysis.uniqueness = Uniqueness::Multiple;
      analysis.otherSolution = std::move(search.second);
    } else if (budget.exhausted()) {
      FinishWithSat(puzzle, grid, search.solutions == 1 ? &search.first : nullptr, budget, analysis);
    } else {
      analysis.uniqueness = search.solutions == 1 ? Uniqueness::Unique : Uniqueness::NoSolution;
    }
  }
  analysis.searchNodes = budget.nodes;
  return analysis;
}

}  // namespace

std::vector<int> DifferingCells(const StageAnalysis& analysis) {
  std::vector<int> cells;
  if (analysis.uniqueness != Uniqueness::Multiple || analysis.solution.size() != analysis.otherSolution.size())
    return cells;
  for (std::size_t c = 0; c < analysis.solution.size(); ++c)
    if (analysis.solution[c] != analysis.otherSolution[c]) cells.push_back(static_cast<int>(c));
  return cells;
}

StageAnalysis Analyse(const HintGrid& puzzle, const SearchLimits& limits) {
  return AnalyseWith(puzzle, nullptr, limits);
}

StageAnalysis Analyse(const HintGrid& puzzle, const std::vector<bool>& object,
                      const SearchLimits& limits) {
  return AnalyseWith(puzzle, &object, limits);
}

}  // namespace Game::Solver
