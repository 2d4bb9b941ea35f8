// Ray casts against box colliders. Boxes are cached per parent in that parent's space with a
// uniform grid, so a tap on a turning grid of 8000 blocks costs one ray transform and a short
// walk through the grid cells the ray crosses.
#pragma once

#include <limits>
#include <memory>

#include <glm/glm.hpp>

#include "platform/core/GameObject.h"
#include "platform/physics/Ray.h"

namespace Engine {

class BoxCollider;
class World;

struct RaycastHit {
  GameObject* gameObject = nullptr;
  BoxCollider* collider = nullptr;
  glm::vec3 point{0.0f};   // world
  glm::vec3 normal{0.0f};  // world, unit length: the outward normal of the face hit
  float distance = 0.0f;   // world units from the ray's origin
};

class Physics {
 public:
  static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

  // The nearest box hit within maxDistance whose object's layer is in mask. A box the ray
  // starts inside is not hit, so a camera inside a big trigger box still sees past it.
  static bool Raycast(World& world, const Ray& ray, float maxDistance = INFINITE_DISTANCE,
                      LayerMask mask = ALL_LAYERS, RaycastHit* hit = nullptr);
};

// The world's collider registry and cache (a world service; colliders register themselves).
class PhysicsScene {
 public:
  explicit PhysicsScene(World& world);
  ~PhysicsScene();
  PhysicsScene(const PhysicsScene&) = delete;
  PhysicsScene& operator=(const PhysicsScene&) = delete;

  bool Raycast(const Ray& ray, float maxDistance, LayerMask mask, RaycastHit* hit);

  void Register(BoxCollider& c);
  void Unregister(BoxCollider& c);
  void Forget(BoxCollider& c);     // destroyed: drop the box for good
  void MarkChanged(BoxCollider& c);  // centre or size changed

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace Engine
