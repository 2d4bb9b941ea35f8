// Keeps its object spinning at a constant angular speed.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Game::Scripts {

class IncrementRotation : public Engine::Component {
 public:
  glm::vec3 Speed{0.0f};     // degrees per second about x, y and z
  glm::vec3 rotation{0.0f};  // accumulated, not wrapped

 protected:
  void Update() override;
};

}  // namespace Game::Scripts
