// The start-up scene's component: brings up the analytics service in the background, waits
// for it frame by frame, starts the analytics session and leaves for scene entry 1 (or for
// "Puzzle" when the game was launched straight into a stage).
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/Component.h"

namespace Game::Scripts {

class PersistentState;

class GameInitialization : public Engine::Component {
 public:
  // The shared game state that receives the analytics app handle; set in the scene.
  std::shared_ptr<PersistentState> State;

  // A stage to open instead of scene entry 1 (the command line's --stage).
  struct LaunchStage {
    int world = 1;
    std::string stage;
  };
  std::optional<LaunchStage> StartStage;

  // Raised, once, by the completion step of the analytics check (worker thread).
  bool isInitialized() const { return initialized->load(std::memory_order_acquire); }

 protected:
  void Start() override;

 private:
  // Shared with the worker, which may finish after this component is gone.
  std::shared_ptr<std::atomic<bool>> initialized = std::make_shared<std::atomic<bool>>(false);
};

}  // namespace Game::Scripts
