// Scenarios: input scripts from tests/scenarios played on the fixture stages, in this process
// (where the test can look at the scene afterwards) and through the real program.
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#if defined(__SANITIZE_ADDRESS__)
// From AddressSanitizer's runtime: the bytes the program has allocated and not freed.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/analytics/Analytics.h"
#include "platform/render/Camera.h"
#include "platform/ui/Fader.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Slider.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/AnalyticsRows.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

namespace fs = std::filesystem;
using TestSupport::EventParams;
using TestSupport::LogCapture;
using TestSupport::PuzzleWorld;
using TestSupport::PicBox;
using TestSupport::StageManager;
using TestSupport::ReadAnalyticsEvents;

const fs::path SOURCE = HINTCUBE_SOURCE_DIR;
const fs::path FIXTURES = SOURCE / "tests" / "fixtures";
const fs::path SCENARIOS = SOURCE / "tests" / "scenarios";

// A file that cannot be opened reads as an empty string, not as an error. The polling loops
// further down lean on this: they read a game's log before the new process may have created it.
std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// A fixture stage of World 1 in a puzzle scene with analytics on.
std::unique_ptr<PuzzleWorld> FixtureStage(const std::string& name) {
  // GoogleTest's ASSERT macros need a function returning void, so a stage that fails to load is
  // recorded with EXPECT_TRUE and handed back as a null pointer.
  auto read = Game::Scripts::ReadStageFile((FIXTURES / "Stages" / "World_1" / (name + ".json")).string());
  EXPECT_TRUE(read) << read.error;
  if (!read) return nullptr;
  PuzzleWorld::Options options;
  options.stage = name;
  // Events() reads the database that this option has the world write.
  options.analytics = true;
  return std::make_unique<PuzzleWorld>(*read.stage, options);
}

// The result is that of Play: 0 when the script ran through, 1 when one of its steps failed.
int PlayScenario(PuzzleWorld& p, const std::string& name) { return p.Play(ReadFile(SCENARIOS / (name + ".txt"))); }

// Flushes first, since the events are then read back from the database file by its path and not
// from the running analytics object.
std::vector<TestSupport::AnalyticsEvent> Events(PuzzleWorld& p) {
  Engine::Analytics::Flush();
  return ReadAnalyticsEvents(p.dir() / "prefs" / Engine::Analytics::DATABASE_FILE);
}

// The static_cast has no check at run time: it holds because the puzzle world runs on the headless
// backend, whose audio notes the clips instead of sounding them.
std::vector<std::string> Plays(PuzzleWorld& p) {
  std::vector<std::string> names;
  for (const auto& play : static_cast<Engine::HeadlessAudio&>(p.backend().audio()).plays()) names.push_back(play.clip);
  return names;
}

// Compares whole strings. A search for an analytics event must therefore give its complete
// parameter text, braces and quotes included.
bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

TEST(Scenario, AWrongBreakCostsALifePaintsTheBlockAndShakesTheCamera) {
  auto p = FixtureStage("Tiny");
  // Taken before the script plays. The shake is still under way when the script ends, so the
  // camera is expected to be anywhere but here.
  const glm::vec3 home = Engine::Camera::Main(p->world())->transform().localPosition();
  ASSERT_EQ(PlayScenario(*p, "wrong-break"), 0);
  EXPECT_EQ(p->stage().CurrentLives, 4);
  EXPECT_FLOAT_EQ(p->stage().HealthBar->value(), 4.0f);
  EXPECT_TRUE(p->Block(1, 0, 0).painted());
  EXPECT_FALSE(p->Block(1, 0, 0).IsBroken);
  EXPECT_NE(Engine::Camera::Main(p->world())->transform().localPosition(), home);
  const auto plays = Plays(*p);
  EXPECT_TRUE(Has(plays, "Hurt"));
  EXPECT_TRUE(Has(plays, "PaintOn"));
  const auto damage = EventParams(Events(*p), "takeDamage");
  ASSERT_EQ(damage.size(), 1u);
  // The event carries the lives from before the loss: it says 5 while the stage already stands at
  // 4.
  EXPECT_NE(damage[0].find("\"currentLives\":5"), std::string::npos) << damage[0];
  EXPECT_NE(damage[0].find("\"brokenBlocks\":0"), std::string::npos) << damage[0];
}

