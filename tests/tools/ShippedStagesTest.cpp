// Every stage we ship, read the way the game reads it: it must be line-solvable and unique with
// the hints it shows, and its finished model must be readable and cover exactly its object.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "model/StageAssets.h"
#include "model/VoxModel.h"
#include "platform/io/Resources.h"
#include "solver/Analysis.h"
#include "solver/HintGrid.h"
#include "support/TempDir.h"
#include "tools/ToolRun.h"

namespace Game::Scripts {
namespace {

namespace fs = std::filesystem;

// Walks the shipped asset folder and holds what it finds to the rules of the game, partly stage by
// stage and partly across whole worlds. ShippedStages turns the folder tree into a sorted list of
// world and name, which feeds the parameterised tests and most of the tests over the full set. The
// fixture loads one stage through the game's own asset functions, and the bodies then pass it to
// the solver or compare it with its model. The remaining tests compare the files with the world
// list, run the stage tool over them and look at how difficulty grows.
struct ShippedStage {
  int world = 0;
  std::string name;
};

void PrintTo(const ShippedStage& s, std::ostream* os) { *os << "World_" << s.world << "/" << s.name; }

// Built from the asset folder directly and not through Engine::Resources, because the stage list
// is needed to create the parameterised tests, before a SetUp has set the root.
const fs::path STAGES = fs::path(HINTCUBE_ASSET_DIR) / "Stages";

std::vector<ShippedStage> ShippedStages() {
  std::vector<ShippedStage> stages;
  // World_1 and World_12 match, while World_0 and World_01 do not, so a number has just one
  // spelling.
  const std::regex worldFolder("World_([1-9][0-9]*)");
  std::error_code ec;
  // With the error code given, a Stages folder that cannot be opened yields an empty list and no
  // exception. The tests over all worlds assert that the list is not empty.
  for (const auto& folder : fs::directory_iterator(STAGES, ec)) {
    std::smatch m;
    // The match keeps iterators into this string, and m[1] is still read in the inner loop, so the
    // name has to be a local that lives that long.
    const std::string name = folder.path().filename().string();
    if (!folder.is_directory() || !std::regex_match(name, m, worldFolder)) continue;
    for (const auto& file : fs::directory_iterator(folder.path())) {
      if (file.path().extension() == ".json") stages.push_back({std::stoi(m[1]), file.path().stem().string()});
    }
  }
  // Directory order is unspecified. Sorting by the number, then by name, keeps the order of the
  // tests stable and puts world 10 after world 9.
  std::sort(stages.begin(), stages.end(),
            [](const auto& a, const auto& b) { return a.world != b.world ? a.world < b.world : a.name < b.name; });
  return stages;
}

class ShippedStageTest : public ::testing::TestWithParam<ShippedStage> {
 protected:
  // A fatal failure here makes GoogleTest skip the test body, which is why the bodies use stage_
  // without testing it again.
  void SetUp() override {
    Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
    std::string error;
    stage_ = FindStageAsset(GetParam().world, GetParam().name, &error);
    ASSERT_TRUE(stage_) << error;
  }
  std::optional<StageDescription> stage_;
};

TEST_P(ShippedStageTest, IsLineSolvableAndUniqueAndItsSolutionIsItsObject) {
  using namespace Game::Solver;
  const StageAnalysis analysis = Analyse(HintGrid::FromStage(*stage_));
  EXPECT_TRUE(analysis.lineSolvable);
  EXPECT_EQ(analysis.uniqueness, Uniqueness::Unique) << ToString(analysis.uniqueness);
  // One flag per cell, compared with the solution index by index. The sizes are asserted first so
  // that the loop stays inside both.
  const std::vector<bool> object = ObjectCells(*stage_);
  ASSERT_EQ(analysis.solution.size(), object.size());
  for (std::size_t i = 0; i < object.size(); ++i) {
    // Fatal on purpose: a wrong solution may differ in very many cells, and the first one is
    // enough to report.
    ASSERT_EQ(analysis.solution[i] == Cell::Object, object[i]) << "the hints lead elsewhere at cell " << i;
  }
  const int volume = stage_->StageSize.x * stage_->StageSize.y * stage_->StageSize.z;
  // At least one cell has to lie outside the object: a 3 x 3 x 3 stage may have at most 26 object
  // cells.
  EXPECT_LT(static_cast<int>(stage_->BelongsToObject.size()), volume) << "nothing to break";
}

TEST_P(ShippedStageTest, HasAFinishedModelThatCoversExactlyItsObject) {
  std::string error;
  const auto bytes = Engine::Resources::ReadBytes(stage_->FinishedModel, &error);
  ASSERT_TRUE(bytes) << error;
  const VoxReadResult model = ReadVox(*bytes, stage_->FinishedModel);
  ASSERT_TRUE(model) << model.error;
  // The model has axes of its own. The stage's size is converted to the model's axes here, while
  // the voxels below are converted back to the grid's.
  EXPECT_EQ(model.model->size, GridToVox(stage_->StageSize));
  // Sets make the order of voxels and cells irrelevant, and tuples bring the ordering that
  // std::set needs. Only positions are compared, so other voxel data plays no part.
  std::set<std::tuple<int, int, int>> voxels, cells;
  for (const Voxel& v : model.model->voxels) {
    const V3 c = VoxToGrid({v.x, v.y, v.z});
    voxels.insert({c.x, c.y, c.z});
  }
  for (const V3& c : stage_->BelongsToObject) cells.insert({c.x, c.y, c.z});
  EXPECT_EQ(voxels, cells);
}

// Enough stays hidden that the zeros and one view never finish a stage: a share of all hints,
// more from world 4 on, and from world 3 on no axis shows most of its rows.
TEST_P(ShippedStageTest, HidesItsShareOfHintsAndShowsNoAxisMostly) {
  using namespace Game::Solver;
  const int world = GetParam().world;
  const HintGrid grid = HintGrid::FromStage(*stage_);
  // A 3 x 3 x 3 stage has 9 rows per axis, 27 in all. Before world 4 at least 10 of them must be
  // hidden (9 / 27 is 0.33, below 0.35), and from world 4 on at least 14 (13 / 27 is 0.48, below
  // 0.5).
  int shown[3] = {0, 0, 0}, rows[3] = {0, 0, 0};
  for (int row = 0; row < grid.rowCount(); ++row) {
    // The axis serves as an index into both arrays and, further down, into "XYZ", so its values
    // have to be 0, 1 and 2 in that order.
    const int axis = static_cast<int>(grid.AxisOf(row));
    ++rows[axis];
    shown[axis] += grid.Hint(row) != NO_HINT;
  }
  const int total = rows[0] + rows[1] + rows[2];
  const double hidden = 1.0 - static_cast<double>(shown[0] + shown[1] + shown[2]) / total;
  EXPECT_GE(hidden, world >= 4 ? 0.5 : 0.35) << "hints hidden: " << shown[0] + shown[1] + shown[2] << " of " << total
                                             << " shown";
  if (world >= 3) {
    // Checked for each axis by itself, since a good total could still hide one axis that shows
    // nearly everything. With 9 rows the limit is 6.75, so 6 may be shown.
    for (int axis = 0; axis < 3; ++axis)
      EXPECT_LE(shown[axis], 0.75 * rows[axis]) << "axis " << "XYZ"[axis] << " shows " << shown[axis] << " of "
                                                << rows[axis] << " rows";
  }
}

INSTANTIATE_TEST_SUITE_P(Assets, ShippedStageTest, ::testing::ValuesIn(ShippedStages()),
                         [](const ::testing::TestParamInfo<ShippedStage>& info) {
                           // GoogleTest wants these names unique and made of letters, digits and
                           // underscores, so a stage file's name has to keep to those too. The
                           // world number keeps equal names in two worlds apart.
                           return "World" + std::to_string(info.param.world) + "_" + info.param.name;
                         });

TEST(ShippedStagesTest, WorldsCountFromOneWithoutGapsAndNoStageNameRepeats) {
  // The record table keeps times by stage name alone, so one name in two worlds would share
  // a record.
  std::map<std::string, int> worldOf;
  std::set<int> worlds;
  for (const ShippedStage& s : ShippedStages()) {
    worlds.insert(s.world);
    // On a repeated name emplace leaves the first entry alone and returns it, so the message can
    // give both worlds.
    const auto [at, fresh] = worldOf.emplace(s.name, s.world);
    EXPECT_TRUE(fresh) << s.name << " is in world " << at->second << " and world " << s.world;
  }
  // Fatal, because the next two lines dereference the ends of the set.
  ASSERT_FALSE(worlds.empty()) << "no stages under " << STAGES;
  EXPECT_EQ(*worlds.begin(), 1);
  // The set holds distinct numbers that start at 1, so its largest equals its size only without a
  // gap: 1, 2, 4 has a largest of 4 but a size of 3.
  EXPECT_EQ(*worlds.rbegin(), static_cast<int>(worlds.size())) << "a world number is missing";
}

}  // namespace
}  // namespace Game::Scripts

