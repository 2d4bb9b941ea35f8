/*
 * Answers each raycast with a miss, whatever was registered; the Physics call only forwards to the
 * world's scene.
 */
#include "platform/Physics.h"

#include "platform/BoxCollider.h"
#include "platform/World.h"

namespace Engine {

struct PhysicsScene::Impl {};

PhysicsScene::PhysicsScene(World&) : impl_(std::make_unique<Impl>()) {}
// Defaulted here because Impl must be a complete type where its unique_ptr is destroyed.
PhysicsScene::~PhysicsScene() = default;

// The hit is not written, so read it only after a true result.
bool PhysicsScene::Raycast(const Ray&, float, LayerMask, RaycastHit*) { return false; }
void PhysicsScene::Register(BoxCollider&) {}
void PhysicsScene::Unregister(BoxCollider&) {}
void PhysicsScene::Forget(BoxCollider&) {}
void PhysicsScene::MarkChanged(BoxCollider&) {}

bool Physics::Raycast(World& world, const Ray& ray, float maxDistance, LayerMask mask,
                      RaycastHit* hit) {
  return world.Service<PhysicsScene>().Raycast(ray, maxDistance, mask, hit);
}

}  // namespace Engine
