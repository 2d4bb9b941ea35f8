// The par time of a stage, the time its third star asks for, from the stage's own figures.
#pragma once

#include "model/StageDescription.h"
#include "model/V3.h"

namespace Game::Solver {

struct ParFigures {
  int blocksToBreak = 0;  // cells of the grid outside the object
  int rounds = 0;         // rounds of line deduction from the shown hints to the last fixed cell
  Game::Scripts::V3 size;
};

// Runs the line solver on the shown hints: a few milliseconds on the largest stages, so
// callers that show many stages keep the result (see StageFigures in the game).
ParFigures ParFiguresOf(const Game::Scripts::StageDescription& stage);

// par = 20 s + 0.5 s per block to break + rounds x (X + Y + Z) s, rounded up to whole 10 s.
// The blocks stand for the hands' work (many go in one clear zeros or row stroke, hence half a
// second); each round of deduction asks the eye to sweep the box once more, which takes longer
// the larger the box.
int ParSeconds(const ParFigures& figures);

inline int ParTimeOf(const Game::Scripts::StageDescription& stage) { return ParSeconds(ParFiguresOf(stage)); }

}  // namespace Game::Solver
