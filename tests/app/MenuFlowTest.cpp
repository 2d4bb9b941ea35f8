// The game as a player walks it, from the title screen through the menus, on the headless
// backend with the shipped stages.
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "input/GameInput.h"
#include "platform/render/Camera.h"
#include "platform/physics/Physics.h"
#include "platform/analytics/Analytics.h"
#include "app/scenes/MenuKit.h"
#include "app/scenes/PuzzlePanels.h"
#include "app/scenes/SceneList.h"
#include "model/StageAssets.h"
#include "model/WorldProgress.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Preferences.h"
#include "platform/ui/UI.h"
#include "shell/AudioManager.h"
#include "shell/GameAnalytics.h"
#include "support/AnalyticsRows.h"
#include "stage/StageManager.h"
#include "app/support/GameWorld.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using TestSupport::GameWorld;
using TestSupport::INTO_TABLE;
using Game::Scripts::PicBox;
using Game::Scripts::StageManager;

// "0 / 20" and the like: a world's stages won of the stages the play order lists for it.
std::string WonOf(int won, int world) {
  return std::to_string(won) + " / " + std::to_string(Game::Scripts::ListStageAssets(world).size());
}

// Turns the world choice's pages, as a player would, until the world's button shows.
int ShowWorld(GameWorld& game, int world) {
  const std::string button = "World_" + std::to_string(world);
  for (int page = 0; page < 4; ++page) {
    const Engine::GameObject* found = game.Find(button);
    if (found && found->activeInHierarchy()) return 0;
    if (const int code = game.Play("tap-ui NextPageButton\nwait 5\n"); code != 0) return code;
  }
  return 0;
}

// From the world choice into a world's stage choice.
int OpenWorld(GameWorld& game, int world) {
  if (const int code = ShowWorld(game, world); code != 0) return code;
  return game.Play("tap-ui World_" + std::to_string(world) + "\nwait 20\n");
}

// True when a player can see some face of the block and a tap at that face's centre would
// land on it (nothing stands in front of it).
bool Tappable(GameWorld& game, PicBox& block) {
  Engine::Camera* camera = Engine::Camera::Main(game.world());
  auto* input = game.FindComponent<Game::Scripts::GameInput>();
  if (!camera || !input || !block.gameObject().activeInHierarchy()) return false;
  Engine::Transform& t = block.transform();
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 local(0.0f);
      local[axis] = sign * 0.5f;
      const glm::vec3 centre = t.TransformPoint(local);
      if (glm::dot(centre - t.position(), camera->transform().forward()) >= 0.0f) continue;
      const glm::vec3 p = camera->WorldToScreenPoint(centre);
      if (p.x < 0.0f || p.y < 0.0f || p.x >= game.world().screen().width || p.y >= game.world().screen().height) continue;
      Engine::RaycastHit hit;
      if (Engine::Physics::Raycast(game.world(), camera->ScreenPointToRay(glm::vec2(p)), Engine::Physics::INFINITE_DISTANCE,
                                   ~input->AuxiliarLayer, &hit) &&
          hit.gameObject == &block.gameObject())
        return true;
    }
  return false;
}

// A block with a face in the open (a neighbour broken, hidden or beyond the grid): the only
// kind a ray can reach, so the only kind worth asking.
bool Open(StageManager& stage, glm::ivec3 c) {
  for (int axis = 0; axis < 3; ++axis)
    for (int step : {-1, 1}) {
      glm::ivec3 n = c;
      n[axis] += step;
      PicBox* b = stage.Block(n);
      if (!b || b->IsBroken || !b->gameObject().activeInHierarchy()) return true;
    }
  return false;
}

