// Background work: a task runs on a worker thread and completes with a value or an exception;
// a completion step attached to it runs on a worker thread once it has completed.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace Engine {

// Worker threads of every task. The game joins them at world teardown, so that no worker
// outlives what its completion step writes to.
class Workers {
 public:
  static void Start(std::function<void()> work);
  // Blocks until every worker started so far has finished.
  static void JoinAll();
};

template <class T>
class Task {
 public:
  using Step = std::function<void(const Task<T>&)>;

  // Starts work on a new worker thread.
  static Task Run(std::function<T()> work) {
    Task task;
    auto core = task.core_;
    Workers::Start([core, work = std::move(work)] {
      std::optional<T> value;
      std::exception_ptr error;
      try {
        value.emplace(work());
      } catch (...) {
        error = std::current_exception();
      }
      std::vector<Step> steps;
      {
        std::lock_guard lock(core->mutex);
        core->value = std::move(value);
        core->error = error;
        core->done = true;
        steps.swap(core->steps);
      }
      core->changed.notify_all();
      Task done(core);
      for (auto& step : steps) step(done);
    });
    return task;
  }

  // Runs step on a worker thread once the task has completed (on a fresh worker when it
  // already has).
  void ContinueWith(Step step) const {
    {
      std::lock_guard lock(core_->mutex);
      if (!core_->done) {
        core_->steps.push_back(std::move(step));
        return;
      }
    }
    auto core = core_;
    Workers::Start([core, step = std::move(step)] { step(Task(core)); });
  }

  bool IsCompleted() const {
    std::lock_guard lock(core_->mutex);
    return core_->done;
  }
  bool IsFaulted() const {
    std::lock_guard lock(core_->mutex);
    return core_->done && core_->error;
  }
  // The value; rethrows the exception of work that failed. Waits for completion.
  T Result() const {
    std::unique_lock lock(core_->mutex);
    core_->changed.wait(lock, [&] { return core_->done; });
    if (core_->error) std::rethrow_exception(core_->error);
    return *core_->value;
  }

 private:
  struct Core {
    std::mutex mutex;
    std::condition_variable changed;
    bool done = false;
    std::optional<T> value;
    std::exception_ptr error;
    std::vector<Step> steps;
  };
  Task() : core_(std::make_shared<Core>()) {}
  explicit Task(std::shared_ptr<Core> core) : core_(std::move(core)) {}

  std::shared_ptr<Core> core_;
};

}  // namespace Engine
