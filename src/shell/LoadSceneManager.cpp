#include "shell/LoadSceneManager.h"

#include <cassert>
#include <memory>

#include "platform/time/DelayedCall.h"
#include "platform/io/Preferences.h"
#include "platform/time/Routine.h"
#include "platform/core/World.h"
#include "shell/GameAnalytics.h"

namespace Game::Scripts {
namespace {

// The one manager of the run (a world is one run).
std::weak_ptr<LoadSceneManager> instance;
bool instanceSet = false;
Engine::TemplateRef loadingScreenTemplate;

// Used when no scene list has registered the real template: a manager without a cover.
Engine::TemplateRef BareTemplate() {
  static const Engine::TemplateRef bare = std::make_shared<const Engine::Template>(Engine::Template{
      LoadSceneManager::TEMPLATE_NAME, [](Engine::GameObject& root) { root.AddComponent<LoadSceneManager>(); }});
  return bare;
}

Engine::Routine LoadSceneAsyncRoutine(LoadSceneManager& manager, int index) {
  std::shared_ptr<Engine::AsyncOperation> load = manager.world().LoadSceneAsync(index);
  if (manager.LoadingScreen) manager.LoadingScreen->SetActive(true);
  // Named, not a temporary: GCC 12 destroys the temporaries of a co_await twice.
  auto loaded = [load] { return load->isDone(); };
  co_await Engine::WaitUntil{loaded};
  if (manager.LoadingScreen) manager.LoadingScreen->SetActive(false);
}

}  // namespace

LoadSceneManager& LoadSceneManager::Instance() {
  std::shared_ptr<LoadSceneManager> found = instance.lock();
  // The manager is never destroyed in play; should a test or a tool have done it, a new one
  // is better than a dangling one.
  if (found) return *found;
  Engine::World* world = Engine::World::Current();
  assert(world && "the scene flow needs a running world");
  LoadSceneManager* manager = instanceSet ? nullptr : world->FindObjectOfType<LoadSceneManager>();
  if (!manager) {
    Engine::GameObject& copy = world->Instantiate(loadingScreenTemplate ? *loadingScreenTemplate : *BareTemplate());
    manager = copy.GetComponentInChildren<LoadSceneManager>(true);
    assert(manager && "the LoadingScreen template carries a LoadSceneManager");
  }
  if (!instanceSet) world->AddShutdownHook([] {
    instance.reset();
    instanceSet = false;
  });
  instance = manager->WeakSelf<LoadSceneManager>();
  instanceSet = true;
  return *manager;
}

void LoadSceneManager::LoadScene(int index) {
  Engine::World* world = Engine::World::Current();
  assert(world);
  InternalLoadScene(world->SceneNameAt(index), index);
}

void LoadSceneManager::LoadScene(const std::string& scene) {
  Engine::World* world = Engine::World::Current();
  assert(world);
  InternalLoadScene(scene, world->SceneIndexOf(scene));
}

void LoadSceneManager::ReloadScene() {
  LoadSceneManager& manager = Instance();
  auto reload = [](LoadSceneManager& m) {
    const std::string name = m.world().activeScene().name();
    GameAnalytics::ChangeScene(name, name);
    m.LoadSceneAsync(m.world().SceneIndexOf(name));
  };
  if (manager.isActiveAndEnabled()) {
    reload(manager);
    return;
  }
  std::weak_ptr<LoadSceneManager> weak = manager.WeakSelf<LoadSceneManager>();
  Engine::DelayedCall(manager.world(), 0.0f, [weak, reload] {
    if (auto m = weak.lock()) reload(*m);
  });
}

void LoadSceneManager::SetLoadingScreenTemplate(Engine::TemplateRef loadingScreen) {
  loadingScreenTemplate = std::move(loadingScreen);
}

void LoadSceneManager::Awake() { world().DontDestroyOnLoad(gameObject()); }

void LoadSceneManager::Start() {
  if (LoadingScreen) LoadingScreen->SetActive(false);
}

void LoadSceneManager::InternalLoadScene(const std::string& name, int index) {
  LoadSceneManager& manager = Instance();
  if (manager.isActiveAndEnabled()) {
    manager.ActualLoadScene(name, index);
    return;
  }
  // An inactive manager cannot run the routine now; the tween runner calls back next update.
  std::weak_ptr<LoadSceneManager> weak = manager.WeakSelf<LoadSceneManager>();
  Engine::DelayedCall(manager.world(), 0.0f, [weak, name, index] {
    if (auto m = weak.lock()) m->ActualLoadScene(name, index);
  });
}

void LoadSceneManager::ActualLoadScene(const std::string& name, int index) {
  const std::string from = world().activeScene().name();
  if (from == name) return;
  // The start-up is no place to go back to (it would run again), and storing it would lose
  // the previous scene of the last run.
  if (world().activeScene().buildIndex() != 0) Engine::Preferences::SetString(PREVIOUS_SCENE_KEY, from);
  GameAnalytics::ChangeScene(from, name);
  LoadSceneAsync(index);
}

void LoadSceneManager::LoadSceneAsync(int index) { Engine::StartRoutine(*this, LoadSceneAsyncRoutine(*this, index)); }

}  // namespace Game::Scripts
