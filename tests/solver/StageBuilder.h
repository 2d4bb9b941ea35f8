// Small stages drawn as text for the solver tests: one picture per z layer, rows by y from 0,
// '#' an object cell.
#pragma once

#include <string>
#include <vector>

#include "model/StageDescription.h"
#include "solver/LineSolver.h"
#include "solver/HintGrid.h"

namespace Game::Solver::Testing {

inline StageDescription StageFromLayers(const std::vector<std::vector<std::string>>& layers) {
  StageDescription stage;
  const int sz = static_cast<int>(layers.size());
  const int sy = static_cast<int>(layers[0].size());
  const int sx = static_cast<int>(layers[0][0].size());
  stage.StageSize = {sx, sy, sz};
  for (int z = 0; z < sz; ++z)
    for (int y = 0; y < sy; ++y)
      for (int x = 0; x < sx; ++x)
        if (layers[z][y][x] == '#') stage.BelongsToObject.push_back({x, y, z});
  return stage;
}

inline std::string Picture(const HintGrid& puzzle, const std::vector<Cell>& grid) {
  std::string text;
  const V3 s = puzzle.size();
  for (int z = 0; z < s.z; ++z)
    for (int y = 0; y < s.y; ++y) {
      for (int x = 0; x < s.x; ++x) {
        const Cell c = grid[puzzle.CellIndex(x, y, z)];
        text += c == Cell::Object ? '#' : (c == Cell::Empty ? '.' : '?');
      }
      text += '\n';
    }
  return text;
}

}  // namespace Game::Solver::Testing
