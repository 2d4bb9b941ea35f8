// The game's events as they land in the analytics store: names, parameter kinds and order,
// and the rules of what is dropped.
#include "shell/GameAnalytics.h"

#include <filesystem>

#include "ShellFixture.h"
#include "support/AnalyticsRows.h"

namespace {

using Engine::LogLevel;
using Engine::TimeSpan;
using Game::Scripts::GameAnalytics;

class GameAnalyticsTest : public ShellTest::ShellFixture {
 protected:
  // Only Info lines are looked at, in the order they were logged.
  std::vector<std::string> AnalyticsLines() const {
    std::vector<std::string> out;
    // A search limited to position 0 matches at the very start or not at all, so a line that
    // merely mentions the tag further on is left out.
    for (const std::string& line : log.Lines(LogLevel::Info))
      if (line.rfind("[Analytics] ", 0) == 0) out.push_back(line);
    return out;
  }
};

// Parameters are compared as stored text, so their order and number format count as well as their
// values. Flags are stored as 0 or 1, while counts and times are stored as reals: two lives left
// becomes 2.0, and 90 seconds becomes 90.0.
TEST_F(GameAnalyticsTest, EveryEventSendsItsParametersInOrderAsTheirKinds) {
  struct Case {
    // Held as a function so the table can be built before analytics is running; the events go out
    // in the loop further down, after Initialize.
    std::function<void()> send;
    std::string name;
    std::string params;
  };
  const TimeSpan ninetySeconds = TimeSpan::FromSeconds(90.0);
  const std::vector<Case> cases = {
      {[] { GameAnalytics::TutorialStarted(); }, "tutorialStarted", "{}"},
      {[] { GameAnalytics::TutorialEnded(); }, "tutorialEnded", "{}"},
      {[] { GameAnalytics::BackKeyPressed(); }, "backKeyPressed", "{}"},
      {[] { GameAnalytics::ChangedMusicSettings(false); }, "changedMusicSettings", R"({"enabled":0})"},
      {[] { GameAnalytics::ChangedSoundSettings(true); }, "changedSoundSettings", R"({"enabled":1})"},
      {[] { GameAnalytics::BeginPlayLevel("Cat"); }, "beginPlayLevel", R"({"stage":"Cat"})"},
      {[&] { GameAnalytics::CompletedLevel("Cat", ninetySeconds, true); }, "completedLevel",
       R"({"stage":"Cat","time":90.0,"win":1})"},
      {[] { GameAnalytics::CompletedLevel("Cat", TimeSpan::FromSeconds(12.25), false); }, "completedLevel",
       R"({"stage":"Cat","time":12.25,"win":0})"},
      {[&] { GameAnalytics::AbandonedLevel("Dog", ninetySeconds, 2, 17); }, "abandonedLevel",
       R"({"stage":"Dog","time":90.0,"livesLeft":2.0,"brokenBlocks":17.0})"},
      {[] { GameAnalytics::TakeDamage(TimeSpan::FromSeconds(1.5), 4, 3); }, "takeDamage",
       R"({"timeSinceBeginning":1.5,"brokenBlocks":4.0,"currentLives":3.0})"},
      {[] { GameAnalytics::SwitchedTools("brush", TimeSpan::FromSeconds(2.0)); }, "switchedTools",
       R"({"tool":"brush","timeSinceBeginning":2.0})"},
      {[] { GameAnalytics::ClearZerosClicked(TimeSpan::FromSeconds(0.5)); }, "clearZerosClicked",
       R"({"timeSinceBeginning":0.5})"},
      {[] { GameAnalytics::PlayerGesture("dragCrystal"); }, "playerGesture", R"({"gestureType":"dragCrystal"})"},
  };
  NewWorld();
  GameAnalytics::Initialize(nullptr);
  ASSERT_TRUE(GameAnalytics::initialized());
  for (const Case& c : cases) c.send();
  world.reset();

  // The database is read after the world is gone, as in the other tests here, so the run that
  // writes the events has ended. Ordering by id gives back the order of sending, which lets row i
  // be matched with case i.
  auto rows = Rows("SELECT name, params FROM events ORDER BY id");
  ASSERT_EQ(rows.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].name);
    EXPECT_EQ(rows[i][0], cases[i].name);
    EXPECT_EQ(rows[i][1], cases[i].params);
  }
  ASSERT_EQ(AnalyticsLines().size(), cases.size());
  EXPECT_EQ(AnalyticsLines()[0], "[Analytics] tutorialStarted");
}

