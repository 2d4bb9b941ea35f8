// The command line of hintcube: what each option sets, and how bad ones are refused.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

#include "app/lib/CommandLine.h"
#include "app/lib/GameMain.h"
#include "model/StageDescription.h"

using namespace Game::App;

namespace {

// Takes the list by value, so adding the program name in front leaves the caller's table as it
// was. No null entry follows the last argument, so the parser has only the count to tell it where
// to stop.
ParsedCommandLine Parse(std::vector<const char*> args) {
  args.insert(args.begin(), "hintcube");
  return ParseCommandLine(static_cast<int>(args.size()), args.data());
}

struct Outcome {
  int code;
  std::string out, err;
};

// Runs Main inside the test process with string streams in place of the standard ones, so the exit
// code and both outputs can be compared without starting a child.
Outcome RunMain(std::vector<const char*> args) {
  args.insert(args.begin(), "hintcube");
  std::ostringstream out, err;
  const int code = Main(static_cast<int>(args.size()), args.data(), out, err);
  return {code, out.str(), err.str()};
}

class TempFolder {
 public:
  TempFolder() {
    std::random_device rd;
    // The random number keeps test processes that run side by side out of each other's folders.
    path_ = std::filesystem::temp_directory_path() / ("hintcube-cli-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() {
    // With an error code remove_all reports a failure instead of throwing; an exception leaving a
    // destructor would end the whole test program.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// A value may be the next argument or follow an equals sign, and a repeated option keeps its last
// value: --frames 5 --frames 7 leaves 7.
TEST(CommandLineTest, GoodOptionsSetTheirFields) {
  struct Case {
    std::vector<const char*> args;
    std::function<void(const Options&)> check;
  } cases[] = {
      {{}, [](const Options& o) {
         EXPECT_FALSE(o.headless);
         EXPECT_FALSE(o.frames);
         EXPECT_FLOAT_EQ(o.dt, 1.0f / 60.0f);
         EXPECT_TRUE(o.assets.empty());
       }},
      {{"--headless", "--frames", "3"}, [](const Options& o) {
         EXPECT_TRUE(o.headless);
         EXPECT_EQ(o.frames, 3);
       }},
      {{"--frames=0"}, [](const Options& o) { EXPECT_EQ(o.frames, 0); }},
      {{"--dt", "0.02"}, [](const Options& o) { EXPECT_FLOAT_EQ(o.dt, 0.02f); }},
      {{"--assets", "data", "--log", "run.log", "--prefs-dir", "/tmp/p"}, [](const Options& o) {
         EXPECT_EQ(o.assets, "data");
         EXPECT_EQ(o.log, "run.log");
         EXPECT_EQ(o.prefsDir, "/tmp/p");
       }},
      {{"--stage", "2/Cat"}, [](const Options& o) {
         // The text before the slash becomes the world number and the text after it the name.
         EXPECT_EQ(o.stageWorld, 2);
         EXPECT_EQ(o.stageName, "Cat");
       }},
      {{"--window", "540x1170", "--fullscreen", "--stats", "--input", "play.txt"}, [](const Options& o) {
         EXPECT_EQ(o.windowWidth, 540);
         EXPECT_EQ(o.windowHeight, 1170);
         EXPECT_TRUE(o.fullscreen);
         EXPECT_TRUE(o.stats);
         EXPECT_EQ(o.inputScript, "play.txt");
       }},
      {{"--frames", "5", "--frames", "7"}, [](const Options& o) { EXPECT_EQ(o.frames, 7); }},
      {{"--edit", "--stage", "100/My Cube"}, [](const Options& o) {
         EXPECT_TRUE(o.edit);
         EXPECT_EQ(o.stageWorld, 100);
         EXPECT_EQ(o.stageName, "My Cube");
       }},
      {{"--scene", "Settings"}, [](const Options& o) { EXPECT_EQ(o.sceneName, "Settings"); }},
      {{"--safe-area", "0,10,20,80"}, [](const Options& o) { EXPECT_EQ(o.safeArea, glm::vec4(0.0f, 10.0f, 20.0f, 80.0f)); }},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const char* a : c.args) line += std::string(a) + " ";
    // Adds the joined arguments to a failure message, since the cases share the same few lines of
    // checking.
    SCOPED_TRACE(line);
    const ParsedCommandLine parsed = Parse(c.args);
    // Stops here on a refused line, so that a check does not run on options from a failed parse.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    c.check(parsed.options);
  }
}

// Each problem is a piece of the expected message, so some leave out the quoted value. A trailing
// --frames reports a missing value, while --frames --headless takes --headless as the value and
// calls it bad.
TEST(CommandLineTest, BadOptionsPrintTheProblemAndTheUsageToStandardErrorAndExitWithTwo) {
  struct Case {
    std::vector<const char*> args;
    const char* problem;
  } cases[] = {
      {{"--bogus"}, "unknown option --bogus"},
      {{"stage.json"}, "unexpected argument stage.json"},
      {{"--frames", "-3"}, "bad value for --frames: \"-3\""},
      {{"--frames", "abc"}, "bad value for --frames: \"abc\""},
      {{"--frames", "3x"}, "bad value for --frames"},
      {{"--frames"}, "--frames needs"},
      {{"--frames", "--headless"}, "bad value for --frames"},
      {{"--dt", "0"}, "bad value for --dt: \"0\""},
      {{"--dt", "-0.1"}, "bad value for --dt"},
      {{"--dt", "nan"}, "bad value for --dt"},
      {{"--dt", "5"}, "bad value for --dt"},
      {{"--window", "540"}, "bad value for --window"},
      {{"--window", "0x100"}, "bad value for --window"},
      {{"--stage", "Cat"}, "bad value for --stage"},
      {{"--stage", "1/../../etc"}, "bad value for --stage"},
      {{"--stage", "x/Cat"}, "bad value for --stage"},
      {{"--assets="}, "bad value for --assets"},
      {{"--headless=yes"}, "--headless takes no value"},
      {{"--scene", "Setings"}, "unknown scene \"Setings\""},
      {{"--scene", "Startup"}, "unknown scene \"Startup\""},
      {{"--scene="}, "bad value for --scene"},
      {{"--safe-area", "0,0,80"}, "bad value for --safe-area: \"0,0,80\""},
      {{"--safe-area", "0,0,0,80,1"}, "bad value for --safe-area"},
      {{"--safe-area", "0,-1,0,80"}, "bad value for --safe-area"},
      {{"--safe-area", "0,0,,80"}, "bad value for --safe-area"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.problem);
    const Outcome r = RunMain(c.args);
    EXPECT_EQ(r.code, 2);
    // Standard output stays empty on an error, so a script that captures it does not mistake the
    // usage text for a result.
    EXPECT_TRUE(r.out.empty());
    EXPECT_NE(r.err.find(c.problem), std::string::npos) << r.err;
    EXPECT_NE(r.err.find(Usage()), std::string::npos) << r.err;
  }
}

TEST(CommandLineTest, HelpAndVersionPrintToStandardOutput) {
  const Outcome help = RunMain({"--help"});
  EXPECT_EQ(help.code, 0);
  EXPECT_EQ(help.out, Usage());
  EXPECT_TRUE(help.err.empty());
  // The comparison with Usage() would also pass if an option were left out of the text, so these
  // names are looked for one by one.
  for (const char* option : {"--headless", "--frames", "--dt", "--assets", "--log", "--prefs-dir", "--version"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;

  const Outcome version = RunMain({"--version"});
  EXPECT_EQ(version.code, 0);
  EXPECT_EQ(version.out, std::string("hintcube ") + HINTCUBE_VERSION + "\n");
}

TEST(CommandLineTest, AMissingAssetFolderStopsTheRunWithAnError) {
  TempFolder tmp;
  Options o;
  o.headless = true;
  // One frame bounds the run: it would still end by itself if the missing folder were let through.
  o.frames = 1;
  o.prefsDir = tmp.path().string();
  o.assets = (tmp.path() / "nowhere").string();
  o.log = (tmp.path() / "run.log").string();
  // Calls Run directly, without the parser. The result is 1, unlike the 2 that a bad command line
  // gives, and the reason is looked for in the log file.
  EXPECT_EQ(Game::App::Run(o), 1);
  std::ifstream log(o.log);
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("no asset folder at " + o.assets), std::string::npos) << text.str();
}

#ifdef HINTCUBE_BINARY
// The real program, as a player or a script starts it.
int RunProgram(const std::string& args, const std::filesystem::path& errFile) {
  // The program and error file are quoted here but args goes to the shell as it is, so callers
  // quote their own paths. Standard output is dropped, and the error file is overwritten by each
  // call, so it holds the last run only.
  const std::string command = std::string("'") + HINTCUBE_BINARY + "' " + args + " >/dev/null 2>'" +
                              errFile.string() + "'";
  const int status = std::system(command.c_str());
  // A shell that did not exit normally gives -1, which no test expects, so such an end fails the
  // check.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(CommandLineTest, AnAuthorMakesAStageWithTheEditorOfTheProgramAndSavesIt) {
  TempFolder tmp;
  const auto err = tmp.path() / "err.txt";
  const auto script = tmp.path() / "edit.txt";
  {
    // The inner braces close the stream, so the script is completely on disk before the program
    // reads it.
    std::ofstream out(script);
    out << "wait 10\nkey 1\ntap-block 5 5 5\nwait 1\nexpect-log \"Adding Block\"\n"
        << "key ctrl+s\nwait 1\ntype \"Two\"\nkey return\nwait 1\nexpect-log \"Saved stage Two\"\nquit\n";
  }
  const std::string prefs = (tmp.path() / "prefs").string();
  ASSERT_EQ(RunProgram("--headless --edit --prefs-dir '" + prefs + "' --input '" + script.string() + "'", err), 0);
  // The editor saves under the preferences folder as world 100, the number that opens the stage
  // again below.
  const auto read = Game::Scripts::ReadStageFile(prefs + "/Stages/World_100/Two.json");
  ASSERT_TRUE(read) << read.error;
  // The script adds one block, so a count of two includes one the new stage already had.
  EXPECT_EQ(read.stage->BelongsToObject.size(), 2u);
  // The saved stage opens in the editor again by its world and name.
  const auto again = tmp.path() / "again.txt";
  {
    std::ofstream out(again);
    out << "wait 10\nexpect-log \"EDIT MODE AWAKE\"\nquit\n";
  }
  EXPECT_EQ(RunProgram("--headless --edit --stage 100/Two --prefs-dir '" + prefs + "' --input '" + again.string() + "'", err),
            0);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_EQ(text.str().find("Editing a new stage"), std::string::npos) << text.str();
}

TEST(CommandLineTest, AStageThatIsNotThereIsAUsageErrorNamingIt) {
  TempFolder tmp;
  const auto err = tmp.path() / "err.txt";
  const std::string data = " --prefs-dir '" + (tmp.path() / "data").string() + "' --assets '" HINTCUBE_SOURCE_DIR "/tests/fixtures'";
  // An unknown name in world 1, a stage in world 7, and a name with an apostrophe, which is why
  // the command below puts the stage in double quotes.
  for (const char* stage : {"1/NoSuchStage", "7/Table", "100/Nobody's"}) {
    SCOPED_TRACE(stage);
    for (const char* mode : {"", "--edit "}) {
      EXPECT_EQ(RunProgram(std::string("--headless --frames 3 ") + mode + "--stage \"" + stage + "\"" + data, err), 2);
      std::ifstream in(err);
      std::stringstream text;
      text << in.rdbuf();
      EXPECT_NE(text.str().find(std::string("no stage ") + stage), std::string::npos) << text.str();
    }
  }
  // The control case: with the same folders a stage that exists exits with 0, so the failures
  // above come from the stage names and not from the paths.
  EXPECT_EQ(RunProgram("--headless --frames 3 --stage 1/Tiny" + data, err), 0);
}

TEST(CommandLineTest, TheProgramRunsHeadlessForSomeFramesAndExitsCleanly) {
  TempFolder tmp;
  const auto err = tmp.path() / "err.txt";
  EXPECT_EQ(RunProgram("--headless --frames 3 --prefs-dir '" + tmp.path().string() + "'", err), 0);
  // This run replaces the error file, so the usage text checked below comes from the bad option.
  EXPECT_EQ(RunProgram("--headless --frames abc", err), 2);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  EXPECT_NE(text.str().find("usage: hintcube"), std::string::npos) << text.str();
}

// Started from a terminal, the game says only what went wrong; every line is in the data
// folder's log, which keeps this run and the two before it.
TEST(CommandLineTest, TheTerminalGetsWarningsOnlyAndTheDataFolderKeepsTheLastRunsLogs) {
  TempFolder tmp;
  const auto err = tmp.path() / "err.txt";
  const std::string data = " --prefs-dir '" + (tmp.path() / "data").string() + "'";
  // A file that cannot be opened reads as an empty string, so a check that looks for text in it
  // fails with a message.
  auto read = [](const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  };
  // Something in the way of the stage's saved progress is an error the run goes on after.
  std::filesystem::create_directories(tmp.path() / "data" / "progress" / "World_1" / "Tiny.json");
  const std::string fixtures = " --assets '" HINTCUBE_SOURCE_DIR "/tests/fixtures'";
  // Four runs are one more than the logs kept: run 4 is in hintcube.log, run 3 in .1, run 2 in .2,
  // and run 1 must be gone.
  for (int run = 1; run <= 4; ++run) {
    ASSERT_EQ(RunProgram("--headless --frames 3 --stage 1/Tiny" + fixtures + data, err), 0) << read(err);
    const std::string terminal = read(err);
    // The same line is looked for in the log below, which shows that it was written and only kept
    // off the terminal.
    EXPECT_EQ(terminal.find("Loading Save"), std::string::npos) << terminal;
    EXPECT_NE(terminal.find("error: "), std::string::npos) << "the error is said: " << terminal;
  }
  const auto log = tmp.path() / "data" / "hintcube.log";
  EXPECT_NE(read(log).find("Loading Save"), std::string::npos) << read(log);
  EXPECT_NE(read(log).find("error: "), std::string::npos) << read(log);
  EXPECT_TRUE(std::filesystem::exists(log.string() + ".1"));
  EXPECT_TRUE(std::filesystem::exists(log.string() + ".2"));
  EXPECT_FALSE(std::filesystem::exists(log.string() + ".3")) << "older runs are dropped";

  ASSERT_EQ(RunProgram("--headless --verbose --frames 3" + data, err), 0);
  EXPECT_NE(read(err).find("Loading Save"), std::string::npos) << "--verbose prints every line";
  const auto own = tmp.path() / "own.log";
  ASSERT_EQ(RunProgram("--headless --frames 3 --log '" + own.string() + "'" + data, err), 0);
  EXPECT_NE(read(own).find("Loading Save"), std::string::npos) << "--log names the file";
  EXPECT_EQ(read(err).find("Loading Save"), std::string::npos);
}

TEST(CommandLineTest, ALogFileThatCannotBeWrittenIsSaidOnceAndFailsTheRun) {
  TempFolder tmp;
  const auto err = tmp.path() / "err.txt";
  // Opening /dev/full succeeds on Linux but writing to it fails for lack of space, so the error
  // appears only once lines are written. Thirty frames give the message time to repeat if it were
  // not held to one.
  EXPECT_EQ(RunProgram("--headless --verbose --frames 30 --log /dev/full --prefs-dir '" + tmp.path().string() + "'", err), 1);
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  const std::string said = "the log file /dev/full cannot be written";
  const auto first = text.str().find(said);
  EXPECT_NE(first, std::string::npos) << text.str();
  // Searching again from just past the first match finds a second copy if there is one.
  EXPECT_EQ(text.str().find(said, first + 1), std::string::npos) << "once";
  EXPECT_NE(text.str().find("Loading Save"), std::string::npos) << "the lines still reach standard error";
}
#endif

}  // namespace
