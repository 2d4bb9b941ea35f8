// Stars, par times and worlds that open in turn, as a player meets them from the title: on a
// small set of worlds made of the tiny fixture stage (three blocks to break around a bar).
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "app/scenes/MenuKit.h"
#include "input/GameInput.h"
#include "platform/render/Camera.h"
#include "platform/render/VoxelMesh.h"
#include "platform/ui/UI.h"
#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "platform/core/GameObject.h"
#include "platform/io/Json.h"
#include "platform/io/Preferences.h"
#include "solver/ParTime.h"
#include "stage/StageManager.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Game::Scripts::PersistentState;
using TestSupport::GameWorld;

const fs::path FIXTURES = fs::path(HINTCUBE_SOURCE_DIR) / "tests" / "fixtures";

// Breaks the four blocks around the bar: the stage is won with every life.
constexpr const char* WIN_TINY = "tap-block 0 0 0\ntap-block 2 0 0\ntap-block 0 0 1\ntap-block 2 0 1\nwait 260\n";

// World 1 holds A, B and C (two wins open world 2), world 2 holds F, and world 5, which the
// play order does not list, holds H. Each stage is the tiny fixture.
class StarsFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path assets = dir_.path() / "assets";
    fs::create_directories(assets);
    fs::copy(fs::path(HINTCUBE_ASSET_DIR) / "Audio", assets / "Audio", fs::copy_options::recursive);
    fs::create_directories(assets / "Models");
    fs::copy_file(FIXTURES / "Models" / "Bar.vox", assets / "Models" / "Bar.vox");
    const fs::path tiny = FIXTURES / "Stages" / "World_1" / "Tiny.json";
    for (const auto& [world, stage] : {std::pair{1, "A"}, {1, "B"}, {1, "C"}, {2, "F"}, {5, "H"}}) {
      const fs::path folder = assets / "Stages" / ("World_" + std::to_string(world));
      fs::create_directories(folder);
      fs::copy_file(tiny, folder / (std::string(stage) + ".json"));
    }
    std::ofstream(assets / "Stages" / "Worlds.json")
        << R"({"Worlds": [{"World": 1, "Stages": ["A", "B", "C"]}, {"World": 2, "Stages": ["F"]}]})";
    options_.assets = assets;
    const auto read = Game::Scripts::ReadStageFile(tiny.string());
    ASSERT_TRUE(read) << read.error;
    par_ = Game::Solver::ParTimeOf(*read.stage);
  }

  // From the title into stage `stage` of world 1.
  static std::string Into(const std::string& stage, int world = 1) {
    return "wait 20\ntap-ui PlayButton\nwait 20\ntap-ui World_" + std::to_string(world) + "\nwait 20\ntap-ui Stage_" +
           stage + "\nwait 20\n";
  }

  // Which of the three stars under `owner` are drawn earned, as "110": a full star has the child
  // "Earned", one still to earn an outline.
  static std::string Earned(GameWorld& game, const std::string& owner) { return Marks(game, owner, "Earned"); }
  // Which of the won panel's stars carry the "New" tag.
  static std::string Fresh(GameWorld& game) { return Marks(game, "WonStars", "New"); }

  static std::string Marks(GameWorld& game, const std::string& owner, const std::string& mark) {
    Engine::GameObject* root = game.Find(owner);
    if (!root) return "no " + owner;
    std::string marks;
    for (int star = 1; star <= PersistentState::MAX_STARS; ++star) {
      Engine::GameObject* slot = FindBelow(*root, "Star_" + std::to_string(star));
      if (!slot) return "no star " + std::to_string(star);
      marks += slot->FindChild(mark) ? '1' : '0';
    }
    return marks;
  }

  static Engine::GameObject* FindBelow(Engine::GameObject& root, const std::string& name) {
    if (Engine::GameObject* child = root.FindChild(name)) return child;
    for (const auto& child : root.children())
      if (Engine::GameObject* found = FindBelow(*child, name)) return found;
    return nullptr;
  }

  TestSupport::TempDir dir_;
  GameWorld::Options options_;
  int par_ = 0;
};

