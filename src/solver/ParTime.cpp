/*
 * Measures a stage, then turns the figures into seconds. Only the measuring step runs a
 * propagation; the second is plain arithmetic, so kept figures can be converted again cheaply.
 */
#include "solver/ParTime.h"

#include <algorithm>
#include <cmath>

#include "solver/Propagation.h"
#include "solver/HintGrid.h"

namespace Game::Solver {

ParFigures ParFiguresOf(const Game::Scripts::StageDescription& stage) {
  ParFigures figures;
  figures.size = stage.StageSize;
  const std::vector<bool> object = ObjectCells(stage);
  const long long objectCells = std::count(object.begin(), object.end(), true);
  figures.blocksToBreak = static_cast<int>(static_cast<long long>(object.size()) - objectCells);
  // HintGrid requires sides of at least 1, so a stage without cells leaves here with 0 rounds.
  if (object.empty()) return figures;
  const HintGrid puzzle = HintGrid::FromStage(stage);
  Propagator propagator(puzzle);
  CellGrid grid(static_cast<std::size_t>(puzzle.cellCount()), Cell::Unknown);
  PropagationStats stats;
  propagator.Run(grid, &stats);
  figures.rounds = stats.rounds();
  return figures;
}

int ParSeconds(const ParFigures& figures) {
  const int sides = std::max(0, figures.size.x) + std::max(0, figures.size.y) + std::max(0, figures.size.z);
  const double seconds = 20.0 + 0.5 * std::max(0, figures.blocksToBreak) + static_cast<double>(figures.rounds) * sides;
  // With 10 blocks, 3 rounds and sides 4, 3 and 2: 20 + 5 + 27 = 52, rounded up to 60.
  return static_cast<int>(std::ceil(seconds / 10.0)) * 10;
}

}  // namespace Game::Solver
