// What a stage card shows of a stage before it is opened: its size, its par time and a small
// picture of its finished model. Worked out once per stage file and run (the par time asks the
// line solver), so paging through the menus stays cheap.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/V3.h"
#include "platform/render/Color.h"

namespace Game::App {

// The finished model seen from the front, a cell per column and row (row 0 at the top): the
// colour of the first voxel along the view, shaded by how deep it stands; alpha 0 where the
// view meets nothing.
struct ModelPicture {
  int width = 0, height = 0;
  std::vector<Engine::Color> cells;
  const Engine::Color& At(int x, int y) const { return cells[static_cast<std::size_t>(y * width + x)]; }
};

struct StageFigures {
  bool read = false;  // false: the stage file could not be read (the log says why)
  Scripts::V3 size;
  int parSeconds = 0;
  std::shared_ptr<const ModelPicture> picture;  // null without a readable model
};

// The figures of a stage of a world; the player's own stages (no model) get their shape in
// their paint colour.
const StageFigures& FiguresOf(int world, const std::string& stage);
// Forgets what is kept (tests that change stage files under one name).
void ForgetStageFigures();

}  // namespace Game::App