// Early events are lost, not queued: Initialize does not send them later, and the early screen
// change leaves no row either.
TEST_F(GameAnalyticsTest, EventsBeforeInitializeAreDroppedWithoutATrace) {
  NewWorld();
  GameAnalytics::BeginPlayLevel("Cat");
  GameAnalytics::ChangeScene("TitleScreen", "Puzzle");
  GameAnalytics::Initialize(nullptr);
  GameAnalytics::PlayerGesture("tap");
  world.reset();
  // Joining the names into one cell checks content and count together; a kept early event would
  // show up as a second name after a comma.
  EXPECT_EQ(Rows("SELECT group_concat(name) FROM events")[0][0], "playerGesture");
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM screens")[0][0], "0");
  // The log line carries the event's name alone, without the gesture passed to it.
  EXPECT_EQ(AnalyticsLines(), std::vector<std::string>{"[Analytics] playerGesture"});

  // The next run starts uninitialised again.
  NewWorld();
  // Being initialised belongs to one run, so each new world needs its own call to Initialize.
  EXPECT_FALSE(GameAnalytics::initialized());
}

// The first argument is stored as the screen name and the second as the screen class. The change
// goes to a table of its own and writes no analytics line to the log.
TEST_F(GameAnalyticsTest, ASceneChangeSetsTheCurrentScreenAndIsNoEvent) {
  NewWorld();
  GameAnalytics::Initialize(nullptr);
  GameAnalytics::ChangeScene("TitleScreen", "Puzzle");
  world.reset();
  auto screens = Rows("SELECT screen_name, screen_class FROM screens");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0], (std::vector<std::string>{"TitleScreen", "Puzzle"}));
  EXPECT_EQ(Rows("SELECT COUNT(*) FROM events")[0][0], "0");
  EXPECT_TRUE(AnalyticsLines().empty());
}

// The mark for a past first session is kept in the preferences, apart from the database, so
// SessionStart sets it even when the event itself can't be sent.
TEST_F(GameAnalyticsTest, TheFirstSessionIsReportedOnceEvenWhenAnalyticsCannotStart) {
  // First launch: the database cannot be opened, so nothing is sent, but the session counts.
  TestSupport::MakeForeignDatabase(database());
  NewWorld();
  GameAnalytics::Initialize(nullptr);
  EXPECT_FALSE(GameAnalytics::initialized());
  ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
  EXPECT_EQ(log.Lines(LogLevel::Error)[0].rfind("Analytics service failed to initialize: ", 0), 0u)
      << log.Lines(LogLevel::Error)[0];
  GameAnalytics::SessionStart();
  // Events after a failed start are ignored quietly; the error count below stays at the one that
  // Initialize logged.
  GameAnalytics::TakeDamage(TimeSpan::FromSeconds(1.0), 0, 3);
  EXPECT_TRUE(AnalyticsLines().empty());
  EXPECT_EQ(Engine::Preferences::GetInt(GameAnalytics::NOT_FIRST_SESSION_KEY), 1);
  EXPECT_EQ(log.Lines(LogLevel::Error).size(), 1u);

  // Second launch, analytics working: not the first session any more.
  std::filesystem::remove(database());
  // Only the database was removed. The preferences still hold the mark from the first launch, so
  // this session is reported with 0.
  NewWorld();
  GameAnalytics::Initialize(nullptr);
  GameAnalytics::SessionStart();
  world.reset();
  auto rows = Rows("SELECT name, params FROM events");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"sessionStart", R"({"firstSession":0})"}));
}

// The counterpart with no mark stored: the event must carry the state from before SessionStart
// sets the mark, so it reports 1.
TEST_F(GameAnalyticsTest, TheVeryFirstSessionIsReportedAsSuch) {
  NewWorld();
  GameAnalytics::Initialize(nullptr);
  GameAnalytics::SessionStart();
  world.reset();
  EXPECT_EQ(Rows("SELECT params FROM events")[0][0], R"({"firstSession":1})");
}

}  // namespace
