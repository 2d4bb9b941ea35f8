/*
 * Runs coroutines step by step for the components that own them. Start takes the coroutine out of
 * its Routine, lists it in a shared entry and resumes it at once; each co_await then leaves its
 * kind of wait in the promise, where OnFrame reads it to decide when to resume next. The runner's
 * list keeps entries alive, while handles only hold weak references. Stopping sets a flag and
 * frees the coroutine frame, but a routine that is executing is freed only after its resume
 * returns. Sweep drops the finished entries.
 */
#include "platform/time/Routine.h"

#include <algorithm>
#include <exception>
#include <mutex>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"
#include "platform/io/Log.h"

namespace Engine {
namespace detail {

struct RoutineEntry {
  std::weak_ptr<Component> owner;
  // Only compared as an address in StopAll, never followed; the weak owner tells whether the
  // component still lives.
  const Component* ownerKey = nullptr;
  Routine::Handle handle;
  bool stopped = false;
  bool running = false;          // inside resume: its frame must not be freed now
  std::int64_t stamp = 0;        // frames ended when it last suspended
  double resumeAt = 0.0;         // WaitForSeconds: scaled time to go on at

  bool finished() const { return !handle; }
  void Free() {
    // A routine may stop itself, directly or through StopAll. Destroying its frame then would pull
    // it from under the running code, so Resume calls Free again once control is back.
    if (handle && !running) {
      handle.destroy();
      handle = {};
    }
  }
};

namespace {
// Ids start at 1 and are not reused, so an id that was already taken finds nothing.
struct ParkedPredicates {
  std::mutex mutex;
  std::uint64_t next = 1;
  std::unordered_map<std::uint64_t, std::function<bool()>> byId;
};
ParkedPredicates& Parked() {
  static ParkedPredicates parked;
  return parked;
}
}  // namespace

std::uint64_t ParkPredicate(std::function<bool()> predicate) {
  ParkedPredicates& p = Parked();
  std::lock_guard lock(p.mutex);
  const std::uint64_t id = p.next++;
  p.byId.emplace(id, std::move(predicate));
  return id;
}

std::function<bool()> TakePredicate(std::uint64_t id) {
  ParkedPredicates& p = Parked();
  std::lock_guard lock(p.mutex);
  auto it = p.byId.find(id);
  if (it == p.byId.end()) return {};
  std::function<bool()> f = std::move(it->second);
  p.byId.erase(it);
  return f;
}

}  // namespace detail

using detail::RoutineEntry;
using detail::RoutineWait;

// --- the coroutine type ---

void Routine::promise_type::unhandled_exception() {
  // Rethrowing is how the exception's type is recovered. Returning normally sends the coroutine to
  // its final suspend point, where Resume sees done() and frees it.
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("Routine failed: ") + e.what());
  } catch (...) {
    Log::Error("Routine failed with an unknown exception");
  }
  wait = RoutineWait::None;
}

std::suspend_always Routine::promise_type::await_transform(const WaitForEndOfFrame&) {
  wait = RoutineWait::EndOfFrame;
  return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitUntil& w) {
  wait = RoutineWait::Until;
  // Moved into the promise, so the predicate lives as long as the wait, whatever happens to the
  // WaitUntil object.
  until = detail::TakePredicate(w.id);
  if (!until) {
    Log::Error("Routine: a WaitUntil was awaited twice; it holds from now on");
    until = [] { return true; };
  }
  return {};
}

std::suspend_always Routine::promise_type::await_transform(const WaitForSeconds& w) {
  wait = RoutineWait::Seconds;
  seconds = w.seconds;
  return {};
}

