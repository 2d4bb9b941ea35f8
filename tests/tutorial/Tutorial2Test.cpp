// The second tutorial: played from the title by input scripts to its end, and its exercises'
// edge cases through the pointer.
#include <cmath>

#include "TutorialFixture.h"
#include "input/GestureManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/ui/Slider.h"
#include "tutorial/TutorialBox.h"

namespace {

using Game::Scripts::Tutorial2;
using Game::Scripts::TutorialBox;
using TutorialTest::TutorialFixture;

// One drag of 900 pixels in all, across the middle of the screen.
const char* DRAG = "drag 300 260 1000 460 40\n";

class Tutorial2Test : public TutorialFixture {
 protected:
  Tutorial2& T2() { return *world->FindObjectOfType<Tutorial2>(true); }
  float Progress() { return T2().ProgressSlider->value(); }
  bool BarShown() { return T2().ProgressSlider->gameObject().activeInHierarchy(); }

  // A tap at a standing block the ray through the point really reaches; the first such of the
  // blocks, skipping those in `not`.
  std::string TapOnABlock(const std::vector<TutorialBox*>& skip = {}) {
    for (TutorialBox* box : T2().TutorialBoxes1) {
      if (!box->gameObject().activeInHierarchy() || std::count(skip.begin(), skip.end(), box)) continue;
      const glm::vec2 p = FacingPoint(box->gameObject());
      Engine::RaycastHit hit;
      if (!Engine::Physics::Raycast(*world, Engine::Camera::Main(*world)->ScreenPointToRay(p), 100.0f,
                                    Engine::ALL_LAYERS, &hit) ||
          hit.gameObject != &box->gameObject())
        continue;
      tapped.push_back(box);
      return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 6\n";
    }
    ADD_FAILURE() << "no block to tap";
    return "";
  }
  // Drags one finger by (dx, dy) pixels in one frame, after the slop.
  void DragBy(glm::vec2 from, glm::vec2 d) {
    world->input().Push({Engine::PointerPhase::Down, 0, from});
    world->Step();
    world->input().Push({Engine::PointerPhase::Move, 0, from + glm::vec2(20.0f, 0.0f)});
    world->Step();
    world->input().Push({Engine::PointerPhase::Move, 0, from + glm::vec2(20.0f, 0.0f) + d});
    world->Step();
  }
  void Lift(glm::vec2 at) {
    world->input().Push({Engine::PointerPhase::Up, 0, at});
    world->Step();
  }

  // Waits for the step button, then a script presses it.
  void Next(int presses = 1) {
    for (int i = 0; i < presses; ++i) {
      ASSERT_TRUE(UntilStepShown()) << "the bubble says \"" << Line() << "\"";
      ASSERT_EQ(Play("tap-ui TutorialStepButton\nwait 1\n"), 0);
    }
  }
  void ToTheRotateExercise() {
    Next(3);
    Frames(31);  // the bubble fades out
  }

  std::vector<TutorialBox*> tapped;
};

TEST_F(Tutorial2Test, PlayedFromTheTitleByInputScriptsItTeachesTurningBreakingAndPaintingAndEndsInTheTutorialWorld) {
  StartGame();
  ASSERT_EQ(Play("tap-ui TutorialButton\nwait 40\ntap-ui Tutorial2Button\nwait 10\n"), 0);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Tutorial2"; }));
  EXPECT_EQ(Count("tutorialStarted"), 1u);

  // Turn: drag until the bar is full.
  ToTheRotateExercise();
  ASSERT_TRUE(BarShown());
  EXPECT_EQ(T2().ExerciseLabel->text, "Drag to turn the blocks");
  int drags = 0;
  while (Starts("Success").empty() && drags < 10) {
    ASSERT_EQ(Play(DRAG), 0);
    ++drags;
  }
  EXPECT_EQ(drags, 6);  // 900 pixels a drag, 5000 in all
  EXPECT_GT(Progress(), 1.0f - 1e-6f);
  EXPECT_TRUE(BarShown());  // for the second before the mascot speaks again

  // Break: eight taps on eight blocks.
  Next(2);
  Frames(31);
  ASSERT_TRUE(BarShown());
  EXPECT_EQ(T2().ExerciseLabel->text, "Tap blocks to break them");
  EXPECT_FLOAT_EQ(Progress(), 0.0f);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Play(TapOnABlock()), 0);
  EXPECT_FLOAT_EQ(Progress(), 1.0f);
  EXPECT_EQ(Starts("Success").size(), 2u);
  int standing = 0;
  for (TutorialBox* box : T2().TutorialBoxes1) standing += box->gameObject().activeSelf() ? 1 : 0;
  EXPECT_EQ(standing, static_cast<int>(T2().TutorialBoxes1.size()) - 8);

