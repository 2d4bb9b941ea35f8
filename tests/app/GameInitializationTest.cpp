// The start-up as the game runs it: the scene list, scene 0, the analytics check on a worker,
// the session start and the way on to the title screen (or straight into a stage).
#include "shell/GameInitialization.h"

#include <atomic>
#include <thread>

#include "shell/ShellFixture.h"
#include "support/AnalyticsRows.h"
#include "app/scenes/SceneList.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"

namespace {

using Engine::DependencyStatus;
using Engine::LogLevel;
using Game::Scripts::PersistentState;

// Drives the real scene list from the start-up scene and records the name of each scene as it
// loads, so a test can compare the path taken with the one it expects. A test first installs its
// own dependency check or changes the persistent state, then calls StartGame and steps the world
// until the title, the puzzle or a quit request shows up. Tests that read rows of the analytics
// database destroy the world before they do so. The list of loaded scenes is not cleared between
// two calls of StartGame within one test.
class GameInitializationTest : public ShellTest::ShellFixture {
 protected:
  // graceSeconds: how long each headless frame gives the check (the scene's value when unset).
  void StartGame(const std::optional<Game::App::LaunchStage>& launch = std::nullopt,
                 std::optional<float> graceSeconds = std::nullopt) {
    NewWorld();
    // Subscribed before scene 0 loads, so "Startup" itself is the first entry of the list.
    world->SceneLoaded.Subscribe([this](Engine::Scene& s) { loaded.push_back(s.name()); });
    Game::App::AddGameScenes(*world, launch);
    world->LoadScene(0);
    // The component exists only once scene 0 has been built, so the value can't be set earlier; it
    // is in place before the first step.
    if (graceSeconds) world->FindObjectOfType<Game::Scripts::GameInitialization>()->HeadlessGraceSeconds = *graceSeconds;
  }
  int FramesUntilTitle() {
    int frames = 0;
    // The cap keeps a start-up that never reaches the title from hanging the test: it returns 100,
    // which the limit of 10 in the frame-count test rejects.
    while (ActiveScene() != "TitleScreen" && frames < 100) {
      world->Step();
      ++frames;
    }
    return frames;
  }
  std::vector<std::string> loaded;
};

TEST_F(GameInitializationTest, StartUpChecksAnalyticsOnAWorkerThenGoesToTheTitleScreen) {
  // Both variables are captured by reference and used from the worker and the test thread, hence
  // atomic. The check spins until release is set, so leaving the test without setting it would
  // leave the worker spinning.
  std::atomic<bool> release{false};
  std::atomic<std::thread::id> checkedOn{};
  Engine::Analytics::SetDependencyCheck([&](const std::filesystem::path& db) {
    checkedOn = std::this_thread::get_id();
    while (!release) std::this_thread::yield();
    return std::filesystem::exists(db.parent_path()) ? DependencyStatus::Available : DependencyStatus::UnavailableOther;
  });
  // With a grace of one millisecond per frame, the 20 frames against a held check cost little
  // time.
  StartGame(std::nullopt, 0.001f);
  // The check holds on: the start-up keeps waiting, frame after frame.
  Frames(20);
  EXPECT_EQ(ActiveScene(), "Startup");
  EXPECT_FALSE(log.Contains("[Analytics]"));
  release = true;

  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TitleScreen"; }));
  // A different thread id shows the check did not run on the thread that steps the world.
  EXPECT_NE(checkedOn.load(), std::this_thread::get_id());
  EXPECT_EQ(loaded, (std::vector<std::string>{"Startup", "TitleScreen"}));
  auto state = PersistentState::Shared();
  ASSERT_NE(state->AnalyticsApp, nullptr);
  EXPECT_EQ(state->AnalyticsApp->databasePath(), database());
  EXPECT_TRUE(log.Contains("[Analytics] sessionStart"));
  // The start-up scene is reported like any other, but not stored as the scene to go back
  // to: the previous scene of the last run stays, and the start-up never runs twice.
  EXPECT_FALSE(Engine::Preferences::HasKey(Game::Scripts::LoadSceneManager::PREVIOUS_SCENE_KEY));
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());

  world.reset();
  EXPECT_EQ(Rows("SELECT name, params FROM events")[0], (std::vector<std::string>{"sessionStart", R"({"firstSession":1})"}));
  // The row pairs the scene left with the scene entered.
  EXPECT_EQ(Rows("SELECT screen_name, screen_class FROM screens")[0], (std::vector<std::string>{"Startup", "TitleScreen"}));
}

TEST_F(GameInitializationTest, TheRealCheckOpensTheDatabaseAndTheSecondLaunchIsNoFirstSession) {
  for (int launch = 0; launch < 2; ++launch) {
    // Dropping the shared state stands in for a new process. The preferences and the database
    // stay, which is how the second pass finds that it is not the first session.
    PersistentState::ResetShared();
    StartGame();
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TitleScreen"; })) << ::testing::PrintToString(log.Lines());
  }
  world.reset();
  auto rows = Rows("SELECT params FROM events WHERE name = 'sessionStart' ORDER BY id");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0][0], R"({"firstSession":1})");
  EXPECT_EQ(rows[1][0], R"({"firstSession":0})");
  EXPECT_EQ(Rows("SELECT COUNT(DISTINCT session) FROM events")[0][0], "2");
  EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
}

