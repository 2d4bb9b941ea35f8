// Leaving a tutorial early: the skip button and the back key ask through the popup, and a yes
// goes to the tutorial world and still reports the tutorial's end, once.
#include "TutorialFixture.h"

namespace {

using TutorialTest::TutorialFixture;

class SkipTest : public TutorialFixture {
 protected:
  void Agree() {
    Frames(30);  // the popup fades in
    ASSERT_EQ(PopupText(), "Skip the tutorial?");
    Tap(*Find("PopupOk"));
  }
};

TEST_F(SkipTest, TheSkipButtonAsksAndAYesLeavesTheDemonstrationForTheTutorialWorld) {
  OpenScene("Tutorial1");
  for (int i = 0; i < 4; ++i) PressStep();
  Frames(200);  // in the middle of the demonstration
  ASSERT_EQ(ActiveScene(), "Tutorial1");
  Tap(*Find("SkipButton"));
  Agree();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 60));
  Frames(5);
  EXPECT_EQ(Count("tutorialStarted"), 1u);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
  EXPECT_EQ(Find("Tutorial1Card")->FindChild("Mark"), nullptr) << "a skipped tutorial is not done";
}

TEST_F(SkipTest, ANoToTheQuestionLetsTheTutorialGoOn) {
  OpenScene("Tutorial1");
  ASSERT_TRUE(UntilStepShown());
  Tap(*Find("SkipButton"));
  Frames(30);
  ASSERT_EQ(PopupText(), "Skip the tutorial?");
  Tap(*Find("PopupCancel"));
  Frames(30);
  EXPECT_EQ(PopupText(), "");
  PressStep();
  PressStep();
  EXPECT_EQ(ActiveScene(), "Tutorial1");
  EXPECT_EQ(Count("tutorialEnded"), 0u);
}

TEST_F(SkipTest, TheBackKeyAsksTooAndASecondPressClosesTheQuestion) {
  OpenScene("Tutorial2");
  Frames(40);
  world->input().PressKey(Engine::Key::Escape);
  Frames(30);
  ASSERT_EQ(PopupText(), "Skip the tutorial?");
  world->input().PressKey(Engine::Key::Escape);
  Frames(30);
  EXPECT_EQ(PopupText(), "");
  EXPECT_EQ(ActiveScene(), "Tutorial2");
  world->input().PressKey(Engine::Key::Escape);
  Agree();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 60));
  Frames(5);
  EXPECT_EQ(Count("backKeyPressed"), 3u);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
}

TEST_F(SkipTest, ASkipWhileTheLastFadeRunsIsNotAskedAndTheEndIsReportedOnce) {
  OpenScene("Tutorial1");
  for (int i = 0; i < 7; ++i) PressStep();
  Frames(40);  // the end is reported; the overlay is fading in
  ASSERT_EQ(Count("tutorialEnded"), 1u);
  world->input().PressKey(Engine::Key::Escape);
  Frames(30);
  EXPECT_EQ(PopupText(), "");
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 120));
  Frames(5);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
}

}  // namespace
