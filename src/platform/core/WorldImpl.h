// Inside the world: the loaded scenes, the pending changes of the running frame and the
// lifecycle walks. Only World.cpp, GameObject.cpp and Component.cpp include this.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/World.h"

namespace Engine {

struct World::Impl {
  struct SceneEntry {
    std::string name;
    SceneBuilder build;
  };
  struct PendingLoad {
    int index = -1;
    int framesLeft = 0;  // frames to run with the old scene before the switch
    std::vector<std::shared_ptr<AsyncOperation>> ops;
  };

  World& world;
  std::vector<SceneEntry> sceneList;
  std::unique_ptr<Scene> active;
  std::unique_ptr<Scene> survivors;  // objects kept across loads
  std::optional<PendingLoad> pendingLoad;
  std::vector<std::shared_ptr<GameObject>> pendingDestroy;
  std::vector<std::function<void(World&)>> inputSources;
  std::vector<Component*> frameComponents;  // this frame's walk; safe because destruction waits
  int buildDepth = 0;                       // > 0 while a template or scene is being built
  std::vector<std::weak_ptr<GameObject>> builtRoots;  // trees to finish when the build ends
  bool tearingDown = false;
  bool switching = false;
  int visiting = 0;  // VisitObjects is walking: destruction waits until it is done  // a scene is being replaced; new load requests wait

  explicit Impl(World& w) : world(w) {}

  // Calls one lifecycle function; an exception is logged as an error and goes no further.
  static void Call(Component& c, void (Component::*fn)(), const char* what);

  // Bumped whenever an object may have stopped being active in the hierarchy (switched off,
  // moved, destroyed), so that a walk over a big tree need not climb to the root at each step.
  // Main thread only, like the object trees themselves.
  inline static std::uint64_t hierarchyChanges = 0;
  // Bumped by anything that may change which components the frame calls: objects made, built,
  // switched, moved or destroyed; components added, woken, enabled, or found to have no
  // Update. While it stands still the last frame's list is still right.
  inline static std::uint64_t frameListChanges = 0;
  std::uint64_t frameListStamp = ~std::uint64_t{0};
  // Active in the hierarchy, given that it was when hierarchyChanges read `stamp`.
  static bool StillActive(const GameObject& o, std::uint64_t stamp);

  // Awake (first time) and OnEnable for every component in the active part of the tree.
  static void Activate(GameObject& root);
  static void ActivateHeld(GameObject& root);  // the caller holds a reference to root
  // OnDisable for every component of the tree that has had OnEnable.
  static void Deactivate(GameObject& root);
  // Awake and OnEnable of a component attached to a finished, active object.
  static void ActivateComponent(Component& c);
  static void ActivateComponent(Component& c, std::uint64_t stamp);

  GameObject& NewObject(const std::string& name, GameObject* parent);
  // listAsBuilt false: the caller finishes the object's tree itself (see FinishBuild).
  const std::shared_ptr<GameObject>& NewObject(const std::string& name, GameObject* parent, bool listAsBuilt);
  // The trees made since the build began get Awake and OnEnable; `first`, if given, before
  // those listed.
  void FinishBuild(const std::shared_ptr<GameObject>& first = nullptr);
  // OnDisable and OnDestroy for the tree; detach: also take it out of its parent's list.
  void DestroyNow(GameObject& object, bool detach = true);
  void FlushDestroys();
  void SwitchScene(int index);
  void RunPendingLoad();
  void EndOfFrame();
  void CollectFrameComponents();
  std::vector<std::shared_ptr<GameObject>>& RootsOf(Scene* scene);
  static void SetSceneOfTree(GameObject& root, Scene* scene);
  static void MarkBuilt(GameObject& root);  // the tree's template or scene is complete
};

}  // namespace Engine
