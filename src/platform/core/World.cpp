#include "platform/core/World.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>

#include "platform/io/Log.h"
#include "platform/core/ObjectArena.h"
#include "platform/time/Task.h"
#include "platform/core/WorldImpl.h"

namespace Engine {
namespace {

std::vector<World*>& LiveWorlds() {
  static std::vector<World*> worlds;
  return worlds;
}

// Guards against a component that keeps making objects in its OnDestroy during a teardown.
constexpr int MAX_TEARDOWN_ROUNDS = 100000;
// Scenes that load another scene while being made, outside a frame, before we give up.
constexpr int MAX_CHAINED_LOADS = 16;

// The message names what failed ("building \"Block\""); it is put together only when
// something throws, since thousands of objects are built in one set-up.
template <class F>
void Guarded(const char* what, const std::string* quoted, F&& f) {
  auto context = [&] { return std::string(what) + (quoted ? " \"" + *quoted + "\"" : std::string()); };
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("exception in " + context() + ": " + e.what());
  } catch (...) {
    Log::Error("exception in " + context());
  }
}

template <class F>
void Guarded(const char* what, F&& f) {
  Guarded(what, nullptr, std::forward<F>(f));
}

void CollectTree(GameObject& root, std::vector<std::shared_ptr<GameObject>>& out) {
  out.push_back(root.shared_from_this());
  for (const auto& child : root.children()) CollectTree(*child, out);
}

}  // namespace

// --- lifecycle walks ---

void World::Impl::Call(Component& c, void (Component::*fn)(), const char* what) {
  try {
    (c.*fn)();
  } catch (const std::exception& e) {
    Log::Error(std::string("exception in ") + what + " of \"" + c.owner_->name + "\": " + e.what());
  } catch (...) {
    Log::Error(std::string("exception in ") + what + " of \"" + c.owner_->name + "\"");
  }
}

void World::Impl::ActivateComponent(Component& c) { ActivateComponent(c, hierarchyChanges); }

// `stamp`: the count of hierarchy changes when the owner was last known to be active.
void World::Impl::ActivateComponent(Component& c, std::uint64_t stamp) {
  if (c.destroyed_) return;
  if (!c.awoken_) {
    c.awoken_ = true;
    c.owner_->quiet_ = false;
    ++frameListChanges;
    Call(c, &Component::Awake, "Awake");
  }
  if (c.enabled_ && !c.enabledCalled_ && !c.destroyed_ && StillActive(*c.owner_, stamp)) {
    c.enabledCalled_ = true;
    Call(c, &Component::OnEnable, "OnEnable");
  }
}

bool World::Impl::StillActive(const GameObject& o, std::uint64_t stamp) {
  return stamp == hierarchyChanges ? !o.gone_ : !o.gone_ && o.activeInHierarchy();
}

void World::Impl::Activate(GameObject& o) {
  std::shared_ptr<GameObject> keep = o.shared_from_this();
  ActivateHeld(o);
}

// Index loops: a call may add components or children, or switch the object off again, and
// the walk must notice. The caller holds `o`.
void World::Impl::ActivateHeld(GameObject& o) {
  if (o.gone_ || !o.built_) return;
  const std::uint64_t stamp = hierarchyChanges;
  // Children that the calls below make are woken where they are made (a copy of a template
  // when it is finished, a new object as its components are added), so only those here now
  // need the walk: a stage that makes 8000 blocks in its Awake is not walked again.
  const std::size_t children = o.children_.size();
  // Components stay in their list until the object is freed, and the caller holds the object.
  if (o.settledComponents_ < o.components_.size()) {
    for (std::size_t i = o.settledComponents_; i < o.components_.size(); ++i) {
      if (!StillActive(o, stamp)) return;
      ActivateComponent(*o.components_[i], stamp);
    }
    // Read back from the components themselves: a call above may have changed an earlier one.
    std::size_t settled = 0;
    for (const auto& c : o.components_) {
      if (!c->destroyed_ && !(c->awoken_ && (!c->enabled_ || c->enabledCalled_))) break;
      ++settled;
    }
    o.settledComponents_ = settled;
  }
  for (std::size_t i = 0; i < children && i < o.children_.size(); ++i) {
    if (!StillActive(o, stamp)) return;
    std::shared_ptr<GameObject> child = o.children_[i];
    if (child->activeSelf_) ActivateHeld(*child);
  }
}