TEST_F(StarsFlow, AFreshPlayerFindsTheFirstWorldOpenTheNextLockedWithItsRuleAndAWorldOutsideThePlayOrderOpen) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  ASSERT_EQ(game.Play("wait 20\nexpect-text TotalStars \"0\"\ntap-ui PlayButton\nwait 20\n"
                      "expect-text World_1 \"0 / 3\"\nexpect-text World_1 \"0 / 9\"\n"
                      "expect-text World_2 \"Win 2 stages of World 1\"\nexpect-text World_5 \"0 / 1\"\n"
                      "tap-ui World_2\nwait 20\nexpect-log \"World 2 is locked: Win 2 stages of World 1\"\n"),
            0)
      << log.Text();
  EXPECT_EQ(game.ActiveScene(), "WorldChoice") << "a locked world does not open";
  EXPECT_NE(game.Find("World_2")->FindChild("LockIcon"), nullptr);
  ASSERT_EQ(game.Play("tap-ui World_5\nwait 20\nexpect-text Title \"World 5\"\n"
                      "expect-text Stage_H \"Stage 1 - ???\"\n"),
            0)
      << log.Text();
  // Before the win the card shows a "?" tile, the size and the par time, and no star earned.
  const std::string par = "Par " + Game::App::FormatStageTime(par_);
  ASSERT_EQ(game.Play("expect-text Stage_H \"3 x 1 x 2   " + par + "\"\nexpect-text Stage_H \"?\"\n"), 0) << log.Text();
  EXPECT_EQ(Earned(game, "Stage_H"), "000");
}

TEST_F(StarsFlow, AFlawlessWinWithinParEarnsAllThreeStarsShownNewOnThePanelAndCountedOnCardWorldAndTitle) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  ASSERT_EQ(game.Play(Into("A") + WIN_TINY), 0) << log.Text();
  ASSERT_TRUE(game.FindComponent<Game::Scripts::StageManager>()->won());
  EXPECT_EQ(Earned(game, "WonStars"), "111");
  EXPECT_EQ(Fresh(game), "111");
  ASSERT_EQ(game.Play("expect-text WonPar \"Par " + Game::App::FormatStageTime(par_) +
                      "\"\ntap-ui StagesButton\nwait 20\nexpect-text Stage_A \"Stage 1 - A\"\n"),
            0)
      << log.Text();
  EXPECT_EQ(Earned(game, "Stage_A"), "111");
  EXPECT_EQ(Earned(game, "Stage_B"), "000");
  // The card of a won stage pictures its model instead of the "?".
  EXPECT_EQ(FindBelow(*game.Find("Stage_A"), "Unknown"), nullptr);
  EXPECT_NE(FindBelow(*game.Find("Stage_A"), "Cell"), nullptr);
  ASSERT_EQ(game.Play("tap-ui BackButton\nwait 20\nexpect-text World_1 \"3 / 9\"\ntap-ui BackButton\nwait 20\n"
                      "expect-text TotalStars \"3\"\n"),
            0)
      << log.Text();

  // The stars outlive the run.
  game.Restart(options_);
  ASSERT_EQ(game.Play("wait 20\nexpect-text TotalStars \"3\"\n"), 0) << log.Text();
}

TEST_F(StarsFlow, ALostLifeAndASlowWinEarnOnlyTheFirstStarAndALaterBetterWinAddsTheOthersAsNew) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  // A hammer on the bar costs a life; then the clock runs past par before the win.
  const std::string slow = "tap-block 1 0 0\nwait " + std::to_string((par_ + 2) * 60) + "\n";
  ASSERT_EQ(game.Play(Into("A") + slow + WIN_TINY), 0) << log.Text();
  ASSERT_TRUE(game.FindComponent<Game::Scripts::StageManager>()->won());
  EXPECT_EQ(Earned(game, "WonStars"), "100");
  EXPECT_EQ(Fresh(game), "100");

  ASSERT_EQ(game.Play("tap-ui StagesButton\nwait 20\ntap-ui Stage_A\nwait 20\n" + std::string(WIN_TINY)), 0) << log.Text();
  EXPECT_EQ(Earned(game, "WonStars"), "111");
  EXPECT_EQ(Fresh(game), "011") << "the first star was earned before";

  // A slow win after that takes nothing away.
  ASSERT_EQ(game.Play("tap-ui StagesButton\nwait 20\ntap-ui Stage_A\nwait 20\n" + slow + WIN_TINY +
                      "tap-ui StagesButton\nwait 20\n"),
            0)
      << log.Text();
  EXPECT_EQ(Earned(game, "Stage_A"), "111");
}

