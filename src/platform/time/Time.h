// Time: the UTC clock, time spans, and the frame time of the running world.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace Engine {

// A span of time with microsecond resolution.
class TimeSpan {
 public:
  constexpr TimeSpan() = default;
  constexpr explicit TimeSpan(std::chrono::microseconds d) : d_(d) {}
  // Rounded to the nearest microsecond, so that 0.3 s is 300000 us and not 299999.
  static constexpr TimeSpan FromSeconds(double s) {
    const double us = s * 1e6;
    return TimeSpan(std::chrono::microseconds(static_cast<std::int64_t>(us < 0 ? us - 0.5 : us + 0.5)));
  }
  constexpr double TotalSeconds() const { return static_cast<double>(d_.count()) / 1e6; }
  constexpr std::chrono::microseconds Duration() const { return d_; }
  // By count: not every standard library orders durations with <=> yet.
  constexpr auto operator<=>(const TimeSpan& o) const { return d_.count() <=> o.d_.count(); }
  constexpr bool operator==(const TimeSpan&) const = default;

 private:
  std::chrono::microseconds d_{0};
};

// A point in UTC time.
class DateTime {
 public:
  using TimePoint = std::chrono::sys_time<std::chrono::microseconds>;
  constexpr DateTime() = default;
  constexpr explicit DateTime(TimePoint t) : t_(t) {}
  constexpr TimePoint Point() const { return t_; }
  constexpr TimeSpan operator-(const DateTime& o) const { return TimeSpan(t_ - o.t_); }
  constexpr DateTime operator+(const TimeSpan& s) const { return DateTime(t_ + s.Duration()); }
  constexpr auto operator<=>(const DateTime& o) const {
    return t_.time_since_epoch().count() <=> o.t_.time_since_epoch().count();
  }
  constexpr bool operator==(const DateTime&) const = default;
  // ISO 8601 with microseconds and a Z, for the analytics store.
  std::string ToIso8601() const;

 private:
  TimePoint t_{};
};

// The UTC clock; safe to read from any thread. The headless backend replaces the source so that the clock advances with the
// fixed frame time, which makes stage times in tests exact and repeatable.
class Clock {
 public:
  using Source = std::function<DateTime()>;
  static DateTime UtcNow();
  // An empty source restores the system clock. Returns the source it replaces (empty for the
  // system clock), so that whoever installs one can put the old one back.
  static Source SetSource(Source source);
  static DateTime SystemUtcNow();
};

// Frame time of the running world, written by the world once per frame.
struct FrameTime {
  float deltaTime = 0.0f;          // scaled seconds of the current frame
  float unscaledDeltaTime = 0.0f;  // seconds of the current frame, ignoring timeScale
  float timeScale = 1.0f;
  double time = 0.0;               // scaled seconds since the world started
  double unscaledTime = 0.0;
  std::int64_t frameCount = 0;     // frames completed so far
};

}  // namespace Engine
