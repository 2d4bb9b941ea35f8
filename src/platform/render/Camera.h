// The orthographic camera the scene is seen through: its view and projection for the renderer,
// and the mapping between window pixels and the world for taps and on-screen markers.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/render/Color.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Ray.h"

namespace Engine {

// The camera looks along the +z axis of its object with +y up, so world +x shows to the right
// for an unturned camera. Window pixels have their origin at the top left, y downwards.
class Camera : public Component {
 public:
  float orthographicSize = 5.0f;  // half the view height, world units
  float nearClipPlane = 0.3f;     // along the view direction, from the camera's position
  float farClipPlane = 1000.0f;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
  LayerMask cullingMask = ALL_LAYERS;  // layers this camera draws
  int depth = 0;                       // cameras with a higher depth draw later, on top

  // Width over height of the window (1 for an empty window).
  float aspect() const;

  // World to the camera's eye space, right-handed with the view along -z (as OpenGL wants).
  glm::mat4 viewMatrix() const;
  // Eye space to clip space: the orthographic box of orthographicSize, aspect and the clips.
  glm::mat4 projectionMatrix() const;

  // The ray from the near plane through a window pixel, along the view direction.
  Ray ScreenPointToRay(glm::vec2 pixel) const;
  // Window pixels (x, y) and the depth in world units in front of the camera (z).
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
  // The inverse: the world point at pixel (x, y) and depth z in front of the camera.
  glm::vec3 ScreenToWorldPoint(const glm::vec3& screen) const;

  // The first active, enabled camera on an object tagged "MainCamera", or nullptr. Cheap:
  // the renderer asks every frame.
  static Camera* Main(World& world);
  // Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& AllCameras(World& world);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Engine
