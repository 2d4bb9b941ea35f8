// The game as a player walks it, from the title screen through the menus, on the headless
// backend with the shipped stages.
#include <string>

#include <gtest/gtest.h>

#include "input/GameInput.h"
#include "platform/Analytics.h"
#include "shell/GameAnalytics.h"
#include "support/AnalyticsRows.h"
#include "stage/StageManager.h"
#include "support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using TestSupport::GameWorld;

// From the title into the first stage of world 1 ("Table").
const char* const INTO_TABLE = R"(
wait 20
tap-ui PlayButton
wait 20
tap-ui World_1
wait 20
tap-ui Stage_Table
wait 20
)";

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
  const char* script = R"(
wait 20
expect-text Title "Hintcube"
tap-ui PlayButton
wait 20
expect-text Title "Choose a world"
expect-text World_1 "World 1"
expect-text World_1 "0 / 8"
expect-text World_3 "0 / 8"
tap-ui World_2
wait 20
expect-text Title "World 2"
expect-text Stage_Car "Stage 1 - ???"
expect-text Stage_Umbrella "Stage 8 - ???"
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

}  // namespace
