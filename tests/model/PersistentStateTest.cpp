/*
 * Checks how stage records are saved to the preferences, read back, and merged with what other
 * processes store in the same folder. Most tests win stages through SetLevelRecord or plant a
 * stored text, then load a new state and compare its table, the stored string and the captured
 * log. Preferences and the shared state belong to the whole process, so the fixture opens a folder
 * for each test and resets both afterwards. Damaged texts must leave a usable table, and what
 * could not be read is kept under a key of its own.
 */
#include "model/PersistentState.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <unistd.h>

#include "platform/analytics/Analytics.h"
#include "platform/io/Preferences.h"
#include "platform/render/Sprite.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Game::Scripts {
namespace {

using Engine::LogLevel;
using Engine::Preferences;

// Every test keeps its records in a preferences folder of its own.
class PersistentStateTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Preferences::Open(tmp_.path())); }
  void TearDown() override {
    // The shared instance outlives a test unless it is dropped here, and the next test would see
    // its records and its Stage.
    PersistentState::ResetShared();
    Preferences::OpenInMemory();
  }
  // The fallback text tells a key that was never written from one that holds an empty string.
  std::string Stored() const { return Preferences::GetString(PersistentState::COMPLETED_LEVELS, "(absent)"); }
  // A fresh state, as the next run of the game would make it.
  std::unique_ptr<PersistentState> Reloaded() {
    // Loads the records only; a test that needs best times calls LoadBestTimes on the result
    // itself.
    Preferences::Open(tmp_.path());
    auto state = std::make_unique<PersistentState>();
    state->LoadState();
    return state;
  }
  std::vector<std::pair<std::string, double>> Entries(const PersistentState& s) const {
    return {s.CompletedLevels.begin(), s.CompletedLevels.end()};
  }

  TestSupport::TempDir tmp_;
  TestSupport::LogCapture log_;
};

TEST_F(PersistentStateTest, StartsWithTheDefaultColoursAndAnEmptyTable) {
  PersistentState state;
  EXPECT_EQ(state.DisabledHintColor, (Engine::Color{0.5f, 0.5f, 0.5f, 1.0f}));
  EXPECT_EQ(state.HintColor, (Engine::Color{0.0f, 0.0f, 0.0f, 1.0f}));
  EXPECT_TRUE(state.CompletedLevels.empty());
  EXPECT_FALSE(state.analyticsReady());
}

TEST_F(PersistentStateTest, TheFirstRunLoadsAnEmptyTable) {
  PersistentState state;
  state.LoadState();
  EXPECT_TRUE(state.CompletedLevels.empty());
  // A missing key is logged as an empty object, the same as a stored "{}".
  EXPECT_EQ(log_.Lines(), std::vector<std::string>{"Loading Save: {}"});
  EXPECT_EQ(Stored(), "(absent)") << "loading writes nothing";
}

TEST_F(PersistentStateTest, AWinIsSavedAtOnceKeyBeforeValue) {
  PersistentState state;
  state.SetLevelRecord("A", 42.5);
  const std::string expected = R"({"LevelProgress":[{"Key":"A","Value":42.5}]})";
  EXPECT_EQ(Stored(), expected);
  EXPECT_TRUE(log_.Contains("Saving data: " + expected));
  EXPECT_EQ(Entries(*Reloaded()), (std::vector<std::pair<std::string, double>>{{"A", 42.5}}));
}

TEST_F(PersistentStateTest, TheLatestWinReplacesTheTimeLongerOrShorter) {
  PersistentState state;
  state.SetLevelRecord("A", 42.5);
  state.SetLevelRecord("A", 60);
  EXPECT_EQ(state.CompletedLevels.find("A"), 60.0);
  EXPECT_EQ(Stored(), R"({"LevelProgress":[{"Key":"A","Value":60.0}]})");
  state.SetLevelRecord("A", 30);
  EXPECT_EQ(state.CompletedLevels.find("A"), 30.0);
  EXPECT_EQ(Reloaded()->CompletedLevels.find("A"), 30.0);
}

