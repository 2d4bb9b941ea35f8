// Scene changes through the one scene-loading manager: what is stored, reported and shown.
#include "shell/LoadSceneManager.h"

#include "shell/ShellFixture.h"
#include "app/scenes/SceneList.h"
#include "shell/GameAnalytics.h"

namespace {

using Engine::Preferences;
using Game::Scripts::LoadSceneManager;

// Sets up a small world with scene A open, then sends requests through the scene manager and
// checks three traces of each: the previous scene kept in the preferences, the screen rows in the
// analytics database and the loading cover. Loads run in the background, so tests step frames
// until the new scene is active. Scenes opened directly on the world bypass the manager and leave
// none of these traces.
class LoadSceneManagerTest : public ShellTest::ShellFixture {
 protected:
  // A start-up (entry 0) and three plain scenes, A open, analytics on and the manager made
  // and started.
  void SetUp() override {
    ShellFixture::SetUp();
    NewWorld();
    // Set before the first call of Instance, which makes the manager and its cover.
    LoadSceneManager::SetLoadingScreenTemplate(Game::App::LoadingScreenTemplate());
    for (const char* name : {"Startup", "A", "B", "C"})
      world->AddScene(name, [](Engine::Scene& s) { s.world().CreateObject("Content"); });
    world->LoadScene("A");
    Game::Scripts::GameAnalytics::Initialize(nullptr);
    manager = &LoadSceneManager::Instance();
    // One frame lets the manager start, which hides the cover; without it a test would begin with
    // the cover still up.
    Frames(1);
  }
  // Looks at the whole parent chain, so a cover under an inactive object counts as hidden.
  bool CoverShown() { return manager->LoadingScreen->activeInHierarchy(); }
  std::vector<std::vector<std::string>> Screens() {
    // The world is still alive here, so pending rows are flushed before the database is read.
    Engine::Analytics::Flush();
    return Rows("SELECT screen_name, screen_class FROM screens ORDER BY id");
  }

  LoadSceneManager* manager = nullptr;
};

TEST_F(LoadSceneManagerTest, ARequestForTheActiveSceneLeavesNoTrace) {
  LoadSceneManager::LoadScene("A");
  EXPECT_FALSE(CoverShown());
  Frames(5);
  EXPECT_EQ(ActiveScene(), "A");
  EXPECT_FALSE(Preferences::HasKey(LoadSceneManager::PREVIOUS_SCENE_KEY));
  EXPECT_TRUE(Screens().empty());
  EXPECT_FALSE(CoverShown());
}

TEST_F(LoadSceneManagerTest, AChangeStoresTheSceneLeftReportsItAndCoversTheLoad) {
  LoadSceneManager::LoadScene("B");
  EXPECT_EQ(Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY), "A");
  EXPECT_TRUE(CoverShown());
  EXPECT_EQ(ActiveScene(), "A");  // loading in the background
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "B"; }));
  // The cover may still be up in the frame in which the scene becomes active.
  Frames(1);
  EXPECT_FALSE(CoverShown());

  // The manager lived through the load; back and forth alternates the stored scene.
  EXPECT_EQ(&LoadSceneManager::Instance(), manager);
  // A request by index: "Startup" is entry 0, so 1 means "A".
  LoadSceneManager::LoadScene(1);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "A" && !CoverShown(); }));
  EXPECT_EQ(Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY), "B");
  // Each pair names the scene left and then the scene entered, one row per change.
  EXPECT_EQ(Screens(), (std::vector<std::vector<std::string>>{{"A", "B"}, {"B", "A"}}));
  EXPECT_FALSE(log.Contains("[Analytics]"));
}

