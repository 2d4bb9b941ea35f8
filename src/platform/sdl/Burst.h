// The pieces of a particle burst as cubes for the frame's batch.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/render/ParticleBurst.h"
#include "platform/sdl/GlBatches.h"

namespace Engine::Sdl {

// The pieces of a burst in `style` fired age seconds ago at origin, by an emitter of size
// `size` world units; nothing once it is over.
void AddBurst(const glm::vec3& origin, float size, double age, const BurstStyle& style, std::vector<CubeInstance>& out);

}  // namespace Engine::Sdl