// In memory the order is A, B, as the second win of A changes its value in place. The save writes
// B, A, and loading keeps the order of the text, so each round of saving and loading turns the
// order round.
TEST_F(PersistentStateTest, EntriesAreSavedInTheReverseOfTheirOrder) {
  PersistentState state;
  state.SetLevelRecord("A", 1);
  state.SetLevelRecord("B", 2);
  state.SetLevelRecord("A", 3);  // a replaced time keeps its place
  EXPECT_EQ(Stored(), R"({"LevelProgress":[{"Key":"B","Value":2.0},{"Key":"A","Value":3.0}]})");
  EXPECT_EQ(Entries(*Reloaded()), (std::vector<std::pair<std::string, double>>{{"B", 2}, {"A", 3}}));
}

TEST_F(PersistentStateTest, TimesReadBackAsTheSameDoubles) {
  // The values cover a sum that is not exactly 0.3, the smallest subnormal, the largest finite
  // double and zero, which is a valid time. Comparing bits makes any rounding in the text form
  // show.
  const double times[] = {0.1 + 0.2, 1e-300, DBL_TRUE_MIN, DBL_MAX, 1.0 / 3.0, 60.0, 0.0, 123456789.123456789};
  PersistentState state;
  for (std::size_t i = 0; i < std::size(times); ++i) state.SetLevelRecord("S" + std::to_string(i), times[i]);
  auto back = Reloaded();
  for (std::size_t i = 0; i < std::size(times); ++i) {
    auto t = back->CompletedLevels.find("S" + std::to_string(i));
    ASSERT_TRUE(t) << i;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*t), std::bit_cast<std::uint64_t>(times[i])) << times[i];
  }
}

TEST_F(PersistentStateTest, StageNamesWithQuotesAndUnicodeSurvive) {
  PersistentState state;
  state.SetLevelRecord("Cat \"one\" \\ ü", 5);
  EXPECT_EQ(Reloaded()->CompletedLevels.find("Cat \"one\" \\ ü"), 5.0);
}

TEST_F(PersistentStateTest, StoredTextsWithoutRecordsGiveAnEmptyTable) {
  // None of these counts as an error: a missing, empty or null list just means no records. The log
  // must repeat the text exactly, with the outer spaces of the last one.
  for (const char* text : {"{}", R"({"LevelProgress":[]})", R"({"LevelProgress":null})", " { \"Other\" : 1 } "}) {
    Preferences::SetString(PersistentState::COMPLETED_LEVELS, text);
    log_.Clear();
    PersistentState state;
    state.LoadState();
    EXPECT_TRUE(state.CompletedLevels.empty()) << text;
    EXPECT_EQ(log_.Lines(), std::vector<std::string>{std::string("Loading Save: ") + text});
  }
}

TEST_F(PersistentStateTest, UnreadableRecordsAreKeptBeforeAnySaveReplacesThem) {
  // These fail in different ways: no JSON, a top level that is not an object, a list that is a
  // number, a list that is never closed, brackets nested 20 deep, and a string whose two quotes
  // take it past MAX_RECORD_TEXT_BYTES.
  const std::string unreadable[] = {
      "not json",
      "[1,2]",
      R"({"LevelProgress":5})",
      R"({"LevelProgress":[{"Key":"A","Value":1})",
      "{\"LevelProgress\":" + std::string(20, '[') + std::string(20, ']') + "}",
      "\"" + std::string(PersistentState::MAX_RECORD_TEXT_BYTES, 'x') + "\"",
  };
  for (const auto& text : unreadable) {
    // Each text gets a new folder, because in a shared one the second text would be kept under a
    // numbered key and the check of the plain key would fail.
    TestSupport::TempDir dir;
    Preferences::Open(dir.path());
    Preferences::SetString(PersistentState::COMPLETED_LEVELS, text);
    log_.Clear();
    PersistentState state;
    state.LoadState();
    EXPECT_TRUE(state.CompletedLevels.empty());
    auto errors = log_.Lines(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u) << text.substr(0, 30);
    EXPECT_NE(errors[0].find("COMPLETED_LEVELS_UNREADABLE"), std::string::npos) << errors[0];

    // This save overwrites the unreadable text under the main key, so the copy must have been made
    // by now.
    state.SetLevelRecord("B", 7);
    Preferences::Open(dir.path());
    EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS_UNREADABLE), text);
    EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS), R"({"LevelProgress":[{"Key":"B","Value":7.0}]})");
  }
}

