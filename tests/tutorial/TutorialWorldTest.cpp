// The tutorial world and the title's way into it: the first run's offer, the title's button,
// the two tutorials, World 1 and the way back.
#include "TutorialFixture.h"
#include "app/scenes/TutorialOffer.h"
#include "model/PersistentState.h"
#include "platform/io/Preferences.h"
#include "app/support/GameWorld.h"

namespace {

using TutorialTest::TutorialFixture;

class TutorialWorldTest : public TutorialFixture {
 protected:
  // Presses a control by name and waits until the scene it leads to is active. A failed ASSERT
  // returns only from this helper, and the test itself goes on.
  void Open(const std::string& button, const std::string& scene) {
    Engine::GameObject* control = Find(button);
    ASSERT_NE(control, nullptr) << button << " is not in " << ActiveScene();
    Tap(*control);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == scene; })) << "from " << button;
    Frames(2);
  }
};

TEST_F(TutorialWorldTest, TheFirstRunOffersTheFirstTutorialAndAYesOpensIt) {
  StartGame(/*firstRun=*/true);
  // Half a second at 60 frames a second, by which time the question must be up.
  Frames(30);
  ASSERT_EQ(PopupText(), "New to Hintcube? Play the tutorial first?");
  Open("PopupOk", "Tutorial1");
  EXPECT_EQ(Count("tutorialStarted"), 1u);
}

TEST_F(TutorialWorldTest, ADeclinedOfferIsNotMadeAgain) {
  StartGame(/*firstRun=*/true);
  Frames(30);
  ASSERT_NE(PopupText(), "");
  Tap(*Find("PopupCancel"));
  Frames(30);
  EXPECT_EQ(PopupText(), "");
  // The refusal is kept in the preferences, not just in the scene that asked.
  EXPECT_EQ(Engine::Preferences::GetInt(Game::App::TUTORIAL_OFFERED_KEY), 1);
  // Back on the title in the same first run: no question.
  Open("SettingsButton", "Settings");
  Open("BackButton", "TitleScreen");
  Frames(30);
  EXPECT_EQ(PopupText(), "");
}

TEST_F(TutorialWorldTest, APlayerWhoHasPlayedBeforeIsNotAsked) {
  StartGame();
  Frames(30);
  EXPECT_EQ(PopupText(), "");
  // HasKey rather than a value of 0: for this player the offer must leave no trace at all.
  EXPECT_FALSE(Engine::Preferences::HasKey(Game::App::TUTORIAL_OFFERED_KEY));
}

TEST_F(TutorialWorldTest, TheTitlesTutorialButtonLeadsToBothTutorialsWorldOneAndBack) {
  StartGame();
  Open("TutorialButton", "TutorialWorld");
  Open("Tutorial2Button", "Tutorial2");
  // Escape has to raise the same kind of question as the skip button does further down; PopupOk
  // then confirms leaving in both cases.
  world->input().PressKey(Engine::Key::Escape);
  Frames(30);
  Open("PopupOk", "TutorialWorld");
  Open("Tutorial1Button", "Tutorial1");
  Tap(*Find("SkipButton"));
  Frames(30);
  Open("PopupOk", "TutorialWorld");
  Open("World1Button", "StageChoice");
  // The button must also set the shared state's World, not only change the scene.
  EXPECT_EQ(Game::Scripts::PersistentState::Shared()->World, 1);
  // Back from the stages goes to the world choice, not to the tutorial world, so the way there
  // leads through the title again.
  Open("BackButton", "WorldChoice");
  Open("BackButton", "TitleScreen");
  Open("TutorialButton", "TutorialWorld");
  Open("BackButton", "TitleScreen");
}

}  // namespace

namespace {

TEST(TutorialLaunch, TheSceneOptionOpensAnyTutorialStraightAfterStartUp) {
  TestSupport::LogCapture log;
  for (const char* scene : {"Tutorial1", "Tutorial2", "Tutorial3"}) {
    // Each scene gets a game of its own, started with that scene as its launch option and gone at
    // the end of the pass.
    TestSupport::GameOptions options;
    options.launch.scene = scene;
    TestSupport::GameWorld game(options);
    ASSERT_EQ(game.Play("wait 40\n"), 0);
    EXPECT_EQ(game.ActiveScene(), scene);
    // Looked up by the base class, so one check serves all three tutorials.
    EXPECT_NE(game.FindComponent<Game::Scripts::TutorialBase>(), nullptr);
  }
}

}  // namespace

namespace {

class TutorialOfferRunTest : public TutorialTest::TutorialFixture {};

TEST_F(TutorialOfferRunTest, TheFirstRunEndsWithItsWorldAndATitleOpenedLaterAsksNothing) {
  StartGame(/*firstRun=*/true);
  ASSERT_TRUE(Game::Scripts::GameAnalytics::firstSession());
  // A later world that never started a session (a title opened straight away).
  Engine::Preferences::DeleteKey(Game::App::TUTORIAL_OFFERED_KEY);
  // With the key deleted, an earlier offer can no longer be what keeps the title silent; that is
  // left to firstSession(), which must have gone back to false although the first world had set
  // it. OpenScene makes the new world without passing through the start-up scene.
  OpenScene("TitleScreen");
  EXPECT_FALSE(Game::Scripts::GameAnalytics::firstSession());
  Frames(30);
  EXPECT_EQ(PopupText(), "");
}

}  // namespace
