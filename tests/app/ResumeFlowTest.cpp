// A stage left in play and picked up again the way a player does it: through the menus, and
// after quitting the game.
#include <string>

#include <gtest/gtest.h>

#include "stage/StageManager.h"
#include "app/support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using TestSupport::GameWorld;
using TestSupport::INTO_TABLE;

TEST(ResumeFlow, MenuThenBackAndARestartOfTheGameBothResumeTheStage) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play(std::string(INTO_TABLE) + "tap-block 1 0 0\nwait 5\ntap-ui MenuButton\nwait 30\n"
                                                "tap-ui PopupOk\nwait 20\ntap-ui Stage_Table\nwait 20\n"),
            0)
      << log.Text();
  ASSERT_EQ(game.ActiveScene(), "Puzzle");
  auto* stage = game.FindComponent<Game::Scripts::StageManager>();
  EXPECT_TRUE(stage->Block(1, 0, 0)->IsBroken) << "Menu then back keeps the stage";
  const int left = stage->boxCount;

  game.Restart();
  ASSERT_EQ(game.Play(INTO_TABLE), 0) << log.Text();
  stage = game.FindComponent<Game::Scripts::StageManager>();
  EXPECT_TRUE(stage->Block(1, 0, 0)->IsBroken) << "so does quitting the game";
  EXPECT_EQ(stage->boxCount, left);
  EXPECT_TRUE(log.Contains("Resumed Table"));
}

}  // namespace