TEST_F(StarsFlow, WinningEnoughStagesOfTheFirstWorldOpensTheSecondAndOnlyThenDoesNextStageLeadIntoIt) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  // The last stage of world 1 first: world 2 is still shut, so there is no next stage.
  ASSERT_EQ(game.Play(Into("C") + WIN_TINY), 0) << log.Text();
  EXPECT_FALSE(game.Find("NextStageButton")->activeInHierarchy());
  ASSERT_EQ(game.Play("tap-ui StagesButton\nwait 20\ntap-ui BackButton\nwait 20\n"
                      "expect-text World_2 \"Win 2 stages of World 1\"\ntap-ui World_1\nwait 20\ntap-ui Stage_B\nwait 20\n" +
                      std::string(WIN_TINY)),
            0)
      << log.Text();
  // Two won: world 2 is open, from the world choice and by Next stage from C.
  ASSERT_EQ(game.Play("tap-ui StagesButton\nwait 20\ntap-ui BackButton\nwait 20\nexpect-text World_2 \"0 / 1\"\n"
                      "tap-ui World_1\nwait 20\ntap-ui Stage_C\nwait 20\n" + std::string(WIN_TINY) +
                      "tap-ui NextStageButton\nwait 30\n"),
            0)
      << log.Text();
  EXPECT_EQ(PersistentState::Shared()->World, 2);
  EXPECT_EQ(PersistentState::Shared()->Stage, "F");
}

TEST_F(StarsFlow, AStageLeftInPlayIsMarkedOnItsCardUntilItIsWon) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  ASSERT_EQ(game.Play(Into("B") + "tap-block 0 0 0\nwait 5\ntap-ui MenuButton\nwait 40\ntap-ui PopupOk\nwait 30\n"
                      "expect-text Stage_B \"In play\"\n"),
            0)
      << log.Text();
  EXPECT_EQ(FindBelow(*game.Find("Stage_A"), "InPlay"), nullptr);
  // Won after it resumed: the mark goes, the stage is done.
  ASSERT_EQ(game.Play("tap-ui Stage_B\nwait 20\ntap-block 2 0 0\ntap-block 0 0 1\ntap-block 2 0 1\nwait 260\n"
                      "tap-ui StagesButton\nwait 20\nexpect-text Stage_B \"Done\"\n"),
            0)
      << log.Text();
  EXPECT_EQ(FindBelow(*game.Find("Stage_B"), "InPlay"), nullptr);
  EXPECT_EQ(FindBelow(*game.Find("Stage_B"), "InPlayIcon"), nullptr);
}

TEST_F(StarsFlow, RecordsWonBeforeStarsWereKeptGiveTheFirstStarAndOpenWorlds) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  // What an earlier version saved: the record table, and no stars.
  Engine::Preferences::SetString(PersistentState::COMPLETED_LEVELS,
                                 R"({"LevelProgress":[{"Key":"B","Value":31.5},{"Key":"A","Value":12.0}]})");
  game.Restart(options_);
  ASSERT_EQ(game.Play("wait 20\nexpect-text TotalStars \"2\"\ntap-ui PlayButton\nwait 20\nexpect-text World_1 \"2 / 9\"\n"
                      "tap-ui World_2\nwait 20\nexpect-text Title \"World 2\"\n"),
            0)
      << log.Text();
}

TEST_F(StarsFlow, UnreadableStoredStarsAreKeptAsideAndTheNextWinSavesItsOwn) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  for (const char* bad : {"[1, 2", R"({"A": [4]})", R"({"A": 3})", R"([1])"}) {
    SCOPED_TRACE(bad);
    // As a hand or a broken tool would leave the file.
    Engine::Preferences::Flush();
    std::ofstream(game.prefsDir() / Engine::Preferences::FILE_NAME)
        << nlohmann::json{{"NOT_FIRST_SESSION", 1}, {PersistentState::STARS, bad}}.dump();
    game.Restart(options_);
    ASSERT_EQ(game.Play("wait 20\nexpect-text TotalStars \"0\"\n"), 0) << log.Text();
    EXPECT_TRUE(log.Contains("Loading stars: "));
    EXPECT_EQ(Engine::Preferences::GetString(PersistentState::STARS_UNREADABLE), bad);
  }
  ASSERT_EQ(game.Play("tap-ui PlayButton\nwait 20\ntap-ui World_1\nwait 20\ntap-ui Stage_A\nwait 20\n" +
                      std::string(WIN_TINY)),
            0)
      << log.Text();
  EXPECT_EQ(Engine::Preferences::GetString(PersistentState::STARS), R"({"A":[1,2,3]})");
}

