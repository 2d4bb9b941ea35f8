#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <mutex>
#include <vector>

namespace Engine {
namespace {

// The clock follows the newest live headless backend. Backends may go in any order (a test
// fixture and a helper inside it), so the clock source is installed once for all of them and
// the previous source comes back when the last one goes.
struct HeadlessClocks {
  std::mutex mutex;
  std::vector<const HeadlessBackend*> live;
  Clock::Source previous;
};

HeadlessClocks& Clocks() {
  static HeadlessClocks clocks;
  return clocks;
}

DateTime NewestHeadlessNow() {
  HeadlessClocks& c = Clocks();
  std::lock_guard lock(c.mutex);
  return c.live.empty() ? Clock::SystemUtcNow() : c.live.back()->now();
}

}  // namespace

HeadlessBackend::HeadlessBackend(float dt)
    : dt_(dt), start_(Clock::SystemUtcNow()), nowMicros_(start_.Point().time_since_epoch().count()) {
  assert(std::isfinite(dt) && dt > 0.0f);
  HeadlessClocks& c = Clocks();
  bool first = false;
  {
    std::lock_guard lock(c.mutex);
    first = c.live.empty();
    c.live.push_back(this);
  }
  if (first) {
    Clock::Source previous = Clock::SetSource(NewestHeadlessNow);
    std::lock_guard lock(c.mutex);
    c.previous = std::move(previous);
  }
}

HeadlessBackend::~HeadlessBackend() {
  HeadlessClocks& c = Clocks();
  Clock::Source previous;
  bool last = false;
  {
    std::lock_guard lock(c.mutex);
    std::erase(c.live, this);
    last = c.live.empty();
    if (last) previous = std::move(c.previous);
  }
  if (last) Clock::SetSource(std::move(previous));
}

DateTime HeadlessBackend::now() const {
  return DateTime(DateTime::TimePoint(std::chrono::microseconds(nowMicros_.load(std::memory_order_relaxed))));
}

float HeadlessBackend::NextFrameDelta() {
  // Counted from the start rather than summed step by step, so no rounding builds up.
  ++steps_;
  const DateTime now = start_ + TimeSpan::FromSeconds(static_cast<double>(dt_) * static_cast<double>(steps_));
  nowMicros_.store(now.Point().time_since_epoch().count(), std::memory_order_relaxed);
  return dt_;
}

void HeadlessBackend::PollEvents(World&) {}

void HeadlessBackend::Render(World&) { ++framesRendered_; }

}  // namespace Engine
