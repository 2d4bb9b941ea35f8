/*
 * Runs the analytics check on a worker while a routine on the main thread waits for its signal
 * before opening the next scene. Start launches both halves, which meet through the game state and
 * the Signal. The worker publishes the app handle, then raises a flag; the routine sees the flag,
 * starts the analytics session and picks the scene. A check that throws makes the world quit
 * instead.
 */
#include "shell/GameInitialization.h"

#include <exception>
#include <string>

#include "model/PersistentState.h"
#include "platform/analytics/Analytics.h"
#include "platform/io/Log.h"
#include "platform/time/Routine.h"
#include "platform/core/World.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"

namespace Game::Scripts {
namespace {

// Runs on a worker thread. The world outlives it: the world joins every worker before it goes.
void OnDependenciesChecked(const Engine::Task<Engine::DependencyStatus>& check,
                           const std::shared_ptr<PersistentState>& state,
                           const std::shared_ptr<GameInitialization::Signal>& signal, Engine::World* world) {
  Engine::DependencyStatus status;
  try {
    status = check.Result();
  } catch (const std::exception& e) {
    Engine::Log::Error(std::string("Failed to initialize app: ") + e.what());
    world->RequestQuit(1);
    // Ends a headless grace wait early. As initialized stays false, the routine never passes its
    // wait and opens no scene.
    signal->Raise(signal->failed);
    return;
  } catch (...) {
    Engine::Log::Error("Failed to initialize app: unknown error");
    world->RequestQuit(1);
    signal->Raise(signal->failed);
    return;
  }
  // An unavailable service does not stop the game: no handle is published, but initialized is
  // still raised and the start-up goes on.
  if (status != Engine::DependencyStatus::Available)
    Engine::Log::Error(std::string("Could not resolve all analytics dependencies: ") + Engine::ToString(status));
  else
    state->PublishAnalyticsApp(Engine::Analytics::DefaultInstance());
  // Last: the main thread reads AnalyticsApp only once it sees this.
  signal->Raise(signal->initialized);
}

Engine::Routine WaitForInitialization(GameInitialization& self, std::shared_ptr<PersistentState> state,
                                      std::shared_ptr<GameInitialization::Signal> signal) {
  const float grace = self.world().backend().IsHeadless() ? self.HeadlessGraceSeconds : 0.0f;
  // Named, not a temporary: GCC 12 destroys the temporaries of a co_await twice.
  auto isReady = [signal, grace] {
    return grace > 0.0f ? signal->WaitFor(grace) : signal->initialized.load(std::memory_order_acquire);
  };
  co_await Engine::WaitUntil{isReady};
  GameAnalytics::Initialize(state->AnalyticsApp);
  GameAnalytics::SessionStart();
  // A stage wins over StartScene; its state is filled in before the load is requested.
  if (self.StartStage) {
    state->EditMode = self.StartStage->edit;
    state->Stage = self.StartStage->stage;
    state->World = self.StartStage->world;
    LoadSceneManager::LoadScene(self.StartStage->edit ? "Editor" : "Puzzle");
  } else if (!self.StartScene.empty()) {
    LoadSceneManager::LoadScene(self.StartScene);
  } else {
    LoadSceneManager::LoadScene(1);
  }
}

}  // namespace

void GameInitialization::Signal::Raise(std::atomic<bool>& flag) {
  {
    // The lock closes the gap between a waiter's test of the flags and its falling asleep; a
    // notification in that gap would be missed.
    std::lock_guard lock(mutex);
    flag.store(true, std::memory_order_release);
  }
  raised.notify_all();
}

bool GameInitialization::Signal::WaitFor(float seconds) {
  if (initialized.load(std::memory_order_acquire)) return true;
  std::unique_lock lock(mutex);
  raised.wait_for(lock, std::chrono::duration<float>(seconds), [this] {
    return initialized.load(std::memory_order_acquire) || failed.load(std::memory_order_acquire);
  });
  // False after a failure as well as after a timeout.
  return initialized.load(std::memory_order_acquire);
}

void GameInitialization::Start() {
  if (!State) State = PersistentState::Shared();
  Engine::World* w = &world();
  // The callback captures shared pointers, not this, because the component may be gone when the
  // check completes.
  Engine::Analytics::CheckAndFixDependenciesAsync().ContinueWith(
      [state = State, flag = signal, w](const Engine::Task<Engine::DependencyStatus>& check) {
        OnDependenciesChecked(check, state, flag, w);
      });
  Engine::StartRoutine(*this, WaitForInitialization(*this, State, signal));
}

}  // namespace Game::Scripts
