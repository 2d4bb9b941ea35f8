// The editor's hint values: the object count of a row and how many runs its cells form.
#include <algorithm>
#include <span>
#include <tuple>

#include "solver/Hints.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {

glm::ivec3 CellOfRow(int axis, glm::ivec3 coord, int i) {
  glm::ivec3 c = coord;
  c[axis] = i;
  return c;
}

glm::ivec2 RowKey(int axis, glm::ivec3 coord) {
  switch (axis) {
    case 0: return {coord.y, coord.z};
    case 1: return {coord.x, coord.z};
    default: return {coord.x, coord.y};
  }
}

}  // namespace

void StageManager::SetHintOnAxis(int axis, glm::ivec3 coord, bool addHint) {
  auto& map = axis == 0 ? HintsMapX : axis == 1 ? HintsMapY : HintsMapZ;
  const glm::ivec2 key = RowKey(axis, coord);
  // The editor grid is MAX_STAGE_SIZE long on every axis; a smaller grid (a test stage in edit
  // mode) walks only its own cells.
  const int length = std::min(size_[axis], MAX_STAGE_SIZE);
  int value = -1;
  if (addHint) {
    bool cells[MAX_STAGE_SIZE] = {};
    for (int i = 0; i < length; ++i) {
      const PicBox* b = Block(CellOfRow(axis, coord, i));
      cells[i] = b && !b->IsBroken;
    }
    value = Solver::RowHintValue(std::span<const bool>(cells, length));
    map[key] = value;
  } else {
    map.erase(key);
  }
  for (int i = 0; i < length; ++i) {
    PicBox* b = Block(CellOfRow(axis, coord, i));
    if (!b) continue;
    if (axis == 0) b->SetHintX(addHint, value);
    else if (axis == 1) b->SetHintY(addHint, value);
    else b->SetHintZ(addHint, value);
  }
}

void StageManager::SetHintOnXAxis(glm::ivec3 coord, bool addHint) { SetHintOnAxis(0, coord, addHint); }
void StageManager::SetHintOnYAxis(glm::ivec3 coord, bool addHint) { SetHintOnAxis(1, coord, addHint); }
void StageManager::SetHintOnZAxis(glm::ivec3 coord, bool addHint) { SetHintOnAxis(2, coord, addHint); }

void StageManager::UpdateHints(PicBox& hitBox) {
  // Only rows whose hint the author has added are recomputed.
  for (int axis = 0; axis < 3; ++axis)
    if (hitBox.hints[axis] >= 0) EditModeAddHint(hitBox, axis);
}

void StageManager::CalculateHints() {
  if (!stage) return;
  // Sorted, so that saving the same shape twice writes the same file.
  auto before = [](const V3& l, const V3& r) {
    return std::tie(l.x, l.y, l.z) < std::tie(r.x, r.y, r.z);
  };
  stage->BelongsToObject.clear();
  for (const glm::ivec3& c : BelongsMap) stage->BelongsToObject.emplace_back(c.x, c.y, c.z);
  std::sort(stage->BelongsToObject.begin(), stage->BelongsToObject.end(), before);
  auto copy = [&](const std::unordered_map<glm::ivec2, int>& map, std::vector<V3>& list) {
    list.clear();
    for (const auto& [key, value] : map) list.emplace_back(key.x, key.y, value);
    std::sort(list.begin(), list.end(), before);
  };
  copy(HintsMapX, stage->Xhints);
  copy(HintsMapY, stage->Yhints);
  copy(HintsMapZ, stage->Zhints);
}

}  // namespace Game::Scripts
