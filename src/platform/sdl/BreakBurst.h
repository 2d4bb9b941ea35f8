// The break effect: a short burst of small shards flying out from where a block broke.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/GlBatches.h"

namespace Engine::Sdl {

namespace BreakBurst {
// Short and small, so that the hints around a broken block are back in view at once.
inline constexpr double SECONDS = 0.25;
inline constexpr int PIECES = 10;
inline constexpr float PIECE_SIZE = 1.0f / 3.0f;  // of a block, when the burst starts
}  // namespace BreakBurst

// The shards of a burst fired age seconds ago at origin, for blocks of blockSize world
// units; nothing once it is over.
void AddBurst(const glm::vec3& origin, float blockSize, double age, const glm::vec4& color,
              std::vector<CubeInstance>& out);

}  // namespace Engine::Sdl