TEST_F(LoadSceneManagerTest, AnInactiveManagerCarriesTheRequestOutAtTheNextUpdate) {
  manager->gameObject().SetActive(false);
  LoadSceneManager::LoadScene("C");
  // Nothing is stored at the moment of the request; the scene left is written only when the next
  // frame carries it out.
  EXPECT_FALSE(Preferences::HasKey(LoadSceneManager::PREVIOUS_SCENE_KEY));
  Frames(1);
  EXPECT_EQ(Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY), "A");
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "C"; }));
}

TEST_F(LoadSceneManagerTest, LeavingTheStartUpKeepsThePreviousSceneOfTheLastRun) {
  Preferences::SetString(LoadSceneManager::PREVIOUS_SCENE_KEY, "C");
  // Opened on the world itself, so the stored "C" can only be changed by the manager's own request
  // that follows.
  world->LoadScene("Startup");
  LoadSceneManager::LoadScene("B");
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "B"; }));
  EXPECT_EQ(Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY), "C");
  EXPECT_EQ(Screens().back(), (std::vector<std::string>{"Startup", "B"}));
}

TEST_F(LoadSceneManagerTest, AReloadMakesAFreshCopyOfTheActiveSceneBehindTheCover) {
  // A marker value: a reload must not overwrite it with "A", though it is still reported as a
  // change from A to A.
  Preferences::SetString(LoadSceneManager::PREVIOUS_SCENE_KEY, "C");
  Engine::GameObject* before = Find("Content");
  LoadSceneManager::ReloadScene();
  EXPECT_TRUE(CoverShown());
  ASSERT_TRUE(RunUntil([&] { return !CoverShown(); }));
  EXPECT_EQ(ActiveScene(), "A");
  EXPECT_NE(Find("Content"), before);
  EXPECT_EQ(Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY), "C");
  EXPECT_EQ(Screens().back(), (std::vector<std::string>{"A", "A"}));
}

TEST_F(LoadSceneManagerTest, TheManagerIsLookedUpOncePerRun) {
  world->CreateObject("Another").AddComponent<LoadSceneManager>();
  // The manager found first is kept, so the second one is ignored; the count of 2 below proves it
  // really existed.
  EXPECT_EQ(&LoadSceneManager::Instance(), manager);
  int managers = 0;
  world->VisitObjects([&](Engine::GameObject& o) { managers += o.GetComponent<LoadSceneManager>() ? 1 : 0; });
  EXPECT_EQ(managers, 2);
}

TEST_F(LoadSceneManagerTest, ANameOutsideTheListIsStoredAndReportedButLoadsNothing) {
  LoadSceneManager::LoadScene("Nowhere");
  // The cover must come down although no new scene ever becomes active, or the player would be
  // left behind it.
  ASSERT_TRUE(RunUntil([&] { return !CoverShown(); }, 10));
  EXPECT_EQ(ActiveScene(), "A");
  EXPECT_EQ(Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY), "A");
}

// Made by the first request itself (none among the loaded objects): its start hides the
// cover one frame later, so the cover never stays up.
class FirstLoadTest : public ShellTest::ShellFixture {};

TEST_F(FirstLoadTest, TheCoverOfTheVeryFirstLoadIsHiddenWhenTheManagerStarts) {
  NewWorld();
  LoadSceneManager::SetLoadingScreenTemplate(Game::App::LoadingScreenTemplate());
  world->AddScene("A", [](Engine::Scene&) {});
  world->AddScene("B", [](Engine::Scene&) {});
  world->LoadScene(0);
  // No manager exists yet, so the request makes one, and the cover is up before that manager has
  // had its start.
  LoadSceneManager::LoadScene("B");
  LoadSceneManager& made = LoadSceneManager::Instance();
  EXPECT_TRUE(made.LoadingScreen->activeSelf());
  Frames(1);
  EXPECT_FALSE(made.LoadingScreen->activeSelf());
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "B"; }));
  // Checked again after the load, since the manager's start hid the cover while the load was still
  // the first one.
  Frames(1);
  EXPECT_FALSE(made.LoadingScreen->activeSelf());
}

}  // namespace
