// Hiding hints can only take deductions away, never add them, so one pass over the rows
// suffices: a hint that had to stay when it was tried is needed by every smaller set tried
// later, and the result is a set where each shown hint is needed.
//
// The pass order decides which such set we reach, and no one order wins on every shape, so
// three passes run and the one that shows fewer hints is kept:
// - the rows that tell most first: a row its hint pins down (a 0, a full row) goes before one
//   whose hint many fillings share (five cells in ten). The pinning rows are many and say the
//   same as their neighbours (zeros next to zeros all round an object), so most of them can
//   go, while the vaguer rows that cross the object each say something of their own. This
//   wins on round, blob-like objects.
// - the idle rows first: in the propagation with every hint shown many rows never fix a cell,
//   since the crossing rows have settled them already. Trying those first keeps the working
//   ones. This wins on thin, branching objects.
// - one axis first (which one, by the seed), then the other two as the most telling: the
//   rows of two axes can settle every cell between them, so the third is hardly needed. This
//   wins on large, solid objects by a tenth of the hints or more, and its deductions chain
//   through many more rounds.
// Ties, which are many, are broken by a seeded jitter, so the seed still varies the result,
// and a few seeds are tried: on real shapes one seed often loses to another by a few hints.
//
// Checking a hidden row is a propagation, and a stage of 20 x 20 x 20 makes a thousand of
// them. Two things keep that cheap. The last successful propagation is kept as a record of
// which useful step fixed each cell. A row that never did a useful step there can go without
// any check: the same steps without it still solve the stage. For any other row, every cell
// fixed before its first useful step was fixed without it, so the check starts from those
// cells instead of from nothing, and on success its steps are spliced onto that first part to
// make the next record.
#include "solver/HintSelection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "solver/Analysis.h"
#include "solver/LineSolver.h"
#include "solver/Propagation.h"
#include "solver/HintGrid.h"
#include "solver/SplitMix64.h"

