/*
 * Answers placement and world queries through the owner, and reports changes that affect the
 * per-frame calls by bumping frameListChanges. SetEnabled also delivers OnEnable and OnDisable,
 * with enabledCalled_ keeping the two paired.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/WorldImpl.h"

namespace Engine {

Transform& Component::transform() const { return owner_->transform(); }

void Component::Update() {
  noUpdate_ = true;
  ++World::Impl::frameListChanges;
}

void Component::LateUpdate() {
  noLateUpdate_ = true;
  ++World::Impl::frameListChanges;
}
World& Component::world() const { return owner_->world(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_) {
    owner_->quiet_ = false;
    owner_->settledComponents_ = 0;
  }
  ++World::Impl::frameListChanges;
  if (!owner_ || destroyed_ || !owner_->built_ || owner_->gone_) return;
  if (enabled) {
    if (awoken_ && !enabledCalled_ && owner_->activeInHierarchy()) {
      // Set before the call, so that an OnEnable which disables its own component still gets the
      // matching OnDisable.
      enabledCalled_ = true;
      World::Impl::Call(*this, &Component::OnEnable, "OnEnable");
    }
  } else if (enabledCalled_) {
    enabledCalled_ = false;
    World::Impl::Call(*this, &Component::OnDisable, "OnDisable");
  }
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && !destroyed_ && owner_ && owner_->activeInHierarchy();
}

}  // namespace Engine