void World::Impl::Deactivate(GameObject& o) {
  std::shared_ptr<GameObject> keep = o.shared_from_this();
  o.settledComponents_ = 0;
  for (std::size_t i = 0; i < o.components_.size(); ++i) {
    Component* c = o.components_[i].get();
    if (!c->enabledCalled_) continue;
    c->enabledCalled_ = false;
    Call(*c, &Component::OnDisable, "OnDisable");
  }
  for (std::size_t i = 0; i < o.children_.size(); ++i) {
    std::shared_ptr<GameObject> child = o.children_[i];
    Deactivate(*child);
  }
}

void World::Impl::MarkBuilt(GameObject& root) {
  root.built_ = true;
  ++frameListChanges;
  for (const auto& child : root.children_) MarkBuilt(*child);
}

void World::Impl::SetSceneOfTree(GameObject& root, Scene* scene) {
  root.scene_ = scene;
  for (const auto& child : root.children_) SetSceneOfTree(*child, scene);
}

std::vector<std::shared_ptr<GameObject>>& World::Impl::RootsOf(Scene* scene) {
  return scene ? scene->roots_ : active->roots_;
}

GameObject& World::Impl::NewObject(const std::string& name, GameObject* parent) {
  return *NewObject(name, parent, true);
}

const std::shared_ptr<GameObject>& World::Impl::NewObject(const std::string& name, GameObject* parent,
                                                          bool listAsBuilt) {
  if (parent && parent->gone_) {
    Log::Error("cannot make \"" + name + "\" under the destroyed object \"" + parent->name + "\"");
    parent = nullptr;
  }
  auto object = MakeArenaShared<GameObject>(world, name);
  object->built_ = buildDepth == 0;
  ++frameListChanges;
  if (listAsBuilt && buildDepth > 0 && (!parent || parent->built_)) builtRoots.push_back(object);
  if (parent) {
    object->parent_ = parent;
    object->scene_ = parent->scene_;
    return parent->children_.emplace_back(std::move(object));
  }
  object->scene_ = active.get();
  return active->roots_.emplace_back(std::move(object));
}

void World::Impl::FinishBuild(const std::shared_ptr<GameObject>& first) {
  if (builtRoots.empty()) {
    // One copy of a template, the common case: no lists to make.
    if (!first || first->gone_) return;
    MarkBuilt(*first);
    if (first->activeInHierarchy()) ActivateHeld(*first);
    return;
  }
  std::vector<std::weak_ptr<GameObject>> roots;
  roots.swap(builtRoots);
  // Every tree counts as made before the first Awake, so an Awake may look at all of them.
  std::vector<std::shared_ptr<GameObject>> live;
  if (first && !first->gone_) {
    MarkBuilt(*first);
    live.push_back(first);
  }
  for (auto& weak : roots) {
    auto root = weak.lock();
    if (!root || root->gone_ || root == first) continue;
    MarkBuilt(*root);
    live.push_back(std::move(root));
  }
  for (auto& root : live)
    if (!root->gone_ && root->activeInHierarchy()) ActivateHeld(*root);
}

