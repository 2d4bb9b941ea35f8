// The stage in progress: kept when the game ends mid-stage and resumed on the next start, as
// it was; fresh after a win, a loss, a changed stage file or a damaged save.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/io/SafeFile.h"
#include "platform/ui/Text.h"
#include "stage/StageClock.h"
#include "app/support/GridState.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::GridState;
using TestSupport::HintedStage;
using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::Snapshot;

// The cross of UndoTest: no zero row runs through its centre, so a clear zeros leaves it open.
TestSupport::StageDescription Cross() {
  // The object is the six face centres and leaves out the middle cell (1, 1, 1). Each of the three
  // rows through the middle therefore holds two object cells.
  return HintedStage({3, 3, 3}, {{0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {1, 1, 2}});
}

// Needs a StageClock object that carries a Text; neither pointer is checked before use.
std::string ClockText(PuzzleWorld& p) { return p.Find("StageClock")->GetComponent<Engine::Text>()->text; }

TEST(StageProgress, AStageLeftInPlayResumesAfterARestartAsItWas) {
  PuzzleWorld p(Cross());
  // Breaks that grey a row, a paint, a wrong break that costs a life, and clear zeros.
  ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\ntap-block 2 1 0\ntap-block 0 0 0 right\ntap-block 1 1 0\n"
                   "tap-ui ClearZerosButton\nwait 200"),
            0);
  ASSERT_FALSE(p.stage().won());
  // Snapshot, lives and counts are copied before the restart, so the checks below compare the
  // resumed stage with what was played and not with itself.
  const GridState before = Snapshot(p);
  const int lives = p.stage().CurrentLives;
  const int broken = p.stage().brokenBoxes;
  // One wrong break off the full five: (1, 1, 0) is an object cell, while the other two tapped
  // cells are not.
  ASSERT_EQ(lives, 4);
  const double seconds = p.stage().TimeNow().TotalSeconds();
  // A clock that began again at zero would show next to nothing one frame after the restart, so
  // more than three seconds on it makes the comparison below tell the two apart.
  ASSERT_GT(seconds, 3.0);

  p.Restart();
  p.Frames(1);
  EXPECT_TRUE(Snapshot(p) == before);
  EXPECT_FALSE(p.Find("ClearZerosButton")->activeSelf()) << "clear zeros was used";
  EXPECT_EQ(p.stage().CurrentLives, lives);
  EXPECT_EQ(p.stage().brokenBoxes, broken);
  EXPECT_NEAR(p.stage().TimeNow().TotalSeconds(), seconds, 0.1) << "the time goes on from where it was";
  // Works only below ten seconds, because the tens digit is written out: 3.4 is cut to 3 and gives
  // "0:03". The clock drops fractions the same way.
  EXPECT_EQ(ClockText(p), "0:0" + std::to_string(static_cast<int>(seconds)));
  // And it plays on from there.
  ASSERT_EQ(p.Play("key ctrl+z\nwait 1"), 0);
  EXPECT_EQ(p.stage().undoSteps(), 0u) << "undo reaches back no further than the restart";
}

// Progress is kept per world: a stage named like one of another world (a player's own stage
// named like a shipped one) neither resumes the other's play nor clears it.
TEST(StageProgress, SameNamedStagesOfTwoWorldsKeepTheirOwnProgress) {
  // The first play is in world 1, the default of the options. Both kinds of neighbour are tried:
  // another numbered world and the one for the player's own stages.
  for (const int other : {2, Game::Scripts::USER_WORLD}) {
    SCOPED_TRACE("world " + std::to_string(other));
    PuzzleWorld::Options first;
    first.stage = "Twin";
    PuzzleWorld p(Cross(), first);
    ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\ntap-block 0 0 0 right\nwait 1"), 0);
    const GridState played = Snapshot(p);

    // Same name and same content, so the world is the only thing left that can keep the two saves
    // apart.
    p.Reopen(other, "Twin", Cross());
    p.Frames(1);
    EXPECT_EQ(p.stage().brokenBoxes, 0) << "world 1's play is not this stage's";
    EXPECT_FALSE(p.Block(0, 0, 0).painted());

    // An untouched fresh stage removes its save when it is left. If the two worlds shared a file,
    // leaving the other stage would have deleted this play, and the comparison below would fail.
    p.Reopen(1, "Twin", Cross());
    p.Frames(1);
    EXPECT_TRUE(Snapshot(p) == played) << "leaving the other stage untouched left this one's play alone";
  }
}