TEST(Scenario, RunningOutOfLivesFadesInTheGameOverScreen) {
  auto p = FixtureStage("Row");
  ASSERT_EQ(PlayScenario(*p, "lives-out"), 0);
  EXPECT_EQ(p->stage().CurrentLives, 0);
  Engine::GameObject& screen = *p->Find("GameOverScreen");
  ASSERT_TRUE(screen.activeSelf());
  // A fade in even steps would stand at 2 / 5 = 0.4 here. The wide bounds only tell a fade in
  // progress from one that has not started or has already finished.
  const float alpha = screen.GetComponent<Engine::Fader>()->alpha;
  EXPECT_GT(alpha, 0.2f);  // two seconds into a five-second fade
  EXPECT_LT(alpha, 0.9f);
  EXPECT_FALSE(p->Find("BreakButton")->activeSelf());
  const auto events = Events(*p);
  // Five lives, five wrong breaks, one event for each. The lost game is then reported once, as a
  // completed level with win 0.
  EXPECT_EQ(EventParams(events, "takeDamage").size(), 5u);
  const auto completed = EventParams(events, "completedLevel");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_NE(completed[0].find("\"stage\":\"Row\""), std::string::npos) << completed[0];
  EXPECT_NE(completed[0].find("\"win\":0"), std::string::npos) << completed[0];
}

TEST(Scenario, APaintedBlockSurvivesTheHammer) {
  auto p = FixtureStage("Tiny");
  ASSERT_EQ(PlayScenario(*p, "paint-protects"), 0);
  EXPECT_TRUE(p->Block(0, 0, 0).painted());
  EXPECT_FALSE(p->Block(0, 0, 0).IsBroken);
  EXPECT_TRUE(p->Block(2, 0, 0).IsBroken);
  EXPECT_EQ(p->stage().CurrentLives, 5);
  // Tiny has four blocks outside its object. One was broken, so 4 - 1 = 3 remain to be broken, and
  // the painted one is still among them.
  EXPECT_EQ(p->stage().boxCount, 3);
}

TEST(Scenario, ClearZerosBreaksTheZeroRowsButNotAPaintedBlock) {
  auto p = FixtureStage("Slab");
  ASSERT_EQ(PlayScenario(*p, "clear-zeros"), 0);
  StageManager& s = p->stage();
  EXPECT_FALSE(p->Block(3, 1, 2).IsBroken);  // painted
  // Every other block in a row or column that shows 0 is gone; the object is untouched.
  int broken = 0;
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y)
      for (int z = 0; z < 3; ++z) {
        // Works out from the hints which blocks the button should have taken, instead of listing
        // cells: a 0 along any one axis is enough, unless the block is painted or part of the
        // object.
        PicBox& b = p->Block(x, y, z);
        const bool zeroRow = b.hints.x == 0 || b.hints.y == 0 || b.hints.z == 0;
        if (b.BelongsToObject || !zeroRow || b.painted()) {
          EXPECT_FALSE(b.IsBroken) << x << y << z;
        } else {
          EXPECT_TRUE(b.IsBroken) << x << y << z;
        }
        broken += b.IsBroken ? 1 : 0;
      }
  // The stage keeps its own tally, which must agree with the blocks counted one by one. Slab is 4
  // x 2 x 3 = 24 blocks with 4 in the object, so 20 - broken are left to break.
  EXPECT_EQ(s.brokenBoxes, broken);
  EXPECT_EQ(s.boxCount, 24 - 4 - broken);
  EXPECT_FALSE(p->Find("ClearZerosButton")->activeSelf());
  EXPECT_EQ(EventParams(Events(*p), "clearZerosClicked").size(), 1u);
}

TEST(Scenario, HandleDragsHideAndShowSlicesAndBrokenBlocksStayGone) {
  auto p = FixtureStage("Slab");
  ASSERT_EQ(PlayScenario(*p, "handle-drag"), 0);
  // Broken and hidden are separate states. Showing a slice again switches its blocks back on, and
  // a block broken earlier has to be left out of that.
  EXPECT_TRUE(p->Block(3, 1, 2).IsBroken);
  EXPECT_FALSE(p->Block(3, 1, 2).gameObject().activeSelf());
  // The last number counts the z slices still shown: 1 of 3. The loop below finds that slice at z
  // = 2, with z = 0 and z = 1 hidden.
  EXPECT_EQ(p->stage().CurrentHideState, glm::ivec3(5, 2, 1));
  for (int z = 0; z < 3; ++z) EXPECT_EQ(p->Block(2, 0, z).gameObject().activeSelf(), z == 2);
  const auto events = EventParams(Events(*p), "playerGesture");
  EXPECT_TRUE(Has(events, "{\"gestureType\":\"dragCrystal\"}"));
  // A drag that begins on a handle must not be taken for a turn of the stage as well.
  EXPECT_FALSE(Has(events, "{\"gestureType\":\"rotate\"}"));
}

TEST(Scenario, SwitchingToolsIsReportedWithTheButtonClicked) {
  auto p = FixtureStage("Tiny");
  ASSERT_EQ(PlayScenario(*p, "tool-switching"), 0);
  EXPECT_TRUE(p->input().breakMode);
  const auto switched = EventParams(Events(*p), "switchedTools");
  // The tool named is the button clicked, not the one in hand afterwards: the second event says
  // brush although the run ends in break mode.
  ASSERT_EQ(switched.size(), 2u);
  EXPECT_NE(switched[0].find("\"tool\":\"hammer\""), std::string::npos) << switched[0];
  EXPECT_NE(switched[1].find("\"tool\":\"brush\""), std::string::npos) << switched[1];
  EXPECT_NE(switched[1].find("\"timeSinceBeginning\""), std::string::npos) << switched[1];
}

