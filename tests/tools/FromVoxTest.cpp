// hintcube-stage from-vox, run as an author runs it: a voxel model in, a stage file out.
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace {

using Game::Scripts::V3;
using Game::Scripts::VoxModel;
using ToolTest::ReadText;
using ToolTest::ToolRun;
namespace fs = std::filesystem;

// An output stream does not create folders, so the parents are made first. Binary mode writes the
// bytes unchanged, and the temporary stream closes at the end of its statement, so the file is
// complete before the tool reads it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// An L of three voxels standing up in MagicaVoxel (z up), in two colours, in a 2 x 1 x 3 box.
VoxModel StandingL() {
  VoxModel m;
  m.size = {2, 1, 3};
  // Each voxel is x, y, z and a colour number counted from 1, so colour 5 is palette[4] and colour
  // 9 is palette[8].
  m.voxels = {{0, 0, 0, 5}, {1, 0, 0, 9}, {0, 0, 1, 5}, {0, 0, 2, 5}};
  m.palette[4] = {200, 40, 40, 255};
  m.palette[8] = {20, 20, 200, 255};
  return m;
}

std::string Bytes(const VoxModel& m) {
  const auto bytes = Game::Scripts::WriteVox(m);
  return {bytes.begin(), bytes.end()};
}

// Gives each test its own folder with an asset tree inside, so a stage written by one test cannot
// be found by another.
class FromVox : public ::testing::Test {
 protected:
  ToolRun Tool(const std::vector<std::string>& args) { return ToolTest::RunStageTool(args, dir.path()); }
  // Stores a model inside the asset tree and returns its full path, ready to be a tool argument.
  std::string Model(const std::string& name, const std::string& bytes) {
    WriteBytes(assets / "Models" / name, bytes);
    return (assets / "Models" / name).string();
  }

  TestSupport::TempDir dir;
  // Built from dir, so it must stay declared after it: members are initialised in the order of
  // their declaration.
  fs::path assets = dir / "assets";
};

TEST_F(FromVox, TurnsAModelIntoAStageInGridAxesWithEveryHintShown) {
  const std::string model = Model("Ell.vox", Bytes(StandingL()));
  const ToolRun run = Tool({"from-vox", model, "--world", "2", "--name", "Ell", "--assets", assets.string()});
  ASSERT_EQ(run.exitCode, 0) << run.out << run.err;

  // The tool is given no --out here, so the path follows from --assets, --world and --name.
  const fs::path file = assets / "Stages/World_2/Ell.json";
  const auto read = Game::Scripts::ReadStageFile(file.string());
  ASSERT_TRUE(read) << read.error;
  const auto& stage = *read.stage;
  EXPECT_EQ(stage.StageSize, (V3{2, 3, 1}));  // the model's height is the grid's y
  // The voxel at height 2, (0, 0, 2), becomes the cell (0, 2, 0). The model is one voxel deep, so
  // grid z is 0 throughout.
  const std::set<std::tuple<int, int, int>> expected{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 2, 0}};
  std::set<std::tuple<int, int, int>> cells;
  for (const V3& c : stage.BelongsToObject) cells.insert({c.x, c.y, c.z});
  EXPECT_EQ(cells, expected);
  EXPECT_EQ(stage.FinishedModel, "Models/Ell.vox");
  EXPECT_EQ(stage.PaintColor, Game::Scripts::ToColor({200, 40, 40, 255}));  // three voxels to one
  EXPECT_EQ(stage.Xhints.size(), 3u);  // rows along X: 3 (y) x 1 (z)
  // Rows along Y: 2 (x) x 1 (z). Rows along Z: 2 (x) x 3 (y), which makes 6.
  EXPECT_EQ(stage.Yhints.size(), 2u);
  EXPECT_EQ(stage.Zhints.size(), 6u);

  // Ready for the next steps of an author: the checker finds its model, hints picks a set.
  EXPECT_EQ(Tool({"check", file.string(), "--assets", assets.string()}).exitCode, 0);
  // Input and output are the same file, so the tool must have read the stage before it writes.
  EXPECT_EQ(Tool({"hints", file.string(), "--out", file.string()}).exitCode, 0);
}