TEST(StageProgress, AStageWonOrLostStartsFresh) {
  {
    // Only cell 0 is object, so breaking cells 1 and 2 wins the stage.
    PuzzleWorld p(MakeStage({3, 1, 1}, {{0, 0, 0}}));
    ASSERT_EQ(p.Play("wait 1\ntap-block 1 0 0\ntap-block 2 0 0\nwait 10"), 0);
    ASSERT_TRUE(p.stage().won());
    p.Restart();
    p.Frames(1);
    EXPECT_FALSE(p.Block(1, 0, 0).IsBroken);
    EXPECT_FALSE(std::filesystem::exists(p.stage().ProgressFile()));
  }
  {
    // Cell 1 is never broken, so the stage cannot be won while the lives run out.
    PuzzleWorld p(MakeStage({2, 1, 1}, {{0, 0, 0}}));
    std::string hurts = "wait 1\n";
    // Undo gives no life back. Each round costs one, so five rounds go from 5 to 0; with the paint
    // gone, the next tap counts as a wrong break again.
    for (int i = 0; i < 5; ++i) hurts += "tap-block 0 0 0\nkey ctrl+z\n";  // undo takes the paint off again
    ASSERT_EQ(p.Play(hurts + "wait 1"), 0);
    ASSERT_EQ(p.stage().CurrentLives, 0);
    p.Restart();
    p.Frames(1);
    EXPECT_EQ(p.stage().CurrentLives, p.stage().MaxLives);
  }
}

TEST(StageProgress, AStageWhoseFileChangedStartsFreshAndSaysWhy) {
  PuzzleWorld p(Cross());
  ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
  // Made before the restart, since the message is logged while the stage starts again.
  LogCapture log;
  auto changed = Cross();
  // One object cell fewer in a grid of the same size: comparing sizes alone would let the old save
  // through.
  changed.BelongsToObject.pop_back();
  p.Restart(&changed);
  p.Frames(1);
  EXPECT_FALSE(p.Block(0, 1, 0).IsBroken);
  EXPECT_TRUE(log.Contains("the stage has changed since")) << log.Text();
}

TEST(StageProgress, ADamagedSaveIsReportedKeptAsideAndTheStageStartsFresh) {
  // The second text is well-formed JSON, so parsing alone does not stop it. It has to be refused
  // for its content: 9 lives where a stage starts with 5, and no cells or seconds at all.
  const char* damaged[] = {
      "{\"version\": 1, \"size\": [3, 3, 3",  // cut short by a full disk
      "{\"version\": 1, \"size\": [3, 3, 3], \"object\": \"0\", \"lives\": 9}",
      "not a save at all",
  };
  for (const char* text : damaged) {
    SCOPED_TRACE(text);
    PuzzleWorld p(Cross());
    ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
    const std::filesystem::path file = p.stage().ProgressFile();
    LogCapture log;
    // The game saves on the way out; the file is spoiled before the next start.
    p.Restart(nullptr, [&] { std::ofstream(file, std::ios::trunc) << text; });
    p.Frames(1);
    EXPECT_FALSE(p.Block(0, 1, 0).IsBroken);
    EXPECT_TRUE(log.Contains("starting the stage fresh")) << log.Text();
    EXPECT_TRUE(log.Contains(file.string())) << "the message names the file";
    std::filesystem::path aside = file;
    // Appending with += adds to the file name itself; /= would have made a folder level of it.
    aside += ".unused";
    EXPECT_TRUE(std::filesystem::exists(aside)) << "nothing is lost";
  }
}

TEST(StageProgress, ASavedTimeThatNoStageCanTakeIsRefusedAndNeverBecomesARecord) {
  // One value lies just past each end of the allowed range (-1 and 86400.5). The others are
  // finite, so JSON can carry them, but far too large to turn into an int of seconds.
  for (const double seconds : {-1.0, -1e13, 1e13, 86400.5, 1.7e308}) {
    SCOPED_TRACE(seconds);
    PuzzleWorld p(Cross());
    ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
    const std::filesystem::path file = p.stage().ProgressFile();
    LogCapture log;
    p.Restart(nullptr, [&] {
      // The real save is edited and only its time replaced, so nothing else in it can be the
      // reason for the refusal. The temporary input stream is closed at the end of this statement,
      // before the file is opened again for writing.
      auto saved = nlohmann::json::parse(std::ifstream(file));
      saved["seconds"] = seconds;
      std::ofstream(file, std::ios::trunc) << saved.dump();
    });
    p.Frames(1);
    EXPECT_FALSE(p.Block(0, 1, 0).IsBroken) << "the stage starts fresh";
    EXPECT_TRUE(log.Contains("member 'seconds' must be a time from 0 to 86400 seconds")) << log.Text();
    EXPECT_GE(p.stage().TimeNow().TotalSeconds(), 0.0);
    // Together with the check above, this shows that the refused time was neither taken over nor
    // cut to the upper limit.
    EXPECT_LT(p.stage().TimeNow().TotalSeconds(), 60.0);
  }
}