namespace Game::Scripts {
namespace {

TEST(ShippedStagesTest, TheWorldListNamesEveryStageFileOnceInItsOwnWorld) {
  std::ifstream in(STAGES / "Worlds.json");
  ASSERT_TRUE(in) << "missing " << (STAGES / "Worlds.json");
  // The last argument turns exceptions off: bad JSON comes back as a discarded value, which the
  // next line reports.
  const nlohmann::json worlds = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(worlds.is_discarded()) << "Worlds.json is not valid JSON";
  std::set<std::pair<int, std::string>> listed, files;
  int expectedWorld = 1;
  for (const auto& world : worlds.at("Worlds")) {
    const int number = world.at("World").get<int>();
    EXPECT_EQ(number, expectedWorld++) << "worlds are listed in order from 1";
    for (const auto& stage : world.at("Stages")) {
      // The set would swallow a repeated entry, so it is caught here through the result of insert.
      EXPECT_TRUE(listed.insert({number, stage.get<std::string>()}).second) << stage << " is listed twice";
    }
  }
  for (const ShippedStage& s : ShippedStages()) files.insert({s.world, s.name});
  // Equality works both ways: it fails for a file the list leaves out, for a listed name without a
  // file, and for a stage listed under another world, because the world is part of each pair.
  EXPECT_EQ(listed, files);
}

}  // namespace
}  // namespace Game::Scripts