// Wins the open stage with the hammer as a player would: taps every block outside the
// object that can be seen, again and again as breaking opens the way to the ones behind;
// turns the grid when the rest hide behind the object, and peels slices off with the handles
// when they are inside it. Returns the script's exit code (0 when the stage is won).
int WinByTapping(GameWorld& game) {
  // Eighth turns about the upright by the arrow keys (a drag from a block would break its
  // row), then a tilt to look from another height, and round again.
  auto keys = [](const char* key, int presses) {
    std::string script;
    for (int i = 0; i < presses; ++i) script += std::string("key ") + key + "\n";
    return script + "wait 5\n";
  };
  std::vector<std::string> turns;
  for (const auto& [tiltKey, tilts] : {std::pair{"down", 2}, std::pair{"down", 2}, std::pair{"up", 5}}) {
    for (int i = 0; i < 8; ++i) turns.push_back(keys("right", 3));
    turns.push_back(keys(tiltKey, tilts));
  }
  std::size_t turn = 0;
  int peeled = 0;  // slices hidden with the x handle
  for (int round = 0; round < 400; ++round) {
    auto* stage = game.FindComponent<StageManager>();
    if (!stage) return -3;
    if (stage->won()) return 0;
    std::string script;
    const glm::ivec3 size = stage->size();
    for (int x = 0; x < size.x; ++x)
      for (int y = 0; y < size.y; ++y)
        for (int z = 0; z < size.z; ++z) {
          PicBox* b = stage->Block(x, y, z);
          if (b && !b->BelongsToObject && !b->IsBroken && Open(*stage, {x, y, z}) && Tappable(game, *b))
            script += "tap-block " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
        }
    if (!script.empty()) {
      if (const int code = game.Play(script + "wait 2\n"); code != 0) return code;
      continue;
    }
    if (turn < turns.size()) {
      if (const int code = game.Play(turns[turn++]); code != 0) return code;
      continue;
    }
    // Out of sight from every side: hide one more slice (all shown again past the last).
    if (peeled + 1 >= size.x) {
      if (peeled == 0) return -4;
      if (const int code = game.Play("drag-handle x " + std::to_string(-peeled) + "\nwait 2\n"); code != 0) return code;
      peeled = 0;
      turn = 0;
      continue;
    }
    ++peeled;
    if (const int code = game.Play("drag-handle x 1\nwait 2\n"); code != 0) return code;
  }
  return -5;
}

TEST(MenuFlow, AStageEnteredThroughTheMenusStartsAtItsZoomAndTakesTaps) {
  TestSupport::LogCapture log;
  for (glm::ivec2 screen : {glm::ivec2(1280, 720), glm::ivec2(540, 1170)}) {
    SCOPED_TRACE(screen.x);
    GameWorld::Options options;
    options.screen = screen;
    GameWorld game(options);
    ASSERT_EQ(game.Play(std::string(INTO_TABLE) + "tap-block 1 0 0\nwait 5\n"), 0) << log.Text();
    ASSERT_EQ(game.ActiveScene(), "Puzzle");
    auto* input = game.FindComponent<Game::Scripts::GameInput>();
    auto* stage = game.FindComponent<Game::Scripts::StageManager>();
    ASSERT_NE(stage->Block(1, 0, 0), nullptr);
    EXPECT_TRUE(stage->Block(1, 0, 0)->IsBroken);
    EXPECT_EQ(stage->CurrentLives, stage->MaxLives);
    // The grid stands at the starting zoom, not at the full size of the window.
    EXPECT_FLOAT_EQ(input->RotateObject->localScale().x, stage->ObjectScale.x * input->Scale);
    EXPECT_FLOAT_EQ(input->Scale, input->defaultScale);
    EXPECT_GT(input->Scale, Game::Scripts::GameInput::MIN_SCALE);
  }
}

TEST(MenuFlow, TheTitleLeadsToEveryMenuAndEachBackButtonLeadsBack) {
  TestSupport::LogCapture log;
  GameWorld game;
  // Just enough stages of world 1 won open world 2; world 3 stays locked.
  const auto one = Game::Scripts::ListStageAssets(1);
  const auto two = Game::Scripts::ListStageAssets(2);
  ASSERT_GE(two.size(), 2u);
  const int needed = Game::Scripts::WinsToOpenNext(static_cast<int>(one.size()));
  TestSupport::WonBefore(game, std::vector<std::string>(one.begin(), one.begin() + needed));
  const std::string rule = "Win " + std::to_string(Game::Scripts::WinsToOpenNext(static_cast<int>(two.size()))) +
                           " stages of World 2";
  const std::string script = R"(
wait 20
expect-text Title "Hintcube"
tap-ui PlayButton
wait 20
expect-text Title "Choose a world"
expect-text World_1 "World 1"
expect-text World_1 ")" + WonOf(needed, 1) + R"("
expect-text World_2 ")" + WonOf(0, 2) + R"("
expect-text World_3 ")" + rule + R"("
tap-ui World_2
wait 20
expect-text Title "World 2"
expect-text Stage_)" + two[0] + R"( "Stage 1 - ???"
expect-text Stage_)" + two[1] + R"( "Stage 2 - ???"
tap-ui BackButton
wait 20
tap-ui BackButton
wait 20
tap-ui SettingsButton
wait 20
expect-text Title "Settings"
tap-ui BackButton
wait 20
tap-ui CreditsButton
wait 20
expect-text Title "Credits"
key escape
wait 20
tap-ui TutorialButton
wait 20
expect-text Title "Tutorials"
key escape
wait 20
expect-text Title "Hintcube"
)";
  ASSERT_EQ(game.Play(script), 0) << log.Text();
  EXPECT_EQ(game.ActiveScene(), "TitleScreen");
}