namespace Game::Solver {

namespace {

enum class PassOrder { MostTellingFirst, IdleFirst, AxisByAxis };

struct PassResult {
  HintGrid puzzle;
  int rounds = 0;
  bool cancelled = false;
};

bool Cancelled(const HintSelectionOptions& options) {
  return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

// How many rows past `maxAxisShown` of their axis a set shows, summed over the axes.
int AxisExcess(const HintGrid& grid, const HintSelectionOptions& options) {
  if (options.maxAxisShown >= 1.0) return 0;
  int shown[3] = {0, 0, 0}, rows[3] = {0, 0, 0};
  for (int row = 0; row < grid.rowCount(); ++row) {
    const int axis = static_cast<int>(grid.AxisOf(row));
    ++rows[axis];
    if (grid.Hint(row) != NO_HINT) ++shown[axis];
  }
  int excess = 0;
  for (int axis = 0; axis < 3; ++axis)
    excess += std::max(0, shown[axis] - static_cast<int>(std::floor(options.maxAxisShown * rows[axis] + 1e-9)));
  return excess;
}

PassResult RunPass(const HintGrid& all, const CellGrid& solution, const PropagationStats& full,
                   PassOrder order, std::uint64_t seed, const HintSelectionOptions& options) {
  PassResult result{all, full.rounds(), false};
  HintGrid& puzzle = result.puzzle;
  SplitMix64 random{seed};
  std::vector<std::pair<double, int>> keys;  // (key, row), highest key tried first
  keys.reserve(puzzle.rowCount());
  for (int row = 0; row < puzzle.rowCount(); ++row) {
    const double jitter = random.Uniform();
    double key = 0.0;
    if (order == PassOrder::MostTellingFirst) {
      key = -std::log(CountRowFillings(puzzle.Hint(row), puzzle.RowLength(row))) + jitter;
    } else if (order == PassOrder::IdleFirst) {
      key = -full.fixedByRow[row] + 2.0 * jitter;
    } else {
      const bool first = static_cast<int>(puzzle.AxisOf(row)) == static_cast<int>(seed % 3);
      key = (first ? 100.0 : 0.0) - std::log(CountRowFillings(puzzle.Hint(row), puzzle.RowLength(row))) + jitter;
    }
    keys.push_back({key, row});
  }
  std::sort(keys.begin(), keys.end(), [](const auto& l, const auto& r) {
    return l.first > r.first || (l.first == r.first && l.second < r.second);
  });

  Propagator propagator(puzzle);
  PropagationStats record = full;
  PropagationStats trial;
  trial.recordSteps = true;
  CellGrid grid(solution.size());
  for (const auto& [key, row] : keys) {
    if (Cancelled(options)) {
      result.cancelled = true;
      break;
    }
    const int first = record.firstStepOfRow[row];
    const int hint = puzzle.Hint(row);
    puzzle.SetHint(row, NO_HINT);
    if (first < 0 && options.maxRounds <= 0) continue;  // idle: the record still holds
    if (first < 0) {
      // Idle, but the rounds a player needs come from a fresh propagation.
      std::fill(grid.begin(), grid.end(), Cell::Unknown);
      PropagationStats rounds;
      if (propagator.Run(grid, &rounds) == PropagationResult::Solved && rounds.rounds() <= options.maxRounds) {
        result.rounds = rounds.rounds();
        continue;
      }
      puzzle.SetHint(row, hint);
      continue;
    }
    // The cells fixed before this row's first useful step, and their part of the record.
    trial.cellStep = record.cellStep;
    trial.firstStepOfRow = record.firstStepOfRow;
    for (std::size_t c = 0; c < grid.size(); ++c) {
      const bool before = record.cellStep[c] >= 0 && record.cellStep[c] < first;
      grid[c] = before ? solution[c] : Cell::Unknown;
      if (!before) trial.cellStep[c] = -1;
    }
    for (int& step : trial.firstStepOfRow)
      if (step >= first) step = -1;
    trial.usefulSteps = first;
    trial.fixedPerRound.clear();
    if (propagator.Run(grid, &trial) != PropagationResult::Solved) {
      puzzle.SetHint(row, hint);
      continue;
    }
    if (options.maxRounds > 0) {
      std::fill(grid.begin(), grid.end(), Cell::Unknown);
      PropagationStats rounds;
      propagator.Run(grid, &rounds);
      if (rounds.rounds() > options.maxRounds) {
        puzzle.SetHint(row, hint);
        continue;
      }
      result.rounds = rounds.rounds();
    }
    std::swap(record.cellStep, trial.cellStep);
    std::swap(record.firstStepOfRow, trial.firstStepOfRow);
  }
  if (options.maxRounds <= 0) {
    std::fill(grid.begin(), grid.end(), Cell::Unknown);
    PropagationStats rounds;
    propagator.Run(grid, &rounds);
    result.rounds = rounds.rounds();
  }
  return result;
}

}  // namespace

void ShowAllHints(StageDescription& stage) {
  const HintGrid puzzle = HintGrid::WithAllHints(stage.StageSize, ObjectCells(stage));
  puzzle.WriteHints(stage);
}

namespace {

HintSelection SelectWithSeed(const StageDescription& stage, const std::vector<bool>& object, const HintGrid& all,
                             std::uint64_t seed, const HintSelectionOptions& options) {
  HintSelection selection;
  selection.stage = stage;
  selection.seed = seed;
  selection.total = all.rowCount();
  CellGrid grid(static_cast<std::size_t>(all.cellCount()), Cell::Unknown);
  PropagationStats full;
  full.recordSteps = true;
  {
    Propagator propagator(all);
    selection.lineSolvable = propagator.Run(grid, &full) == PropagationResult::Solved;
  }
  selection.rounds = full.rounds();
  HintGrid chosen = all;
  if (selection.lineSolvable && (options.maxRounds <= 0 || full.rounds() <= options.maxRounds)) {
    // `grid` is the object now; the passes start their checks from parts of it.
    bool first = true;
    for (const PassOrder order : {PassOrder::MostTellingFirst, PassOrder::IdleFirst, PassOrder::AxisByAxis}) {
      PassResult pass = RunPass(all, grid, full, order, seed, options);
      const auto standing = [&](const HintGrid& g) { return std::pair{AxisExcess(g, options), g.ShownHintCount()}; };
      if (first || standing(pass.puzzle) < standing(chosen)) {
        chosen = std::move(pass.puzzle);
        selection.rounds = pass.rounds;
      }
      first = false;
      if (pass.cancelled) {
        selection.cancelled = true;
        break;
      }
    }
  }
  chosen.WriteHints(selection.stage);
  selection.shown = chosen.ShownHintCount();
  selection.axisExcess = AxisExcess(chosen, options);
  // Only line logic is needed for the figure; a stage that is not line-solvable keeps all.
  if (selection.lineSolvable) selection.difficulty = Analyse(chosen, object).difficulty.score;
  return selection;
}

bool Better(const HintSelection& a, const HintSelection& b, int target) {
  if (a.axisExcess != b.axisExcess) return a.axisExcess < b.axisExcess;
  if (target > 0) {
    const int da = std::abs(a.difficulty - target), db = std::abs(b.difficulty - target);
    if (da != db) return da < db;
  }
  return a.shown < b.shown;
}

}  // namespace

HintSelection SelectHints(const StageDescription& stage, std::uint64_t seed,
                          const HintSelectionOptions& options) {
  const std::vector<bool> object = ObjectCells(stage);
  const HintGrid all = HintGrid::WithAllHints(stage.StageSize, object);
  HintSelection best = SelectWithSeed(stage, object, all, seed, options);
  // A stage that needs every hint, or a cancel, leaves nothing for another seed to improve.
  for (int i = 1; i < options.seeds && best.lineSolvable && !best.cancelled; ++i) {
    HintSelection other = SelectWithSeed(stage, object, all, seed + static_cast<std::uint64_t>(i), options);
    const bool cancelled = other.cancelled;
    if (!cancelled && Better(other, best, options.targetDifficulty)) best = std::move(other);
    if (cancelled) best.cancelled = true;
  }
  return best;
}

}  // namespace Game::Solver