TEST_F(GameInitializationTest, AHeadlessStartUpLeavesAtTheSameFrameHoweverLongTheCheckTakes) {
  std::vector<int> frames;
  for (int delayMs : {0, 5}) {
    Engine::Analytics::SetDependencyCheck([delayMs](const std::filesystem::path&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
      return DependencyStatus::Available;
    });
    PersistentState::ResetShared();
    StartGame();
    frames.push_back(FramesUntilTitle());
  }
  PersistentState::ResetShared();
  Engine::Analytics::SetDependencyCheck({});  // the real one, which opens the database
  StartGame();
  frames.push_back(FramesUntilTitle());
  // The first element is compared with itself; the real claims are that the 5 ms check and the
  // real one needed as many frames as the instant one.
  EXPECT_EQ(frames, (std::vector<int>{frames[0], frames[0], frames[0]}));
  EXPECT_LT(frames[0], 10);
}

TEST_F(GameInitializationTest, DependenciesThatAreNotAvailableAreLoggedAndTheStartUpGoesOn) {
  Engine::Analytics::SetDependencyCheck([](const std::filesystem::path&) { return DependencyStatus::UnavailableInvalid; });
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TitleScreen"; }));
  EXPECT_EQ(PersistentState::Shared()->AnalyticsApp, nullptr);
  // Comparing the whole list also proves that nothing else was logged as an error.
  EXPECT_EQ(log.Lines(LogLevel::Error),
            std::vector<std::string>{"Could not resolve all analytics dependencies: UnavailableInvalid"});
  // The session start is still attempted (here the database itself is fine).
  EXPECT_TRUE(log.Contains("[Analytics] sessionStart"));
}

TEST_F(GameInitializationTest, ADatabaseThatCannotBeOpenedCostsTheAnalyticsButNotTheGame) {
  TestSupport::MakeForeignDatabase(database());
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TitleScreen"; }));
  auto errors = log.Lines(LogLevel::Error);
  // Three errors in this order: one naming the database path, the result of the dependency check,
  // and the analytics service failing to start.
  ASSERT_EQ(errors.size(), 3u) << ::testing::PrintToString(errors);
  EXPECT_NE(errors[0].find(database().string()), std::string::npos);
  EXPECT_EQ(errors[1], "Could not resolve all analytics dependencies: UnavailableInvalid");
  EXPECT_EQ(errors[2].rfind("Analytics service failed to initialize: ", 0), 0u);
  EXPECT_FALSE(log.Contains("[Analytics]"));
  EXPECT_FALSE(world->quitRequested());
  // The first-session mark is set even though no session start was logged.
  EXPECT_EQ(Engine::Preferences::GetInt(Game::Scripts::GameAnalytics::NOT_FIRST_SESSION_KEY), 1);
}

// A status that is returned, even a bad one, lets the game go on; an exception out of the check
// ends it with exit code 1.
TEST_F(GameInitializationTest, AFailedCheckLogsAndQuitsWithoutLeavingTheStartUp) {
  Engine::Analytics::SetDependencyCheck(
      [](const std::filesystem::path&) -> DependencyStatus { throw Engine::AnalyticsError("the disk is gone"); });
  StartGame();
  ASSERT_TRUE(RunUntil([&] { return world->quitRequested(); }));
  EXPECT_EQ(world->exitCode(), 1);
  Frames(30);  // a loop that ignored the request would move on; nothing else may happen
  EXPECT_EQ(ActiveScene(), "Startup");
  EXPECT_EQ(log.Lines(LogLevel::Error), std::vector<std::string>{"Failed to initialize app: the disk is gone"});
  EXPECT_FALSE(log.Contains("[Analytics]"));
  EXPECT_FALSE(Engine::Preferences::HasKey(Game::Scripts::LoadSceneManager::PREVIOUS_SCENE_KEY));
}

TEST_F(GameInitializationTest, ALaunchStageOpensThePuzzleInPlayModeInsteadOfTheTitle) {
  // Set beforehand so that finding it false at the end proves the launch cleared it.
  PersistentState::Shared()->EditMode = true;
  // The apostrophe, the quotes and the space must reach the shared state unchanged.
  StartGame(Game::App::LaunchStage{2, "Bob's \"Cat\""});
  ASSERT_TRUE(RunUntil([&] { return loaded.size() >= 2; })) << ::testing::PrintToString(log.Lines());
  EXPECT_EQ(loaded[1], "Puzzle");
  auto state = PersistentState::Shared();
  EXPECT_EQ(state->World, 2);
  EXPECT_EQ(state->Stage, "Bob's \"Cat\"");
  EXPECT_FALSE(state->EditMode);
  world.reset();
  // The first screen change already enters the puzzle, so the title was not passed on the way.
  EXPECT_EQ(Rows("SELECT screen_class FROM screens")[0][0], "Puzzle");
}

}  // namespace
