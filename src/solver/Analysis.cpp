// Uniqueness: when line logic stalls, a depth-first search branches on one unknown cell at a
// time and propagates after each choice, undoing through a trail of the cells it fixed. It
// stops at the second solution. The branch cell is taken from the hinted row with the fewest
// unknown cells, where a choice tends to settle the most.
#include "solver/Analysis.h"

#include <algorithm>
#include <cmath>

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

// An unknown cell to branch on, or -1 when none is left.
int ChooseBranchCell(const Puzzle& puzzle, const CellGrid& grid) {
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
  bool limitHit = false;
  std::int64_t nodes = 0;
  CellGrid first, second;
};

SearchOutcome Search(const Puzzle& puzzle, const CellGrid& start, const SearchLimits& limits) {
  using Clock = std::chrono::steady_clock;
  const auto deadline = Clock::now() + limits.maxTime;
  SearchOutcome out;
  Propagator propagator(puzzle);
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
    const Cell value = frame.tried == 0 ? Cell::Empty : Cell::Object;
    ++frame.tried;
    ++out.nodes;
    if (out.nodes > limits.maxNodes || ((out.nodes & 63) == 0 && Clock::now() > deadline)) {
      out.limitHit = true;
      break;
    }
    const int cell = frame.cell;
    grid[cell] = value;
    trail.push_back(cell);
    const int changed[] = {cell};
    const PropagationResult result = propagator.RunFrom(grid, changed, nullptr, &trail);
    if (result == PropagationResult::Contradiction) continue;
    if (result == PropagationResult::Solved) {
      (out.solutions == 0 ? out.first : out.second) = grid;
      if (++out.solutions == 2) break;
      continue;
    }
    const int next = ChooseBranchCell(puzzle, grid);
    stack.push_back({next, trail.size(), 0});
  }
  return out;
}

Difficulty Rate(const PropagationStats& stats, std::int64_t branches) {
  Difficulty d;
  d.rounds = stats.rounds();
  d.largestStep = stats.largestStep;
  d.branches = branches;
  long long fixed = 0;
  double weighted = 0.0;
  for (int r = 0; r < stats.rounds(); ++r) {
    fixed += stats.fixedPerRound[r];
    weighted += static_cast<double>(r + 1) * stats.fixedPerRound[r];
  }
  d.meanRound = fixed > 0 ? weighted / static_cast<double>(fixed) : 0.0;
  const double score = 10.0 * d.meanRound + d.rounds + 25.0 * static_cast<double>(branches);
  d.score = static_cast<int>(std::lround(std::min(score, 1e9)));
  return d;
}

}  // namespace

StageAnalysis Analyse(const Puzzle& puzzle, const SearchLimits& limits) {
  StageAnalysis analysis;
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()), Cell::Unknown);
  Propagator propagator(puzzle);
  const PropagationResult result = propagator.Run(grid, &analysis.propagation);
  analysis.lineSolution = grid;
  analysis.solution = grid;
  std::int64_t branches = 0;
  switch (result) {
    case PropagationResult::Solved:
      analysis.lineSolvable = true;
      analysis.uniqueness = Uniqueness::Unique;
      break;
    case PropagationResult::Contradiction:
      analysis.uniqueness = Uniqueness::NoSolution;
      break;
    case PropagationResult::Stalled: {
      SearchOutcome search = Search(puzzle, grid, limits);
      analysis.searchNodes = search.nodes;
      branches = search.nodes;
      if (search.solutions >= 2) {
        analysis.uniqueness = Uniqueness::Multiple;
      } else if (search.limitHit) {
        analysis.uniqueness = Uniqueness::Unknown;
      } else {
        analysis.uniqueness = search.solutions == 1 ? Uniqueness::Unique : Uniqueness::NoSolution;
      }
      if (search.solutions >= 1) analysis.solution = std::move(search.first);
      if (search.solutions >= 2) analysis.otherSolution = std::move(search.second);
      break;
    }
  }
  analysis.difficulty = Rate(analysis.propagation, branches);
  return analysis;
}

}  // namespace Game::Solver
