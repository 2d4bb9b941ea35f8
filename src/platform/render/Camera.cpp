#include "platform/render/Camera.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace Engine {

float Camera::aspect() const {
  const Screen& s = world().screen();
  if (s.width <= 0 || s.height <= 0) return 1.0f;
  return static_cast<float>(s.width) / static_cast<float>(s.height);
}

glm::mat4 Camera::viewMatrix() const {
  // The object's frame looks along +z; eye space looks along -z, hence the flip. The
  // object's scale plays no part: orthographicSize alone sets the view's size.
  glm::mat4 eyeToWorld = glm::translate(glm::mat4(1.0f), transform().position()) *
                         glm::mat4_cast(transform().rotation());
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(eyeToWorld);
}

glm::mat4 Camera::projectionMatrix() const {
  float h = orthographicSize;
  float w = h * aspect();
  return glm::ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
}

Ray Camera::ScreenPointToRay(glm::vec2 pixel) const {
  glm::vec3 near = ScreenToWorldPoint(glm::vec3(pixel, nearClipPlane));
  return Ray(near, transform().forward());
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
  const Screen& s = this->world().screen();
  // Through the camera's own frame, without its scale: orthographic sizes are world units.
  Transform& t = transform();
  glm::vec3 rel = world - t.position();
  glm::vec3 eye{glm::dot(rel, t.right()), glm::dot(rel, t.up()), glm::dot(rel, t.forward())};
  float h = orthographicSize;
  float w = h * aspect();
  float nx = w > 0.0f ? eye.x / w : 0.0f;
  float ny = h > 0.0f ? eye.y / h : 0.0f;
  return {(nx + 1.0f) * 0.5f * static_cast<float>(s.width),
          (1.0f - ny) * 0.5f * static_cast<float>(s.height), eye.z};
}

glm::vec3 Camera::ScreenToWorldPoint(const glm::vec3& screen) const {
  const Screen& s = world().screen();
  float nx = s.width > 0 ? screen.x / static_cast<float>(s.width) * 2.0f - 1.0f : 0.0f;
  float ny = s.height > 0 ? 1.0f - screen.y / static_cast<float>(s.height) * 2.0f : 0.0f;
  float h = orthographicSize;
  float w = h * aspect();
  Transform& t = transform();
  return t.position() + t.right() * (nx * w) + t.up() * (ny * h) + t.forward() * screen.z;
}

namespace {

// The enabled cameras of a world, so that finding the main one does not walk every block.
struct CameraList {
  explicit CameraList(World&) {}
  std::vector<Camera*> cameras;
};

}  // namespace

void Camera::OnEnable() {
  auto& list = world().Service<CameraList>().cameras;
  if (std::find(list.begin(), list.end(), this) == list.end()) list.push_back(this);
}

void Camera::OnDisable() {
  if (auto* list = world().FindService<CameraList>()) std::erase(list->cameras, this);
}

const std::vector<Camera*>& Camera::AllCameras(World& world) { return world.Service<CameraList>().cameras; }

Camera* Camera::Main(World& world) {
  for (Camera* c : AllCameras(world))
    if (c->gameObject().tag == "MainCamera" && c->isActiveAndEnabled()) return c;
  return nullptr;
}

}  // namespace Engine