// A text that is already kept is not stored again, so loading "first bad" twice uses one key. A
// different text takes the next number instead of overwriting the first.
TEST_F(PersistentStateTest, EachUnreadableTextIsKeptOnce) {
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, "first bad");
  PersistentState().LoadState();
  PersistentState().LoadState();  // a run that ended before any win
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, "second bad");
  PersistentState().LoadState();
  EXPECT_EQ(Preferences::GetString("COMPLETED_LEVELS_UNREADABLE"), "first bad");
  EXPECT_EQ(Preferences::GetString("COMPLETED_LEVELS_UNREADABLE_2"), "second bad");
  EXPECT_FALSE(Preferences::HasKey("COMPLETED_LEVELS_UNREADABLE_3"));
}

TEST_F(PersistentStateTest, ADuplicatedStageLoadsEverythingAndTheLaterTimeWins) {
  Preferences::SetString(PersistentState::COMPLETED_LEVELS,
                         R"({"LevelProgress":[{"Key":"A","Value":1},{"Key":"B","Value":2},{"Key":"A","Value":3},)"
                         R"({"Key":"C","Value":4}]})");
  PersistentState state;
  state.LoadState();
  // A keeps its first place but takes the later value, 3. The repeat costs one warning that names
  // the stage, and the entries after it still load.
  EXPECT_EQ(Entries(state), (std::vector<std::pair<std::string, double>>{{"A", 3}, {"B", 2}, {"C", 4}}));
  auto warnings = log_.Lines(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'A'"), std::string::npos) << warnings[0];
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PersistentStateTest, AnEntryThatIsNotARecordIsSkippedWithAWarningAndTheTextKept) {
  const std::string text =
      R"({"LevelProgress":[{"Key":"A","Value":"fast"},{"Key":"B","Value":2},{"Value":3},{"Key":4,"Value":4},)"
      R"(7,{"Key":"C","Value":null},{"Key":"D","Value":5.5}]})";
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, text);
  PersistentState state;
  state.LoadState();
  EXPECT_EQ(Entries(state), (std::vector<std::pair<std::string, double>>{{"B", 2}, {"D", 5.5}}));
  // Of the seven entries, 0, 2, 3, 4 and 5 are bad: a text as time, no key, a number as key, no
  // object, and a null time. Entries 1 and 6 load, and a partly read text is still kept whole.
  EXPECT_EQ(log_.Count(LogLevel::Warning), 5);
  EXPECT_TRUE(log_.Contains("LevelProgress[0] is skipped: member 'Value' must be a number"));
  EXPECT_TRUE(log_.Contains("LevelProgress[2] is skipped: missing member 'Key'"));
  EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS_UNREADABLE), text);
}

TEST_F(PersistentStateTest, TheSharedInstanceIsMadeAndLoadedOncePerRun) {
  Preferences::SetString(PersistentState::COMPLETED_LEVELS, R"({"LevelProgress":[{"Key":"A","Value":1.5}]})");
  log_.Clear();
  auto first = PersistentState::Shared();
  auto again = PersistentState::Shared();
  EXPECT_EQ(first, again);
  EXPECT_EQ(first->CompletedLevels.find("A"), 1.5);
  first->Stage = "Cat";
  EXPECT_EQ(again->Stage, "Cat");
  int loads = 0;
  // Counts the lines that begin with the load message; a second load by the second Shared() call
  // would make it 2.
  for (const auto& line : log_.Lines()) loads += line.rfind("Loading Save: ", 0) == 0;
  EXPECT_EQ(loads, 1);

  PersistentState::ResetShared();
  auto next = PersistentState::Shared();
  EXPECT_NE(next, first);
  EXPECT_EQ(next->Stage, "");
}