TEST(MenuFlow, TheBackKeyOnTheTitleAsksBeforeItQuits) {
  TestSupport::LogCapture log;
  GameWorld game;
  // Cancel keeps the game; a second popup's OK quits it.
  const char* script = R"(
wait 20
key escape
wait 40
expect-text PopupText "Quit Hintcube?"
tap-ui PopupCancel
wait 5
key escape
wait 40
tap-ui PopupOk
wait 5
)";
  game.Play(script);
  EXPECT_TRUE(game.world().quitRequested()) << log.Text();
  EXPECT_EQ(game.world().exitCode(), 0);
  EXPECT_TRUE(log.Contains("Quit Application"));
  EXPECT_EQ(game.ActiveScene(), "TitleScreen");
}

TEST(MenuFlow, TheBackKeyClosesAnOpenPopupAsCancelWould) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play("wait 20\ntap-ui QuitButton\nwait 40\nexpect-text PopupText \"Quit Hintcube?\"\nkey escape\nwait 5\n"), 0)
      << log.Text();
  EXPECT_FALSE(game.world().quitRequested());
  EXPECT_EQ(game.Find("Popup"), nullptr);
}

TEST(MenuFlow, TheBackKeyInAStageIsReportedOnceAndAsksBeforeLeavingIt) {
  TestSupport::LogCapture log;
  GameWorld game;
  Game::Scripts::GameAnalytics::Initialize(nullptr);
  ASSERT_EQ(game.Play(std::string(INTO_TABLE) + "tap-block 1 0 0\nkey escape\nwait 40\n"
                      "expect-text PopupText \"Leave this stage?\"\ntap-ui PopupCancel\nwait 5\n"),
            0)
      << log.Text();
  EXPECT_EQ(game.ActiveScene(), "Puzzle");
  ASSERT_EQ(game.Play("tap-ui MenuButton\nwait 40\ntap-ui PopupOk\nwait 30\nexpect-text Title \"World 1\"\n"), 0)
      << log.Text();
  EXPECT_EQ(game.ActiveScene(), "StageChoice");
  Engine::Analytics::Flush();
  const auto events = TestSupport::ReadAnalyticsEvents(game.prefsDir() / Engine::Analytics::DATABASE_FILE);
  EXPECT_EQ(TestSupport::EventParams(events, "backKeyPressed").size(), 1u);
}

