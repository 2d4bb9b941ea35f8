#include "platform/headless/HeadlessBackend.h"

#include <cassert>
#include <cmath>

namespace Engine {

HeadlessBackend::HeadlessBackend(float dt)
    : dt_(dt), start_(Clock::SystemUtcNow()), nowMicros_(start_.Point().time_since_epoch().count()) {
  assert(std::isfinite(dt) && dt > 0.0f);
  previous_ = Clock::SetSource([this] { return now(); });
}

DateTime HeadlessBackend::now() const {
  return DateTime(DateTime::TimePoint(std::chrono::microseconds(nowMicros_.load(std::memory_order_relaxed))));
}

HeadlessBackend::~HeadlessBackend() { Clock::SetSource(std::move(previous_)); }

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
