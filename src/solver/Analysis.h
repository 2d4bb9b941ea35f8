// The verdicts on a stage: line-solvable, unique, and how hard it is.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

#include "solver/Propagation.h"
#include "solver/HintGrid.h"

namespace Game::Solver {

enum class Uniqueness {
  Unique,      // exactly one object satisfies the shown hints
  Multiple,    // a second one was found
  NoSolution,  // the shown hints contradict each other
  Unknown,     // the caller's time limit ran out, or the caller cancelled, first
};

const char* ToString(Uniqueness uniqueness);

struct SearchLimits {
  // Nodes of the depth-first search; past them the SAT solver decides the rest. The search
  // settles small stages in microseconds, the SAT solver the large ones in far less time than
  // a search that would have to count them out.
  std::int64_t maxNodes = 500;
  // The whole check's time. The verdict is Unknown only when it runs out.
  std::chrono::milliseconds maxTime{60000};
  // Another thread may raise it to stop the check soon, with the verdict Unknown. Read, never
  // written; it must outlive the call.
  const std::atomic<bool>* cancel = nullptr;
  // Called on the checking thread as the SAT solver takes over (tests raise `cancel` there).
  std::function<void()> satStarting;
};

// The difficulty figure. A player solving row by row works in the same rounds as the
// propagation: a cell fixed in round r needed r - 1 rounds of earlier deductions. `score` is
// ten times the mean round in which a cell gets fixed, plus the number of rounds. A stage
// whose rows all settle at once (hint-0 rows, full rows) scores 11; the more cells wait for
// later rounds, the higher it goes. A stage
// line logic cannot finish adds 50 and one per cell it leaves open, which sets it well apart
// from the stages a player can finish without guessing.
struct Difficulty {
  int score = 0;
  double meanRound = 0.0;
  int rounds = 0;
  int largestStep = 0;  // most cells fixed by one row step
  int openCells = 0;    // cells line logic leaves unknown
};

// The figure of a propagation that started from nothing, with what it left in the grid.
Difficulty RateLineLogic(const PropagationStats& stats, const CellGrid& lineSolution);

struct StageAnalysis {
  bool lineSolvable = false;
  Uniqueness uniqueness = Uniqueness::Unknown;
  Difficulty difficulty;
  PropagationStats propagation;
  CellGrid lineSolution;   // what propagation alone fixed
  CellGrid solution;       // a full solution when one is known, else the line solution
  CellGrid otherSolution;  // a second solution when uniqueness is Multiple
  std::int64_t searchNodes = 0;
  bool satCompleted = false;  // the search ran out of nodes and the SAT solver took over
};

// Line logic, then a depth-first search, then (past `limits.maxNodes`) the SAT solver: the
// verdict is Unknown only when `limits.maxTime` runs out or `limits.cancel` is raised. Safe
// to run on a worker thread: it touches nothing but its arguments.
StageAnalysis Analyse(const HintGrid& puzzle, const SearchLimits& limits = {});
// The same, knowing the object the stage was made from (flags by cell index). When it
// satisfies the hints, the search only asks, cell by cell, whether some solution differs from
// it there, which finds a second solution far sooner than counting solutions blindly.
StageAnalysis Analyse(const HintGrid& puzzle, const std::vector<bool>& object,
                      const SearchLimits& limits = {});

// The cells (by HintGrid::CellIndex) in which the two solutions of a stage that is not unique
// differ: where another hint has to tell them apart. Empty unless uniqueness is Multiple.
std::vector<int> DifferingCells(const StageAnalysis& analysis);

}  // namespace Game::Solver
