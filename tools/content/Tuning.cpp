// The selection of hints leaves a set where every shown hint is needed, which is as sparse as
// it gets but says nothing of how hard the stage is. Gentle worlds need hints shown again,
// hard ones need hints that work late: a hint traded for one that crosses the cells line logic
// left open without it moves deductions to later rounds, which is what the figure measures.
#include "Tuning.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <tuple>
#include <vector>

#include "solver/Analysis.h"
#include "solver/LineSolver.h"
#include "solver/Propagation.h"
#include "solver/SplitMix64.h"

namespace Content {

using namespace Game::Solver;

namespace {

struct Rated {
  bool solvable = false;
  int difficulty = 0;
  CellGrid grid;  // what line logic fixed
};

Rated Rate(const HintGrid& puzzle) {
  Rated r;
  r.grid.assign(static_cast<std::size_t>(puzzle.cellCount()), Cell::Unknown);
  Propagator propagator(puzzle);
  PropagationStats stats;
  r.solvable = propagator.Run(r.grid, &stats) == PropagationResult::Solved;
  if (r.solvable) r.difficulty = RateLineLogic(stats, r.grid).score;
  return r;
}

// Smaller is better: rules first, then the goal, then fewer hints shown.
using Standing = std::tuple<int, int, int>;

Standing StandingOf(const HintGrid& grid, int difficulty, const HintGoal& goal) {
  return {RuleExcess(grid, goal), std::abs(difficulty - goal.difficulty), grid.ShownHintCount()};
}

std::array<int, 3> RowsPerAxis(const HintGrid& grid) {
  const V3 s = grid.size();
  return {s.y * s.z, s.x * s.z, s.x * s.y};
}

std::array<bool, 3> OverAxes(const HintGrid& grid, const HintGoal& goal) {
  std::array<int, 3> shown{};
  for (int row = 0; row < grid.rowCount(); ++row)
    if (grid.Hint(row) != NO_HINT) ++shown[static_cast<int>(grid.AxisOf(row))];
  const std::array<int, 3> rows = RowsPerAxis(grid);
  std::array<bool, 3> over{};
  for (int axis = 0; axis < 3; ++axis)
    over[axis] = shown[axis] > static_cast<int>(std::floor(goal.maxAxisShown * rows[axis] + 1e-9));
  return over;
}

int Pick(SplitMix64& random, int n) { return static_cast<int>(random.Next() % static_cast<std::uint64_t>(n)); }

}  // namespace

int RuleExcess(const HintGrid& grid, const HintGoal& goal) {
  std::array<int, 3> shown{}, rows{};
  for (int row = 0; row < grid.rowCount(); ++row) {
    const int axis = static_cast<int>(grid.AxisOf(row));
    ++rows[axis];
    if (grid.Hint(row) != NO_HINT) ++shown[axis];
  }
  const int total = rows[0] + rows[1] + rows[2];
  const int mayShow = total - static_cast<int>(std::ceil(goal.minHidden * total - 1e-9));
  int excess = std::max(0, shown[0] + shown[1] + shown[2] - mayShow);
  for (int axis = 0; axis < 3; ++axis)
    excess += std::max(0, shown[axis] - static_cast<int>(std::floor(goal.maxAxisShown * rows[axis] + 1e-9)));
  return excess;
}

Tuned TuneHints(const HintGrid& all, const HintGrid& start, const HintGoal& goal) {
  SplitMix64 random{goal.seed ^ 0x9e3779b97f4a7c15ull};
  HintGrid best = start;
  Rated rated = Rate(best);
  Standing standing = StandingOf(best, rated.difficulty, goal);
  for (int trial = 0; trial < goal.trials; ++trial) {
    if (std::get<0>(standing) == 0 && std::get<1>(standing) == 0) break;
    // An axis over its cap gives up its own rows first and takes no new ones.
    const std::array<bool, 3> over = OverAxes(best, goal);
    const bool anyOver = over[0] || over[1] || over[2];
    std::vector<int> shown, hidden;
    for (int row = 0; row < best.rowCount(); ++row) {
      const bool overAxis = over[static_cast<int>(best.AxisOf(row))];
      if (best.Hint(row) == NO_HINT) {
        if (!overAxis) hidden.push_back(row);
      } else if (overAxis || !anyOver) {
        shown.push_back(row);
      }
    }
    HintGrid next = best;
    const int kind = Pick(random, 10);
    const bool rulesKept = std::get<0>(standing) == 0;
    const bool tooHard = rated.difficulty > goal.difficulty && rulesKept;
    if (tooHard && kind < 6) {
      if (hidden.empty()) break;
      const int row = hidden[Pick(random, static_cast<int>(hidden.size()))];
      next.SetHint(row, all.Hint(row));
    } else if ((!rulesKept && kind < 7) || (rulesKept && kind < 3)) {
      // One row in, then the shown rows that cross it out wherever line logic still finishes:
      // one row often does the work of two or three.
      if (hidden.empty()) continue;
      const int in = hidden[Pick(random, static_cast<int>(hidden.size()))];
      next.SetHint(in, all.Hint(in));
      std::vector<int> crossing;
      for (int i = 0; i < next.RowLength(in); ++i)
        for (int other : next.RowsThrough(next.RowCell(in, i)))
          if (other != in && next.Hint(other) != NO_HINT) crossing.push_back(other);
      for (std::size_t i = crossing.size(); i > 1; --i) std::swap(crossing[i - 1], crossing[Pick(random, static_cast<int>(i))]);
      // Rows of an axis over its cap go first.
      std::stable_partition(crossing.begin(), crossing.end(),
                            [&](int row) { return over[static_cast<int>(next.AxisOf(row))]; });
      for (int row : crossing) {
        next.SetHint(row, NO_HINT);
        if (!Rate(next).solvable) next.SetHint(row, all.Hint(row));
      }
    } else {
      if (shown.empty()) continue;
      const int row = shown[Pick(random, static_cast<int>(shown.size()))];
      next.SetHint(row, NO_HINT);
      // A trade: the rows shown instead each cross a cell line logic leaves open now.
      const int trades = kind % 3 == 0 ? 0 : 6;
      Rated probe = Rate(next);
      for (int t = 0; t < trades && !probe.solvable; ++t) {
        std::vector<int> open;
        for (int c = 0; c < next.cellCount(); ++c)
          if (probe.grid[c] == Cell::Unknown) open.push_back(c);
        if (open.empty()) break;
        const int cell = open[Pick(random, static_cast<int>(open.size()))];
        std::vector<int> candidates;
        for (int other : next.RowsThrough(cell))
          if (other != row && next.Hint(other) == NO_HINT && !over[static_cast<int>(next.AxisOf(other))])
            candidates.push_back(other);
        if (candidates.empty()) break;
        // The vaguest hint works last, which is what a harder stage wants; a gentler one
        // takes any.
        int add = candidates[Pick(random, static_cast<int>(candidates.size()))];
        if (rated.difficulty < goal.difficulty)
          for (int c : candidates)
            if (CountRowFillings(all.Hint(c), all.RowLength(c)) > CountRowFillings(all.Hint(add), all.RowLength(add))) add = c;
        next.SetHint(add, all.Hint(add));
        probe = Rate(next);
      }
      if (!probe.solvable) continue;
      const Standing s = StandingOf(next, probe.difficulty, goal);
      if (s < standing) {
        best = std::move(next);
        rated = std::move(probe);
        standing = s;
      }
      continue;
    }
    Rated probe = Rate(next);
    if (!probe.solvable) continue;
    const Standing s = StandingOf(next, probe.difficulty, goal);
    if (s < standing) {
      best = std::move(next);
      rated = std::move(probe);
      standing = s;
    }
  }
  Tuned tuned{best, rated.difficulty, best.ShownHintCount(), std::get<0>(standing) == 0};
  return tuned;
}

}  // namespace Content
