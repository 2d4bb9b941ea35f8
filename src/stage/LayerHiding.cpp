// Slices hidden and shown by the layer handles. Called on every handle-drag update, so it
// only walks the grid when a visible count has changed.
#include <cmath>
#include <string>

#include "platform/io/Log.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

void StageManager::HideBlocks(float rawX, float /*rawY*/, float rawZ) {
  if (matrix.empty()) return;
  const int sx = size_.x, sz = size_.z;
  glm::ivec3 next;
  next.x = std::max(1, static_cast<int>(std::floor(rawX + 1.0f + static_cast<float>(sx) * 0.5f)) - 1);
  next.y = CurrentHideState.y;
  next.z = std::max(1, static_cast<int>(std::floor(static_cast<float>(sz) * 0.5f + rawZ)) - 1);
  ApplyHideState(next);
}

void StageManager::HideBlocksWithTop(float rawX, float rawTop, float rawZ) {
  if (matrix.empty()) return;
  const int sx = size_.x, sy = size_.y, sz = size_.z;
  glm::ivec3 next;
  next.x = std::max(1, static_cast<int>(std::floor(rawX + 1.0f + static_cast<float>(sx) * 0.5f)) - 1);
  // Every layer shown counts as the stage's height, as before there was a top handle.
  next.y = std::clamp(static_cast<int>(std::floor(rawTop + 1.0f + static_cast<float>(sy) * 0.5f)) - 1, 1, sy);
  next.z = std::max(1, static_cast<int>(std::floor(static_cast<float>(sz) * 0.5f + rawZ)) - 1);
  ApplyHideState(next);
}

void StageManager::ApplyHideState(glm::ivec3 next) {
  if (next == CurrentHideState) return;
  const int sx = size_.x, sy = size_.y, sz = size_.z;
  Engine::Log::Info("Changed!(" + std::to_string(next.x) + ", " + std::to_string(next.y) + ", " +
                    std::to_string(next.z) + ")");
  CurrentHideState = next;
  for (int x = 0; x < sx; ++x)
    for (int y = 0; y < sy; ++y)
      for (int z = 0; z < sz; ++z) {
        PicBox* b = matrix[Index(x, y, z)];
        if (b->IsBroken) continue;
        const bool visible = x < next.x && y < next.y && (sz - 1 - z) < next.z;
        if (b->gameObject().activeSelf() != visible) b->gameObject().SetActive(visible);
      }
}

}  // namespace Game::Scripts
