/*
 * Reads UTC time from a replaceable source, or from the system clock when none is set, and formats
 * it as text.
 */
#include "platform/time/Time.h"

#include <cstdio>
#include <mutex>

namespace Engine {
namespace {

struct ClockState {
  std::mutex mutex;
  Clock::Source source;
};

ClockState& State() {
  static ClockState state;
  return state;
}

}  // namespace

std::string DateTime::ToIso8601() const {
  using namespace std::chrono;
  // floor, unlike truncation, keeps the time of day positive before 1970: -1 us becomes
  // 23:59:59.999999 on 1969-12-31.
  const sys_days day = floor<days>(t_);
  const year_month_day ymd{day};
  const hh_mm_ss<microseconds> tod{t_ - day};
  char text[40];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d.%06lldZ", static_cast<int>(ymd.year()),
                static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()),
                static_cast<int>(tod.hours().count()), static_cast<int>(tod.minutes().count()),
                static_cast<int>(tod.seconds().count()), static_cast<long long>(tod.subseconds().count()));
  return text;
}

DateTime Clock::SystemUtcNow() {
  return DateTime(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now()));
}

DateTime Clock::UtcNow() {
  Source source;
  {
    ClockState& s = State();
    std::lock_guard lock(s.mutex);
    // Copied under the lock but called after it, so a source may use Clock itself without
    // deadlock.
    source = s.source;
  }
  return source ? source() : SystemUtcNow();
}

Clock::Source Clock::SetSource(Source source) {
  ClockState& s = State();
  std::lock_guard lock(s.mutex);
  // After the swap the parameter holds the previous source.
  std::swap(s.source, source);
  return source;
}

}  // namespace Engine