void World::Impl::DestroyNow(GameObject& object, bool detach) {
  if (object.gone_) return;
  std::vector<std::shared_ptr<GameObject>> tree;
  CollectTree(object, tree);
  for (auto& o : tree) o->destroyRequested_ = true;
  Deactivate(object);
  for (auto& o : tree) {
    for (std::size_t i = 0; i < o->components_.size(); ++i) {
      std::shared_ptr<Component> c = o->components_[i];
      if (c->destroyed_) continue;
      if (c->awoken_) Call(*c, &Component::OnDestroy, "OnDestroy");
      c->destroyed_ = true;
    }
  }
  for (auto& o : tree) o->gone_ = true;
  ++hierarchyChanges;
  ++frameListChanges;
  if (!detach) return;
  std::shared_ptr<GameObject> self = tree.front();
  if (object.parent_) {
    std::erase(object.parent_->children_, self);
    object.parent_ = nullptr;
  } else if (object.scene_) {
    std::erase(object.scene_->roots_, self);
  }
  object.scene_ = nullptr;
}

// Objects destroyed in one frame leave their parents' lists in one pass per list, so that
// destroying 8000 blocks one by one is not 8000 searches of an 8000-long list.
void World::Impl::FlushDestroys() {
  if (pendingDestroy.empty()) return;
  std::vector<std::vector<std::shared_ptr<GameObject>>*> lists;
  // Destroying may ask for more (an OnDestroy that destroys another object): same loop.
  for (std::size_t i = 0; i < pendingDestroy.size(); ++i) {
    std::shared_ptr<GameObject> o = pendingDestroy[i];
    if (o->gone_) continue;
    if (o->parent_) {
      lists.push_back(&o->parent_->children_);
    } else if (o->scene_) {
      lists.push_back(&o->scene_->roots_);
    }
    DestroyNow(*o, false);
  }
  std::sort(lists.begin(), lists.end());
  lists.erase(std::unique(lists.begin(), lists.end()), lists.end());
  // The removed objects are freed only once every list is done: a list may belong to one.
  std::vector<std::shared_ptr<GameObject>> removed;
  for (auto* list : lists) {
    auto firstGone = std::stable_partition(list->begin(), list->end(), [](const auto& o) { return !o->gone_; });
    for (auto it = firstGone; it != list->end(); ++it) {
      (*it)->parent_ = nullptr;
      (*it)->scene_ = nullptr;
      removed.push_back(std::move(*it));
    }
    list->erase(firstGone, list->end());
  }
  pendingDestroy.clear();
  removed.clear();
}

void World::Impl::SwitchScene(int index) {
  for (int round = 0; !active->roots_.empty() && round < MAX_TEARDOWN_ROUNDS; ++round)
    DestroyNow(*active->roots_.back());
  FlushDestroys();
  active = std::make_unique<Scene>(sceneList[index].name, index);
  ++frameListChanges;
  active->world_ = &world;
  ++buildDepth;
  if (sceneList[index].build) {
    Guarded("building scene", &sceneList[index].name, [&] { sceneList[index].build(*active); });
  }
  --buildDepth;
  if (buildDepth == 0) FinishBuild();
}

// One switch; a load asked for while it runs (an Awake of the new scene, a SceneLoaded
// handler) stays pending.
void World::Impl::RunPendingLoad() {
  PendingLoad load = std::move(*pendingLoad);
  pendingLoad.reset();
  switching = true;
  SwitchScene(load.index);
  for (auto& op : load.ops) {
    op->progress_ = 1.0f;
    op->done_ = true;
  }
  Guarded("a SceneLoaded handler", [&] { world.SceneLoaded.Raise(*active); });
  switching = false;
}

void World::Impl::EndOfFrame() {
  FlushDestroys();
  if (pendingLoad) {
    if (pendingLoad->framesLeft > 0) {
      --pendingLoad->framesLeft;
      for (auto& op : pendingLoad->ops) op->progress_ = std::max(op->progress_, 0.5f);
    } else {
      RunPendingLoad();
    }
  }
  FlushDestroys();
}

