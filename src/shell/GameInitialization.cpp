#include "shell/GameInitialization.h"

#include <exception>
#include <string>

#include "model/PersistentState.h"
#include "platform/Analytics.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/World.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"

namespace Game::Scripts {
namespace {

// Runs on a worker thread. The world outlives it: the world joins every worker before it goes.
void OnDependenciesChecked(const Engine::Task<Engine::DependencyStatus>& check,
                           const std::shared_ptr<PersistentState>& state,
                           const std::shared_ptr<std::atomic<bool>>& initialized, Engine::World* world) {
  Engine::DependencyStatus status;
  try {
    status = check.Result();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Failed to initialize app: ") + e.what());
    world->RequestQuit(1);
    return;
  } catch (...) {
    Engine::Log::Error("Failed to initialize app: unknown error");
    world->RequestQuit(1);
    return;
  }
  if (status != Engine::DependencyStatus::Available)
    Engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") + Engine::ToString(status));
  else
    state->PublishAnalyticsApp(Engine::Analytics::DefaultInstance());
  // Last: the main thread reads AnalyticsApp only once it sees this.
  initialized->store(true, std::memory_order_release);
}

Engine::Routine WaitForInitialization(GameInitialization& self, std::shared_ptr<PersistentState> state,
                                      std::shared_ptr<std::atomic<bool>> initialized) {
  // Named, not a temporary: GCC 12 destroys the temporaries of a co_await twice.
  auto isReady = [initialized] { return initialized->load(std::memory_order_acquire); };
  co_await Engine::WaitUntil{isReady};
  GameAnalytics::Initialize(state->AnalyticsApp);
  GameAnalytics::SessionStart();
  if (self.StartStage) {
    state->EditMode = false;
    state->Stage = self.StartStage->stage;
    state->World = self.StartStage->world;
    LoadSceneManager::LoadScene("Puzzle");
  } else {
    LoadSceneManager::LoadScene(1);
  }
}

}  // namespace

void GameInitialization::Start() {
  if (!State) State = PersistentState::Shared();
  Engine::World* w = &world();
  Engine::Analytics::CheckAndFixDependenciesAsync().ContinueWith(
      [state = State, flag = initialized, w](const Engine::Task<Engine::DependencyStatus>& check) {
        OnDependenciesChecked(check, state, flag, w);
      });
  Engine::StartRoutine(*this, WaitForInitialization(*this, State, initialized));
}

}  // namespace Game::Scripts