TEST(MenuFlow, WinningAStageFromTheMenusNamesItOnItsButtonWithTheBestTimeAndNextStageGoesOn) {
  TestSupport::LogCapture log;
  GameWorld game;
  const auto one = Game::Scripts::ListStageAssets(1);
  ASSERT_GE(one.size(), 3u);
  ASSERT_EQ(one[0], "Table");
  ASSERT_EQ(game.Play(R"(
wait 20
tap-ui PlayButton
wait 20
expect-text World_1 ")" + WonOf(0, 1) + R"("
tap-ui World_1
wait 20
expect-text Stage_Table "Stage 1 - ???"
tap-ui Stage_Table
wait 20
)"), 0) << log.Text();
  ASSERT_EQ(WinByTapping(game), 0) << log.Text();
  auto state = Game::Scripts::PersistentState::Shared();
  ASSERT_TRUE(state->BestTime("Table").has_value());
  const std::string best = "Best " + Game::App::FormatStageTime(*state->BestTime("Table"));
  ASSERT_EQ(game.Play("wait 260\nexpect-text WonStageName \"Table\"\nexpect-text WonPanel \"" + best +
                      "\"\ntap-ui StagesButton\nwait 20\n"
                      "expect-text Stage_Table \"Stage 1 - Table\"\nexpect-text Stage_Table \"Done\"\n"
                      "expect-text Stage_Table \"" + best + "\"\nexpect-text Stage_" + one[1] + " \"Stage 2 - ???\"\n"
                      "tap-ui BackButton\nwait 20\nexpect-text World_1 \"" + WonOf(1, 1) + "\"\n"),
            0)
      << log.Text();

  // Once more, and on with Next stage.
  ASSERT_EQ(game.Play("tap-ui World_1\nwait 20\ntap-ui Stage_Table\nwait 20\n"), 0) << log.Text();
  ASSERT_EQ(WinByTapping(game), 0) << log.Text();
  ASSERT_EQ(game.Play("wait 260\ntap-ui NextStageButton\nwait 30\n"), 0) << log.Text();
  EXPECT_EQ(game.ActiveScene(), "Puzzle");
  EXPECT_EQ(state->Stage, one[1]);
  EXPECT_EQ(game.FindComponent<StageManager>()->CurrentLives, 5);
  EXPECT_FALSE(game.FindComponent<StageManager>()->won());
  ASSERT_EQ(WinByTapping(game), 0) << log.Text();
  ASSERT_EQ(game.Play("wait 260\nexpect-text WonStageName \"" + one[1] + "\"\ntap-ui StagesButton\nwait 20\n"
                      "expect-text Stage_" + one[1] + " \"Stage 2 - " + one[1] + "\"\nexpect-text Stage_" + one[2] +
                      " \"Stage 3 - ???\"\n"),
            0)
      << log.Text();
}

TEST(MenuFlow, AfterTheLivesRunOutRetryStartsTheStageAfreshAndStagesLeads) {
  TestSupport::LogCapture log;
  GameWorld game;
  // Five object blocks of Table: each costs a life.
  std::string script = std::string(INTO_TABLE) + "tap-block 0 0 0\ntap-block 2 0 0\ntap-block 0 1 0\n"
                       "tap-block 2 1 0\ntap-block 1 2 0\nwait 330\ntap-ui RetryButton\nwait 30\n";
  ASSERT_EQ(game.Play(script), 0) << log.Text();
  auto* stage = game.FindComponent<StageManager>();
  EXPECT_EQ(game.ActiveScene(), "Puzzle");
  EXPECT_EQ(stage->CurrentLives, 5);
  EXPECT_FALSE(stage->Block(0, 0, 0)->painted());
  EXPECT_FALSE(game.Find("GameOverScreen")->activeSelf());
  // Lost again: the way back to the stages, the back key needing no question any more.
  ASSERT_EQ(game.Play("tap-block 0 0 0\ntap-block 2 0 0\ntap-block 0 1 0\ntap-block 2 1 0\ntap-block 1 2 0\n"
                      "wait 330\ntap-ui StagesButton\nwait 30\nexpect-text Title \"World 1\"\n"),
            0)
      << log.Text();
  EXPECT_EQ(game.ActiveScene(), "StageChoice");
}

// Every shipped stage opens from its world's stage choice, one world per test so that they
// run side by side.
class EveryStageOfAWorld : public ::testing::TestWithParam<int> {};

TEST_P(EveryStageOfAWorld, OpensFromItsWorldsStageChoice) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(Game::Scripts::ListWorlds(), (std::vector<int>{1, 2, 3, 4, 5, 6})) << "a world this test does not cover";
  const int world = GetParam();
  // A player who reaches a world has won the stages before it.
  TestSupport::WonWorldsBefore(game, world);
  ASSERT_EQ(game.Play("wait 20\ntap-ui PlayButton\nwait 20\n"), 0) << log.Text();
  ASSERT_EQ(OpenWorld(game, world), 0) << log.Text();
  const std::vector<std::string> stages = Game::Scripts::ListStageAssets(world);
  ASSERT_FALSE(stages.empty());
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const std::string& name = stages[i];
    SCOPED_TRACE(name);
    // The stage choice comes back on the page of the stage last opened; the next page holds
    // the stages after it.
    const Engine::GameObject* button = game.Find("Stage_" + name);
    ASSERT_NE(button, nullptr);
    if (!button->activeInHierarchy()) {
      ASSERT_EQ(game.Play("tap-ui NextPageButton\nwait 5\n"), 0) << log.Text();
    }
    ASSERT_EQ(game.Play("expect-text Stage_" + name + " \"Stage " + std::to_string(i + 1) + " - ???\"\ntap-ui Stage_" +
                        name + "\nwait 20\n"),
              0)
        << log.Text();
    auto* stage = game.FindComponent<StageManager>();
    ASSERT_NE(stage, nullptr);
    EXPECT_TRUE(stage->stageSet);
    EXPECT_EQ(Game::Scripts::PersistentState::Shared()->Stage, name);
    EXPECT_EQ(Game::Scripts::PersistentState::Shared()->World, world);
    // Nothing broken yet: the way out asks, and OK leads back to this world's stages.
    ASSERT_EQ(game.Play("tap-ui MenuButton\nwait 40\ntap-ui PopupOk\nwait 20\nexpect-text Title \"World " +
                        std::to_string(world) + "\"\n"),
              0)
        << log.Text();
  }
}

