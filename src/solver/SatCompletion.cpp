// Each hinted row becomes the clauses of the automaton the line solver walks: a state after i
// cells is (object cells so far, runs so far capped at 3, whether cell i - 1 is an object
// cell). A state that the row's fixed cells make unreachable from the start, or from which no
// accepting state can be reached, is dropped before any clause is written, so a row of 20
// keeps a few hundred state variables at most, and a layer left with one state needs none.
//
// The clauses say: the start state holds; a state and a cell value lead to the next state
// (or are impossible together); a state holds only if the cell before it has the value its
// last bit names and some state before it leads there; and some state of each layer holds.
// Unit propagation on them then fixes every cell the row alone decides, as the line solver
// does, and CaDiCaL's learning does what line logic cannot.
//
// Uniqueness is two calls: one solution (unless the caller has one), then the same clauses
// with that solution forbidden over the open cells. UNSAT the second time means unique.
#include "solver/SatCompletion.h"

#include <cadical.hpp>

#include <cassert>
#include <limits>

#include "model/StageDescription.h"
#include "solver/Hints.h"

namespace Game::Solver {

namespace {

constexpr int TRUE_LIT = std::numeric_limits<int>::max();  // a literal that always holds

int RunsAfterObject(int runs, int previous) { return previous ? runs : (runs < 3 ? runs + 1 : 3); }

bool RunsAccepted(int runs, int code) {
  switch (code) {
    case 0: return runs <= 1;
    case 1: return runs == 2;
    default: return runs >= 3;
  }
}

// One clause at a time, with TRUE_LIT and its negation folded away.
class ClauseWriter {
 public:
  explicit ClauseWriter(CaDiCaL::Solver& sat) : sat_(sat) {}

  ClauseWriter& operator<<(int lit) {
    if (lit == TRUE_LIT) satisfied_ = true;
    else if (lit != -TRUE_LIT) lits_.push_back(lit);
    return *this;
  }
  void End() {
    if (!satisfied_) {
      if (lits_.empty()) contradiction_ = true;
      for (int lit : lits_) sat_.add(lit);
      if (!lits_.empty()) sat_.add(0);
    }
    lits_.clear();
    satisfied_ = false;
  }
  bool contradiction() const { return contradiction_; }

 private:
  CaDiCaL::Solver& sat_;
  std::vector<int> lits_;
  bool satisfied_ = false;
  bool contradiction_ = false;
};

struct RowState {
  int count, runs, previous;
};

class RowEncoder {
 public:
  RowEncoder(ClauseWriter& out, int& nextVar) : out_(out), nextVar_(nextVar) {}

  // `cellLit[i]` is the literal "cell i is an object cell": a variable, TRUE_LIT or -TRUE_LIT.
  void Encode(int hint, const std::vector<int>& cellLit) {
    const int length = static_cast<int>(cellLit.size());
    const int count = HintCount(hint);
    const int code = HintRunCode(hint);
    if (hint < 0 || code > 2 || count > length) {
      out_.End();  // an empty clause: no filling fits
      return;
    }
    stateCount_ = (count + 1) * 8;
    const auto id = [](int c, int r, int p) { return (c * 4 + r) * 2 + p; };
    const auto canBe = [&](int i, int value) {
      return cellLit[i] != (value ? -TRUE_LIT : TRUE_LIT);
    };
    // next[s][v]: the state after s and a cell of value v, or -1 past the hint's count.
    next_.assign(static_cast<std::size_t>(stateCount_) * 2, -1);
    for (int c = 0; c <= count; ++c)
      for (int r = 0; r < 4; ++r)
        for (int p = 0; p < 2; ++p) {
          next_[id(c, r, p) * 2] = id(c, r, 0);
          if (c < count) next_[id(c, r, p) * 2 + 1] = id(c + 1, RunsAfterObject(r, p), 1);
        }

    live_.assign(static_cast<std::size_t>((length + 1) * stateCount_), 0);
    auto live = [&](int layer, int s) -> char& { return live_[layer * stateCount_ + s]; };
    live(0, 0) = 1;
    for (int i = 0; i < length; ++i)
      for (int s = 0; s < stateCount_; ++s)
        if (live(i, s))
          for (int v = 0; v < 2; ++v)
            if (canBe(i, v) && next_[s * 2 + v] >= 0) live(i + 1, next_[s * 2 + v]) = 1;
    // Keep only the states from which the end can still be accepted.
    for (int s = 0; s < stateCount_; ++s) {
      const int c = s / 8, r = (s / 2) % 4;
      if (!(c == count && RunsAccepted(r, code))) live(length, s) = 0;
    }
    for (int i = length - 1; i >= 0; --i)
      for (int s = 0; s < stateCount_; ++s) {
        if (!live(i, s)) continue;
        bool onward = false;
        for (int v = 0; v < 2 && !onward; ++v)
          onward = canBe(i, v) && next_[s * 2 + v] >= 0 && live(i + 1, next_[s * 2 + v]);
        live(i, s) = onward;
      }
    if (!live(0, 0)) {
      out_.End();
      return;
    }

    // A literal per live state; a layer with one live state holds it for certain.
    lit_.assign(live_.size(), 0);
    for (int layer = 0; layer <= length; ++layer) {
      int alive = 0;
      for (int s = 0; s < stateCount_; ++s) alive += live(layer, s);
      for (int s = 0; s < stateCount_; ++s)
        if (live(layer, s)) lit_[layer * stateCount_ + s] = alive == 1 ? TRUE_LIT : nextVar_++;
    }
    auto lit = [&](int layer, int s) { return lit_[layer * stateCount_ + s]; };

    for (int i = 0; i < length; ++i) {
      for (int s = 0; s < stateCount_; ++s) {
        if (!live(i, s)) continue;
        for (int v = 0; v < 2; ++v) {
          if (!canBe(i, v)) continue;
          const int valueLit = v ? cellLit[i] : -cellLit[i];
          const int t = next_[s * 2 + v];
          out_ << -lit(i, s) << -valueLit;
          if (t >= 0 && live(i + 1, t)) out_ << lit(i + 1, t);
          out_.End();
        }
      }
      for (int t = 0; t < stateCount_; ++t) {
        if (!live(i + 1, t)) continue;
        const int v = t % 2;
        out_ << -lit(i + 1, t) << (v ? cellLit[i] : -cellLit[i]);
        out_.End();
        out_ << -lit(i + 1, t);
        for (int s = 0; s < stateCount_; ++s)
          if (live(i, s) && next_[s * 2 + v] == t) out_ << lit(i, s);
        out_.End();
      }
      for (int s = 0; s < stateCount_; ++s)
        if (live(i + 1, s)) out_ << lit(i + 1, s);
      out_.End();
    }
  }

