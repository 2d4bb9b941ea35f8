// The worker threads behind tasks, kept so that they can be joined.
#include "platform/time/Task.h"

#include <thread>

namespace Engine {
namespace {

struct WorkerList {
  std::mutex mutex;
  std::vector<std::thread> threads;
  ~WorkerList() {
    for (auto& t : threads)
      if (t.joinable()) t.join();
  }
};

WorkerList& List() {
  static WorkerList list;
  return list;
}

}  // namespace

void Workers::Start(std::function<void()> work) {
  WorkerList& list = List();
  std::lock_guard lock(list.mutex);
  list.threads.emplace_back(std::move(work));
}

void Workers::JoinAll() {
  WorkerList& list = List();
  // A worker may start another (a completion step attached late); join until none is left.
  for (;;) {
    std::vector<std::thread> threads;
    {
      std::lock_guard lock(list.mutex);
      if (list.threads.empty()) return;
      threads.swap(list.threads);
    }
    for (auto& t : threads) {
      if (!t.joinable()) continue;
      if (t.get_id() == std::this_thread::get_id())
        t.detach();  // asked from a worker itself: it cannot wait for its own end
      else
        t.join();
    }
  }
}

}  // namespace Engine
