// The engine: the scene list and the loaded scenes, object creation and deferred destruction,
// the frame loop with its lifecycle calls, per-world services, input and frame time.
#pragma once

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Backend.h"
#include "platform/core/Event.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Template.h"
#include "platform/time/Time.h"

namespace Engine {

class World;

// A loaded scene: its root objects. Builders make objects through scene.world(); while a
// scene is being built it is the active scene, so new roots land in it.
class Scene {
 public:
  Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
  const std::string& name() const { return name_; }
  // -1 for scenes outside the list: the empty scene a world starts with and the scene of
  // surviving objects ("DontDestroyOnLoad").
  int buildIndex() const { return buildIndex_; }
  const std::vector<std::shared_ptr<GameObject>>& roots() const { return roots_; }
  World& world() const { return *world_; }

 private:
  friend class World;
  friend class GameObject;
  std::string name_;
  int buildIndex_;
  World* world_ = nullptr;
  std::vector<std::shared_ptr<GameObject>> roots_;
};

// A background scene load: done once the new scene has replaced the old ones. Progress is 0
// when asked, 0.5 once a frame has run, 1 when done. A load that a later request replaced is
// done when that one is; a request for a scene outside the list is done at once.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  float progress() const { return progress_; }

 private:
  friend class World;
  bool done_ = false;
  float progress_ = 0.0f;
};

// When in a frame a system runs.
enum class FramePhase {
  BeforeUpdate,  // after input is gathered, before any Start/Update (gestures, input scripts)
  AfterUpdate,   // after Update, before LateUpdate (routines, tweens, delayed calls)
  EndOfFrame,    // after LateUpdate, before deferred destruction ("wait for end of frame")
};

// A per-world service that wants frame calls. Services are made on first use by Service<T>().
class System {
 public:
  virtual ~System() = default;
  virtual void OnFrame(World& world, FramePhase phase) = 0;
};

struct Screen {
  int width = 1280;        // window size in pixels, as the UI lays out
  int height = 720;
  float dpiScale = 1.0f;   // pixels per density-independent pixel
  // Safe area in pixels (x, y from the bottom left, width, height); the whole screen by default.
  glm::vec4 safeArea{0.0f, 0.0f, 1280.0f, 720.0f};
  // Unsafe strips the backend reports along the edges (left, bottom, right, top, pixels), for
  // trying a notch on the desktop (`hintcube --safe-area`); none by default.
  glm::vec4 safeInsets{0.0f};

  // Sets safeArea from the size and the insets (never less than nothing); backends call it
  // whenever the size changes.
  void UpdateSafeArea() {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    const float left = std::min(safeInsets.x, w), bottom = std::min(safeInsets.y, h);
    safeArea = {left, bottom, std::max(0.0f, w - left - safeInsets.z), std::max(0.0f, h - bottom - safeInsets.w)};
  }
};

class World {
 public:
  explicit World(Backend& backend);
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  // The world that was made last and is still alive: the one the game's shared (static)
  // services reach. Tests make one world at a time.
  static World* Current();