TEST(Scenario, ATapOnABlockThePlayerCouldNotTapStopsTheScriptAndTouchesNothing) {
  struct Case {
    const char* stage;
    const char* script;
    const char* why;
    int broken;  // blocks broken by the lines before
  };
  const Case cases[] = {
      {"Tiny", "wait 2\ntap-block 0 0 0\nwait 5\ntap-block 0 0 0\n", "script:4: tap-block 0 0 0: the block is already broken", 1},
      {"Slab", "wait 2\ntap-block 1 0 1\n", "script:2: tap-block 1 0 1: the block is covered", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    LogCapture log;
    auto p = FixtureStage(c.stage);
    EXPECT_EQ(p->Play(c.script), 1);
    // Gives a tap that was sent in spite of the refusal time to land before lives and broken
    // blocks are checked.
    p->Frames(30);
    EXPECT_TRUE(log.Contains(c.why));
    EXPECT_EQ(p->stage().CurrentLives, 5) << "no life was lost to a block in front or behind";
    EXPECT_EQ(p->stage().brokenBoxes, c.broken);
  }
}

#if defined(__SANITIZE_ADDRESS__)
TEST(Scenario, AScriptKeepsNoLogLinesSoALongRunStaysFlat) {
  auto p = FixtureStage("Tiny");
  // The wait is far longer than the two frames played below, so the script is still running and
  // its expect-log still lies ahead while the lines are logged. That is when a player that hoards
  // lines for a later check would grow.
  auto parsed = Game::App::ParseInputScript("wait 1000000\nexpect-log \"a line never written\"\n", "script");
  ASSERT_TRUE(parsed);
  Game::App::PlayInputScript(p->world(), std::move(*parsed.script), [](int) {});
  p->Frames(2);
  // Keeps the flood of lines out of the test's own output. It is a switch for the whole process,
  // so it is turned on again before the check.
  Engine::Log::SetStderrEnabled(false);
  const std::size_t before = __sanitizer_get_current_allocated_bytes();
  const std::string line(200, 'x');
  // 100000 lines of 200 characters are 20000000 bytes. The growth allowed is 1048576, so keeping
  // even a tenth of them would fail the check.
  for (int i = 0; i < 100000; ++i) Engine::Log::Info(line);
  const std::size_t after = __sanitizer_get_current_allocated_bytes();
  Engine::Log::SetStderrEnabled(true);
  EXPECT_LT(after, before + 1024 * 1024) << "twenty megabytes of log lines must not stay in memory";
}
#endif

#ifdef HINTCUBE_BINARY

// The real program on the headless backend, with the fixtures (and the game's sounds) as its
// asset root; returns the exit code and what it wrote to standard error.
struct ProgramRun {
  // Stands for a run that gave no exit code. It differs from the codes the program is expected to
  // end with: 0 for a script that passed, 1 for a failed step, 2 for a refused script.
  int code = -1;
  std::string err;
};

// GoogleTest makes a new fixture object for each test, so tests share no records, assets or logs.
// Runs within one test do share them: a second game finds the preferences the first one left in
// the same folder.
class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // This copy creates the assets folder and must come first: copying Audio makes the last folder
    // of its target path but not a missing parent.
    fs::copy(FIXTURES, dir_ / "assets", fs::copy_options::recursive);
    fs::copy(fs::path(HINTCUBE_ASSET_DIR) / "Audio", dir_ / "assets" / "Audio", fs::copy_options::recursive);
  }

  ProgramRun Hintcube(const std::string& stage, const fs::path& script) {
    const fs::path err = dir_ / "stderr.txt";
    const std::string command = std::string("'") + HINTCUBE_BINARY + "' --headless --verbose --frames 4000 --prefs-dir '" +
                                (dir_ / "prefs").string() + "' --assets '" + (dir_ / "assets").string() +
                                "' --stage " + stage + " --input '" + script.string() + "' >/dev/null 2>'" +
                                err.string() + "'";
    // std::system returns a wait status, not an exit code: on Linux an exit with 2 arrives as 512
    // until WEXITSTATUS unpacks it. If the shell could not be started the status is -1, which is
    // not a normal exit and gives -1 here too.
    const int status = std::system(command.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFile(err);
    return r;
  }

  // The program with other options than a stage (the fixtures' assets and sounds as above).
  ProgramRun HintcubeWith(const std::string& options, const fs::path& script) {
    const fs::path err = dir_ / "stderr.txt";
    // The options go in without quotes so that the shell splits them: "--scene Settings" must
    // reach the program as two arguments.
    const std::string command = std::string("'") + HINTCUBE_BINARY + "' --headless --verbose --frames 4000 --prefs-dir '" +
                                (dir_ / "prefs").string() + "' --assets '" + (dir_ / "assets").string() + "' " +
                                options + " --input '" + script.string() + "' >/dev/null 2>'" + err.string() + "'";
    const int status = std::system(command.c_str());
    ProgramRun r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.err = ReadFile(err);
    return r;
  }

  // Writes the same script.txt at each call, replacing the one before, which is why expected
  // messages begin with "script.txt:". The stream is a temporary that closes at the end of its
  // statement, so the text is complete on disk before a game opens it.
  fs::path Script(const std::string& text) {
    const fs::path path = dir_ / "script.txt";
    std::ofstream(path) << text;
    return path;
  }

  TestSupport::TempDir dir_;
};