INSTANTIATE_TEST_SUITE_P(MenuFlow, EveryStageOfAWorld, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "World" + std::to_string(info.param); });

TEST(MenuFlow, MusicAndSoundSwitchedOffStayOffAfterARestart) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play("wait 20\ntap-ui SettingsButton\nwait 20\nexpect-text MusicToggle \"On\"\n"
                      "expect-text SoundToggle \"On\"\ntap-ui MusicToggle\nwait 2\ntap-ui SoundToggle\nwait 2\n"
                      "expect-text MusicToggle \"Off\"\nexpect-text SoundToggle \"Off\"\n"),
            0)
      << log.Text();
  EXPECT_FALSE(Game::Scripts::AudioManager::musicSource()->isPlaying());

  game.Restart();
  ASSERT_EQ(game.Play("wait 20\n"), 0) << log.Text();
  EXPECT_FALSE(Game::Scripts::AudioManager::MusicEnabled());
  EXPECT_FALSE(Game::Scripts::AudioManager::SoundEnabled());
  EXPECT_FALSE(Game::Scripts::AudioManager::musicSource()->isPlaying()) << "the title's track stays silent";
  ASSERT_EQ(game.Play("tap-ui SettingsButton\nwait 20\nexpect-text MusicToggle \"Off\"\nexpect-text SoundToggle \"Off\"\n"
                      "tap-ui MusicToggle\nwait 2\n"),
            0)
      << log.Text();
  EXPECT_TRUE(Game::Scripts::AudioManager::musicSource()->isPlaying());
}

TEST(MenuFlow, TheChosenWorldAndThePreviousSceneOutliveARestart) {
  TestSupport::LogCapture log;
  GameWorld game;
  TestSupport::WonWorldsBefore(game, 2);
  ASSERT_EQ(game.Play("wait 20\ntap-ui PlayButton\nwait 20\ntap-ui World_2\nwait 20\nexpect-text Title \"World 2\"\n"), 0)
      << log.Text();

  // Straight into the stage choice: it opens on the world chosen last time.
  GameWorld::Options options;
  options.launch.scene = "StageChoice";
  game.Restart(options);
  ASSERT_EQ(game.Play("wait 20\nexpect-text Title \"World 2\"\n"), 0) << log.Text();

  // The settings' back button returns to the scene left last (two runs ago), not to the
  // start-up that each run leaves.
  options.launch.scene = "Settings";
  game.Restart(options);
  ASSERT_EQ(game.Play("wait 20\ntap-ui BackButton\nwait 20\n"), 0) << log.Text();
  EXPECT_EQ(game.ActiveScene(), "WorldChoice");
}

TEST(MenuFlow, ResetProgressAsksThenForgetsEveryWinAndKeepsTheOldRecordsAside) {
  TestSupport::LogCapture log;
  GameWorld game;
  Game::Scripts::PersistentState::Shared()->SetLevelRecord("Table", 20.0);
  ASSERT_EQ(game.Play("wait 20\ntap-ui PlayButton\nwait 20\nexpect-text World_1 \"" + WonOf(1, 1) + "\"\ntap-ui BackButton\nwait 20\n"
                      "tap-ui SettingsButton\nwait 20\ntap-ui ResetButton\nwait 40\ntap-ui PopupCancel\nwait 5\n"),
            0)
      << log.Text();
  EXPECT_TRUE(Game::Scripts::PersistentState::Shared()->CompletedLevels.contains("Table")) << "Cancel keeps them";
  ASSERT_EQ(game.Play("tap-ui ResetButton\nwait 40\ntap-ui PopupOk\nwait 5\ntap-ui BackButton\nwait 20\n"
                      "tap-ui PlayButton\nwait 20\nexpect-text World_1 \"" + WonOf(0, 1) + "\"\ntap-ui World_1\nwait 20\n"
                      "expect-text Stage_Table \"Stage 1 - ???\"\n"),
            0)
      << log.Text();
  EXPECT_NE(Engine::Preferences::GetString(Game::Scripts::PersistentState::COMPLETED_LEVELS_CLEARED).find("Table"),
            std::string::npos);
}

