// An author's way through the game: from the title to "My stages", a new stage built in the
// editor, saved under a name, played to a win from the list and opened in the editor again.
#include <chrono>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>

#include "model/VoxModel.h"
#include "platform/render/VoxelMesh.h"

#include "model/PersistentState.h"
#include "model/UserStages.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "stage/EditorPanel.h"
#include "stage/StageManager.h"
#include "app/support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using Game::Scripts::StageManager;
using TestSupport::GameWorld;

StageManager& Stage(GameWorld& game) { return *game.FindComponent<StageManager>(); }

// Taps the centre of a block's face, the face given by its outward normal.
int TapFace(GameWorld& game, glm::ivec3 cell, glm::ivec3 normal) {
  Engine::Transform& t = Stage(game).Block(cell)->transform();
  const glm::vec3 p = Engine::Camera::Main(game.world())->WorldToScreenPoint(t.TransformPoint(glm::vec3(normal) * 0.5f));
  std::ostringstream script;
  script << "tap " << p.x << " " << p.y << "\nwait 1";
  return game.Play(script.str());
}

void WaitForLog(GameWorld& game, TestSupport::LogCapture& log, const std::string& text) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!log.Contains(text) && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    game.Frames(1);
  }
}

TEST(MyStages, AnAuthorCreatesSavesPlaysAndEditsAStageFromTheTitle) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play("wait 20\ntap-ui CreateButton\nwait 30\nexpect-text Title \"My stages\"\n"
                      "expect-text NoStages \"Nothing here yet: make a stage with New stage.\"\n"
                      "tap-ui NewStageButton\nwait 40"),
            0)
      << log.Text();
  ASSERT_EQ(game.ActiveScene(), "Editor");
  EXPECT_EQ(Stage(game).BelongsMap.size(), 1u);

  // An arch: three blocks along x, one up at each end.
  const glm::ivec3 right{1, 0, 0}, up{0, 1, 0};
  ASSERT_EQ(game.Play("key 1\nwait 1"), 0);
  ASSERT_EQ(TapFace(game, {5, 5, 5}, right), 0);
  ASSERT_EQ(TapFace(game, {6, 5, 5}, right), 0);
  ASSERT_EQ(TapFace(game, {5, 5, 5}, up), 0);
  ASSERT_EQ(TapFace(game, {7, 5, 5}, up), 0);
  ASSERT_EQ(Stage(game).BelongsMap.size(), 5u);
  ASSERT_EQ(game.Play("tap-ui PickHintsButton\nwait 1"), 0);
  WaitForLog(game, log, "Picked hints");
  WaitForLog(game, log, "Verdict: Fair");
  EXPECT_TRUE(log.Contains("Verdict: Fair")) << log.Text();
  ASSERT_EQ(game.Play("key ctrl+s\nwait 20\ntype \"Arch\"\nkey return\nwait 5\nexpect-log \"Saved stage Arch\""), 0)
      << log.Text();

  // Saved: leaving asks nothing, and the list has it.
  ASSERT_EQ(game.Play("key escape\nwait 40\nexpect-text Name \"Arch\""), 0) << log.Text();
  ASSERT_EQ(game.ActiveScene(), "MyStages");
  ASSERT_EQ(game.Play("tap-ui Play_Arch\nwait 60\ntap-block 1 1 0\nwait 2\nexpect-log \"Box Count: 0\"\nwait 240"), 0)
      << log.Text();
  EXPECT_TRUE(Stage(game).won());
  // Its finished model is the arch itself, in the stage's paint colour.
  ASSERT_NE(Stage(game).finishedModel(), nullptr);
  const auto* mesh = Stage(game).finishedModel()->GetComponent<Engine::VoxelMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->voxels.size(), 5u);
  const Engine::VoxelColor paint = mesh->palette[mesh->voxels.front().color];
  const Game::Scripts::VoxColor expected = Game::Scripts::ToVoxColor(Stage(game).stage->PaintColor);
  EXPECT_EQ(paint, (Engine::VoxelColor{expected.r, expected.g, expected.b, 255}));
  auto state = Game::Scripts::PersistentState::Shared();
  EXPECT_TRUE(state->CompletedLevels.contains("World_100/Arch"));
  EXPECT_FALSE(state->CompletedLevels.contains("Arch"));

  // The won panel names it and leads back to the list, not to a world's stages.
  ASSERT_EQ(game.Play("expect-text WonStageName \"Arch\"\ntap-ui StagesButton\nwait 40\nexpect-text Name \"Arch\"\n"
                      "tap-ui Edit_Arch\nwait 40"),
            0)
      << log.Text();
  ASSERT_EQ(game.ActiveScene(), "Editor");
  StageManager& s = Stage(game);
  EXPECT_EQ(s.BelongsMap,
            (std::unordered_set<glm::ivec3>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}}));
  EXPECT_EQ(s.editorName(), "Arch");
  EXPECT_FALSE(s.unsavedChanges());
  EXPECT_FALSE(s.HintsMapX.empty() && s.HintsMapY.empty() && s.HintsMapZ.empty());
}

TEST(MyStages, DeletingAStageAsksFirstAndTheOthersMoveUp) {
  TestSupport::LogCapture log;
  GameWorld::Options options;
  options.launch.scene = "MyStages";
  GameWorld game(options);
  Game::Scripts::StageDescription stage;
  stage.StageSize = {1, 1, 1};
  stage.BelongsToObject = {{0, 0, 0}};
  for (const char* name : {"A", "B"}) {
    std::string error;
    ASSERT_TRUE(Game::Scripts::WriteUserStage(name, stage, &error)) << error;
  }
  // Written before the scene is made: the list is read when it opens.
  ASSERT_EQ(game.Play("wait 40\nexpect-text Name \"A\""), 0) << log.Text();
  auto y = [&](const char* row) {
    return game.Find(row)->GetComponent<Engine::RectTransform>()->anchoredPosition.y;
  };
  const float first = y("MyStage_A");
  ASSERT_EQ(game.Play("tap-ui Delete_A\nwait 20\ntap-ui PopupCancel\nwait 5"), 0) << log.Text();
  EXPECT_EQ(Game::Scripts::ListUserStages(), (std::vector<std::string>{"A", "B"}));
  ASSERT_EQ(game.Play("tap-ui Delete_A\nwait 20\ntap-ui PopupOk\nwait 5"), 0) << log.Text();
  EXPECT_EQ(Game::Scripts::ListUserStages(), std::vector<std::string>{"B"});
  EXPECT_EQ(game.Find("MyStage_A"), nullptr);
  EXPECT_FLOAT_EQ(y("MyStage_B"), first);
  EXPECT_FALSE(game.Find("NoStages")->activeSelf());
  ASSERT_EQ(game.Play("tap-ui Delete_B\nwait 20\ntap-ui PopupOk\nwait 5"), 0) << log.Text();
  EXPECT_TRUE(game.Find("NoStages")->activeSelf());
}

}  // namespace
