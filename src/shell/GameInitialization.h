// The start-up scene's component: brings up the analytics service in the background, waits
// for it frame by frame, starts the analytics session and leaves for scene entry 1 (or for
// "Puzzle" when the game was launched straight into a stage).
#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/core/Component.h"

namespace Game::Scripts {

class PersistentState;

class GameInitialization : public Engine::Component {
 public:
  // The shared game state that receives the analytics app handle; set in the scene.
  std::shared_ptr<PersistentState> State;

  // A stage to open instead of scene entry 1 (the command line's --stage).
  struct LaunchStage {
    int world = 1;
    std::string stage;  // empty with edit: a fresh editor grid
    bool edit = false;  // open it in the stage editor (--edit)
  };
  std::optional<LaunchStage> StartStage;
  // A scene to open instead of scene entry 1 (the command line's --scene); empty: entry 1.
  std::string StartScene;

  // Headless frames take no time, so a scripted run would leave the start-up at a frame that
  // depends on the machine. There each frame's test gives the check up to this long to finish
  // (it takes a few milliseconds), which makes scripted runs repeatable. A real window never
  // waits: frames go on while the check runs.
  float HeadlessGraceSeconds = 2.0f;

  // Raised, once, by the completion step of the analytics check (worker thread).
  bool isInitialized() const { return signal->initialized.load(std::memory_order_acquire); }

  // The flag, shared with the worker, which may finish after this component is gone.
  struct Signal {
    std::atomic<bool> initialized{false};
    std::atomic<bool> failed{false};  // the check failed: the game is quitting
    std::mutex mutex;                 // only for the headless grace wait
    std::condition_variable raised;
    void Raise(std::atomic<bool>& flag);
    // True once initialized; waits up to `seconds` for the worker (headless only).
    bool WaitFor(float seconds);
  };

 protected:
  void Start() override;

 private:
  std::shared_ptr<Signal> signal = std::make_shared<Signal>();
};

}  // namespace Game::Scripts