TEST_F(FromVox, NeverReplacesAStageUnlessTheAuthorNamesItWithOut) {
  const std::string model = Model("Ell.vox", Bytes(StandingL()));
  const fs::path file = assets / "Stages/World_1/Ell.json";
  // The text is no valid stage. It shows that the first run leaves the file alone, and a
  // successful read after the second run proves a replacement.
  WriteBytes(file, "keep me");
  const ToolRun again = Tool({"from-vox", model, "--world", "1", "--name", "Ell", "--assets", assets.string()});
  EXPECT_EQ(again.exitCode, 1);
  EXPECT_NE(again.err.find("a stage is already there"), std::string::npos) << again.err;
  EXPECT_EQ(ReadText(file), "keep me");

  const ToolRun replace = Tool({"from-vox", model, "--world", "1", "--name", "Ell", "--assets", assets.string(),
                            "--out", file.string()});
  EXPECT_EQ(replace.exitCode, 0) << replace.err;
  EXPECT_TRUE(Game::Scripts::ReadStageFile(file.string())) << ReadText(file);
}

TEST_F(FromVox, AModelOutsideTheAssetsIsNamedWhereTheGameWillLookForIt) {
  // A sibling of the asset folder, so the stage cannot name the model by its present place.
  const fs::path outside = dir / "work/Ell.vox";
  WriteBytes(outside, Bytes(StandingL()));
  const ToolRun run = Tool({"from-vox", outside.string(), "--world", "1", "--name", "Ell", "--assets", assets.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // The run succeeds and writes the stage, but the model is not copied: the message on standard
  // error tells the author to do it.
  EXPECT_NE(run.err.find("copy it to " + (assets / "Models/Ell.vox").string()), std::string::npos) << run.err;
  const auto read = Game::Scripts::ReadStageFile((assets / "Stages/World_1/Ell.json").string());
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.stage->FinishedModel, "Models/Ell.vox");
}

TEST_F(FromVox, BadInputGivesAClearMessageAndWritesNothing) {
  VoxModel tooTall = StandingL();
  // Only the box grows, while the voxels stay the same, so it is the size alone that is refused.
  // The limit is 20 cells a side.
  tooTall.size = {2, 1, 21};  // 21 high once z becomes y
  VoxModel empty = StandingL();
  empty.voxels.clear();
  VoxModel full;
  full.size = {1, 1, 2};
  // Both cells of a 1 x 1 x 2 box are filled, which leaves no cell outside the object.
  full.voxels = {{0, 0, 0, 1}, {0, 0, 1, 1}};
  const std::string good = Model("Good.vox", Bytes(StandingL()));

  // Exit code 1 stands for a model that cannot be used, 2 for wrong arguments. The usage cases
  // pass a good model, so that the argument under test is the only thing wrong.
  const struct {
    const char* what;
    std::vector<std::string> args;
    int exitCode;
    std::string message;
  } cases[] = {
      {"a missing model", {(dir / "none.vox").string(), "--world", "1", "--name", "A"}, 1, "none.vox: cannot read"},
      {"a damaged model", {Model("Bad.vox", "VOX \x96"), "--world", "1", "--name", "A"}, 1, "Bad.vox: "},
      {"a model too tall", {Model("Tall.vox", Bytes(tooTall)), "--world", "1", "--name", "A"}, 1,
       "the model is 2x21x1 in grid axes"},
      {"an empty model", {Model("Empty.vox", Bytes(empty)), "--world", "1", "--name", "A"}, 1, "has no voxels"},
      {"a full model", {Model("Full.vox", Bytes(full)), "--world", "1", "--name", "A"}, 1, "nothing to break"},
      {"world 0", {good, "--world", "0", "--name", "A"}, 2, "--world needs a world number from 1 up"},
      {"a world that is no number", {good, "--world", "two", "--name", "A"}, 2, "--world needs"},
      {"a name that leaves its folder", {good, "--world", "1", "--name", "../A"}, 2, "--name needs a stage name"},
      {"no name", {good, "--world", "1"}, 2, "--world and --name are needed"},
      {"two models", {good, good, "--world", "1", "--name", "A"}, 2, "exactly one .vox model"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> args{"from-vox"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"--assets", assets.string()});
    const ToolRun run = Tool(args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The cases share one asset folder, so a stage written by an early case would also fail the
    // later ones.
    EXPECT_FALSE(fs::exists(assets / "Stages")) << "wrote a stage anyway";
  }
}

}  // namespace