  Backend& backend() { return backend_; }
  Input& input() { return input_; }
  Screen& screen() { return screen_; }
  const FrameTime& time() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale; }

  // --- the scene list ---
  using SceneBuilder = std::function<void(Scene&)>;
  void AddScene(std::string name, SceneBuilder build);
  int sceneCount() const;
  std::string SceneNameAt(int index) const;  // "" outside the list
  int SceneIndexOf(const std::string& name) const;  // -1 when absent
  Scene& activeScene();
  // Replaces every loaded scene (not the surviving objects) with a fresh copy of the scene
  // at index: at once when no frame is running, else at the end of the current frame.
  // An index outside the list, or an unknown name, logs an error and loads nothing.
  void LoadScene(int index);
  void LoadScene(const std::string& name);
  // The same over the next frames: at least one more frame runs with the old scene, then the
  // new one is built and swapped in at the end of a frame; isDone turns true then.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int index);
  std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  bool sceneLoadPending() const;
  // Moves a root object (or the root of an object's tree) into the scene that survives loads.
  void DontDestroyOnLoad(GameObject& object);

  // --- objects ---
  // A new empty object, at the root of the active scene or under parent.
  GameObject& CreateObject(const std::string& name, GameObject* parent = nullptr);
  // A fresh copy of a template under parent (or at the root of the active scene); its
  // components get Awake and OnEnable once the whole tree is built.
  GameObject& Instantiate(const Template& t, GameObject* parent = nullptr);
  // The same, placed at localPosition under parent before its components wake, so that what
  // they register (a collider in the ray cast) is where the copy stands from the start.
  GameObject& Instantiate(const Template& t, GameObject* parent, const glm::vec3& localPosition);
  // Asks for the object, its children and their components to be destroyed at the end of
  // this frame (at once when no frame is running).
  void Destroy(GameObject& object);

  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const {
    T* found = nullptr;
    VisitObjectsWhile([&](GameObject& o) {
      if (!includeInactive && !o.activeInHierarchy()) return true;
      found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  // Every object of every loaded scene (the active scene, then the surviving objects),
  // parents before children. The visitor may make objects (they may or may not be visited)
  // and destroy them (that waits until the walk is done).
  void VisitObjects(const std::function<void(GameObject&)>& visit) const;
  // The same walk, ending as soon as the visitor returns false.
  void VisitObjectsWhile(const std::function<bool(GameObject&)>& visit) const;

  // --- per-world services (tween runner, routines, audio, analytics store, ...) ---
  template <class T>
  T& Service() {
    if (void* cached = CachedService(typeid(T))) return *static_cast<T*>(cached);
    auto it = services_.find(typeid(T));
    if (it != services_.end()) return *static_cast<T*>(it->second.get());
    auto owned = std::make_unique<T>(*this);
    T& ref = *owned;
    std::shared_ptr<void> holder(owned.release(), [](void* p) { delete static_cast<T*>(p); });
    services_.emplace(typeid(T), holder);
    serviceTypes_.emplace_back(&typeid(T), holder.get());
    serviceOrder_.push_back(std::move(holder));
    if constexpr (std::is_base_of_v<System, T>) systems_.push_back(&ref);
    return ref;
  }
  template <class T>
  T* FindService() const {
    if (void* cached = CachedService(typeid(T))) return static_cast<T*>(cached);
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  // --- the frame loop ---
  // Run every frame right after the backend has gathered its events (input scripts).
  void AddInputSource(std::function<void(World&)> source);
  // One frame: advance time, gather input (backend, then input sources), systems
  // BeforeUpdate, Start for new components, Update, systems AfterUpdate, LateUpdate, systems
  // EndOfFrame, deferred destruction and scene switch, Render, input.EndFrame().
  void Step();
  bool inFrame() const { return inFrame_; }
  // Moves whenever an object is made, built, switched on or off, moved in the tree or
  // destroyed, or a component is added, woken or enabled: while it stands still, the same
  // objects with the same components are there (their fields may change).
  std::uint64_t structureStamp() const;

  // Any thread may ask to quit; the main loop stops after the current frame.
  void RequestQuit(int exitCode = 0);
  bool quitRequested() const { return quit_.load(std::memory_order_acquire); }
  int exitCode() const { return exitCode_.load(std::memory_order_acquire); }

  // Raised after a scene has been replaced (argument: the new active scene).
  Event<Scene&> SceneLoaded;
  // Run when the world is destroyed (after worker threads are joined), before its objects
  // go: resets of shared game state. Services go last, newest first.
  void AddShutdownHook(std::function<void()> hook) { shutdownHooks_.push_back(std::move(hook)); }

 private:
  friend class GameObject;
  friend class Component;
  struct Impl;
  GameObject& Instantiate(const Template& t, GameObject* parent, const glm::vec3* localPosition);
  void* CachedService(const std::type_info& type) const {
    for (const auto& [t, service] : serviceTypes_)
      if (t == &type) return service;
    return nullptr;
  }
  std::unique_ptr<Impl> impl_;

  Backend& backend_;
  Input input_;
  Screen screen_;
  FrameTime time_;
  bool inFrame_ = false;
  std::atomic<bool> quit_{false};
  std::atomic<int> exitCode_{0};
  std::unordered_map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::shared_ptr<void>> serviceOrder_;  // creation order, for teardown
  // The same services by the address of their type, searched before the map: components look
  // services up thousands of times in a set-up, and hashing a type's name is not free.
  std::vector<std::pair<const std::type_info*, void*>> serviceTypes_;
  std::vector<System*> systems_;
  std::vector<std::function<void()>> shutdownHooks_;
};

}  // namespace Engine
