// hintcube-stage run as a stage author runs it: a process with arguments, its output and its
// exit code.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "solver/HintSelection.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace {

using Game::Scripts::StageDescription;
using Game::Scripts::V3;
using ToolTest::ReadText;
using ToolTest::ToolRun;

// Each test runs the stage tool as a process and judges it by its exit code, its two output
// streams and the files it writes. The fixture gives every test a temporary folder with an asset
// root and one small model. A test builds a stage in memory, saves it there, passes the returned
// path to the tool and looks for the same path in the output. Reports and verdicts are sought on
// standard output, while wrong usage and the messages of the writing commands are sought on
// standard error.
void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// GoogleTest builds a new fixture for each test, so no test sees another's files.
class StageTool : public ::testing::Test {
 protected:
  StageTool() {
    // A finished model the stages can name.
    Game::Scripts::VoxModel model;
    // The model matches neither the size nor the cells of GoodStage, which names it and still has
    // to pass. The check is thus expected to want a readable model, not a fitting one.
    model.size = {2, 2, 2};
    model.voxels = {{0, 0, 0, 1}};
    const auto bytes = Game::Scripts::WriteVox(model);
    // Built from iterators, so zero bytes in the binary model are kept.
    WriteText(assets / "Models/box.vox", std::string(bytes.begin(), bytes.end()));
  }

  ToolRun Tool(const std::vector<std::string>& args) { return ToolTest::RunStageTool(args, dir.path()); }