 private:
  ClauseWriter& out_;
  int& nextVar_;
  int stateCount_ = 0;
  std::vector<int> next_;
  std::vector<char> live_;
  std::vector<int> lit_;
};

class StopTerminator : public CaDiCaL::Terminator {
 public:
  explicit StopTerminator(const StopWhen& stop) : stop_(stop) {}
  bool terminate() override { return stop_.Reached(); }

 private:
  const StopWhen& stop_;
};

constexpr int SAT = 10;
constexpr int UNSAT = 20;

}  // namespace

SatOutcome CompleteWithSat(const HintGrid& puzzle, const CellGrid& grid, const CellGrid* known,
                           const StopWhen& stop) {
  SatOutcome outcome;
  if (stop.Reached()) return outcome;
  std::vector<int> varOf(grid.size(), 0);
  std::vector<int> open;
  for (std::size_t cell = 0; cell < grid.size(); ++cell)
    if (grid[cell] == Cell::Unknown) {
      open.push_back(static_cast<int>(cell));
      varOf[cell] = static_cast<int>(open.size());
    }
  const auto cellLit = [&](int cell) {
    if (varOf[cell]) return varOf[cell];
    return grid[cell] == Cell::Object ? TRUE_LIT : -TRUE_LIT;
  };

  CaDiCaL::Solver sat;
  // Tuned for satisfiable problems: most stages that get this far have a second solution, and
  // near the first one. On random 10 x 10 x 10 stages this finds it in milliseconds where the
  // default tuning takes seconds.
  sat.configure("sat");
  StopTerminator terminator(stop);
  sat.connect_terminator(&terminator);
  ClauseWriter out(sat);
  int nextVar = static_cast<int>(open.size()) + 1;
  RowEncoder encoder(out, nextVar);
  std::vector<int> rowLits;
  for (int row = 0; row < puzzle.rowCount(); ++row) {
    if (puzzle.Hint(row) == NO_HINT) continue;
    rowLits.clear();
    bool touchesOpen = false;
    for (int i = 0; i < puzzle.RowLength(row); ++i) {
      rowLits.push_back(cellLit(puzzle.RowCell(row, i)));
      touchesOpen = touchesOpen || varOf[puzzle.RowCell(row, i)] != 0;
    }
    // A row without open cells was checked by the propagation that left the grid.
    if (!touchesOpen) continue;
    encoder.Encode(puzzle.Hint(row), rowLits);
    if (out.contradiction()) {
      outcome.verdict = SatVerdict::NoSolution;
      return outcome;
    }
  }

  const auto readModel = [&]() {
    CellGrid solution = grid;
    for (std::size_t v = 0; v < open.size(); ++v)
      solution[open[v]] = sat.val(static_cast<int>(v) + 1) > 0 ? Cell::Object : Cell::Empty;
    return solution;
  };
  // Start the search near the object: a second solution usually differs from it in few cells.
  const auto leanTowards = [&](const CellGrid& solution) {
    for (std::size_t v = 0; v < open.size(); ++v)
      sat.phase(solution[open[v]] == Cell::Object ? static_cast<int>(v) + 1 : -static_cast<int>(v) - 1);
  };

  if (known) {
    outcome.first = *known;
  } else {
    const int result = sat.solve();
    if (result == UNSAT) {
      outcome.verdict = SatVerdict::NoSolution;
      return outcome;
    }
    if (result != SAT) return outcome;
    outcome.first = readModel();
  }
  if (open.empty()) {
    outcome.verdict = SatVerdict::Unique;
    return outcome;
  }
  leanTowards(outcome.first);
  for (std::size_t v = 0; v < open.size(); ++v) {
    const int var = static_cast<int>(v) + 1;
    sat.add(outcome.first[open[v]] == Cell::Object ? -var : var);
  }
  sat.add(0);
  const int result = sat.solve();
  if (result == UNSAT) {
    outcome.verdict = SatVerdict::Unique;
  } else if (result == SAT) {
    outcome.verdict = SatVerdict::Multiple;
    outcome.second = readModel();
  }
  return outcome;
}

}  // namespace Game::Solver
