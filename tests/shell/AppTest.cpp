// The old application class: its one-time set-up loads scene 0 at once, once per run.
#include "shell/App.h"

#include "ShellFixture.h"

namespace {

using Game::Scripts::App;

class AppTest : public ShellTest::ShellFixture {};

TEST_F(AppTest, TheFirstUseLoadsSceneZeroAtOnceAndOnlyOncePerRun) {
  int builds = 0;
  NewWorld();
  world->AddScene("First", [&](Engine::Scene&) { ++builds; });
  world->AddScene("Second", [](Engine::Scene&) {});
  world->LoadScene(1);
  App::EnsureInitialized();
  EXPECT_TRUE(App::initialized());
  EXPECT_EQ(ActiveScene(), "First");
  world->LoadScene(1);
  App::EnsureInitialized();
  EXPECT_EQ(ActiveScene(), "Second");
  EXPECT_EQ(builds, 1);

  NewWorld();
  EXPECT_FALSE(App::initialized());
}

}  // namespace