TEST(StageProgress, ADamagedSaveNeverReplacesOneKeptAsideBefore) {
  PuzzleWorld p(Cross());
  const std::filesystem::path file = p.stage().ProgressFile();
  // After the first round the stage is fresh, so the same tap breaks the block again and there is
  // a new save to spoil in the second round.
  for (const char* text : {"first damaged", "second damaged"}) {
    ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
    p.Restart(nullptr, [&] { std::ofstream(file, std::ios::trunc) << text; });
    p.Frames(1);
  }
  // A missing file reads as an empty string, which fails the comparisons below instead of stopping
  // the test.
  auto read = [](const std::filesystem::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  EXPECT_EQ(read(file.string() + ".unused"), "first damaged");
  EXPECT_EQ(read(file.string() + ".unused-2"), "second damaged");
}

// A folder link planted below the data folder leads nowhere: nothing outside is read, renamed,
// written or removed through it.
TEST(StageProgress, AFolderLinkInsideTheDataFolderIsNotFollowed) {
  namespace fs = std::filesystem;
  PuzzleWorld p(Cross());
  const fs::path file = p.stage().ProgressFile();
  // Four levels above the save file, so the folder is not below the one that gets replaced by the
  // link.
  const fs::path outside = file.parent_path().parent_path().parent_path().parent_path() / "outside";
  ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
  LogCapture log;
  // The order matters: the real folder must be gone before a link can take its name, and the
  // target must exist before the bait is written. The bait has the save's own file name, so
  // following the link would find it.
  p.Restart(nullptr, [&] {
    fs::remove_all(file.parent_path());
    fs::create_directories(outside);
    std::ofstream(outside / file.filename()) << "not ours";
    fs::create_directory_symlink(outside, file.parent_path());
  });
  p.Frames(1);
  EXPECT_TRUE(log.Contains("not followed")) << log.Text();
  ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
  p.Restart();  // saves the stage in play on the way out
  p.Restart();  // a fresh stage left untouched removes its save on the way out
  p.Frames(1);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(outside)) names.push_back(entry.path().filename().string());
  // Exactly the bait and nothing else: a save written through the link, a temporary file or a copy
  // set aside would each add or change a name here.
  EXPECT_EQ(names, std::vector<std::string>{file.filename().string()});
  std::ifstream in(outside / file.filename());
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not ours");
}

TEST(StageProgress, PlayIsSavedWithinTwoSecondsSoACrashLosesLittle) {
  PuzzleWorld p(Cross());
  ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
  const std::filesystem::path file = p.stage().ProgressFile();
  // A move does not write at once; the save waits for the autosave interval.
  EXPECT_FALSE(std::filesystem::exists(file));
  // A tenth of a second beyond the interval, so that rounding of the frame times cannot leave the
  // save just short of due.
  p.Seconds(static_cast<float>(Game::Scripts::StageManager::AUTOSAVE_SECONDS) + 0.1f);
  Engine::FileWriter::Flush();  // the write itself is on the writer's thread
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file);
  const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Cells are written with z running fastest, then y, so (0, 1, 0) has index 1 * 3 + 0 = 3 and
  // three untouched cells come before its x.
  EXPECT_NE(saved.find("\"cells\":\"...x"), std::string::npos) << saved;  // cell (0, 1, 0) is the fourth
  for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << "no temporary file left";
  // Thinking without a move for a while: the clock is kept too.
  p.Seconds(static_cast<float>(Game::Scripts::StageManager::CLOCK_SAVE_SECONDS) + 0.1f);
  Engine::FileWriter::Flush();
  std::ifstream later(file);
  const auto saved2 = nlohmann::json::parse(later, nullptr, false);
  // Only a second save, made without a new move, can hold a time this long. A save with no seconds
  // member yields the default 0.0 and fails as well.
  EXPECT_GT(saved2.value("seconds", 0.0), Game::Scripts::StageManager::CLOCK_SAVE_SECONDS);
}

