// The test backend: a fixed time step, no window, sound that is only recorded. While it lives,
// the UTC clock starts at the real time of its construction and advances by one step per
// frame, so stage times in tests are exact and repeatable. With several alive, the newest one drives
// the clock; the clock from before comes back when the last one goes.
#pragma once

#include <atomic>
#include <cstdint>

#include "platform/core/Backend.h"
#include "platform/time/Time.h"
#include "platform/headless/HeadlessAudio.h"

namespace Engine {

class HeadlessBackend : public Backend {
 public:
  explicit HeadlessBackend(float dt = 1.0f / 60.0f);
  ~HeadlessBackend() override;
  HeadlessBackend(const HeadlessBackend&) = delete;
  HeadlessBackend& operator=(const HeadlessBackend&) = delete;

  float NextFrameDelta() override;
  void PollEvents(World& world) override;
  void Render(World& world) override;
  bool IsHeadless() const override { return true; }
  AudioDevice& audio() override { return audio_; }
  // The recording sound device, for tests that check what was heard.
  HeadlessAudio& headlessAudio() { return audio_; }

  float dt() const { return dt_; }
  DateTime now() const;
  int framesRendered() const { return framesRendered_; }

 private:
  float dt_;
  DateTime start_;
  std::int64_t steps_ = 0;
  std::atomic<std::int64_t> nowMicros_;  // read by the clock from any thread
  int framesRendered_ = 0;
  HeadlessAudio audio_;
};

}  // namespace Engine
