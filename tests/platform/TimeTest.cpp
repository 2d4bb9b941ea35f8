// The UTC clock, its text form and time spans; the headless clock.
#include <gtest/gtest.h>

#include <memory>

#include "platform/time/Time.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;
using namespace std::chrono;

namespace {

// The date becomes a count of days since 1970 and the other fields are added as durations, so
// microseconds take the full value: 500000 is half a second.
DateTime At(int y, unsigned m, unsigned d, int h, int min, int s, int us) {
  return DateTime(DateTime::TimePoint(sys_days(year{y} / month{m} / day{d}) + hours(h) + minutes(min) + seconds(s) +
                                      microseconds(us)));
}

TEST(TimeTest, IsoTextHasMicrosecondsAndAZ) {
  struct Case {
    DateTime t;
    const char* text;
  } cases[] = {
      {At(2026, 12, 22, 21, 30, 0, 123456), "2026-12-22T21:30:00.123456Z"},
      {At(1970, 1, 1, 0, 0, 0, 0), "1970-01-01T00:00:00.000000Z"},
      {At(2024, 2, 29, 23, 59, 59, 999999), "2024-02-29T23:59:59.999999Z"},
      {At(2031, 7, 4, 5, 6, 7, 8), "2031-07-04T05:06:07.000008Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.t.ToIso8601(), c.text);
}

TEST(TimeTest, SpansGiveTotalSeconds) {
  const DateTime a = At(2026, 1, 1, 0, 0, 0, 0);
  const DateTime b = At(2026, 1, 1, 0, 1, 30, 500000);
  EXPECT_DOUBLE_EQ((b - a).TotalSeconds(), 90.5);
  EXPECT_DOUBLE_EQ((a - b).TotalSeconds(), -90.5);
  EXPECT_EQ(a + TimeSpan::FromSeconds(90.5), b);
  EXPECT_LT(TimeSpan::FromSeconds(1), TimeSpan::FromSeconds(2));
  EXPECT_EQ(TimeSpan::FromSeconds(0.3).Duration().count(), 300000);
  EXPECT_EQ(TimeSpan::FromSeconds(-0.3).Duration().count(), -300000);
  // Spans hold whole microseconds, rounded to the nearest: 1/60 s is 16666.67, which gives 16667,
  // where cutting off would give 16666.
  EXPECT_EQ(TimeSpan::FromSeconds(1.0 / 60.0).Duration().count(), 16667);
}

TEST(TimeTest, AnInstalledSourceReplacesTheSystemClockUntilRemoved) {
  const DateTime fixed = At(2030, 5, 5, 5, 5, 5, 5);
  // SetSource hands back the source it replaces, which is kept so that it can be put back below.
  auto before = Clock::SetSource([fixed] { return fixed; });
  EXPECT_EQ(Clock::UtcNow(), fixed);
  auto mine = Clock::SetSource(before);
  EXPECT_TRUE(mine);
  EXPECT_NE(Clock::UtcNow(), fixed);
}

TEST(TimeTest, TheHeadlessClockAdvancesByOneStepPerFrameAndIsRestoredAfterwards) {
  {
    HeadlessBackend backend(0.25f);
    World world(backend);
    const DateTime start = Clock::UtcNow();
    EXPECT_LT((Clock::SystemUtcNow() - start).TotalSeconds(), 60.0);  // starts at the real time
    EXPECT_EQ(Clock::UtcNow(), start);  // and stands still between frames
    // Eight frames of 0.25 s make 2.0 exactly, as binary fractions add without rounding.
    for (int i = 0; i < 8; ++i) world.Step();
    EXPECT_DOUBLE_EQ((Clock::UtcNow() - start).TotalSeconds(), 2.0);
  }
  // The system clock again: it moves by itself.
  const DateTime a = Clock::UtcNow();
  DateTime b = a;
  // Two readings can fall in the same microsecond, so the loop reads again, with a limit that
  // keeps a stopped clock from hanging the test.
  for (int i = 0; i < 1000000 && b == a; ++i) b = Clock::UtcNow();
  EXPECT_GT(b, a);
}

TEST(TimeTest, HeadlessClocksMayEndInAnyOrder) {
  auto older = std::make_unique<HeadlessBackend>(1.0f);
  auto newer = std::make_unique<HeadlessBackend>(1.0f);
  newer->NextFrameDelta();
  EXPECT_EQ(Clock::UtcNow(), newer->now());
  // Ending the older backend must leave the newer one's clock in place.
  older.reset();
  newer->NextFrameDelta();
  EXPECT_EQ(Clock::UtcNow(), newer->now());
  newer.reset();
  // Two frames of 1 s put the headless clock about 2 s ahead, so a difference below 1 s shows that
  // it is no longer installed.
  EXPECT_LT((Clock::UtcNow() - Clock::SystemUtcNow()).TotalSeconds(), 1.0);  // the system clock again
}

}  // namespace