namespace Game::Scripts {
namespace {

// What CI asks of every stage file we ship, asked of the stage author's own tool: every .json
// under assets/Stages/ except the play order, wherever it lies.
TEST(ShippedStagesTest, EveryStageFilePassesTheStageCheck) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(STAGES))
    if (entry.is_regular_file() && entry.path().extension() == ".json" && entry.path().filename() != "Worlds.json")
      files.push_back(entry.path().string());
  std::sort(files.begin(), files.end());
  ASSERT_FALSE(files.empty()) << "no stages under " << STAGES;

  // All files go to a single run of the tool, so one exit code covers the whole set.
  std::vector<std::string> args{"check"};
  args.insert(args.end(), files.begin(), files.end());
  TestSupport::TempDir scratch;
  const ToolTest::ToolRun run = ToolTest::RunStageTool(args, scratch.path());
  EXPECT_EQ(run.exitCode, 0) << run.all();
  // An exit code of 0 alone would not show that the tool looked at each file, so its report has to
  // mention every one.
  for (const std::string& file : files)
    EXPECT_NE(run.out.find(file + ": "), std::string::npos) << file << " is not reported\n" << run.out;
  EXPECT_EQ(run.out.find("not line-solvable"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("error"), std::string::npos) << run.out;
  // Looked for separately, because a check that only warns still exits with 0.
  EXPECT_EQ(run.out.find("warning"), std::string::npos) << run.out;
}

// A world leads from its easiest stage to its hardest, as the menus list it, and the game opens
// with a 3 x 3 x 3 stage.
TEST(ShippedStagesTest, EachWorldRunsFromItsEasiestStageToItsHardest) {
  using namespace Game::Solver;
  Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
  std::set<int> worlds;
  for (const ShippedStage& s : ShippedStages()) worlds.insert(s.world);
  ASSERT_FALSE(worlds.empty());
  for (int world : worlds) {
    // Taken from ListStageAssets and not from the sorted ShippedStages, since the listed order is
    // the very thing being judged.
    const std::vector<std::string> order = ListStageAssets(world);
    // Starts again at 0 for each world, so a world may open easier than the one before it ended.
    // Equal scores in a row are accepted.
    int previous = 0;
    std::string previousName;
    for (std::size_t i = 0; i < order.size(); ++i) {
      std::string error;
      const auto stage = FindStageAsset(world, order[i], &error);
      ASSERT_TRUE(stage) << error;
      const int difficulty = Analyse(HintGrid::FromStage(*stage)).difficulty.score;
      EXPECT_GE(difficulty, previous) << "World_" << world << ": " << order[i] << " (difficulty " << difficulty
                                      << ") comes after " << previousName << " (difficulty " << previous << ")";
      previous = difficulty;
      previousName = order[i];
      if (world == 1 && i == 0) {
        EXPECT_EQ(stage->StageSize, V3(3, 3, 3)) << order[i] << " opens the game";
      }
    }
  }
}


// Six worlds of twenty that get harder: each world's median figure above the one before, a
// gentle first world and a last one with a few stages far beyond the rest.
TEST(ShippedStagesTest, SixWorldsOfTwentyWhoseMedianDifficultyRises) {
  using namespace Game::Solver;
  Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
  // A map walks its worlds by rising number, which the comparison with the previous median relies
  // on.
  std::map<int, std::vector<int>> figures;
  for (const ShippedStage& s : ShippedStages()) {
    std::string error;
    const auto stage = FindStageAsset(s.world, s.name, &error);
    ASSERT_TRUE(stage) << error;
    figures[s.world].push_back(Analyse(HintGrid::FromStage(*stage)).difficulty.score);
  }
  ASSERT_EQ(figures.size(), 6u);
  // Takes its values by copy because it sorts them. For an even count it averages the middle two
  // with integer division: for 20 values those at index 9 and 10, and 14 and 17 give 15. The list
  // must not be empty, which holds here because an entry is created together with its first score.
  auto median = [](std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  int previous = 0;
  for (const auto& [world, values] : figures) {
    EXPECT_EQ(values.size(), 20u) << "World_" << world;
    const int m = median(values);
    // Strictly greater, unlike the order inside a world: two worlds with equal medians fail, and
    // the first world needs a median of at least 1.
    EXPECT_GT(m, previous) << "World_" << world << "'s median difficulty";
    previous = m;
  }
  EXPECT_LE(median(figures[1]), 15);
  EXPECT_GE(median(figures[6]), 60);
  EXPECT_GE(std::count_if(figures[6].begin(), figures[6].end(), [](int d) { return d >= 100; }), 3);
}

}  // namespace
}  // namespace Game::Scripts
