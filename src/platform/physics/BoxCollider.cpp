/*
 * Holds a box in local space and reports each change to the world's PhysicsScene, registering when
 * enabled, unregistering when disabled and being forgotten when destroyed; all but registering are
 * skipped if no scene is found.
 */
#include "platform/physics/BoxCollider.h"

#include <limits>

#include "platform/core/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/core/World.h"

namespace Engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  if (auto* p = world().FindService<PhysicsScene>()) p->MarkChanged(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  if (auto* p = world().FindService<PhysicsScene>()) p->MarkChanged(*this);
}

ColliderBounds BoxCollider::bounds() const {
  glm::mat4 toWorld = transform().localToWorldMatrix();
  // Starting from reversed infinities lets the first corner set both limits.
  glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
  for (int c = 0; c < 8; ++c) {
    // The three bits of c pick the side on x, y and z: c = 5 gives +x, -y, +z.
    glm::vec3 corner = center_ + size_ * (glm::vec3((c & 1) ? 0.5f : -0.5f, (c & 2) ? 0.5f : -0.5f, (c & 4) ? 0.5f : -0.5f));
    glm::vec3 w = glm::vec3(toWorld * glm::vec4(corner, 1.0f));
    lo = glm::min(lo, w);
    hi = glm::max(hi, w);
  }
  return {(lo + hi) * 0.5f, hi - lo};
}

void BoxCollider::OnEnable() { world().Service<PhysicsScene>().Register(*this); }

void BoxCollider::OnDisable() {
  if (auto* p = world().FindService<PhysicsScene>()) p->Unregister(*this);
}

void BoxCollider::OnDestroy() {
  if (auto* p = world().FindService<PhysicsScene>()) p->Forget(*this);
}

}  // namespace Engine
