// Leaving a tutorial early: the skip button and the back key go to the tutorial world and still
// report the tutorial's end, once.
#include "TutorialFixture.h"

namespace {

using TutorialTest::TutorialFixture;

class SkipTest : public TutorialFixture {};

TEST_F(SkipTest, TheSkipButtonLeavesTheDemonstrationForTheTutorialWorld) {
  OpenScene("Tutorial1");
  for (int i = 0; i < 4; ++i) PressStep();
  Frames(200);  // in the middle of the demonstration
  ASSERT_EQ(ActiveScene(), "Tutorial1");
  Tap(*Find("SkipButton"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 60));
  Frames(5);
  EXPECT_EQ(Count("tutorialStarted"), 1u);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
}

TEST_F(SkipTest, TheBackKeyLeavesTheSecondTutorialAndSaysSo) {
  OpenScene("Tutorial2");
  Frames(40);
  world->input().PressKey(Engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 60));
  Frames(5);
  EXPECT_EQ(Count("backKeyPressed"), 1u);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
}

TEST_F(SkipTest, ASkipWhileTheLastFadeRunsReportsTheEndOnlyOnce) {
  OpenScene("Tutorial1");
  for (int i = 0; i < 7; ++i) PressStep();
  Frames(40);  // the end is reported; the overlay is fading in
  ASSERT_EQ(Count("tutorialEnded"), 1u);
  world->input().PressKey(Engine::Key::Escape);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 120));
  Frames(5);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
}

}  // namespace