TEST_F(PersistentStateTest, TheStoredPicturesHoldTheRunMarkersAndHintNumbers) {
  auto state = PersistentState::Shared();
  ASSERT_EQ(state->BreakSprite.size(), 3u);
  EXPECT_EQ(state->BreakSprite[0], nullptr);
  EXPECT_EQ(state->BreakSprite[1]->name, "RunMarkerTwo");
  EXPECT_EQ(state->BreakSprite[2]->name, "RunMarkerMany");
  // The index is the number shown, so 21 pictures are needed to cover 0 to 20.
  ASSERT_GE(state->HintSprite.size(), 21u);
  EXPECT_EQ(state->HintSprite[0]->name, "HintNumber0");
  EXPECT_EQ(state->HintSprite[20]->name, "HintNumber20");
}

TEST_F(PersistentStateTest, TheAnalyticsAppIsSeenAfterTheReadyFlag) {
  PersistentState state;
  auto app = std::make_shared<Engine::AnalyticsApp>(tmp_ / "analytics.db");
  // The worker must store the app before it raises the flag. The join comes only after the check,
  // so that the flag alone has to make the pointer visible to this thread.
  std::thread worker([&] { state.PublishAnalyticsApp(app); });
  while (!state.analyticsReady()) std::this_thread::yield();
  EXPECT_EQ(state.AnalyticsApp, app);
  worker.join();
}

// What another game on the same data folder leaves when it saves its records: the whole file.
void AnotherGameSaves(const std::filesystem::path& folder, const std::string& records) {
  // The records go in as a string holding JSON, not as a nested object, and dump() escapes its
  // quotes. Writing the file directly goes round Preferences, so the running state gets no notice
  // of the change.
  nlohmann::json file = {{PersistentState::COMPLETED_LEVELS, records}, {"MUSIC_ENABLED", 0}};
  std::ofstream(folder / Preferences::FILE_NAME) << file.dump();
}

TEST_F(PersistentStateTest, AWinKeepsTheRecordsAnotherGameSavedAndTheLaterWinOfAStageWins) {
  PersistentState state;
  state.LoadState();
  state.SetLevelRecord("Cup", 9);
  // Cup's time of 9 has to be in the file before the other game replaces it; a write still waiting
  // would otherwise come after the other game's 30.
  ASSERT_TRUE(Preferences::Flush());
  AnotherGameSaves(tmp_.path(), R"({"LevelProgress":[{"Key":"Cat","Value":20.0},{"Key":"Cup","Value":30.0}]})");
  state.SetLevelRecord("Dog", 5);
  ASSERT_TRUE(Preferences::Flush());
  // Brings the stored tables into the running state, so that Cat and the newer Cup time are seen
  // without a new load.
  state.TakeInStoredTables();
  auto table = [](const PersistentState& s) {
    // A sorted map leaves the order of entries out of the comparison, as only the stages and times
    // matter here.
    std::map<std::string, double> out(s.CompletedLevels.begin(), s.CompletedLevels.end());
    return out;
  };
  // The other game won Cup after this one did; its time is the later win.
  const std::map<std::string, double> both = {{"Cat", 20}, {"Cup", 30}, {"Dog", 5}};
  EXPECT_EQ(table(state), both);
  EXPECT_EQ(table(*Reloaded()), both);

  // This game wins Cup again later: its time wins, and the other game's setting stays.
  ASSERT_TRUE(Preferences::Flush());
  AnotherGameSaves(tmp_.path(), R"({"LevelProgress":[{"Key":"Cup","Value":30.0},{"Key":"Cat","Value":20.0},{"Key":"Dog","Value":5.0}]})");
  state.SetLevelRecord("Cup", 7);
  EXPECT_EQ(table(*Reloaded()), (std::map<std::string, double>{{"Cat", 20}, {"Cup", 7}, {"Dog", 5}}));
  // The default is 1, so 0 shows that saving the records did not drop a key this game never set.
  EXPECT_EQ(Preferences::GetInt("MUSIC_ENABLED", 1), 0);
}

