// hintcube-content as its author runs it: making one shipped stage into a folder, checking that
// folder against the descriptions, and refusing options it does not know.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/StageDescription.h"
#include "solver/Analysis.h"
#include "solver/HintGrid.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace {

namespace fs = std::filesystem;
using ToolTest::ReadText;
using ToolTest::RunTool;

// Runs the content tool as a separate process on a temporary folder and judges it by its exit
// code, its messages and the files it leaves. The first test makes one stage and then checks the
// same folder twice, before and after a small change to the stage file, so its runs build on each
// other and must keep their order. The second is a table of wrong command lines, each of which
// must exit with 2 and leave no asset folder behind.
TEST(ContentTool, MakesAStageWithItsModelAndItsCheckFindsADamagedFileWithoutTouchingIt) {
  TestSupport::TempDir dir;
  const fs::path assets = dir.path() / "assets";
  const std::string root = assets.string();
  const auto made = RunTool(HINTCUBE_CONTENT_TOOL, {"--assets", root, "--only", "Table"}, dir.path());
  ASSERT_EQ(made.exitCode, 0) << made.all();
  const fs::path json = assets / "Stages" / "World_1" / "Table.json";
  ASSERT_TRUE(fs::exists(assets / "Models" / "Table.vox"));
  const std::string text = ReadText(json);
  // The text read here is used twice: it is parsed as a stage now, and it becomes the base of the
  // damaged file further down.
  const auto stage = Game::Scripts::ParseStageFile(text, "Table");
  ASSERT_TRUE(stage) << stage.error;
  const auto analysis = Game::Solver::Analyse(Game::Solver::HintGrid::FromStage(*stage.stage));
  EXPECT_TRUE(analysis.lineSolvable);
  EXPECT_NE(made.out.find("Table"), std::string::npos) << made.out;
  // One stage alone leaves the play order and the table alone: they need every stage.
  EXPECT_FALSE(fs::exists(assets / "Stages" / "Worlds.json"));

  const auto same = RunTool(HINTCUBE_CONTENT_TOOL, {"--assets", root, "--only", "Table", "--check"}, dir.path());
  EXPECT_EQ(same.exitCode, 0) << same.all();

  // JSON allows trailing white space, so the file still means the same stage. That the check must
  // fail all the same shows that it is held to the exact text and not to the parsed content.
  const std::string damaged = text + " ";
  // The stream is a temporary, closed at the end of this statement, so the text has reached the
  // file before the next process reads it.
  std::ofstream(json, std::ios::binary | std::ios::trunc) << damaged;
  const auto differs = RunTool(HINTCUBE_CONTENT_TOOL, {"--assets", root, "--only", "Table", "--check"}, dir.path());
  EXPECT_EQ(differs.exitCode, 1);
  EXPECT_NE(differs.err.find(json.string() + ": differs from its description"), std::string::npos) << differs.err;
  EXPECT_EQ(ReadText(json), damaged) << "a check writes nothing";
}

TEST(ContentTool, RefusesWhatItDoesNotKnowWithItsUsage) {
  TestSupport::TempDir dir;
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{"--jobs", "0"}, "--jobs needs a number from 1 up (got '0')"},
      {{"--jobs", "many"}, "--jobs needs a number from 1 up (got 'many')"},
      {{"--only", "Nothing"}, "no stage is named 'Nothing'"},
      {{"--frobnicate"}, "unknown or incomplete option '--frobnicate'"},
      {{"--assets"}, "unknown or incomplete option '--assets'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front());
    std::vector<std::string> args = c.args;
    // A good --assets pair goes in front, so the first case runs as --assets DIR/untouched --jobs
    // 0. If the tool began work before it had judged all its options, the folder could appear, and
    // the last expectation of the loop would catch it.
    args.insert(args.begin(), {"--assets", (dir.path() / "untouched").string()});
    // The case about a missing value runs as it stands, with --assets as its only argument.
    if (c.args.front() == "--assets") args = c.args;
    const auto run = RunTool(HINTCUBE_CONTENT_TOOL, args, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("hintcube-content: " + c.message), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("usage: hintcube-content"), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(dir.path() / "untouched"));
  }
}

}  // namespace