  // The tool switch: every block is back, the button changes the background.
  Next(2);
  Frames(31);
  for (TutorialBox* box : T2().TutorialBoxes1) EXPECT_TRUE(box->gameObject().activeSelf());
  // An arrow points at the button, just left of it at its height, whatever the window.
  ASSERT_TRUE(Engine::UI::IsVisible(*Find("ToolArrow")));
  const glm::vec4 arrow = *Engine::UI::ScreenRect(*Find("ToolArrow"));
  const glm::vec4 button = *Engine::UI::ScreenRect(*Find("BreakButton"));
  EXPECT_LE(arrow.x + arrow.z, button.x);
  EXPECT_GT(arrow.x + arrow.z, button.x - 40.0f);
  EXPECT_NEAR(arrow.y + arrow.w * 0.5f, button.y + button.w * 0.5f, button.w * 0.5f);
  ASSERT_EQ(Play("tap-ui BreakButton\nwait 2\n"), 0);
  EXPECT_FALSE(Find("ToolArrow")->activeSelf());
  EXPECT_EQ(T2().Background->material, T2().PaintBackground);
  EXPECT_TRUE(Find("PaintButton")->activeSelf());
  EXPECT_FALSE(Find("BreakButton")->activeSelf());

  // Paint: eight blocks.
  Next();
  Frames(31);
  ASSERT_TRUE(BarShown());
  EXPECT_FLOAT_EQ(Progress(), 0.0f);
  tapped.clear();
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Play(TapOnABlock(tapped)), 0);
  EXPECT_FLOAT_EQ(Progress(), 1.0f);
  EXPECT_EQ(Starts("Success").size(), 3u);
  for (TutorialBox* box : tapped) {
    EXPECT_TRUE(box->Painted);
    EXPECT_EQ(box->meshRenderer()->material, T2().PaintMaterial);
  }

  // The farewell, and the tutorial world.
  Next();
  ASSERT_TRUE(UntilStepShown());
  EXPECT_EQ(Line(), "And that concludes the basic controls tutorial. See you next time!");
  Next();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 200));
  EXPECT_EQ(Count("tutorialStarted"), 1u);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
  // Played to its end, it leads on to the third tutorial.
  Frames(30);
  EXPECT_EQ(PopupText(), "On to the third tutorial, about the numbers?");
  ASSERT_EQ(Play("tap-ui PopupOk\nwait 10\n"), 0);
  EXPECT_TRUE(RunUntil([&] { return ActiveScene() == "Tutorial3"; }));
}

class Tutorial2ExerciseTest : public Tutorial2Test {
 protected:
  void OpenRotateExercise() {
    OpenScene("Tutorial2");
    ToTheRotateExercise();
    ASSERT_TRUE(BarShown());
  }
  void ToTheBreakExercise() {
    OpenRotateExercise();
    for (int i = 0; i < 6; ++i) ASSERT_EQ(Play(DRAG), 0);
    Next(2);
    Frames(31);
    ASSERT_TRUE(BarShown());
  }
  void ToThePaintExercise() {
    ToTheBreakExercise();
    for (int i = 0; i < 8; ++i) ASSERT_EQ(Play(TapOnABlock()), 0);
    Next(2);
    Frames(31);
    ASSERT_EQ(Play("tap-ui BreakButton\nwait 1\n"), 0);
    Next();
    Frames(31);
    ASSERT_TRUE(BarShown());
    tapped.clear();
  }
};