TEST_F(ProgramTest, TappingEveryBlockOutsideTheObjectWinsAndKeepsTheRecord) {
  const ProgramRun r = Hintcube("1/Tiny", SCENARIOS / "win.txt");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(r.err.find("Box Count: 0"), std::string::npos);
  const std::string prefs = ReadFile(dir_ / "prefs" / "prefs.json");
  EXPECT_NE(prefs.find("COMPLETED_LEVELS"), std::string::npos) << prefs;
  EXPECT_NE(prefs.find("Tiny"), std::string::npos) << prefs;
  // No flush is needed here, unlike in Events(): the game has ended, and what it recorded is read
  // from the file it left.
  const auto events = ReadAnalyticsEvents(dir_ / "prefs" / Engine::Analytics::DATABASE_FILE);
  const auto completed = EventParams(events, "completedLevel");
  ASSERT_EQ(completed.size(), 1u);
  EXPECT_NE(completed[0].find("\"stage\":\"Tiny\""), std::string::npos) << completed[0];
  EXPECT_NE(completed[0].find("\"win\":1"), std::string::npos) << completed[0];
  EXPECT_EQ(EventParams(events, "beginPlayLevel").size(), 1u);
}

// A game started in the background on the fixtures, with its standard error in a file.
// `inChild` runs in the new process just before the game starts (limits, for instance).
// `where` is a stage ("1/Tiny") or a scene ("--scene Settings").
pid_t StartGame(const fs::path& dir, const std::string& where, const fs::path& script, const fs::path& err,
                const std::function<void()>& inChild = {}) {
  // Built before the fork, and owns the text that argv points into below, so it has to live until
  // execv replaces the process.
  std::vector<std::string> args = {HINTCUBE_BINARY,  "--headless", "--verbose", "--frames", "20000", "--prefs-dir",
                                   (dir / "prefs").string(), "--assets", (dir / "assets").string(), "--input",
                                   script.string()};
  if (where.starts_with("--scene ")) {
    // "--scene " is 8 characters long, so substr(8) of "--scene Settings" leaves "Settings". No
    // shell splits the words here, so option and value are passed as two arguments.
    args.insert(args.end(), {"--scene", where.substr(8)});
  } else {
    args.insert(args.end(), {"--stage", where});
  }
  const pid_t pid = fork();
  if (pid == 0) {
    // Resource limits set here survive execv and bind the game alone; the test process keeps its
    // own.
    if (inChild) inChild();
    std::vector<char*> argv;
    // execv wants pointers to non-const characters but does not change the strings, which makes
    // the cast sound.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int fd = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(fd, 2);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::execv(argv[0], argv.data());
    // Reached only when execv fails. _Exit leaves at once, without running the exit handlers or
    // flushing the stream buffers copied from the test process, which would otherwise print its
    // pending output twice. 127 is what a shell returns for a command it cannot run.
    std::_Exit(127);
  }
  return pid;
}