#ifdef HINTCUBE_BINARY
// Another game on the same data folder, the real program, winning a stage while this one runs.
int OtherGameWins(const fs::path& prefs, const fs::path& assets, const std::string& stage, const std::string& script) {
  const fs::path file = prefs.parent_path() / "other.txt";
  std::ofstream(file) << script << "quit\n";
  const std::string command = std::string("'") + HINTCUBE_BINARY + "' --headless --frames 20000 --prefs-dir '" +
                              prefs.string() + "' --assets '" + assets.string() + "' --stage " + stage + " --input '" +
                              file.string() + "' >/dev/null 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(StarsFlow, TwoGamesOnOneDataFolderKeepTheStarsEachOfThemEarned) {
  TestSupport::LogCapture log;
  GameWorld game(options_);
  ASSERT_EQ(game.Play("wait 20\n"), 0) << log.Text();
  // The other game wins B with a life lost; this one, which loaded before, wins A flawlessly.
  ASSERT_EQ(OtherGameWins(game.prefsDir(), options_.assets, "1/B", "wait 30\ntap-block 1 0 0\n" + std::string(WIN_TINY)), 0);
  ASSERT_EQ(game.Play(Into("A") + WIN_TINY), 0) << log.Text();
  // Then the other game wins A slowly: A keeps this game's three stars.
  ASSERT_EQ(OtherGameWins(game.prefsDir(), options_.assets, "1/A",
                          "wait " + std::to_string((par_ + 2) * 60) + "\n" + std::string(WIN_TINY)),
            0);
  game.Restart(options_);
  ASSERT_EQ(game.Play("wait 20\nexpect-text TotalStars \"5\"\ntap-ui PlayButton\nwait 20\ntap-ui World_1\nwait 20\n"), 0)
      << log.Text();
  EXPECT_EQ(Earned(game, "Stage_A"), "111");
  EXPECT_EQ(Earned(game, "Stage_B"), "101");
}
#endif

// Table won from the title, slice by slice from the front, in a window of each shape: the
// finished model turns by itself beside or above the won panel, never under it, and still
// takes a turn and a zoom from the player.
TEST(FinishedModel, TurnsInTheRoomTheWonPanelLeavesAtBothWindowShapesAndStillTakesTurnsAndZoom) {
  TestSupport::LogCapture log;
  const char* winTable =
      "tap-block 1 0 0\ntap-block 1 1 0\ndrag-handle z 1\nwait 10\ntap-block 0 0 1\ntap-block 0 1 1\n"
      "tap-block 1 0 1\ntap-block 1 1 1\ntap-block 2 0 1\ntap-block 2 1 1\ndrag-handle z 1\nwait 10\n"
      "tap-block 1 0 2\ntap-block 1 1 2\nwait 260\n";
  for (const glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(540, 1170)}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameWorld::Options options;
    options.screen = screen;
    GameWorld game(options);
    ASSERT_EQ(game.Play(std::string(TestSupport::INTO_TABLE) + winTable), 0) << log.Text();
    auto* stage = game.FindComponent<Game::Scripts::StageManager>();
    auto* input = game.FindComponent<Game::Scripts::GameInput>();
    ASSERT_TRUE(stage && stage->won() && stage->finishedModel() && input);
    Engine::GameObject* panel = game.Find("WonPanel");
    ASSERT_TRUE(panel && panel->activeInHierarchy());
    const glm::vec4 rect = *Engine::UI::ScreenRect(*panel);  // left, top, width, height
    Engine::Camera* camera = Engine::Camera::Main(game.world());
    const auto* mesh = stage->finishedModel()->GetComponent<Engine::VoxelMesh>();
    ASSERT_TRUE(camera && mesh && !mesh->voxels.empty());

    float turned = input->Rotation.y;
    for (int look = 0; look < 8; ++look) {
      ASSERT_EQ(game.Play("wait 45\n"), 0);
      glm::vec2 lo(1e9f), hi(-1e9f);
      const Engine::Transform& t = stage->finishedModel()->transform();
      for (const Engine::Voxel& v : mesh->voxels)
        for (int corner = 0; corner < 8; ++corner) {
          const glm::vec3 offset((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f, (corner & 4) ? 0.5f : -0.5f);
          const glm::vec3 p = camera->WorldToScreenPoint(t.TransformPoint(mesh->LocalCenterOf(v) + offset * mesh->voxelSize));
          lo = glm::min(lo, glm::vec2(p));
          hi = glm::max(hi, glm::vec2(p));
        }
      const bool apart = hi.x < rect.x || lo.x > rect.x + rect.z || hi.y < rect.y || lo.y > rect.y + rect.w;
      EXPECT_TRUE(apart) << "the model reaches into the panel, look " << look;
      EXPECT_GE(lo.x, 0.0f);
      EXPECT_LE(hi.x, static_cast<float>(screen.x));
      EXPECT_GE(lo.y, 0.0f);
    }
    EXPECT_GT(input->Rotation.y, turned + 30.0f) << "the turntable turns the model";

    // A drag turns it by hand and a wheel notch zooms it.
    turned = input->Rotation.y;
    const float scale = input->Scale;
    ASSERT_EQ(game.Play("drag 100 200 300 200 10\nwheel 1 " + std::to_string(screen.x / 2) + " 150\nwait 2\n"), 0);
    EXPECT_LT(input->Rotation.y, turned - 30.0f);
    EXPECT_GT(input->Scale, scale);
  }
}

}  // namespace