TEST(MenuFlow, ResetProgressAlsoStartsTheStagesInProgressAfreshAndKeepsThemAside) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play(std::string(INTO_TABLE) +
                      "tap-block 1 0 0\nwait 5\ntap-ui MenuButton\nwait 40\ntap-ui PopupOk\nwait 30\n"
                      "tap-ui BackButton\nwait 20\ntap-ui BackButton\nwait 20\ntap-ui SettingsButton\nwait 20\n"
                      "tap-ui ResetButton\nwait 40\ntap-ui PopupOk\nwait 5\ntap-ui BackButton\nwait 20\n" + INTO_TABLE +
                      "wait 5\n"),
            0)
      << log.Text();
  EXPECT_EQ(game.ActiveScene(), "Puzzle");
  EXPECT_FALSE(log.Contains("Resumed Table")) << log.Text();
  bool kept = false;
  for (const auto& entry : std::filesystem::directory_iterator(game.prefsDir()))
    if (entry.path().filename().string().starts_with("progress.cleared-"))
      kept = std::filesystem::exists(entry.path() / "World_1" / "Table.json");
  EXPECT_TRUE(kept) << "the stage in progress is kept aside";
}

TEST(MenuFlow, MenusAndThePuzzlesStripsKeepClearOfTheUnsafeEdges) {
  TestSupport::LogCapture log;
  GameWorld::Options options;
  options.screen = {540, 1170};
  options.safeInsets = {30.0f, 40.0f, 20.0f, 90.0f};  // a notch on top, a bar below
  GameWorld game(options);
  // Every control of the scene lies inside the safe area (window pixels, origin top left).
  auto inside = [&](const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      Engine::GameObject* o = game.Find(name);
      ASSERT_NE(o, nullptr);
      const auto r = Engine::UI::ScreenRect(*o);
      ASSERT_TRUE(r.has_value());
      EXPECT_GE(r->x, 30.0f - 0.5f);
      EXPECT_GE(r->y, 90.0f - 0.5f);
      EXPECT_LE(r->x + r->z, 540.0f - 20.0f + 0.5f);
      EXPECT_LE(r->y + r->w, 1170.0f - 40.0f + 0.5f);
    }
  };
  ASSERT_EQ(game.Play("wait 20\n"), 0) << log.Text();
  inside({"PlayButton", "QuitButton", "Title"});
  ASSERT_EQ(game.Play("tap-ui SettingsButton\nwait 20\n"), 0) << log.Text();
  inside({"BackButton", "MusicToggle", "ResetButton"});
  ASSERT_EQ(game.Play("tap-ui BackButton\nwait 20\n" + std::string(INTO_TABLE).substr(std::string("\nwait 20\n").size())), 0)
      << log.Text();
  ASSERT_EQ(game.ActiveScene(), "Puzzle");
  inside({"MenuButton", "HealthBar", "BreakButton", "ClearZerosButton"});
}

TEST(MenuFlow, EverySceneReportsOnePressOfTheBackKeyOnce) {
  TestSupport::LogCapture log;
  const std::vector<std::string> names = Game::App::GameSceneNames();
  for (auto it = names.begin() + 1; it != names.end(); ++it) {
    SCOPED_TRACE(*it);
    GameWorld::Options options;
    options.launch.scene = *it;
    // The puzzle needs a stage to stay open.
    if (*it == "Puzzle") options.launch.stage = Game::App::LaunchStage{1, "Table"};
    GameWorld game(options);
    ASSERT_EQ(game.Play("wait 30\n"), 0) << log.Text();
    ASSERT_EQ(game.ActiveScene(), *it);
    Engine::Analytics::Flush();
    const auto before = TestSupport::ReadAnalyticsEvents(game.prefsDir() / Engine::Analytics::DATABASE_FILE);
    game.Play("key escape\nwait 2\n");
    Engine::Analytics::Flush();
    const auto after = TestSupport::ReadAnalyticsEvents(game.prefsDir() / Engine::Analytics::DATABASE_FILE);
    EXPECT_EQ(TestSupport::EventParams(after, "backKeyPressed").size() - TestSupport::EventParams(before, "backKeyPressed").size(),
              1u);
  }
}

