#include <gtest/gtest.h>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "platform/ui/Fader.h"
#include "platform/io/Preferences.h"
#include "platform/render/VoxelMesh.h"
#include "platform/headless/HeadlessAudio.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::PicBox;
using TestSupport::StageManager;
using TestSupport::V3;

std::vector<std::string> Plays(PuzzleWorld& p) {
  std::vector<std::string> names;
  for (const auto& play : static_cast<Engine::HeadlessAudio&>(p.backend().audio()).plays()) names.push_back(play.clip);
  return names;
}

float FadeAlpha(PuzzleWorld& p) { return p.Find("FadeScreen")->GetComponent<Engine::Fader>()->alpha; }

TEST(WonSequence, RecordsTheTimeTurnsTheGridAndPutsTheModelInItsPlace) {
  PuzzleWorld p(MakeStage({2, 1, 1}, {{0, 0, 0}}));
  p.Frames(90);  // 1.5 s of play
  p.input().Rotation = glm::vec2(40.0f, 10.0f);
  static_cast<Engine::HeadlessAudio&>(p.backend().audio()).ClearPlays();
  p.Block(1, 0, 0).Break();
  // The break, the finish and the winning music at once; the win sound only at the end.
  EXPECT_EQ(Plays(p), (std::vector<std::string>{"Break", "Finish", "MusicMenu"}));

  // The record is stored at once, with the time since the set-up.
  auto state = Game::Scripts::PersistentState::Shared();
  ASSERT_TRUE(state->CompletedLevels.contains("Test"));
  EXPECT_NEAR(*state->CompletedLevels.find("Test"), 1.5, 0.05);
  EXPECT_NE(Engine::Preferences::GetString("COMPLETED_LEVELS").find("\"Key\":\"Test\""), std::string::npos);

  EXPECT_TRUE(p.Find("InputBlocker")->activeSelf());
  EXPECT_FALSE(p.Find("HandlerX")->activeSelf());
  p.Seconds(2.1f);
  EXPECT_TRUE(p.Find("FadeScreen")->activeSelf());
  EXPECT_TRUE(p.stage().Block(0, 0, 0));  // the blocks are still there behind the cover
  const glm::quat presentation = Engine::Transform::FromEuler(glm::vec3(-22.0f, 44.0f, -20.0f));
  EXPECT_NEAR(std::abs(glm::dot(p.stage().transform().rotation(), presentation)), 1.0f, 1e-5f);

  p.Seconds(0.5f);  // 2.6 s: the cover is up, the model has replaced the blocks
  EXPECT_EQ(p.stage().Block(0, 0, 0), nullptr);
  Engine::GameObject* model = p.stage().finishedModel();
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->parent(), &p.stage().gameObject());
  auto* mesh = model->GetComponent<Engine::VoxelMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->voxels.size(), 1u);
  EXPECT_EQ(mesh->LocalCenterOf(mesh->voxels[0]), glm::vec3(-0.5f, 0.0f, 0.0f));  // block (0, 0, 0)'s place
  for (const auto& child : p.stage().gameObject().children()) EXPECT_EQ(child.get(), model);
  // The turn angles go back to their defaults without turning the object.
  EXPECT_EQ(p.input().Rotation, p.input().defaultRotation);
  EXPECT_FALSE(p.Find("BreakButton")->activeSelf());

  EXPECT_EQ(Plays(p).size(), 3u);
  p.Seconds(0.5f);
  EXPECT_EQ(Plays(p).back(), "Win");
  EXPECT_FALSE(p.Find("FadeScreen")->activeSelf());
  EXPECT_FALSE(p.Find("InputBlocker")->activeSelf());
  EXPECT_FALSE(p.Find("HandlerX")->activeSelf());
  EXPECT_EQ(FadeAlpha(p), 0.0f);
}

TEST(WonSequence, WithoutAReadableModelTheObjectStaysAsBlocks) {
  struct Case {
    const char* name;
    bool writeModel;
    const char* bytes;  // written over the model when set
  };
  const Case cases[] = {{"missing", false, nullptr}, {"damaged", true, "VOX \x96\0\0\0MAIN"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    PuzzleWorld::Options options;
    options.writeModel = c.writeModel;
    auto stage = MakeStage({3, 1, 1}, {{0, 0, 0}, {1, 0, 0}});
    std::unique_ptr<PuzzleWorld> p;
    if (c.bytes) {
      // Write the damaged model where the stage looks for it, before the scene loads.
      p = std::make_unique<PuzzleWorld>(stage, options);
      std::ofstream(p->dir() / "assets" / "Models" / "Test.vox", std::ios::binary) << std::string(c.bytes, 12);
      p->world().LoadScene(p->world().SceneIndexOf("TitleScreen"));
      p->Frames(1);
      p->world().LoadScene(p->world().SceneIndexOf("Puzzle"));
    } else {
      p = std::make_unique<PuzzleWorld>(stage, options);
    }
    EXPECT_GE(log.Count(Engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("Models/Test.vox"));
    p->stage().HideBlocks(-0.5f, 0.0f, 1.0f);  // slice 1 hidden when the stage is won
    p->Block(2, 0, 0).Break();
    p->Seconds(3.2f);
    EXPECT_EQ(p->stage().finishedModel(), nullptr);
    ASSERT_NE(p->stage().Block(0, 0, 0), nullptr);
    EXPECT_TRUE(p->Block(0, 0, 0).gameObject().activeSelf());
    EXPECT_TRUE(p->Block(1, 0, 0).gameObject().activeSelf());
    EXPECT_FALSE(p->Block(2, 0, 0).gameObject().activeSelf());
    EXPECT_FALSE(p->Find("InputBlocker")->activeSelf());
    // The stage is over: a tap on what is left of the object is no wrong break.
    const glm::vec2 at = p->ScreenPoint(p->Block(0, 0, 0).gameObject());
    ASSERT_EQ(p->Play("tap " + std::to_string(at.x) + " " + std::to_string(at.y) + "\nwait 2"), 0);
    EXPECT_EQ(p->stage().CurrentLives, p->stage().MaxLives);
    EXPECT_FALSE(p->Block(0, 0, 0).painted());
  }
}

}  // namespace
