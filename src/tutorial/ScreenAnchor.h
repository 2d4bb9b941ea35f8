// Keeps a 3D object standing in a rectangle of the interface: centred on it and as tall as it,
// at a fixed depth in front of the camera. The mascot stands beside its speech bubble this
// way on any window shape.
#pragma once

#include "platform/core/Component.h"

namespace Engine {
class Camera;
class GameObject;
}  // namespace Engine

namespace Game::Scripts {

class ScreenAnchor final : public Engine::Component {
 public:
  Engine::Camera* Camera = nullptr;
  Engine::GameObject* Spot = nullptr;  // an interface object with a rectangle
  float Depth = 5.0f;                  // world units in front of the camera

 protected:
  void Start() override { Place(); }
  void LateUpdate() override { Place(); }

 private:
  void Place();
};

}  // namespace Game::Scripts