TEST(MenuFlow, ALinkInTheCreditsOpensInTheBrowser) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play("wait 20\ntap-ui CreditsButton\nwait 20\ntap-ui SdlLink\nwait 2\n"), 0) << log.Text();
  EXPECT_EQ(game.backend().lastOpenedUrl(), "https://www.libsdl.org/");
}

TEST(MenuFlow, ASettingsScreenOpenedRightAfterStartUpShowsTheStoredSwitches) {
  TestSupport::LogCapture log;
  GameWorld::Options options;
  options.launch.scene = "Settings";
  GameWorld game(options);
  Engine::Preferences::SetInt("MUSIC_ENABLED", 0);
  game.Restart(options);
  ASSERT_EQ(game.Play("wait 20\nexpect-text MusicToggle \"Off\"\nexpect-text SoundToggle \"On\"\n"), 0) << log.Text();
}

TEST(MenuFlow, AWorldFolderAddedToTheAssetsShowsUpWithItsStagesPaged) {
  TestSupport::LogCapture log;
  TestSupport::TempDir dir;
  namespace fs = std::filesystem;
  const fs::path assets = dir.path() / "assets";
  fs::copy(HINTCUBE_ASSET_DIR, assets, fs::copy_options::recursive);
  // World 7 is in no play order: its stages come by name, ten of them, over two pages.
  fs::create_directories(assets / "Stages" / "World_7");
  for (int i = 0; i < 10; ++i)
    fs::copy_file(assets / "Stages" / "World_1" / "Table.json",
                  assets / "Stages" / "World_7" / ("S" + std::to_string(i) + ".json"));
  fs::create_directories(assets / "Stages" / "World_9");  // no stages: no button
  GameWorld::Options options;
  options.assets = assets;
  GameWorld game(options);
  ASSERT_EQ(game.Play("wait 20\ntap-ui PlayButton\nwait 20\n"), 0) << log.Text();
  ASSERT_EQ(ShowWorld(game, 7), 0) << log.Text();
  ASSERT_EQ(game.Play("expect-text World_7 \"0 / 10\"\ntap-ui World_7\nwait 20\n"
                      "expect-text Title \"World 7\"\nexpect-text Stage_S0 \"Stage 1 - ???\"\nexpect-text PageLabel \"Page 1 / 2\"\n"),
            0)
      << log.Text();
  EXPECT_EQ(game.Find("World_9"), nullptr);
  EXPECT_FALSE(game.Find("Stage_S8")->activeInHierarchy());
  ASSERT_EQ(game.Play("tap-ui NextPageButton\nwait 5\nexpect-text PageLabel \"Page 2 / 2\"\ntap-ui Stage_S9\nwait 20\n"), 0)
      << log.Text();
  EXPECT_EQ(Game::Scripts::PersistentState::Shared()->Stage, "S9");
  EXPECT_EQ(Game::Scripts::PersistentState::Shared()->World, 7);
  // Back in the stage choice, it opens on the page of the stage last played.
  ASSERT_EQ(game.Play("tap-ui MenuButton\nwait 40\ntap-ui PopupOk\nwait 20\nexpect-text PageLabel \"Page 2 / 2\"\n"), 0)
      << log.Text();
}

TEST(MenuFlow, NextStageFollowsThePlayOrderIntoTheNextWorldAndEndsAfterTheLast) {
  TestSupport::LogCapture log;
  GameWorld game;  // the shipped assets
  using Game::App::PuzzlePanels;
  using Next = std::optional<std::pair<int, std::string>>;
  const std::vector<int> worlds = Game::Scripts::ListWorlds();
  ASSERT_GE(worlds.size(), 2u);
  const auto first = Game::Scripts::ListStageAssets(worlds[0]);
  EXPECT_EQ(PuzzlePanels::NextStage(worlds[0], first[0]), (Next{{worlds[0], first[1]}}));
  for (std::size_t w = 0; w + 1 < worlds.size(); ++w)
    EXPECT_EQ(PuzzlePanels::NextStage(worlds[w], Game::Scripts::ListStageAssets(worlds[w]).back()),
              (Next{{worlds[w + 1], Game::Scripts::ListStageAssets(worlds[w + 1]).front()}}));
  EXPECT_EQ(PuzzlePanels::NextStage(worlds.back(), Game::Scripts::ListStageAssets(worlds.back()).back()), Next{});
}