  // A plus-shaped 3 x 3 x 3 object with every hint shown: line-solvable and unique.
  static StageDescription GoodStage() {
    // The centre and its six neighbours make 7 cells. Along each axis the middle row holds 3, the
    // four rows beside it 1 and the four corner rows 0, and three axes of 9 rows give the 27
    // hints.
    StageDescription stage;
    stage.StageSize = {3, 3, 3};
    stage.BelongsToObject = {{1, 1, 1}, {0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {1, 1, 2}};
    stage.FinishedModel = "Models/box.vox";
    Game::Solver::ShowAllHints(stage);
    return stage;
  }

  // Returns the path as a string because the tool's messages start with the path it was given, and
  // the tests search for exactly that text.
  std::string Save(const std::string& name, const StageDescription& stage) {
    const auto path = dir / name;
    WriteText(path, Game::Scripts::WriteStageFile(stage));
    return path.string();
  }
  std::string SaveText(const std::string& name, const std::string& text) {
    const auto path = dir / name;
    WriteText(path, text);
    return path.string();
  }

  TestSupport::TempDir dir;
  // Initialised from dir, so it has to be declared after it.
  std::filesystem::path assets = dir / "assets";
};

TEST_F(StageTool, ChecksAGoodStageAndExitsZero) {
  const std::string file = Save("good.json", GoodStage());
  const ToolRun run = Tool({"check", file, "--assets", assets.string()});
  EXPECT_EQ(run.exitCode, 0) << run.all();
  // The expected text stops at the word difficulty, so the score itself may change without
  // breaking this test.
  EXPECT_NE(run.out.find(file + ": 3x3x3, 7 object cells, 27 of 27 hints shown, line-solvable, unique, difficulty"),
            std::string::npos)
      << run.out;
  EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
}

TEST_F(StageTool, ReportsEachProblemOfAStageWithItsFileAndExitsOne) {
  StageDescription wrongHint = GoodStage();
  // An entry keeps its row in x and y and its hint in z. Only the hint is changed, so the entry
  // still names a real row and the object is what it disagrees with.
  wrongHint.Xhints[0].z = 102;
  StageDescription noModel = GoodStage();
  noModel.FinishedModel = "Models/missing.vox";
  StageDescription escaping = GoodStage();
  escaping.FinishedModel = "../outside.vox";
  StageDescription brokenModel = GoodStage();
  brokenModel.FinishedModel = "Models/broken.vox";
  WriteText(assets / "Models/broken.vox", "VOX \x96\x00\x00\x00MAIN");
  StageDescription notUnique;  // a diagonal: the depth hints would tell, but none is shown
  notUnique.StageSize = {2, 2, 1};
  // The opposite diagonal, (1, 0, 0) and (0, 1, 0), also puts one cell in each row along x and y,
  // so two objects fit these hints.
  notUnique.BelongsToObject = {{0, 0, 0}, {1, 1, 0}};
  notUnique.Xhints = {{0, 0, 1}, {1, 0, 1}};
  notUnique.Yhints = {{0, 0, 1}, {1, 0, 1}};
  notUnique.FinishedModel = "Models/box.vox";
  StageDescription offGrid = GoodStage();
  // Here x is 7 in a grid 3 wide, so no such row exists.
  offGrid.Yhints.push_back({7, 0, 1});

  const struct {
    std::string name;
    std::string file;
    std::string message;
  } cases[] = {
      {"missing", (dir / "nothere.json").string(), "cannot be opened"},
      {"not JSON", SaveText("bad.json", "{\"StageSize\": "), "not valid JSON"},
      {"size 0", SaveText("size0.json", [] {
         std::string t = Game::Scripts::WriteStageFile(GoodStage());
         // The 20 characters replaced are exactly the searched text, up to and including the 3.
         // The edit depends on how WriteStageFile spaces its output: if the text were not found,
         // replace would throw.
         return t.replace(t.find("\"StageSize\": {\"x\": 3"), 20, "\"StageSize\": {\"x\": 0");
       }()), "StageSize.x must be 1..20"},
      {"wrong hint", Save("wrong.json", wrongHint), "error: Xhints entry (0, 0, 102) disagrees with the object"},
      {"missing model", Save("nomodel.json", noModel), "error: finished model \"Models/missing.vox\" is missing"},
      {"escaping model", Save("escaping.json", escaping), "leaves the asset root"},
      {"broken model", Save("broken.json", brokenModel), "finished model \"Models/broken.vox\" is unreadable"},
      {"not unique", Save("twice.json", notUnique), "not line-solvable, not unique"},
  };
  // Each case has a run to itself, so its exit code and message cannot come from another. All of
  // this is looked for on standard output, even for a file that cannot be opened.
  for (const auto& c : cases) {
    const ToolRun run = Tool({"check", c.file, "--assets", assets.string()});
    EXPECT_EQ(run.exitCode, 1) << c.name << "\n" << run.all();
    EXPECT_NE(run.out.find(c.file), std::string::npos) << c.name << "\n" << run.all();
    EXPECT_NE(run.out.find(c.message), std::string::npos) << c.name << "\n" << run.all();
  }

  // A hint on a row outside the grid is shown nowhere: worth a warning, not a failure.
  const std::string off = Save("offgrid.json", offGrid);
  const ToolRun warned = Tool({"check", off, "--assets", assets.string()});
  EXPECT_EQ(warned.exitCode, 0) << warned.all();
  EXPECT_NE(warned.out.find(off + ": warning: Yhints entry (7, 0, 1) names a row outside"), std::string::npos)
      << warned.out;
}

TEST_F(StageTool, CheckDecidesALargeOpenStageAndGivesUpOnlyWhenItsTimeRunsOut) {
  // Half the cells of a 10 x 10 x 10 box at random, every hint shown: line logic leaves most
  // cells open, and only the SAT solver finds the second solution in good time.
  StageDescription random;
  random.StageSize = {10, 10, 10};
  // The standard fixes the sequence of mt19937 for a given seed, and the cells take raw numbers
  // from it without a distribution, whose results may vary between libraries. The stage is
  // therefore the same everywhere, as long as the order of the three loops stays as it is.
  std::mt19937 pick(0);
  for (int z = 0; z < 10; ++z)
    for (int y = 0; y < 10; ++y)
      for (int x = 0; x < 10; ++x)
        if (pick() % 2) random.BelongsToObject.push_back({x, y, z});
  random.FinishedModel = "Models/box.vox";
  Game::Solver::ShowAllHints(random);
  const std::string file = Save("random.json", random);
  const ToolRun decided = Tool({"check", file, "--assets", assets.string()});
  EXPECT_EQ(decided.exitCode, 1) << decided.all();
  // Three axes of 10 x 10 rows make the 300 hints. The number of object cells is taken from the
  // stage, not written down.
  EXPECT_NE(decided.out.find(file + ": 10x10x10, " + std::to_string(random.BelongsToObject.size()) +
                             " object cells, 300 of 300 hints shown, not line-solvable, not unique"),
            std::string::npos)
      << decided.out;
  EXPECT_EQ(decided.out.find("unknown"), std::string::npos) << decided.out;
  const ToolRun solved = Tool({"solve", file});
  // solve exits with 0 here although the same stage fails check: a second solution is an answer
  // for solve but a defect for check.
  EXPECT_EQ(solved.exitCode, 0) << solved.all();
  EXPECT_NE(solved.out.find(" nodes, then the SAT solver\nverdict: not line-solvable, not unique"), std::string::npos)
      << solved.out;
  EXPECT_NE(solved.out.find("another solution:\ny = 0\n"), std::string::npos) << solved.out;

  // Without time the tool can still say that line logic does not suffice. Only uniqueness stays
  // open, and an open question has to fail the check rather than pass quietly.
  const ToolRun outOfTime = Tool({"check", file, "--assets", assets.string(), "--time-limit", "0"});
  EXPECT_EQ(outOfTime.exitCode, 1) << outOfTime.all();
  EXPECT_NE(outOfTime.out.find("not line-solvable, uniqueness unknown"), std::string::npos) << outOfTime.out;
  EXPECT_NE(outOfTime.out.find(file + ": error: uniqueness still open when the time limit of 0 s ran out"),
            std::string::npos)
      << outOfTime.out;

  // A stage line logic solves needs no time at all.
  const std::string good = Save("good.json", GoodStage());
  EXPECT_EQ(Tool({"check", good, "--assets", assets.string(), "--time-limit", "0"}).exitCode, 0);
}

TEST_F(StageTool, ChecksEveryFileEvenAfterABadOne) {
  const std::string good = Save("good.json", GoodStage());
  // Valid JSON, but an array where a stage is an object.
  const std::string bad = SaveText("bad.json", "[]");
  // The bad file comes first, so a report on the good one proves that the tool went on. One bad
  // file is enough to make the exit code 1.
  const ToolRun run = Tool({"check", bad, good, "--assets", assets.string()});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.out.find(bad + ": "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find(good + ": 3x3x3"), std::string::npos) << run.out;
}

TEST_F(StageTool, SolvePrintsTheRoundsAndTheSolutionByLayer) {
  const ToolRun run = Tool({"solve", Save("good.json", GoodStage())});
  EXPECT_EQ(run.exitCode, 0) << run.all();
  EXPECT_NE(run.out.find("round 1: "), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("verdict: line-solvable, unique"), std::string::npos) << run.out;
  // The layers are cut along y. Layers 0 and 2 hold one cell each and layer 1 the plus of five, 7
  // in all. The object looks the same along x and z, so this picture does not depend on which of
  // them runs across.
  EXPECT_NE(run.out.find("y = 0\n  ...\n  .#.\n  ...\ny = 1\n  .#.\n  ###\n  .#.\ny = 2\n"), std::string::npos)
      << run.out;
}

TEST_F(StageTool, SolveNamesAHintThatDisagreesWithTheObject) {
  StageDescription stage = GoodStage();
  // Zeroes the row of (1, 1, 0), (1, 1, 1) and (1, 1, 2). The rows through the centre along x and
  // y still ask for three cells, so the centre would have to be both filled and empty.
  for (V3& e : stage.Zhints)
    if (e.x == 1 && e.y == 1) e.z = 0;  // the row through the middle holds three
  const std::string file = Save("wrong.json", stage);
  const ToolRun run = Tool({"solve", file});
  // Having no solution is still a result for solve, so the exit code stays 0 even though the hint
  // is reported as an error.
  EXPECT_EQ(run.exitCode, 0) << run.all();
  EXPECT_NE(run.out.find(file + ": error: Zhints entry"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("(1, 1, 0) disagrees with the object"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("no solution"), std::string::npos) << run.out;
}

TEST_F(StageTool, SolveOfAnUnreadableFileNamesItAndExitsOne) {
  const std::string file = SaveText("broken.json", "{\"version\": 1");
  const ToolRun run = Tool({"solve", file});
  EXPECT_EQ(run.exitCode, 1);
  // solve reports an unreadable file on standard error, while check puts such a message into its
  // report on standard output.
  EXPECT_NE(run.err.find(file + ": not valid JSON"), std::string::npos) << run.err;
}

TEST_F(StageTool, SomethingOtherThanAFileGivenAsAStageOrModelIsAClearErrorNotAHang) {
  // Opening a FIFO for reading normally blocks until something opens it for writing, and nothing
  // here does. A tool that opened the path before looking at its type would wait forever.
  const auto fifo = dir / "pipe.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  std::filesystem::create_directory(dir / "folder.json");
  struct Case {
    std::vector<std::string> args;
    std::string why;
  };
  const Case cases[] = {
      {{"check", fifo.string()}, fifo.string() + ": not a regular file"},
      {{"solve", fifo.string()}, fifo.string() + ": not a regular file"},
      {{"check", (dir / "folder.json").string()}, (dir / "folder.json").string() + ": not a regular file"},
      {{"from-vox", fifo.string(), "--world", "2", "--name", "Pipe"}, fifo.string() + ": not a regular file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exitCode, 1);
    // Both streams are searched together because the commands in the table do not all report on
    // the same one.
    EXPECT_NE(run.all().find(c.why), std::string::npos) << run.all();
  }
}

TEST_F(StageTool, HintsWritesARepeatableStageThatStillChecks) {
  StageDescription big;
  big.StageSize = {6, 5, 4};
  // A cell belongs when x + y is above 2 and the sum is no multiple of 4. (3, 0, 0) gives 21 and
  // is in, (3, 1, 0) gives 24 and is out, and (0, 0, 0) already fails on x + y.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 4; ++z)
        if ((x * 7 + y * 3 + z * 5) % 4 != 0 && x + y > 2) big.BelongsToObject.push_back({x, y, z});
  big.FinishedModel = "Models/box.vox";
  // Saved without a single hint: choosing them is the work of the hints command, which needs only
  // the object.
  const std::string input = Save("big.json", big);
  const std::string first = (dir / "first.json").string();
  const std::string second = (dir / "second.json").string();

  const ToolRun run = Tool({"hints", input, "--seed", "7", "--out", first});
  ASSERT_EQ(run.exitCode, 0) << run.all();
  EXPECT_NE(run.err.find(input + ": "), std::string::npos) << run.err;
  ASSERT_EQ(Tool({"hints", input, "--seed", "7", "--out", second}).exitCode, 0);
  // The same input and seed must give the same bytes, so an author can make a stage again from its
  // seed.
  EXPECT_EQ(ReadText(first), ReadText(second));

  const auto written = Game::Scripts::ReadStageFile(first);
  ASSERT_TRUE(written) << written.error;
  EXPECT_EQ(written.stage->BelongsToObject, big.BelongsToObject);
  // The rows along x, y and z number 20, 24 and 30. Fewer than these 74 hints in the file means
  // that some were really hidden.
  EXPECT_LT(written.stage->Xhints.size() + written.stage->Yhints.size() + written.stage->Zhints.size(),
            5u * 4u + 6u * 4u + 6u * 5u);
  const ToolRun check = Tool({"check", first, "--assets", assets.string()});
  EXPECT_EQ(check.exitCode, 0) << check.all();

  // Without --out the stage goes to standard output.
  const ToolRun printed = Tool({"hints", input, "--seed", "7"});
  EXPECT_EQ(printed.exitCode, 0);
  // Equal to the file byte for byte, so messages for the author have to stay off standard output,
  // or a redirected stage would be spoiled.
  EXPECT_EQ(printed.out, ReadText(first));
}

// A write goes through a fresh temporary file of its own and is renamed into place: nothing
// planted beside the target is written through, and a target that is not a file is refused.
TEST_F(StageTool, WritesNeverGoThroughAPlantedLinkAndATargetThatIsNotAFileIsRefused) {
  namespace fs = std::filesystem;
  const std::string input = Save("good.json", GoodStage());
  // The target of the planted links. Its text must survive every case, which shows that no write
  // followed a link.
  const fs::path victim = dir / "victim.txt";
  WriteText(victim, "precious");
  const fs::path out = dir / "out.json";
  const fs::path vox = assets / "Models/box.vox";
  const fs::path defaultTarget = assets / "Stages/World_1/Boxy.json";
  struct Case {
    const char* name;
    // Called inside the loop after the clean-up, not while the table is built, because several
    // cases plant different things at the same path.
    std::function<void()> plant;
    std::vector<std::string> args;
    int exitCode;
    fs::path written;  // a regular file with the stage afterwards, when the run succeeds
  };
  const Case cases[] = {
      {"a link at the old temporary name", [&] { fs::create_symlink(victim, dir / "out.json.tmp"); },
       {"hints", input, "--out", out.string()}, 0, out},
      {"a link at the from-vox temporary name",
       [&] {
         fs::create_directories(defaultTarget.parent_path());
         fs::create_symlink(victim, defaultTarget.string() + ".tmp");
       },
       {"from-vox", vox.string(), "--world", "1", "--name", "Boxy", "--assets", assets.string()}, 0, defaultTarget},
      {"--out a link", [&] { fs::create_symlink(victim, out); }, {"hints", input, "--out", out.string()}, 2, {}},
      {"--out a dangling link", [&] { fs::create_symlink(dir / "nowhere", out); }, {"hints", input, "--out", out.string()}, 2, {}},
      {"--out a folder", [&] { fs::create_directory(out); }, {"hints", input, "--out", out.string()}, 2, {}},
      {"--out a FIFO", [&] { ::mkfifo(out.c_str(), 0644); }, {"hints", input, "--out", out.string()}, 2, {}},
      {"from-vox --out a link", [&] { fs::create_symlink(victim, out); },
       {"from-vox", vox.string(), "--world", "1", "--name", "Boxy", "--out", out.string()}, 2, {}},
      {"the from-vox default a dangling link",
       [&] {
         fs::create_directories(defaultTarget.parent_path());
         fs::create_symlink(dir / "nowhere", defaultTarget);
       },
       {"from-vox", vox.string(), "--world", "1", "--name", "Boxy", "--assets", assets.string()}, 2, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears what the case before left behind, since planting onto an existing name would fail.
    // remove_all deletes a link itself and not what it points to, so the victim file stays.
    for (const fs::path& p : {out, fs::path(out.string() + ".tmp"), defaultTarget, fs::path(defaultTarget.string() + ".tmp")})
      fs::remove_all(p);
    c.plant();
    const ToolRun run = Tool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.all();
    EXPECT_EQ(ReadText(victim), "precious");
    // Writing through a dangling link would create the file it points to, so its absence is
    // checked as well.
    EXPECT_FALSE(fs::exists(dir / "nowhere"));
    if (c.exitCode == 2) {
      // The message names --out even in the case that relies on the default target of from-vox.
      EXPECT_NE(run.err.find("--out takes a regular file to replace or a new name"), std::string::npos) << run.err;
    } else {
      // symlink_status looks at the path itself. Without it a link to a regular file would pass as
      // well.
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(c.written))) << c.written;
      EXPECT_TRUE(Game::Scripts::ReadStageFile(c.written.string())) << c.written;
    }
  }
}

TEST_F(StageTool, HintsKeepingTheDifficultyStaysWithinItsRounds) {
  StageDescription big;
  big.StageSize = {6, 5, 4};
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 5; ++y)
      for (int z = 0; z < 4; ++z)
        if ((x * 7 + y * 3 + z * 5) % 4 != 0 && x + y > 2) big.BelongsToObject.push_back({x, y, z});
  big.FinishedModel = "Models/box.vox";
  const std::string input = Save("big.json", big);
  const std::string freely = (dir / "free.json").string();
  const std::string kept = (dir / "kept.json").string();
  // Run without a bound first, to prove that this object would otherwise take at least five
  // rounds. Only then does a bound of 4 have something to do.
  const ToolRun free = Tool({"hints", input, "--out", freely});
  ASSERT_EQ(free.exitCode, 0) << free.all();
  EXPECT_NE(Tool({"solve", freely}).out.find("round 5: "), std::string::npos) << "the bound below would be idle";
  const ToolRun run = Tool({"hints", input, "--keep-difficulty", "4", "--out", kept});
  ASSERT_EQ(run.exitCode, 0) << run.all();
  EXPECT_NE(run.err.find("line logic takes 4 rounds\n"), std::string::npos) << run.err;
  const ToolRun solve = Tool({"solve", kept});
  EXPECT_NE(solve.out.find("round 4: "), std::string::npos) << solve.out;
  // Round 4 is reached and round 5 is not, so the hints use the bound in full without passing it.
  EXPECT_EQ(solve.out.find("round 5: "), std::string::npos) << solve.out;
  EXPECT_NE(solve.out.find("verdict: line-solvable, unique"), std::string::npos) << solve.out;

  // Every hint shown already takes four rounds: a bound of three cannot be kept.
  const std::string never = (dir / "never.json").string();
  const ToolRun tooTight = Tool({"hints", input, "--keep-difficulty", "3", "--out", never});
  EXPECT_EQ(tooTight.exitCode, 1);
  EXPECT_NE(tooTight.err.find(input + ": even with every hint shown line logic takes 4 rounds"), std::string::npos)
      << tooTight.err;
  // A refused request must leave no file, so that a stage breaking the bound is not mistaken for a
  // result.
  EXPECT_FALSE(std::filesystem::exists(never));
}

TEST_F(StageTool, HintsRefusesAnObjectThatEveryHintLeavesAmbiguous) {
  StageDescription checker;
  checker.StageSize = {2, 2, 2};
  // Each of the 12 rows holds two cells, one of them in the object. The four other cells give the
  // same hint of 1 in every row, so even all hints together cannot tell the two objects apart.
  checker.BelongsToObject = {{0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
  const std::string input = Save("checker.json", checker);
  const std::string target = (dir / "out.json").string();
  const ToolRun run = Tool({"hints", input, "--out", target});
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find(input + ": even with every hint shown"), std::string::npos) << run.err;
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(StageTool, BadUsageExitsTwoWithTheUsage) {
  const std::string good = Save("good.json", GoodStage());
  // The stage file is a good one, so a failure must come from the arguments. Values such as 5s and
  // 12abc begin with a valid number and test that the whole text is read, and nan is a word that
  // floating-point parsing can accept although it is no usable limit.
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, "usage: hintcube-stage COMMAND"},
      {{"frobnicate"}, "unknown command 'frobnicate'"},
      {{"check"}, "no stage file given"},
      {{"check", good, "--colour", "red"}, "unknown option '--colour'"},
      {{"check", good, "--assets"}, "option --assets needs a value"},
      {{"check", good, "--time-limit", "-1"}, "--time-limit needs a number of seconds from 0 up (got '-1')"},
      {{"check", good, "--time-limit", "ten"}, "--time-limit needs a number of seconds"},
      {{"check", good, "--time-limit", "5s"}, "--time-limit needs a number of seconds"},
      {{"solve", good, "--time-limit", "nan"}, "--time-limit needs a number of seconds"},
      {{"solve", good, good}, "give exactly one stage file"},
      {{"hints", good, "--seed", "-3"}, "--seed needs a whole number"},
      {{"hints", good, "--seed", "12abc"}, "--seed needs a whole number"},
      {{"hints", good, "--keep-difficulty", "0"}, "--keep-difficulty needs a number of rounds from 1 up (got '0')"},
      {{"hints", good, "--keep-difficulty", "easy"}, "--keep-difficulty needs a number of rounds"},
  };
  for (const auto& c : cases) {
    const ToolRun run = Tool(c.args);
    // Exit code 2 is kept for wrong usage, apart from the 1 that a bad stage gives.
    EXPECT_EQ(run.exitCode, 2) << c.message << "\n" << run.all();
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.all();
  }
}

TEST_F(StageTool, HelpListsEveryCommand) {
  const ToolRun run = Tool({"--help"});
  EXPECT_EQ(run.exitCode, 0);
  // The spaces around the name matter: a command has to stand indented in the list, and a mention
  // in the middle of a sentence does not count.
  for (const char* name : {"check", "solve", "hints"})
    EXPECT_NE(run.out.find(std::string("  ") + name + " "), std::string::npos) << run.out;
  // Help that was asked for goes to standard output with exit code 0, and after a command it shows
  // the usage of that command alone, with no stage file needed.
  const ToolRun one = Tool({"hints", "--help"});
  EXPECT_EQ(one.exitCode, 0);
  EXPECT_NE(one.out.find("usage: hintcube-stage hints FILE [--seed N] [--keep-difficulty ROUNDS] [--out FILE]"),
            std::string::npos);
}

}  // namespace
