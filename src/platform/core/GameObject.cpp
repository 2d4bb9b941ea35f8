/*
 * Keeps the object tree and its activity consistent while objects are switched, moved and given
 * components. SetActive and SetParent change the links or flags first, then compare activity in
 * the hierarchy before and after to decide whether components are told. Until an object is built,
 * changes are only recorded.
 */
#include "platform/core/GameObject.h"

#include <algorithm>

#include "platform/io/Log.h"
#include "platform/core/WorldImpl.h"

namespace Engine {

GameObject::GameObject(World& world, std::string objectName) : name(std::move(objectName)), world_(world) {}

GameObject::~GameObject() {
  // Children go first, so that nothing below holds a dangling parent pointer while it is freed.
  children_.clear();
  components_.clear();
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  // Under an inactive parent the object's own flag changes nothing: was and now are both false,
  // and neither call below is made.
  const bool was = activeInHierarchy();
  activeSelf_ = active;
  ++World::Impl::hierarchyChanges;
  ++World::Impl::frameListChanges;
  if (!built_ || gone_) return;
  const bool now = activeInHierarchy();
  if (now && !was) World::Impl::Activate(*this);
  if (was && !now) World::Impl::Deactivate(*this);
}

void GameObject::SetParent(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_ || gone_) return;
  for (GameObject* p = newParent; p; p = p->parent_) {
    if (p == this) {
      Log::Error("cannot move \"" + name + "\" under itself or one of its children");
      return;
    }
  }
  if (newParent && newParent->gone_) {
    Log::Error("cannot move \"" + name + "\" under a destroyed object");
    return;
  }

  // Read while the old parent is still linked, since a stale world value is recomputed through
  // whichever parent is set at that time.
  const glm::vec3 worldPosition = transform_.position();
  const glm::quat worldRotation = transform_.rotation();
  const glm::vec3 worldScale = transform_.lossyScale();
  const bool was = activeInHierarchy();

  // The list entry erased below may be the last owning reference; this one keeps the object alive
  // until it is in its new list.
  std::shared_ptr<GameObject> self = shared_from_this();
  auto& from = parent_ ? parent_->children_ : world_.impl_->RootsOf(scene_);
  std::erase(from, self);
  if (newParent) {
    newParent->children_.push_back(self);
    if (newParent->scene_ != scene_) World::Impl::SetSceneOfTree(*this, newParent->scene_);
  } else {
    world_.impl_->RootsOf(scene_).push_back(self);
  }
  parent_ = newParent;
  ++World::Impl::hierarchyChanges;
  ++World::Impl::frameListChanges;
  // Taken out of a tree that is still being built: it must still be finished with the build.
  if (!built_ && (!newParent || newParent->built_)) world_.impl_->builtRoots.push_back(self);

  if (worldPositionStays) {
    const Transform* p = transform_.parent();
    transform_.localPosition_ = p ? p->InverseTransformPoint(worldPosition) : worldPosition;
    transform_.localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * worldRotation : worldRotation);
    const glm::vec3 parentScale = p ? p->lossyScale() : glm::vec3(1.0f);
    // A world scale of 6 under a parent scale of 2 becomes a local 3. A zero parent scale cannot
    // be divided out, so that axis takes the world number.
    transform_.localScale_ = glm::vec3(parentScale.x != 0.0f ? worldScale.x / parentScale.x : worldScale.x,
                                       parentScale.y != 0.0f ? worldScale.y / parentScale.y : worldScale.y,
                                       parentScale.z != 0.0f ? worldScale.z / parentScale.z : worldScale.z);
  }
  // Needed even when the local values were kept: the cached world values here and below still come
  // from the old parent.
  transform_.LocalChanged();

  if (!built_) return;
  const bool now = activeInHierarchy();
  if (now && !was) World::Impl::Activate(*this);
  if (was && !now) World::Impl::Deactivate(*this);
}

GameObject* GameObject::FindChild(const std::string& childName) const {
  for (const auto& child : children_)
    if (child->name == childName && !child->gone_) return child.get();
  return nullptr;
}

void GameObject::Attach(std::shared_ptr<Component> c) {
  c->owner_ = this;
  // Room for a block's four at once rather than growing through one, two and four.
  if (components_.capacity() == 0) components_.reserve(4);
  components_.push_back(std::move(c));
  Component* added = components_.back().get();
  // settledComponents_ can stay, as it counts leading components and the new one is appended
  // behind them.
  quiet_ = false;
  ++World::Impl::frameListChanges;
  if (built_ && !gone_ && activeInHierarchy()) World::Impl::ActivateComponent(*added);
}

}  // namespace Engine
