// The best time of each stage, kept beside the record table, and the reset of both.
#include <gtest/gtest.h>

#include <limits>

#include "model/PersistentState.h"
#include "platform/io/Preferences.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Game::Scripts {
namespace {

using Engine::Preferences;

class BestTimeTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Preferences::Open(tmp_.path())); }
  // Leaves the folder before tmp_ is destroyed, so that later tests don't work on its path.
  void TearDown() override { Preferences::OpenInMemory(); }
  // The state as the next run makes it.
  std::unique_ptr<PersistentState> NextRun() {
    // Records and best times are loaded by separate calls, so both are needed here; opening the
    // folder again first makes the state start from what was stored, not from the object that won.
    Preferences::Open(tmp_.path());
    auto state = std::make_unique<PersistentState>();
    state->LoadState();
    state->LoadBestTimes();
    return state;
  }

  TestSupport::TempDir tmp_;
  TestSupport::LogCapture log_;
};

// Stage A is won in 60, 42.5 and 90 seconds: the record ends at 90, the last one, and the best
// time at 42.5, the smallest. A stage without a win gives nullopt, not zero.
TEST_F(BestTimeTest, TheFastestWinIsKeptWhileTheRecordKeepsTheLatest) {
  PersistentState state;
  state.SetLevelRecord("A", 60.0);
  state.SetLevelRecord("A", 42.5);
  state.SetLevelRecord("A", 90.0);
  state.SetLevelRecord("B", 12.0);
  auto next = NextRun();
  EXPECT_EQ(next->CompletedLevels.find("A"), 90.0);
  EXPECT_EQ(next->BestTime("A"), 42.5);
  EXPECT_EQ(next->BestTime("B"), 12.0);
  EXPECT_EQ(next->BestTime("C"), std::nullopt);
  // The record table's stored form is as it always was.
  EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS),
            R"({"LevelProgress":[{"Key":"B","Value":12.0},{"Key":"A","Value":90.0}]})");
}

// A best time is not derived from an old record: A has a record of 30 but no best time, so the
// next win of 50 becomes the best although 30 is shorter.
TEST_F(BestTimeTest, OldPreferencesWithoutBestTimesHaveNoneYetAndTheNextWinSetsOne) {
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, R"({"LevelProgress":[{"Key":"A","Value":30.0}]})");
  auto state = NextRun();
  EXPECT_TRUE(state->CompletedLevels.contains("A"));
  EXPECT_EQ(state->BestTime("A"), std::nullopt);
  state->SetLevelRecord("A", 50.0);
  EXPECT_EQ(NextRun()->BestTime("A"), 50.0);
}

TEST_F(BestTimeTest, UnreadableBestTimesAreKeptAsideAndTheReadableOnesLoaded) {
  struct Case {
    const char* text;
    std::optional<double> a;
  };
  // In order: broken JSON, JSON that is not an object, one good entry beside a bad one, and a
  // negative time. The whole text is kept aside in each case, even in the third, where A still
  // loads as 20.
  const Case cases[] = {{"[1, 2", std::nullopt}, {"[1, 2]", std::nullopt}, {R"({"A": 20.0, "B": "fast"})", 20.0},
                        {R"({"A": -3})", std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Removes the text the previous case kept aside, so that the check below can only be met by
    // this case's own text.
    Preferences::DeleteKey(PersistentState::BEST_TIMES_UNREADABLE);
    Preferences::SetString(PersistentState::BEST_TIMES, c.text);
    log_.Clear();
    auto state = NextRun();
    EXPECT_EQ(state->BestTime("A"), c.a);
    EXPECT_EQ(Preferences::GetString(PersistentState::BEST_TIMES_UNREADABLE), c.text);
    EXPECT_TRUE(log_.Contains("the stored text is kept under the preference key 'BEST_TIMES_UNREADABLE'"));
  }
}

TEST_F(BestTimeTest, ATimeThatIsNoTimeIsNeverRecorded) {
  PersistentState state;
  state.SetLevelRecord("A", 30.0);
  // A negative time would beat 30 as the fastest, and infinity would replace it as the latest;
  // neither infinity nor NaN has a form in JSON. Both tables must therefore still hold 30.
  for (const double seconds : {-5.0, -0.5, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()})
    state.SetLevelRecord("A", seconds);
  auto next = NextRun();
  EXPECT_EQ(next->CompletedLevels.find("A"), 30.0);
  EXPECT_EQ(next->BestTime("A"), 30.0);
}

TEST_F(BestTimeTest, AResetClearsRecordsAndBestTimesButKeepsTheirTextsAside) {
  PersistentState state;
  state.SetLevelRecord("A", 42.5);
  // Both texts are read before the reset, since afterwards they are found only under the cleared
  // keys.
  const std::string records = Preferences::GetString(PersistentState::COMPLETED_LEVELS);
  const std::string best = Preferences::GetString(PersistentState::BEST_TIMES);
  state.ClearRecords();
  EXPECT_TRUE(state.CompletedLevels.empty());
  EXPECT_EQ(state.BestTime("A"), std::nullopt);
  auto next = NextRun();
  EXPECT_TRUE(next->CompletedLevels.empty());
  EXPECT_EQ(next->BestTime("A"), std::nullopt);
  EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS_CLEARED), records);
  EXPECT_EQ(Preferences::GetString(PersistentState::BEST_TIMES_CLEARED), best);

  // A second reset after new wins keeps the first one's texts too.
  next->SetLevelRecord("B", 10.0);
  const std::string second = Preferences::GetString(PersistentState::COMPLETED_LEVELS);
  next->ClearRecords();
  EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS_CLEARED), records);
  // The second reset finds the cleared key taken, so its text goes under the same name with "_2"
  // added and the first text stays as it was.
  EXPECT_EQ(Preferences::GetString(std::string(PersistentState::COMPLETED_LEVELS_CLEARED) + "_2"), second);
}

}  // namespace
}  // namespace Game::Scripts
