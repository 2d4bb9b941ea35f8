// Inside the world: the loaded scenes, the pending changes of the running frame and the
// lifecycle walks. Only World.cpp, GameObject.cpp and Component.cpp include this.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/World.h"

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

  // Awake (first time) and OnEnable for every component in the active part of the tree.
  static void Activate(GameObject& root);
  // OnDisable for every component of the tree that has had OnEnable.
  static void Deactivate(GameObject& root);
  // Awake and OnEnable of a component attached to a finished, active object.
  static void ActivateComponent(Component& c);

  GameObject& NewObject(const std::string& name, GameObject* parent);
  void FinishBuild();  // the trees made since the build began get Awake and OnEnable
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