void World::Impl::CollectFrameComponents() {
  if (frameListStamp == frameListChanges) return;
  frameListStamp = frameListChanges;
  frameComponents.clear();
  auto walk = [this](auto& self, GameObject& o) -> void {
    if (!o.activeSelf_ || !o.built_ || o.destroyRequested_) return;
    // Most objects of a big grid hold only data: once found quiet they are not looked into
    // again until one of their components changes.
    if (!o.quiet_) {
      bool quiet = true;
      for (const auto& c : o.components_) {
        if (!c->enabled_ || !c->awoken_ || c->destroyed_) continue;
        if (c->started_ && c->noUpdate_ && c->noLateUpdate_) continue;
        frameComponents.push_back(c.get());
        quiet = false;
      }
      o.quiet_ = quiet;
    }
    for (const auto& child : o.children_) self(self, *child);
  };
  for (Scene* scene : {active.get(), survivors.get()})
    for (const auto& root : scene->roots_) walk(walk, *root);
}

// --- the world ---

World::World(Backend& backend) : impl_(std::make_unique<Impl>(*this)), backend_(backend) {
  impl_->active = std::make_unique<Scene>("Untitled", -1);
  impl_->active->world_ = this;
  impl_->survivors = std::make_unique<Scene>("DontDestroyOnLoad", -1);
  impl_->survivors->world_ = this;
  LiveWorlds().push_back(this);
}

World::~World() {
  // No worker may outlive what its completion step writes to.
  Workers::JoinAll();
  for (auto& hook : shutdownHooks_) Guarded("a shutdown hook", [&] { hook(); });
  inFrame_ = false;
  impl_->tearingDown = true;
  impl_->pendingLoad.reset();
  for (Scene* scene : {impl_->active.get(), impl_->survivors.get()})
    for (int round = 0; !scene->roots_.empty() && round < MAX_TEARDOWN_ROUNDS; ++round)
      impl_->DestroyNow(*scene->roots_.back());
  impl_->pendingDestroy.clear();
  // Newest first, each still able to find the older ones it was made with.
  systems_.clear();
  while (!serviceOrder_.empty()) {
    const void* newest = serviceOrder_.back().get();
    for (auto it = services_.begin(); it != services_.end(); ++it) {
      if (it->second.get() == newest) {
        services_.erase(it);
        break;
      }
    }
    std::shared_ptr<void> last = std::move(serviceOrder_.back());
    serviceOrder_.pop_back();
    serviceTypes_.pop_back();
    last.reset();
  }
  services_.clear();
  serviceTypes_.clear();
  std::erase(LiveWorlds(), this);
}

World* World::Current() {
  auto& worlds = LiveWorlds();
  return worlds.empty() ? nullptr : worlds.back();
}

std::uint64_t World::structureStamp() const { return Impl::hierarchyChanges + Impl::frameListChanges; }

void World::AddScene(std::string name, SceneBuilder build) {
  if (SceneIndexOf(name) >= 0) {
    Log::Error("a scene named \"" + name + "\" is already in the scene list");
    return;
  }
  impl_->sceneList.push_back({std::move(name), std::move(build)});
}

int World::sceneCount() const { return static_cast<int>(impl_->sceneList.size()); }

std::string World::SceneNameAt(int index) const {
  if (index < 0 || index >= sceneCount()) return "";
  return impl_->sceneList[index].name;
}

int World::SceneIndexOf(const std::string& name) const {
  for (int i = 0; i < sceneCount(); ++i)
    if (impl_->sceneList[i].name == name) return i;
  return -1;
}

Scene& World::activeScene() { return *impl_->active; }

bool World::sceneLoadPending() const { return impl_->pendingLoad.has_value(); }

