/*
 * Tells the world's PhysicsScene when a box collider is enabled, disabled, destroyed or given a
 * new centre or size.
 */
#include "platform/BoxCollider.h"

#include "platform/Physics.h"
#include "platform/World.h"

namespace Engine {

void BoxCollider::SetCenter(const glm::vec3& center) {
  center_ = center;
  // The value is stored first, so it is kept even when the lookup finds no scene to tell.
  if (auto* p = world().FindService<PhysicsScene>()) p->MarkChanged(*this);
}

void BoxCollider::SetSize(const glm::vec3& size) {
  size_ = size;
  if (auto* p = world().FindService<PhysicsScene>()) p->MarkChanged(*this);
}

void BoxCollider::OnEnable() { world().Service<PhysicsScene>().Register(*this); }

void BoxCollider::OnDisable() {
  if (auto* p = world().FindService<PhysicsScene>()) p->Unregister(*this);
}

void BoxCollider::OnDestroy() {
  if (auto* p = world().FindService<PhysicsScene>()) p->Forget(*this);
}

}  // namespace Engine
