#include "platform/core/Transform.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/GameObject.h"

namespace Engine {
namespace {

float WrapDegrees(float d) {
  d = std::fmod(d, 360.0f);
  if (d < 0.0f) d += 360.0f;
  // fmod of a tiny negative value can round up to exactly 360.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

void Transform::MarkDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  inverseDirty_ = true;
  for (const auto& child : owner_.children()) child->transform().MarkDirty();
}

void Transform::LocalChanged() {
  ++localVersion_;
  ++anyLocalChanges_;
  MarkDirty();
  if (watcher_) watcher_->LocalChanged(*this);
}

void Transform::Refresh() const {
  if (!worldDirty_) return;
  const Transform* p = parent();
  if (p) p->Refresh();
  // Most transforms are blocks of a grid: moved, never turned or scaled. Theirs is the
  // parent's matrix with a new last column, cheaper than the product and than keeping a local
  // matrix for each of thousands of blocks.
  const bool moveOnly = localRotation_ == glm::quat(1.0f, 0.0f, 0.0f, 0.0f) && localScale_ == glm::vec3(1.0f);
  if (p && moveOnly) {
    worldMatrix_ = p->worldMatrix_;
    worldMatrix_[3] = p->worldMatrix_ * glm::vec4(localPosition_, 1.0f);
    worldRotation_ = p->worldRotation_;
    worldScale_ = p->worldScale_;
  } else {
    // T * R * S without the general products.
    const glm::mat3 r = glm::mat3_cast(localRotation_);
    const glm::mat4 local(glm::vec4(r[0] * localScale_.x, 0.0f), glm::vec4(r[1] * localScale_.y, 0.0f),
                          glm::vec4(r[2] * localScale_.z, 0.0f), glm::vec4(localPosition_, 1.0f));
    if (p) {
      worldMatrix_ = p->worldMatrix_ * local;
      worldRotation_ = glm::normalize(p->worldRotation_ * localRotation_);
      worldScale_ = p->worldScale_ * localScale_;
    } else {
      worldMatrix_ = local;
      worldRotation_ = localRotation_;
      worldScale_ = localScale_;
    }
  }
  worldDirty_ = false;
  inverseDirty_ = true;
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  LocalChanged();
}

void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  LocalChanged();
}

void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  LocalChanged();
}

glm::vec3 Transform::localEulerAngles() const { return ToEuler(localRotation_); }
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) { SetLocalRotation(FromEuler(degrees)); }

glm::vec3 Transform::position() const {
  Refresh();
  return glm::vec3(worldMatrix_[3]);
}

glm::quat Transform::rotation() const {
  Refresh();
  return worldRotation_;
}

glm::vec3 Transform::lossyScale() const {
  Refresh();
  return worldScale_;
}

void Transform::SetPosition(const glm::vec3& world) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(world) : world);
}

void Transform::SetRotation(const glm::quat& world) {
  const Transform* p = parent();
  SetLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

glm::vec3 Transform::eulerAngles() const { return ToEuler(rotation()); }
void Transform::SetEulerAngles(const glm::vec3& degrees) { SetRotation(FromEuler(degrees)); }

glm::vec3 Transform::forward() const { return glm::normalize(rotation() * glm::vec3(0.0f, 0.0f, 1.0f)); }
glm::vec3 Transform::up() const { return glm::normalize(rotation() * glm::vec3(0.0f, 1.0f, 0.0f)); }
glm::vec3 Transform::right() const { return glm::normalize(rotation() * glm::vec3(1.0f, 0.0f, 0.0f)); }

void Transform::Rotate(const glm::vec3& axis, float degrees) {
  if (glm::dot(axis, axis) == 0.0f) return;
  SetLocalRotation(localRotation_ * glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

glm::mat4 Transform::localToWorldMatrix() const {
  Refresh();
  return worldMatrix_;
}

glm::mat4 Transform::worldToLocalMatrix() const {
  Refresh();
  if (inverseDirty_) {
    inverseMatrix_ = glm::inverse(worldMatrix_);
    inverseDirty_ = false;
  }
  return inverseMatrix_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  Refresh();
  return glm::vec3(worldMatrix_ * glm::vec4(local, 1.0f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& world) const {
  return glm::vec3(worldToLocalMatrix() * glm::vec4(world, 1.0f));
}

glm::vec3 Transform::TransformDirection(const glm::vec3& local) const { return rotation() * local; }

glm::vec3 Transform::InverseTransformDirection(const glm::vec3& world) const {
  return glm::inverse(rotation()) * world;
}

glm::quat Transform::FromEuler(const glm::vec3& degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

// For R = Ry(y) Rx(x) Rz(z): R[1][2] = -sin x, R[0][2] = sin y cos x, R[2][2] = cos y cos x,
// R[1][0] = cos x sin z, R[1][1] = cos x cos z (row, column). At x = +-90 degrees only y +- z is
// fixed, so z is taken as 0.
glm::vec3 Transform::ToEuler(const glm::quat& q) {
  const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
  auto at = [&m](int row, int col) { return m[col][row]; };  // glm is column-major
  const float sx = glm::clamp(-at(1, 2), -1.0f, 1.0f);
  float x = std::asin(sx);
  float y = 0.0f;
  float z = 0.0f;
  if (std::abs(sx) < 0.99999f) {
    y = std::atan2(at(0, 2), at(2, 2));
    z = std::atan2(at(1, 0), at(1, 1));
  } else {
    y = std::atan2(-at(2, 0), at(0, 0));
  }
  return {WrapDegrees(glm::degrees(x)), WrapDegrees(glm::degrees(y)), WrapDegrees(glm::degrees(z))};
}

}  // namespace Engine
