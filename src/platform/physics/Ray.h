// A half-line in world space: where a tap or a drag points into the scene.
#pragma once

#include <glm/glm.hpp>

namespace Engine {

struct Ray {
  glm::vec3 origin{0.0f};
  glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length; distances along the ray are world units

  Ray() = default;
  Ray(const glm::vec3& o, const glm::vec3& d) : origin(o), direction(glm::normalize(d)) {}

  glm::vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
