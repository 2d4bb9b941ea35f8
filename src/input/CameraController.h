// Fits the orthographic camera to a marked rectangle of the scene, so that it fills the screen
// at any size and aspect while strips along the edges stay free for the interface.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {
class BoxCollider;
class Camera;
class CanvasScaler;
}  // namespace Engine

namespace Game::Scripts {

struct UiMargins {
  int left = 0, right = 0, top = 0, bottom = 0;  // UI units of the reference resolution
};

struct Box2 {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
};

class CameraController : public Engine::Component {
 public:
  static constexpr int MAX_PASSES = 11;

  // --- set in the scene ---
  Engine::BoxCollider* CameraTarget = nullptr;  // its box (world units) is what is framed
  Engine::CanvasScaler* ReferenceCanvas = nullptr;
  UiMargins UiMargin;

  // World units per UI unit for an orthographic size.
  float CalculateScaleFactor(float orthoSize) const;
  // The box to frame for an orthographic size: the target grown by the strips and moved so
  // that it sits in the middle of the space between them.
  Box2 CalculateBounds(const Box2& referenceBound, float orthoSize) const;
  void UpdateCameraPosition();
  // The world rectangle (x and y of the box) left between the interface strips, as the camera
  // frames it now: where the grid may be drawn without running under a control.
  Box2 ViewArea() const;

 protected:
  void Start() override;

 private:
  Box2 TargetBox() const;
  Engine::Camera* camera = nullptr;
};

}  // namespace Game::Scripts
