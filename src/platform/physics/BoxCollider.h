// A box that ray casts can hit, in the local space of its object. It takes part while its
// object is active and the component is enabled; block grids keep thousands of them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

// An axis-aligned box in world space.
struct ColliderBounds {
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};
  glm::vec3 min() const { return center - size * 0.5f; }
  glm::vec3 max() const { return center + size * 0.5f; }
};

class BoxCollider final : public Component {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const glm::vec3& size, const glm::vec3& center = glm::vec3(0.0f))
      : center_(center), size_(size) {}

  // Setters, not fields: the ray cast caches boxes and must hear of every change.
  const glm::vec3& center() const { return center_; }
  const glm::vec3& size() const { return size_; }
  void SetCenter(const glm::vec3& center);
  void SetSize(const glm::vec3& size);

  // The world-space box around the collider as it stands now (turned boxes grow it), e.g. the
  // rectangle a camera is fitted to.
  ColliderBounds bounds() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsScene;
  glm::vec3 center_{0.0f};
  glm::vec3 size_{1.0f};
  // Where the physics cache keeps this box, and whether a change waits to be filed there;
  // owned by PhysicsScene.
  void* group_ = nullptr;
  std::int32_t slot_ = -1;
  std::int32_t pendingIndex_ = -1;
  bool pending_ = false;
};

}  // namespace Engine
