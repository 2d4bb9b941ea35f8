// The scenarios the browser build plays across a reload, played here across a restart of the
// game on one data folder: what the first run did is there for the second. A changed menu or
// stage that breaks these scripts shows here first, in a second instead of in the browser.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "app/support/GameWorld.h"
#include "support/LogCapture.h"

namespace {

using TestSupport::GameWorld;

std::string Scenario(const std::string& name) {
  std::ifstream in(std::filesystem::path(HINTCUBE_SOURCE_DIR) / "tests" / "scenarios" / (name + ".txt"));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

struct RestartCase {
  const char* first;  // played on a first run (the tutorial offered), at the browser tests' size
  const char* then;   // played after a restart on the same data folder
};

class RestartScenario : public testing::TestWithParam<RestartCase> {};

TEST_P(RestartScenario, TheSecondRunFindsWhatTheFirstKept) {
  TestSupport::LogCapture log;
  GameWorld::Options options;
  options.firstRun = true;
  options.screen = {640, 360};
  GameWorld game(options);
  ASSERT_EQ(game.Play(Scenario(GetParam().first)), 0) << log.Text();
  options.firstRun = false;
  game.Restart(options);
  EXPECT_EQ(game.Play(Scenario(GetParam().then)), 0) << log.Text();
}

INSTANTIATE_TEST_SUITE_P(Scenarios, RestartScenario,
                         testing::Values(RestartCase{"menus-win-table", "menus-table-done"},
                                         RestartCase{"editor-save-arch", "my-stages-arch"}));

// The second scripts check what only the first could have left: alone they fail.
TEST(RestartScenario, TheSecondScriptsFailOnAFreshDataFolder) {
  for (const char* name : {"menus-table-done", "my-stages-arch"}) {
    TestSupport::LogCapture log;
    GameWorld game;
    EXPECT_EQ(game.Play(Scenario(name)), 1) << name;
  }
}

}  // namespace