// Returns only when the game has ended: waitpid without WUNTRACED does not report a stopped
// process. A game held with SIGSTOP must get SIGCONT before this call, or the test hangs.
int WaitForGame(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(ProgramTest, TwoGamesOnOneDataFolderEachWinningAStageKeepBothRecords) {
  // The second game loads the records, then stands still (as a slower machine would) while the
  // first wins its stage and saves; then it wins its own and saves over a table it loaded before.
  const fs::path rowScript = Script("wait 6000\ntap-block 5 0 0\nexpect-log \"Box Count: 0\"\nwait 30\n"
                                    "expect-log \"Saving data: \"\nquit\n");
  const fs::path rowErr = dir_ / "row.txt";
  const pid_t row = StartGame(dir_.path(), "1/Row", rowScript, rowErr);
  ASSERT_GT(row, 0);
  // Polls for at least 20000 x 200 microseconds = 4 seconds before giving up. The log line shows
  // that the game has its records in memory; stopped any earlier, it would load Tiny's win after
  // waking and the test would prove nothing.
  for (int i = 0; i < 20000 && ReadFile(rowErr).find("Loading Save: ") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_NE(ReadFile(rowErr).find("Loading Save: "), std::string::npos);
  ASSERT_EQ(kill(row, SIGSTOP), 0);

  // Gets a file of its own, because Script() would overwrite the one the Row game was started
  // with.
  const fs::path tinyScript = dir_ / "tiny.txt";
  fs::copy_file(SCENARIOS / "win.txt", tinyScript);
  const fs::path tinyErr = dir_ / "tiny-err.txt";
  EXPECT_EQ(WaitForGame(StartGame(dir_.path(), "1/Tiny", tinyScript, tinyErr)), 0) << ReadFile(tinyErr);
  ASSERT_EQ(kill(row, SIGCONT), 0);
  EXPECT_EQ(WaitForGame(row), 0) << ReadFile(rowErr);

  // Opens the folder inside the test process just to read two values, then switches to memory so
  // that later code in this process does not go on using a folder that is about to be deleted.
  Engine::Preferences::Open(dir_ / "prefs");
  const std::string records = Engine::Preferences::GetString("COMPLETED_LEVELS");
  const std::string best = Engine::Preferences::GetString("BEST_TIMES");
  Engine::Preferences::OpenInMemory();
  EXPECT_NE(records.find("\"Key\":\"Tiny\""), std::string::npos) << records;
  EXPECT_NE(records.find("\"Key\":\"Row\""), std::string::npos) << records;
  EXPECT_NE(best.find("\"Tiny\":"), std::string::npos) << best;
  EXPECT_NE(best.find("\"Row\":"), std::string::npos) << best;
}

TEST_F(ProgramTest, AResetInOneGameIsNotUndoneByTheNextWinOfAnotherOnTheSameFolder) {
  const fs::path tinyScript = dir_ / "tiny.txt";
  fs::copy_file(SCENARIOS / "win.txt", tinyScript);
  const fs::path tinyErr = dir_ / "tiny-err.txt";
  // Runs to its end before Row starts, so that Row loads a table with Tiny in it. The check on
  // "Loading Save: " further down confirms that it did.
  ASSERT_EQ(WaitForGame(StartGame(dir_.path(), "1/Tiny", tinyScript, tinyErr)), 0) << ReadFile(tinyErr);

  // The second game has Tiny's record in memory when the third one resets; then it wins Row.
  const fs::path rowScript = Script("wait 6000\ntap-block 5 0 0\nexpect-log \"Box Count: 0\"\nwait 30\n"
                                    "expect-log \"Saving data: \"\nquit\n");
  const fs::path rowErr = dir_ / "row.txt";
  const pid_t row = StartGame(dir_.path(), "1/Row", rowScript, rowErr);
  ASSERT_GT(row, 0);
  for (int i = 0; i < 20000 && ReadFile(rowErr).find("Loading Save: ") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_NE(ReadFile(rowErr).find("Loading Save: {\"LevelProgress\":[{\"Key\":\"Tiny\""), std::string::npos)
      << ReadFile(rowErr);
  ASSERT_EQ(kill(row, SIGSTOP), 0);
  // Replaces script.txt while the Row game stands stopped. That does not disturb it: a script is
  // read and checked whole before a game starts, and Row has already logged the loading of its
  // records.
  const fs::path resetScript = Script("wait 30\ntap-ui ResetButton\nwait 40\ntap-ui PopupOk\nwait 10\nquit\n");
  const fs::path resetErr = dir_ / "reset-err.txt";
  EXPECT_EQ(WaitForGame(StartGame(dir_.path(), "--scene Settings", resetScript, resetErr)), 0) << ReadFile(resetErr);
  ASSERT_EQ(kill(row, SIGCONT), 0);
  EXPECT_EQ(WaitForGame(row), 0) << ReadFile(rowErr);

  Engine::Preferences::Open(dir_ / "prefs");
  const std::string records = Engine::Preferences::GetString("COMPLETED_LEVELS");
  const std::string best = Engine::Preferences::GetString("BEST_TIMES");
  const std::string cleared = Engine::Preferences::GetString("COMPLETED_LEVELS_CLEARED");
  Engine::Preferences::OpenInMemory();
  // Looks for the bare name, not for a key, so that no trace of Tiny may be left. Row still held
  // that record in memory when it saved, and writing its table out as it stood would have brought
  // Tiny back.
  EXPECT_EQ(records.find("Tiny"), std::string::npos) << "the reset stands: " << records;
  EXPECT_EQ(best.find("Tiny"), std::string::npos) << best;
  EXPECT_NE(records.find("\"Key\":\"Row\""), std::string::npos) << "the win after it counts: " << records;
  EXPECT_NE(best.find("\"Row\":"), std::string::npos) << best;
  EXPECT_NE(cleared.find("Tiny"), std::string::npos) << "what the reset cleared is kept aside";
}

// The data folder on a small file system that is full when a stage is won and has room again
// before the next: the first win is kept in memory, said once, and reaches the file with the
// next save. A real full disk needs a mount (root); elsewhere the file size limit test below and
// the preferences tests make writes fail.
TEST_F(ProgramTest, AWinOnAFullDiskReachesTheFileOnceTheDiskHasRoomAgain) {
  const fs::path data = dir_ / "prefs";
  // The mount below needs an existing folder to sit on.
  fs::create_directories(data);
  if (::geteuid() != 0 || ::mount("none", data.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "a small file system needs a mount, which needs root";
  // Unmounts however the test ends, a failed ASSERT included. As a local it is destroyed before
  // the fixture's temporary folder, so the mount is gone when that folder is removed, and
  // MNT_DETACH lets it go even if a file on it is still open.
  struct Unmount {
    fs::path path;
    ~Unmount() { ::umount2(path.c_str(), MNT_DETACH); }
  } unmount{data};
  {
    std::ofstream filler(data / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Flushing after each 4 KiB block makes a full disk show at once; without it, a write could
    // succeed merely by landing in the stream's buffer. At most 256 / 4 = 64 blocks fit.
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
    }
  }
  // One run with two wins. The 12000 frames between them leave time to stop the game and make room
  // on the disk; after that the script goes through the menus to Tiny and taps its four blocks
  // outside the object.
  const fs::path script = Script("wait 120\ntap-block 5 0 0\nexpect-log \"Box Count: 0\"\nwait 200\n"
                                 "expect-log \"Saving data: \"\nwait 12000\ntap-ui StagesButton\nwait 60\n"
                                 "tap-ui Stage_Tiny\nwait 120\ntap-block 0 0 0\ntap-block 2 0 0\ntap-block 0 0 1\n"
                                 "tap-block 2 0 1\nexpect-log \"Box Count: 0\"\nwait 200\nquit\n");
  const fs::path err = dir_ / "err.txt";
  const pid_t game = StartGame(dir_.path(), "1/Row", script, err);
  ASSERT_GT(game, 0);
  // Any line after the first win's "Saving data: " means its save has been tried, on the full disk.
  auto pastTheSave = [&] {
    const std::string text = ReadFile(err);
    const auto at = text.find("Saving data: ");
    return at != std::string::npos && text.find('\n', text.find('\n', at) + 1) != std::string::npos;
  };
  for (int i = 0; i < 100000 && !pastTheSave(); ++i) std::this_thread::sleep_for(std::chrono::microseconds(200));
  ASSERT_TRUE(pastTheSave()) << ReadFile(err);
  ASSERT_EQ(kill(game, SIGSTOP), 0);
  // Read while the game is stopped, so the file cannot change underneath. If the full disk kept it
  // from being created at all, the text is empty and the check below holds as well.
  const std::string whileFull = ReadFile(data / "prefs.json");
  EXPECT_EQ(whileFull.find("Row"), std::string::npos) << "the disk was full: " << whileFull;
  fs::remove(data / "filler");
  ASSERT_EQ(kill(game, SIGCONT), 0);
  EXPECT_EQ(WaitForGame(game), 0) << ReadFile(err);

  const std::string log = ReadFile(err);
  EXPECT_NE(log.find("Preferences: cannot save in " + data.string()), std::string::npos) << log;
  // First and last occurrence are the same, so there is just one. The check above is needed too:
  // with no such line both searches return npos and would also be equal.
  EXPECT_EQ(log.find("Preferences: cannot save"), log.rfind("Preferences: cannot save")) << "said once";
  EXPECT_NE(log.find("Preferences: the waiting changes are saved in " + data.string()), std::string::npos) << log;
  // Has to happen before the test returns, because the preferences lie on the mounted file system
  // and vanish with it.
  Engine::Preferences::Open(data);
  const std::string records = Engine::Preferences::GetString("COMPLETED_LEVELS");
  const std::string best = Engine::Preferences::GetString("BEST_TIMES");
  Engine::Preferences::OpenInMemory();
  for (const char* stage : {"Row", "Tiny"}) {
    EXPECT_NE(records.find(std::string("\"Key\":\"") + stage + "\""), std::string::npos) << stage << ": " << records;
    EXPECT_NE(best.find(std::string("\"") + stage + "\":"), std::string::npos) << stage << ": " << best;
  }
}

TEST_F(ProgramTest, UnderAFileSizeLimitWritesFailWithAnErrorAndTheWinIsStillSaved) {
  const fs::path err = dir_ / "err.txt";
  // Room for the small preferences file, not for the analytics database.
  const pid_t game = StartGame(dir_.path(), "1/Tiny", SCENARIOS / "win.txt", err, [] {
    // Soft and hard limit are both 600 bytes, for any regular file the game writes. That includes
    // the log it sends to err.txt, so the error looked for below must appear within the first 600
    // bytes. Writing past the limit also raises SIGXFSZ, which ends a process by default, so the
    // exit code 0 shows that the game withstands it.
    const rlimit limit{600, 600};
    setrlimit(RLIMIT_FSIZE, &limit);
  });
  EXPECT_EQ(WaitForGame(game), 0) << ReadFile(err);
  const std::string log = ReadFile(err);
  EXPECT_NE(log.find("error: "), std::string::npos) << "the failed write is logged";
  const std::string prefs = ReadFile(dir_ / "prefs" / "prefs.json");
  EXPECT_NE(prefs.find("Tiny"), std::string::npos) << prefs;
}

TEST_F(ProgramTest, OnANearlyFullDiskTheRecordComesBeforeTheAnalytics) {
  // A 160 KiB file system of its own, mounted in a private namespace; the preferences folder
  // is copied out before the namespace (and the mount) goes.
  std::ofstream(dir_ / "long.txt") << "wait 120\ndrag 300 200 900 500 2000\n" << ReadFile(SCENARIOS / "win.txt");
  // The inner shell gets the test folder as $1 and the program as $2. unshare -r makes the user
  // root inside a new user namespace and -m gives it private mounts, so no real root is needed.
  // Exit code 99 marks a refused mount. The game's own code is saved before cp runs, since cp
  // would replace it.
  const std::string command =
      "unshare -rm sh -c 'mount -t tmpfs -o size=160k tmpfs \"$1/small\" || exit 99; \"$2\" --headless --frames "
      "20000 --prefs-dir \"$1/small/prefs\" --assets \"$1/assets\" --stage 1/Tiny --input \"$1/long.txt\" "
      ">/dev/null 2>\"$1/err.txt\"; code=$?; cp -r \"$1/small/prefs\" \"$1/kept\"; exit $code' sh '" +
      dir_.path().string() + "' '" + HINTCUBE_BINARY + "' 2>/dev/null";
  fs::create_directory(dir_ / "small");
  const int status = std::system(command.c_str());
  const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  // If unshare itself is refused, the inner shell never runs and there is no 99 to see; the absent
  // "kept" folder covers that case.
  if (code == 99 || !fs::exists(dir_ / "kept")) GTEST_SKIP() << "no private mount here";
  EXPECT_EQ(code, 0) << ReadFile(dir_ / "err.txt");
  const std::string prefs = ReadFile(dir_ / "kept" / "prefs.json");
  EXPECT_NE(prefs.find("Tiny"), std::string::npos) << prefs << ReadFile(dir_ / "err.txt");
}

TEST_F(ProgramTest, AFailedCheckOfAScriptEndsTheRunWithOne) {
  struct Case {
    const char* stage;
    const char* script;
    const char* why;
  };
  const Case cases[] = {
      {"1/Tiny", "wait 120\nexpect-log \"Box Count: 0\"\n", "script.txt:2: expected a log line with \"Box Count: 0\""},
      {"1/Tiny", "wait 120\ntap-block 7 0 0\n", "script.txt:2: tap-block 7 0 0: no such block"},
      // Zoomed all the way in, the corner block of the slab lies beyond the edge of the screen.
      {"1/Slab", "wait 120\npinch 100 100\nwait 2\ntap-block 0 0 0\n", "script.txt:4: tap-block 0 0 0: the face centre"},
      {"1/Tiny", "wait 120\ntap-ui RetryButton\n", "script.txt:2: tap-ui RetryButton: the control is not visible"},
      {"1/Tiny", "wait 120\ntap-ui NoSuchButton\n", "script.txt:2: tap-ui NoSuchButton: no interface control"},
      // A block the player could not tap: the tap would land on another block.
      {"1/Tiny", "wait 120\ntap-block 0 0 0\nwait 5\ntap-block 0 0 0\n", "script.txt:4: tap-block 0 0 0: the block is already broken"},
      {"1/Slab", "wait 120\ndrag-handle z 2\nexpect-log \", 2, 1)\"\ntap-block 2 0 0\n",
       "script.txt:4: tap-block 2 0 0: the block is hidden"},
      {"1/Slab", "wait 120\ntap-block 1 0 1\n", "script.txt:2: tap-block 1 0 1: the block is covered"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ProgramRun r = Hintcube(c.stage, Script(c.script));
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
  }
}

TEST_F(ProgramTest, ASceneNamedOnTheCommandLineOpensAfterStartUpAndItsLabelsCanBeChecked) {
  ProgramRun r = HintcubeWith("--scene Settings", Script("wait 30\nexpect-text Title \"Settings\"\n"));
  EXPECT_EQ(r.code, 0) << r.err;
  // "Setting" is the start of the real title, so this passes only if the whole label is compared
  // instead of searched.
  r = HintcubeWith("--scene Settings", Script("wait 30\nexpect-text Title \"Setting\"\n"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("script.txt:2: expect-text Title: no label reads \"Setting\" (they read \"Settings\")"),
            std::string::npos)
      << r.err;
  r = HintcubeWith("--scene Settings", Script("wait 30\nexpect-text PlayButton \"Play\"\n"));
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("script.txt:2: expect-text PlayButton: no active object of that name"), std::string::npos) << r.err;
  // A label under the named object counts: the title's Play button holds its word.
  r = HintcubeWith("", Script("wait 30\nexpect-text PlayButton \"Play\"\n"));
  EXPECT_EQ(r.code, 0) << r.err;
}

TEST_F(ProgramTest, AMalformedScriptIsRefusedBeforeTheGameStarts) {
  struct Case {
    const char* script;
    const char* why;
  };
  const Case cases[] = {
      {"wait 10\nwiat 10\n", "script.txt:2: unknown action 'wiat'"},
      {"# comment\n\ntap 10\n", "script.txt:3: expected 'tap X Y"},
      {"tap-block 1 0 0 hold 0\n", "script.txt:1: a hold in frames from 1 to 100000000 expected"},
      {"tap-block 1 0 0 left\n", "script.txt:1: unexpected 'left'"},
      {"drag 1 2 3 4 5 up\n", "script.txt:1: unexpected 'up'"},
      {"drag-handle w 2\n", "script.txt:1: an axis x, y or z expected"},
      {"drag 1 2 3 4 0\n", "script.txt:1: a frame count from 1 to 100000000 expected"},
      {"wait 1\ndrag-handle y -2147483647\n", "script.txt:2: a whole number of slices from -10000 to 10000 expected"},
      {"drag-handle x 99999999999\n", "script.txt:1: a whole number of slices from -10000 to 10000 expected"},
      {"wait 2147483647\n", "script.txt:1: a frame count from 0 to 100000000 expected"},
      {"tap 1 2 hold 2147483647\n", "script.txt:1: a hold in frames from 1 to 100000000 expected"},
      {"tap-block 2147483647 0 0\n", "script.txt:1: whole numbers from -10000 to 10000 expected"},
      {"tap 3e38 1\n", "script.txt:1: numbers within a million expected"},
      {"pinch 1e30 5\n", "script.txt:1: a factor above 0 and up to 1000 expected"},
      {"wheel -1e30\n", "script.txt:1: a number of notches within 1000 expected"},
      {"pinch -1 5\n", "script.txt:1: a factor above 0 and up to 1000 expected"},
      {"key enter\n", "script.txt:1: unknown key 'enter'"},
      {"key alt+enter\n", "script.txt:1: unknown key 'alt+enter'"},
      {"slide MusicVolume 150\n", "script.txt:1: a percent from 0 to 100 expected"},
      {"slide MusicVolume\n", "script.txt:1: expected 'slide NAME PERCENT'"},
      {"expect-text Title\n", "script.txt:1: expected 'expect-text NAME \"TEXT\"'"},
      {"expect-log \"Box Count\n", "script.txt:1: unterminated quoted text"},
      {"tap-block 1 x 0\n", "script.txt:1: whole numbers from -10000 to 10000 expected"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const ProgramRun r = Hintcube("1/Tiny", Script(c.script));
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    // The line is logged when the records are loaded, so its absence shows that the script was
    // refused before that.
    EXPECT_EQ(r.err.find("Loading Save"), std::string::npos) << "the game must not have started";
  }
  const ProgramRun missing = Hintcube("1/Tiny", dir_ / "no-such-script.txt");
  EXPECT_EQ(missing.code, 2);
  EXPECT_NE(missing.err.find("no-such-script.txt: cannot open the input script"), std::string::npos) << missing.err;
}

TEST_F(ProgramTest, OnlyARegularFileOfAtMostSixteenMebibytesIsPlayedAsAScript) {
  fs::create_directory(dir_ / "folder");
  // Opening a fifo to read normally blocks until something opens it to write, and nothing here
  // does. A program that opened it that way before looking at the file type would hang the test
  // instead of failing it.
  ASSERT_EQ(::mkfifo((dir_ / "fifo").c_str(), 0644), 0);
  {
    std::ofstream big(dir_ / "big.txt", std::ios::binary);
    const std::string line = "wait 1\n";
    // Ends just past the limit: lines of 7 bytes are written for n from 0 to 2396745, which makes
    // 2396746 x 7 = 16777222 bytes, 6 more than allowed. Each line is a valid action, so size is
    // the one ground for refusal. The enclosing block closes the stream before the game reads the
    // file.
    for (std::size_t n = 0; n * line.size() <= 16u * 1024u * 1024u; ++n) big << line;
  }
  struct Case {
    const char* file;
    const char* why;
  };
  const Case cases[] = {
      {"folder", "folder: the input script is not a regular file"},
      {"fifo", "fifo: the input script is not a regular file"},
      {"big.txt", "big.txt: the input script is larger than the 16777216 bytes allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const ProgramRun r = Hintcube("1/Tiny", dir_ / c.file);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.why), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("Loading Save"), std::string::npos) << "the game must not have started";
  }
}

#endif

}  // namespace
