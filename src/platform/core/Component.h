// The base of every behaviour. The world calls, in this order:
//   Awake      once, when the object is made (for a template or a scene: after the whole tree
//              is built and every authored field is set, so fields may be read; other
//              components of the tree exist, but their Awake may not have run yet).
//              An object made inactive gets Awake when it is first activated.
//   OnEnable   after Awake, and each time the object becomes active in the hierarchy again.
//   Start      once, before the first Update the component gets (all Awakes of its tree
//              have run by then).
//   Update     every frame while the object is active in the hierarchy and the component is
//              enabled; LateUpdate the same, after every Update and the tweens.
//   OnDisable  when the object stops being active in the hierarchy, or the component is
//              disabled, or before OnDestroy.
//   OnDestroy  at the end of the frame in which destruction was asked.
// Changes to the tree made during a walk (new objects, destruction) take effect at the end of
// the frame; objects made during a frame get their first Update on the next frame.
// No exception may escape a call: the world catches, logs an error and carries on.
// The base Update and LateUpdate tell the world that this component has none, so that the
// thousands of blocks that only hold data cost nothing per frame: an override never calls them.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace Engine {

class GameObject;
class Transform;
class World;

class Component : public std::enable_shared_from_this<Component> {
 public:
  virtual ~Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  World& world() const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool isDestroyed() const { return destroyed_; }

  // What the engine's per-frame walks look for, told without a cast.
  enum class Role : std::uint8_t { Other, Graphic, Selectable };
  Role role() const { return role_; }

  // A handle that expires when the component is freed.
  template <class T = Component>
  std::weak_ptr<T> WeakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

 protected:
  Component() = default;
  explicit Component(Role role) : role_(role) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class GameObject;
  friend class World;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabledCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  bool destroyed_ = false;
  bool noUpdate_ = false;      // the base Update ran: not called again
  bool noLateUpdate_ = false;
  Role role_ = Role::Other;
};

// A call of `method` on `component` for an event or callback that may outlive it: once the
// component is freed the call does nothing.
template <class T>
std::function<void()> WhileAlive(T& component, void (T::*method)()) {
  return [self = component.template WeakSelf<T>(), method] {
    if (auto me = self.lock()) ((*me).*method)();
  };
}

}  // namespace Engine