void World::LoadScene(int index) {
  if (index < 0 || index >= sceneCount()) {
    Log::Error("cannot load scene " + std::to_string(index) + ": the scene list has " +
               std::to_string(sceneCount()) + " entries");
    return;
  }
  if (impl_->tearingDown) return;
  std::vector<std::shared_ptr<AsyncOperation>> ops;
  if (impl_->pendingLoad) ops = std::move(impl_->pendingLoad->ops);
  impl_->pendingLoad = Impl::PendingLoad{index, 0, std::move(ops)};
  if (inFrame_ || impl_->switching) return;
  // Outside a frame at once, and so is a load that the new scene asks for as it is made.
  for (int round = 0; impl_->pendingLoad && impl_->pendingLoad->framesLeft == 0; ++round) {
    if (round == MAX_CHAINED_LOADS) {
      Log::Error("scene \"" + SceneNameAt(impl_->pendingLoad->index) +
                 "\" keeps asking for another scene as it loads; the next load waits for the end of a frame");
      break;
    }
    impl_->RunPendingLoad();
  }
}

void World::LoadScene(const std::string& name) {
  const int index = SceneIndexOf(name);
  if (index < 0) {
    Log::Error("cannot load scene \"" + name + "\": it is not in the scene list");
    return;
  }
  LoadScene(index);
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(int index) {
  auto op = std::make_shared<AsyncOperation>();
  if (index < 0 || index >= sceneCount()) {
    Log::Error("cannot load scene " + std::to_string(index) + ": the scene list has " +
               std::to_string(sceneCount()) + " entries");
    op->done_ = true;  // nothing will happen; a waiting loading screen must not hang
    return op;
  }
  if (impl_->tearingDown) {
    op->done_ = true;
    return op;
  }
  std::vector<std::shared_ptr<AsyncOperation>> ops;
  if (impl_->pendingLoad) ops = std::move(impl_->pendingLoad->ops);
  ops.push_back(op);
  impl_->pendingLoad = Impl::PendingLoad{index, 1, std::move(ops)};
  return op;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
  const int index = SceneIndexOf(name);
  if (index < 0) {
    Log::Error("cannot load scene \"" + name + "\": it is not in the scene list");
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    return op;
  }
  return LoadSceneAsync(index);
}

void World::DontDestroyOnLoad(GameObject& object) {
  if (object.gone_) return;
  GameObject* root = &object;
  while (root->parent_) root = root->parent_;
  Scene* from = root->scene_;
  Scene* to = impl_->survivors.get();
  if (from == to) return;
  std::shared_ptr<GameObject> keep = root->shared_from_this();
  if (from) std::erase(from->roots_, keep);
  to->roots_.push_back(keep);
  ++Impl::frameListChanges;
  Impl::SetSceneOfTree(*root, to);
}

GameObject& World::CreateObject(const std::string& name, GameObject* parent) {
  return impl_->NewObject(name, parent);
}

GameObject& World::Instantiate(const Template& t, GameObject* parent) { return Instantiate(t, parent, nullptr); }

GameObject& World::Instantiate(const Template& t, GameObject* parent, const glm::vec3& localPosition) {
  return Instantiate(t, parent, &localPosition);
}

GameObject& World::Instantiate(const Template& t, GameObject* parent, const glm::vec3* localPosition) {
  // An outermost copy keeps its root out of the list of trees to finish and hands it to the
  // finish itself, first: one copy of a block then costs no list at all.
  const bool outermost = impl_->buildDepth == 0;
  ++impl_->buildDepth;
  std::shared_ptr<GameObject> keep = impl_->NewObject(t.name, parent, !outermost);
  GameObject& root = *keep;
  if (t.build) Guarded("building", &t.name, [&] { t.build(root); });
  if (localPosition) root.transform().SetLocalPosition(*localPosition);
  --impl_->buildDepth;
  if (outermost) impl_->FinishBuild(keep);
  return root;
}

void World::Destroy(GameObject& object) {
  assert(&object.world() == this);
  if (object.gone_) return;
  if (!inFrame_ && impl_->visiting == 0) {
    impl_->DestroyNow(object);
    return;
  }
  if (object.destroyRequested_ && std::find_if(impl_->pendingDestroy.begin(), impl_->pendingDestroy.end(),
                                               [&](const auto& p) { return p.get() == &object; }) !=
                                      impl_->pendingDestroy.end())
    return;
  std::vector<std::shared_ptr<GameObject>> tree;
  CollectTree(object, tree);
  for (auto& o : tree) o->destroyRequested_ = true;
  impl_->pendingDestroy.push_back(tree.front());
}

void World::VisitObjects(const std::function<void(GameObject&)>& visit) const {
  VisitObjectsWhile([&visit](GameObject& o) {
    visit(o);
    return true;
  });
}

void World::VisitObjectsWhile(const std::function<bool(GameObject&)>& visit) const {
  auto walk = [&visit](auto& self, GameObject& o) -> bool {
    if (o.gone_) return true;
    if (!visit(o)) return false;
    for (std::size_t i = 0; i < o.children_.size(); ++i)
      if (!self(self, *o.children_[i])) return false;
    return true;
  };
  struct Visiting {
    const World& world;
    explicit Visiting(const World& w) : world(w) { ++world.impl_->visiting; }
    ~Visiting() {
      if (--world.impl_->visiting == 0 && !world.inFrame_) world.impl_->FlushDestroys();
    }
    Visiting(const Visiting&) = delete;
    Visiting& operator=(const Visiting&) = delete;
  } visiting(*this);
  for (Scene* scene : {impl_->active.get(), impl_->survivors.get()})
    for (std::size_t i = 0; i < scene->roots_.size(); ++i)
      if (!walk(walk, *scene->roots_[i])) return;
}

void World::AddInputSource(std::function<void(World&)> source) {
  impl_->inputSources.push_back(std::move(source));
}

void World::RequestQuit(int exitCode) {
  exitCode_.store(exitCode, std::memory_order_release);
  quit_.store(true, std::memory_order_release);
}

void World::Step() {
  assert(!inFrame_ && "Step is not re-entrant");
  if (inFrame_) return;
  inFrame_ = true;

  float dt = backend_.NextFrameDelta();
  if (!std::isfinite(dt) || dt < 0.0f) dt = 0.0f;
  time_.unscaledDeltaTime = dt;
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;

  Guarded("gathering input", [&] { backend_.PollEvents(*this); });
  for (std::size_t i = 0; i < impl_->inputSources.size(); ++i) {
    auto source = impl_->inputSources[i];
    Guarded("an input source", [&] { source(*this); });
  }

  auto runSystems = [this](FramePhase phase) {
    for (std::size_t i = 0; i < systems_.size(); ++i) {
      System* system = systems_[i];
      Guarded("a system", [&] { system->OnFrame(*this, phase); });
    }
  };
  auto live = [](Component* c) { return !c->destroyed_ && !c->owner_->destroyRequested_ && c->isActiveAndEnabled(); };

  runSystems(FramePhase::BeforeUpdate);
  impl_->CollectFrameComponents();
  // Taken before the first call: components made during these calls wait for the next frame.
  const std::vector<Component*>& components = impl_->frameComponents;
  for (Component* c : components) {
    if (c->started_ || !live(c)) continue;
    c->started_ = true;
    Impl::Call(*c, &Component::Start, "Start");
  }
  for (Component* c : components)
    if (c->started_ && !c->noUpdate_ && live(c)) Impl::Call(*c, &Component::Update, "Update");
  runSystems(FramePhase::AfterUpdate);
  for (Component* c : components)
    if (c->started_ && !c->noLateUpdate_ && live(c)) Impl::Call(*c, &Component::LateUpdate, "LateUpdate");
  runSystems(FramePhase::EndOfFrame);

  impl_->EndOfFrame();
  inFrame_ = false;

  Guarded("drawing", [&] { backend_.Render(*this); });
  input_.EndFrame();
  ++time_.frameCount;
}

}  // namespace Engine
