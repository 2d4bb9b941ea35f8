// Frame-stepped routines: C++20 coroutines that belong to a component and wait between frames.
//
//   Engine::Routine TypeLine(std::string text) {
//     for (std::size_t i = 0; i <= text.size(); ++i) {
//       label->text = text.substr(0, i);
//       co_await Engine::WaitForEndOfFrame{};
//     }
//   }
//   Engine::StartRoutine(*this, TypeLine("Hello"));
//
// Rules:
//  - StartRoutine runs the routine at once up to its first co_await.
//  - WaitForEndOfFrame resumes in the end-of-frame phase of the current frame (of the next
//    frame when awaited outside a frame, or during that phase itself).
//  - WaitUntil and WaitForSeconds are checked once per frame, after Update, from the next
//    frame on.
//  - A routine ends when its body returns, when it is stopped, or when its component or
//    object is destroyed; its coroutine frame is freed then. An exception leaving a routine
//    is logged as an error and ends it.
//  - Routines keep running while their object is inactive.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/World.h"

namespace Engine {

class Component;

namespace detail {
// GCC 12 destroys the temporaries of a co_await expression twice (a bitwise copy and the
// original), which frees whatever they own twice. So the waits own nothing: a WaitUntil parks
// its predicate here and the routine takes it back when it awaits it.
std::uint64_t ParkPredicate(std::function<bool()> predicate);
std::function<bool()> TakePredicate(std::uint64_t id);  // empty when already taken
}  // namespace detail

struct WaitForEndOfFrame {};
// Awaited once each. A predicate that owns something (captures a shared_ptr, a string ...)
// must be named before the co_await, since a temporary one would be destroyed twice:
//   auto loaded = [load] { return load->isDone(); };
//   co_await WaitUntil{loaded};
// A temporary lambda that captures only references or pointers is fine.
struct WaitUntil {
  template <class F>
    requires std::is_invocable_r_v<bool, F&>
  WaitUntil(F&& predicate) : id(detail::ParkPredicate(std::function<bool()>(std::forward<F>(predicate)))) {
    static_assert(std::is_lvalue_reference_v<F> || std::is_trivially_destructible_v<std::remove_cvref_t<F>>,
                  "name this predicate before co_await: a temporary that owns something is destroyed twice by GCC 12");
  }
  std::uint64_t id = 0;
};
struct WaitForSeconds {
  float seconds = 0.0f;  // scaled time
};

namespace detail {
enum class RoutineWait : std::uint8_t { None, EndOfFrame, Until, Seconds };
}

// The return type of a routine. It owns the coroutine until StartRoutine takes it over; a
// routine that is never started is freed unrun.
class Routine {
 public:
  struct promise_type {
    // What the routine waits for now; the runner reads it after each resume.
    detail::RoutineWait wait = detail::RoutineWait::None;
    std::function<bool()> until;
    float seconds = 0.0f;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    std::suspend_always await_transform(const WaitForEndOfFrame&);
    std::suspend_always await_transform(const WaitUntil& w);
    std::suspend_always await_transform(const WaitForSeconds& w);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  Handle handle_;
};

namespace detail {
struct RoutineEntry;
}

// A weak handle to a started routine.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> entry) : entry_(std::move(entry)) {}
  bool IsRunning() const;
  void Stop();

 private:
  std::weak_ptr<detail::RoutineEntry> entry_;
};

// Starts routine on owner (runs it up to its first wait). Returns an empty handle when the
// routine ended at once.
RoutineHandle StartRoutine(Component& owner, Routine routine);
void StopRoutine(RoutineHandle& handle);
void StopAllRoutines(Component& owner);

// The world's routine runner: reached through world.Service<RoutineRunner>().
class RoutineRunner final : public System {
 public:
  explicit RoutineRunner(World& world);
  ~RoutineRunner() override;
  void OnFrame(World& world, FramePhase phase) override;

  std::size_t runningCount() const;
  RoutineHandle Start(Component& owner, Routine routine);
  void StopAll(const Component& owner);

  // Frames whose end-of-frame phase has passed; stamps waits so that none resumes in the
  // frame pass it was made in.
  std::int64_t framesEnded() const { return framesEnded_; }

 private:
  void Resume(const std::shared_ptr<detail::RoutineEntry>& entry);
  void Sweep();

  World& world_;
  std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;
  std::int64_t framesEnded_ = 0;
};

}  // namespace Engine