// One stage of each shipped world (one test each, so they run side by side): reached from the
// title through the world and stage choices, won with the hammer, and shown as won on its
// button and in the world's progress. The smallest stage of the world, to keep the test short;
// the solver checks of the shipped stages prove every stage can be won. The stages of the
// worlds before it count as won, as they would for a player who got this far.
class OneStageOfEachWorld : public ::testing::TestWithParam<int> {};

TEST_P(OneStageOfEachWorld, IsReachedFromTheTitleWonAndShownAsWon) {
  TestSupport::LogCapture log;
  GameWorld game;
  const std::vector<int> worlds = Game::Scripts::ListWorlds();
  ASSERT_EQ(worlds, (std::vector<int>{1, 2, 3, 4, 5, 6})) << "a world this test does not cover";
  const int world = GetParam();
  // A player who reaches a world has won the stages before it.
  TestSupport::WonWorldsBefore(game, world);
  auto state = Game::Scripts::PersistentState::Shared();
  const std::vector<std::string> stages = Game::Scripts::ListStageAssets(world);
  std::size_t smallest = 0;
  long smallestVolume = 0;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    std::string error;
    const auto stage = Game::Scripts::FindStageAsset(world, stages[i], &error);
    ASSERT_TRUE(stage) << error;
    const long volume = 1L * stage->StageSize.x * stage->StageSize.y * stage->StageSize.z;
    if (i == 0 || volume < smallestVolume) {
      smallest = i;
      smallestVolume = volume;
    }
  }
  const std::string& name = stages[smallest];
  SCOPED_TRACE(name);
  const std::string button = "Stage_" + name;
  const std::string number = "Stage " + std::to_string(smallest + 1) + " - ";
  ASSERT_EQ(game.Play("wait 20\ntap-ui PlayButton\nwait 20\n"), 0) << log.Text();
  ASSERT_EQ(OpenWorld(game, world), 0) << log.Text();
  for (std::size_t page = 0; page < smallest / 8; ++page)
    ASSERT_EQ(game.Play("tap-ui NextPageButton\nwait 5\n"), 0) << log.Text();
  ASSERT_EQ(game.Play("expect-text " + button + " \"" + number + "???\"\ntap-ui " + button + "\nwait 20\n"), 0)
      << log.Text();
  // Offered only where some row shows 0.
  if (Engine::GameObject* zeros = game.Find("ClearZerosButton"); zeros && zeros->activeInHierarchy()) {
    ASSERT_EQ(game.Play("tap-ui ClearZerosButton\nwait 2\n"), 0) << log.Text();
  }
  ASSERT_EQ(state->Stage, name);
  ASSERT_EQ(state->World, world);
  ASSERT_EQ(WinByTapping(game), 0) << log.Text();
  ASSERT_EQ(game.Play("wait 260\nexpect-text WonStageName \"" + name + "\"\ntap-ui StagesButton\nwait 20\n" +
                      "expect-text " + button + " \"" + number + name + "\"\nexpect-text " + button + " \"Done\"\n" +
                      "tap-ui BackButton\nwait 20\n"),
            0)
      << log.Text();
  ASSERT_EQ(ShowWorld(game, world), 0) << log.Text();
  ASSERT_EQ(game.Play("expect-text World_" + std::to_string(world) + " \"" + WonOf(1, world) + "\"\n"), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(MenuFlow, OneStageOfEachWorld, ::testing::Range(1, 7),
                         [](const ::testing::TestParamInfo<int>& info) { return "World" + std::to_string(info.param); });

TEST(MenuFlow, LeavingAStageOpenedFromTheCommandLineShowsTheStagesOfItsWorld) {
  TestSupport::LogCapture log;
  GameWorld::Options options;
  options.launch.stage = Game::App::LaunchStage{2, Game::Scripts::ListStageAssets(2).front()};
  GameWorld game(options);
  ASSERT_EQ(game.Play("wait 30\ntap-ui MenuButton\nwait 40\ntap-ui PopupOk\nwait 20\nexpect-text Title \"World 2\"\n"), 0)
      << log.Text();
}

}  // namespace