// Separate processes are used because Preferences is shared within one. Game 3, for example, wins
// Stage3 in 53 and then 63 seconds, so its record must end at 63 and its best time at 53,
// whichever order the processes write in.
TEST_F(PersistentStateTest, EightGamesWinningAtOnceOnOneFolderKeepEveryRecordAndBestTime) {
  constexpr int GAMES = 8;
  std::vector<pid_t> games;
  for (int g = 0; g < GAMES; ++g) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child is one game: it loads the folder, then wins a stage of its own twice.
      bool ok = Preferences::Open(tmp_.path());
      PersistentState state;
      state.LoadState();
      state.LoadBestTimes();
      const std::string stage = "Stage" + std::to_string(g);
      state.SetLevelRecord(stage, 50.0 + g);
      state.SetLevelRecord(stage, 60.0 + g);
      ok = ok && Preferences::Flush();
      // _Exit skips destructors, so a child neither deletes the folder its siblings still use nor
      // goes on into the rest of the test run. Nothing is written on the way out either, which is
      // why Flush comes first.
      std::_Exit(ok ? 0 : 1);
    }
    games.push_back(pid);
  }
  for (pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child killed by a signal fails the first half, so a crash is not taken for a good exit.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  auto state = Reloaded();
  state->LoadBestTimes();
  for (int g = 0; g < GAMES; ++g) {
    const std::string stage = "Stage" + std::to_string(g);
    EXPECT_EQ(state->CompletedLevels.find(stage), 60.0 + g) << stage << ": the latest win";
    EXPECT_EQ(state->BestTime(stage), 50.0 + g) << stage << ": the fastest win";
  }
}

TEST_F(PersistentStateTest, RecordsStoredAsAValueOfTheWrongKindAreKeptAsTheirText) {
  // Written straight to the file, because SetString could only store a string and the case needs a
  // bare number. The number is treated as the text "5", which loads nothing and is kept aside.
  std::ofstream(tmp_ / Preferences::FILE_NAME) << R"({"COMPLETED_LEVELS": 5})";
  auto state = Reloaded();
  EXPECT_TRUE(state->CompletedLevels.empty());
  EXPECT_TRUE(log_.Contains("Loading Save: 5"));
  state->SetLevelRecord("Cup", 3);
  Preferences::Open(tmp_.path());
  EXPECT_EQ(Preferences::GetString(PersistentState::COMPLETED_LEVELS_UNREADABLE), "5");
  EXPECT_EQ(Stored(), R"({"LevelProgress":[{"Key":"Cup","Value":3.0}]})");
}

TEST_F(PersistentStateTest, DamagedRecordTextsNeverStopTheGame) {
  Preferences::OpenInMemory();
  PersistentState good;
  // Set fills the table without going through SetLevelRecord; SavedForm then gives the text to
  // damage.
  for (const char* stage : {"Cat", "Dog", "Fish"}) good.CompletedLevels.Set(stage, 12.25);
  const std::string text = good.SavedForm();
  // The fixed seed makes the same 1000 damaged texts on every run, so a failure can be repeated.
  std::mt19937 rng(42);
  for (int round = 0; round < 1000; ++round) {
    std::string damaged = text;
    for (int edits = 1 + static_cast<int>(rng() % 3); edits > 0 && !damaged.empty(); --edits) {
      std::size_t at = rng() % damaged.size();
      if (rng() % 2) {
        // The literal has 20 characters, so the index stays between 0 and 19 and never picks the
        // closing null.
        damaged[at] = "{}[],:\"0123456789.e-"[rng() % 20];
      } else {
        // Removes one to six characters; erase stops at the end of the string if fewer are left.
        damaged.erase(at, 1 + rng() % 6);
      }
    }
    // A new store for each round keeps texts set aside earlier from piling up under numbered keys.
    Preferences::OpenInMemory();
    Preferences::SetString(PersistentState::COMPLETED_LEVELS, damaged);
    PersistentState state;
    state.LoadState();
    // Edits only replace or remove characters, so no more than the three original entries are
    // expected. The main point is that LoadState returns at all, without a crash or an exception.
    EXPECT_LE(state.CompletedLevels.size(), 3u) << damaged;
  }
}

}  // namespace
}  // namespace Game::Scripts