TEST(StageProgress, WhatACrashedSaveLeftBesideTheFileIsClearedOnceItIsOld) {
  PuzzleWorld p(Cross());
  ASSERT_EQ(p.Play("wait 1\ntap-block 0 1 0\nwait 1"), 0);
  const std::filesystem::path file = p.stage().ProgressFile();
  std::filesystem::path old = file, recent = file;
  old += ".tmp-AAAAAA";
  recent += ".tmp-BBBBBB";
  p.Restart(nullptr, [&] {
    std::ofstream(old) << "{\"version\": 1";
    std::ofstream(recent) << "{\"version\": 1";
    // Both leftovers have the same content and the same kind of name; the age of two hours is all
    // that sets this one apart.
    std::filesystem::last_write_time(old, std::filesystem::file_time_type::clock::now() - std::chrono::hours(2));
  });
  p.Frames(1);
  EXPECT_TRUE(p.Block(0, 1, 0).IsBroken) << "the real save is untouched";
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(recent)) << "another game may be writing it";
}

TEST(StageClock, ShowsMinutesAndSecondsAndStopsWhenTheStageIsWon) {
  EXPECT_EQ(Game::Scripts::StageClock::Format(0.0), "0:00");
  // Fractions are cut, not rounded: 65.9 is 65 whole seconds, or 1:05. Hours appear once needed,
  // and the minutes are then padded: 3725 = 3600 + 2 * 60 + 5.
  EXPECT_EQ(Game::Scripts::StageClock::Format(65.9), "1:05");
  EXPECT_EQ(Game::Scripts::StageClock::Format(3725.0), "1:02:05");
  PuzzleWorld p(MakeStage({3, 1, 1}, {{0, 0, 0}}));
  p.Seconds(61.2f);
  EXPECT_EQ(ClockText(p), "1:01");
  ASSERT_EQ(p.Play("tap-block 1 0 0\ntap-block 2 0 0\nwait 1"), 0);
  ASSERT_TRUE(p.stage().won());
  const std::string atWin = ClockText(p);
  p.Seconds(5.0f);
  EXPECT_EQ(ClockText(p), atWin);

  PuzzleWorld::Options editor;
  editor.editMode = true;
  PuzzleWorld e(MakeStage({1, 1, 1}), editor);
  e.Frames(2);
  // Checks the whole chain of parents, so it also holds when the clock is hidden through an object
  // above it.
  EXPECT_FALSE(e.Find("StageClock")->activeInHierarchy());
}

TEST(StageClock, StandsStillWhileTheHelpOrAPopupCoversThePlayAndTheBestTimeLeavesThatOut) {
  struct Case {
    const char* what;
    const char* cover;    // opens what covers the play
    const char* uncover;  // and closes it
  };
  const Case cases[] = {
      {"the list of controls", "tap-ui HelpButton", "key f1"},
      {"the leave popup", "tap-ui MenuButton", "tap-ui PopupCancel"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PuzzleWorld p(MakeStage({3, 1, 1}, {{0, 0, 0}}));
    p.Seconds(3.2f);
    ASSERT_EQ(p.Play(std::string(c.cover) + "\nwait 2"), 0);
    EXPECT_TRUE(p.stage().clockPaused());
    // Long enough that a clock still running would read 0:13 or more.
    p.Seconds(10.0f);
    EXPECT_EQ(ClockText(p), "0:03");
    ASSERT_EQ(p.Play(std::string(c.uncover) + "\nwait 2"), 0);
    EXPECT_FALSE(p.stage().clockPaused());
    p.Seconds(2.0f);
    // 3.2 seconds before the cover and 2.0 after it make 5.2, shown as 0:05.
    EXPECT_EQ(ClockText(p), "0:05");
    ASSERT_EQ(p.Play("tap-block 1 0 0\ntap-block 2 0 0\nwait 1"), 0);
    ASSERT_TRUE(p.stage().won());
    // The 5.2 seconds of open play plus a few frames for the scripts; with the ten covered seconds
    // it would be above 15. The text is printed only when the check fails.
    EXPECT_NEAR(p.stage().wonSeconds(), 5.3, 0.2) << "the covered time counts in the record";
  }
}

}  // namespace
