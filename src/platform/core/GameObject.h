// A scene object: name, tag, layer, active flag, transform, components and children.
// Objects are owned by their parent (or by their scene, at the root); everything else holds
// std::weak_ptr handles or plain references that do not outlive the frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ObjectArena.h"
#include "platform/core/Transform.h"

namespace Engine {

class Scene;
class World;

using LayerMask = std::uint32_t;
constexpr LayerMask LayerBit(int layer) { return LayerMask{1} << layer; }
constexpr LayerMask ALL_LAYERS = ~LayerMask{0};

class GameObject : public std::enable_shared_from_this<GameObject> {
 public:
  GameObject(World& world, std::string name);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag;
  int layer = 0;

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return world_; }
  Scene* scene() const { return scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const;
  void SetActive(bool active);
  // True from the moment destruction was asked (for it or a parent), while the object is
  // still in the tree until the end of the frame.
  bool isDestroyed() const { return destroyRequested_; }

  GameObject* parent() const { return parent_; }
  const std::vector<std::shared_ptr<GameObject>>& children() const { return children_; }
  // Moves this object under another parent (nullptr: the root of its scene). With
  // worldPositionStays the world placement is kept, otherwise the local one. Moving an object
  // under itself or one of its children is refused with an error.
  void SetParent(GameObject* newParent, bool worldPositionStays = true);
  GameObject* FindChild(const std::string& childName) const;  // direct children only

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto c = MakeArenaShared<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (c->isDestroyed()) continue;
      // The exact type is the usual case and costs a compare; the cast walks the class tree,
      // which a final class (a block's parts) does not need.
      const Component& component = *c;
      if (&typeid(component) == &typeid(T)) return static_cast<T*>(c.get());
      if constexpr (std::is_final_v<T>) {
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
      } else if (auto* t = dynamic_cast<T*>(c.get())) {
        return t;
      }
    }
    return nullptr;
  }

  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_) {
      if (!includeInactive && !child->activeSelf()) continue;
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
  }

  using ComponentList = std::vector<std::shared_ptr<Component>, ArenaAllocator<std::shared_ptr<Component>>>;
  const ComponentList& components() const { return components_; }
  std::weak_ptr<GameObject> WeakSelf() { return weak_from_this(); }

 private:
  friend class World;
  friend class Scene;
  friend class Component;
  friend class Transform;

  void Attach(std::shared_ptr<Component> c);

  World& world_;
  Scene* scene_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};
  bool activeSelf_ = true;
  bool destroyRequested_ = false;
  bool built_ = false;  // the tree it was made in is complete: components get their calls
  bool gone_ = false;   // destroyed: detached from the tree, components told
  bool quiet_ = false;  // no component wants frame calls until one is added, awoken or enabled
  // Leading components known to be awoken and, where enabled, enabled: a second walk over a
  // finished tree (8000 blocks under the stage) then need not touch them. Reset on any change.
  std::size_t settledComponents_ = 0;
  ComponentList components_;  // next to the object and its components, not on the heap
  std::vector<std::shared_ptr<GameObject>> children_;
};

using ObjectRef = std::weak_ptr<GameObject>;

}  // namespace Engine