Routine& Routine::operator=(Routine&& o) noexcept {
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = std::exchange(o.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

// --- handles and free functions ---

bool RoutineHandle::IsRunning() const {
  // The lock fails once the runner has dropped the entry, which counts as not running.
  auto e = entry_.lock();
  return e && !e->stopped && !e->finished();
}

void RoutineHandle::Stop() {
  if (auto e = entry_.lock()) {
    e->stopped = true;
    e->Free();
  }
}

RoutineHandle StartRoutine(Component& owner, Routine routine) {
  return owner.world().Service<RoutineRunner>().Start(owner, std::move(routine));
}

void StopRoutine(RoutineHandle& handle) { handle.Stop(); }

void StopAllRoutines(Component& owner) {
  if (auto* runner = owner.world().FindService<RoutineRunner>()) runner->StopAll(owner);
}

// --- the runner ---

RoutineRunner::RoutineRunner(World& world) : world_(world) {}

RoutineRunner::~RoutineRunner() {
  for (auto& e : routines_) {
    // Free refuses a running entry, so the flag is cleared to have every frame destroyed.
    e->running = false;
    e->stopped = true;
    e->Free();
  }
}

std::size_t RoutineRunner::runningCount() const {
  return static_cast<std::size_t>(std::count_if(routines_.begin(), routines_.end(), [](const auto& e) {
    return !e->stopped && !e->finished();
  }));
}

RoutineHandle RoutineRunner::Start(Component& owner, Routine routine) {
  // From here the entry must free the coroutine, since the Routine no longer owns it.
  Routine::Handle h = routine.Release();
  if (!h) return {};
  auto entry = std::make_shared<RoutineEntry>();
  entry->owner = owner.WeakSelf();
  entry->ownerKey = &owner;
  entry->handle = h;
  // Listed before the first step, so that a StopAll made by the routine itself finds it.
  routines_.push_back(entry);
  Resume(entry);
  if (entry->finished()) return {};
  return RoutineHandle(entry);
}

void RoutineRunner::StopAll(const Component& owner) {
  for (auto& e : routines_)
    if (e->ownerKey == &owner) {
      e->stopped = true;
      e->Free();
    }
}

void RoutineRunner::Resume(const std::shared_ptr<RoutineEntry>& entry) {
  auto owner = entry->owner.lock();
  if (!owner || owner->isDestroyed()) entry->stopped = true;
  if (entry->stopped || entry->finished()) {
    entry->Free();
    return;
  }
  auto& promise = entry->handle.promise();
  // Clears the previous wait, so that the runner sees only what this step asks for.
  promise.wait = RoutineWait::None;
  promise.until = nullptr;
  entry->running = true;
  entry->handle.resume();
  entry->running = false;
  // The step may have stopped its own routine; the Free skipped then is made up for here.
  if (entry->stopped || entry->handle.done()) {
    entry->stopped = true;
    entry->Free();
    return;
  }
  // A wait made inside a frame is first looked at in the next one.
  entry->stamp = world_.inFrame() ? framesEnded_ : framesEnded_ - 1;
  if (promise.wait == RoutineWait::Seconds) entry->resumeAt = world_.time().time + promise.seconds;
}

void RoutineRunner::Sweep() {
  std::erase_if(routines_, [](const std::shared_ptr<RoutineEntry>& e) {
    if (!e->stopped) {
      auto owner = e->owner.lock();
      if (!owner || owner->isDestroyed()) e->stopped = true;
    }
    if (e->stopped) e->Free();
    // A stopped entry that is still running keeps its handle, so it stays listed until a later
    // sweep.
    return e->finished();
  });
}

void RoutineRunner::OnFrame(World&, FramePhase phase) {
  if (phase == FramePhase::BeforeUpdate) return;
  Sweep();
  // Snapshot first: routines that wait again (or start others) during this pass are not
  // resumed twice in it.
  std::vector<std::shared_ptr<RoutineEntry>> due;
  // The stamp holds back a wait made in this frame. Awaited with framesEnded_ at 5, it gets stamp
  // 5 and is passed over until the count is 6, in the next frame. Awaited between frames it gets
  // 4, so the next frame already qualifies.
  for (const auto& e : routines_) {
    if (e->stopped || e->finished()) continue;
    const RoutineWait wait = e->handle.promise().wait;
    if (phase == FramePhase::EndOfFrame) {
      if (wait == RoutineWait::EndOfFrame) due.push_back(e);
    } else if ((wait == RoutineWait::Until || wait == RoutineWait::Seconds || wait == RoutineWait::None) &&
               framesEnded_ > e->stamp) {
      due.push_back(e);
    }
  }
  for (const auto& e : due) {
    // A routine resumed earlier in this pass may have stopped this one.
    if (e->stopped || e->finished()) continue;
    auto& promise = e->handle.promise();
    bool go = true;
    if (phase == FramePhase::AfterUpdate) {
      if (promise.wait == RoutineWait::Seconds) {
        // A wait of 0.5 s made at time 10.0 goes on in the first check at 10.5 or later, so it can
        // run over by part of a frame.
        go = world_.time().time >= e->resumeAt;
      } else if (promise.wait == RoutineWait::Until) {
        try {
          go = !promise.until || promise.until();
        } catch (const std::exception& ex) {
          Log::Error(std::string("Routine condition failed: ") + ex.what());
          e->stopped = true;
          e->Free();
          continue;
        }
      }
    }
    if (go) Resume(e);
  }
  // Counted after the pass, so that waits made during it still carry this frame's stamp.
  if (phase == FramePhase::EndOfFrame) ++framesEnded_;
  Sweep();
}

}  // namespace Engine
