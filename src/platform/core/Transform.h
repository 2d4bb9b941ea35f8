// The placement of an object: local position, rotation and scale, with world values derived
// through the parent chain. Euler angles are degrees, applied about z, then x, then y.
#pragma once

#include <cstdint>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

class GameObject;
class Transform;

// Told of every local change of a transform it watches (the ray cast's box cache is one).
class TransformWatcher {
 public:
  virtual void LocalChanged(Transform& t) = 0;

 protected:
  ~TransformWatcher() = default;
};

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  // Bumped on every change of the local position, rotation or scale (also through the world
  // setters and SetParent), so that caches in parent space know when to rebuild.
  std::uint32_t localVersion() const { return localVersion_; }
  // Bumped on every local change of any transform: while it stands still, no localVersion moved.
  static std::uint64_t anyLocalChanges() { return anyLocalChanges_; }
  // At most one watcher hears of each local change as it happens, so that a cache of
  // thousands of transforms need not read every localVersion to find the one that moved.
  // It must outlive the transform or unset itself.
  void SetWatcher(TransformWatcher* watcher) { watcher_ = watcher; }
  TransformWatcher* watcher() const { return watcher_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);

  glm::vec3 localEulerAngles() const;  // degrees, in the engine's z-x-y order
  void SetLocalEulerAngles(const glm::vec3& degrees);

  glm::vec3 position() const;  // world
  glm::quat rotation() const;  // world
  glm::vec3 lossyScale() const;  // the parents' scales times the local one, axis by axis
  void SetPosition(const glm::vec3& world);
  void SetRotation(const glm::quat& world);
  glm::vec3 eulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);

  glm::vec3 forward() const;  // world +z of this object
  glm::vec3 up() const;       // world +y
  glm::vec3 right() const;    // world +x

  // Turn by degrees about an axis of this object's own frame (the engine's Rotate in self space).
  void Rotate(const glm::vec3& axis, float degrees);

  glm::mat4 localToWorldMatrix() const;
  glm::mat4 worldToLocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& world) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& world) const;

  // Euler helpers shared by the tweens: q = Ry * Rx * Rz.
  static glm::quat FromEuler(const glm::vec3& degrees);
  static glm::vec3 ToEuler(const glm::quat& q);  // each angle in [0, 360)

 private:
  friend class GameObject;
  // World values are cached and refreshed on demand. A dirty transform has only dirty
  // descendants (a child is refreshed through its parent), so marking stops at the first
  // transform that is already dirty: turning the node of a big grid costs one pass over the
  // blocks that were read since, not a recomputation of each.
  void MarkDirty();
  void LocalChanged();
  void Refresh() const;

  GameObject& owner_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  std::uint32_t localVersion_ = 0;
  inline static std::uint64_t anyLocalChanges_ = 0;
  TransformWatcher* watcher_ = nullptr;
  mutable glm::mat4 worldMatrix_{1.0f};
  mutable glm::mat4 inverseMatrix_{1.0f};
  mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable glm::vec3 worldScale_{1.0f};
  mutable bool worldDirty_ = true;
  mutable bool inverseDirty_ = true;
};

}  // namespace Engine