TEST_F(Tutorial2ExerciseTest, FiveThousandPixelsOfDragFillTheBarWithoutEndingTheExerciseAndAPixelMoreDoes) {
  OpenRotateExercise();
  const glm::vec2 from{300.0f, 300.0f};
  DragBy(from, {2500.0f, 2500.0f});  // to the right and down
  EXPECT_FLOAT_EQ(T2().TutorialProgress, 1.0f);
  EXPECT_TRUE(Starts("Success").empty());
  // A third of a degree per pixel; the tilt stops at a right angle.
  EXPECT_FLOAT_EQ(T2().Rotation.x, -90.0f);
  EXPECT_NEAR(T2().Rotation.y, -2500.0f / 3.0f, 1e-2f);
  world->input().Push({Engine::PointerPhase::Move, 0, from + glm::vec2(2521.0f, 2500.0f)});
  world->Step();
  EXPECT_EQ(Starts("Success").size(), 1u);
  // Further drags go to nobody now.
  const glm::vec2 turned = T2().Rotation;
  world->input().Push({Engine::PointerPhase::Move, 0, from + glm::vec2(2600.0f, 2400.0f)});
  world->Step();
  EXPECT_EQ(T2().Rotation, turned);
  Lift(from);
}

TEST_F(Tutorial2ExerciseTest, WhileTheSkipQuestionIsOpenDragsTurnNothing) {
  OpenRotateExercise();
  Tap(*Find("SkipButton"));
  Frames(30);
  ASSERT_EQ(PopupText(), "Skip the tutorial?");
  DragBy({300.0f, 300.0f}, {400.0f, 0.0f});
  Lift({720.0f, 300.0f});
  EXPECT_FLOAT_EQ(T2().TutorialProgress, 0.0f);
  EXPECT_EQ(T2().Rotation, glm::vec2(0.0f));
}

TEST_F(Tutorial2ExerciseTest, InTheLaterExercisesAPixelTurnsTheBlocksThreeTimesAsFar) {
  ToTheBreakExercise();
  const glm::vec2 before = T2().Rotation;
  DragBy({300.0f, 300.0f}, {0.0f, -10.0f});  // ten pixels up
  EXPECT_NEAR(T2().Rotation.x - before.x, 10.0f, 1e-3f);
  Lift({320.0f, 290.0f});
}

TEST_F(Tutorial2ExerciseTest, ATapOnEmptySpaceOnlySaysItWasTapped) {
  ToTheBreakExercise();
  log.Clear();
  ASSERT_EQ(Play("tap 60 300\nwait 3\n"), 0);
  EXPECT_TRUE(log.Contains("Tapped"));
  EXPECT_FALSE(log.Contains("Hit something"));
  EXPECT_FLOAT_EQ(Progress(), 0.0f);
}

TEST_F(Tutorial2ExerciseTest, TabSwitchesTheToolWhenTheTutorialAsksForIt) {
  ToTheBreakExercise();
  world->input().PressKey(Engine::Key::Tab);  // not yet: nothing to switch
  Frames(1);
  EXPECT_NE(T2().Background->material, T2().PaintBackground);
  for (int i = 0; i < 8; ++i) ASSERT_EQ(Play(TapOnABlock()), 0);
  Next(2);
  Frames(31);
  ASSERT_TRUE(Find("BreakButton")->activeSelf());
  world->input().PressKey(Engine::Key::Tab);
  Frames(1);
  EXPECT_EQ(T2().Background->material, T2().PaintBackground);
  EXPECT_TRUE(Find("PaintButton")->activeSelf());
}

TEST_F(Tutorial2ExerciseTest, PaintingABlockAgainUnpaintsItAndTakesTheBarBack) {
  ToThePaintExercise();
  EXPECT_FLOAT_EQ(Progress(), 0.0f);
  const std::string paint = TapOnABlock();
  ASSERT_EQ(Play(paint), 0);
  EXPECT_FLOAT_EQ(Progress(), 0.125f);
  ASSERT_EQ(Play(paint), 0);
  EXPECT_FLOAT_EQ(Progress(), 0.0f);
  EXPECT_FALSE(tapped.front()->Painted);
  EXPECT_EQ(tapped.front()->meshRenderer()->material, T2().NormalMaterial);
}

}  // namespace
