// The title screen as the player meets it after start-up: its Play button opens the first
// stage in play order that has no record yet.
#include <fstream>

#include "ShellFixture.h"
#include "app/scenes/SceneList.h"
#include "platform/Resources.h"
#include "platform/ui/Text.h"

namespace {

using Game::Scripts::PersistentState;

// Starts the game scenes on a chosen asset folder, taps Play and checks which world and stage the
// shared state then names. Each test sets the resource root before OpenTitle, which makes the
// world, records the name of each loaded scene and steps until the title is active. Two scenes
// load up to the title, so the one Play opens is loaded[2]. The stage choice is read from
// PersistentState, which outlives the world.
class TitleSceneTest : public ShellTest::ShellFixture {
 protected:
  void TearDown() override {
    // The resource root is static and would otherwise still point at this test's folder when the
    // next test runs.
    Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
    ShellFixture::TearDown();
  }
  void OpenTitle() {
    NewWorld();
    // Subscribed before the first load; a missed scene would shift the indices the tests use.
    world->SceneLoaded.Subscribe([this](Engine::Scene& s) { loaded.push_back(s.name()); });
    Game::App::AddGameScenes(*world);
    world->LoadScene(0);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TitleScreen"; }));
    Frames(2);
  }

  // An asset root whose World 1 holds the stages Kite and Apple (and things that are not stages).
  std::filesystem::path MakeAssets() {
    std::filesystem::path assets = temp.path() / "assets";
    std::filesystem::create_directories(assets / "Stages" / "World_1");
    for (const char* name : {"Kite.json", "Apple.json", "notes.txt"}) std::ofstream(assets / "Stages" / "World_1" / name) << "{}";
    // Its name sorts ahead of Apple, so taking the folder for a stage would change the first stage
    // by name.
    std::filesystem::create_directories(assets / "Stages" / "World_1" / "Aardvark.json");  // a folder, not a stage
    std::filesystem::create_directories(assets / "Audio");
    // The title plays this track, and the first test expects to hear it.
    std::filesystem::copy_file(std::filesystem::path(HINTCUBE_ASSET_DIR) / "Audio" / "MusicMenu.wav", assets / "Audio" / "MusicMenu.wav");
    return assets;
  }
  std::vector<std::string> loaded;
};

TEST_F(TitleSceneTest, PlayOpensTheFirstStageOfTheFirstWorldInPlayMode) {
  // Without a play order (Stages/Worlds.json) the first stage is the first by name.
  Engine::Resources::SetRoot(MakeAssets());
  // Set beforehand so that the check at the end shows Play turning it off.
  PersistentState::Shared()->EditMode = true;

  OpenTitle();
  EXPECT_EQ(backend.sound.playing(), std::vector<std::string>{"MusicMenu"});
  ASSERT_NE(Find("Title"), nullptr);
  EXPECT_EQ(Find("Title")->GetComponent<Engine::Text>()->text, "Hintcube");
  EXPECT_TRUE(Engine::UI::IsVisible(*Find("PlayButton")));
  Tap(*Find("PlayButton"));
  EXPECT_EQ(Engine::Preferences::GetString("PREVIOUS_SCENE"), "TitleScreen");
  // (These stage files are empty, so the puzzle soon sends the player back to the title.)
  ASSERT_TRUE(RunUntil([&] { return loaded.size() >= 3; }));
  EXPECT_EQ(loaded[2], "Puzzle");
  auto state = PersistentState::Shared();
  EXPECT_EQ(state->World, 1);
  EXPECT_EQ(state->Stage, "Apple");
  EXPECT_FALSE(state->EditMode);
}

TEST_F(TitleSceneTest, PlayFollowsThePlayOrderOfTheWorlds) {
  const std::filesystem::path assets = MakeAssets();
  // Kite comes before Apple here, the reverse of the order by name, so opening Kite shows that the
  // list was followed.
  std::ofstream(assets / "Stages" / "Worlds.json") << R"({"Worlds": [{"World": 1, "Stages": ["Kite", "Apple"]}]})";
  Engine::Resources::SetRoot(assets);
  OpenTitle();
  Tap(*Find("PlayButton"));
  ASSERT_TRUE(RunUntil([&] { return loaded.size() >= 3; }));
  EXPECT_EQ(loaded[2], "Puzzle");
  EXPECT_EQ(PersistentState::Shared()->World, 1);
  EXPECT_EQ(PersistentState::Shared()->Stage, "Kite");
}

TEST_F(TitleSceneTest, PlayOpensTheShippedWorldsFirstStage) {
  Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
  OpenTitle();
  Tap(*Find("PlayButton"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Puzzle"; }));
  EXPECT_EQ(PersistentState::Shared()->World, 1);
  EXPECT_EQ(PersistentState::Shared()->Stage, "Table");
}

TEST_F(TitleSceneTest, PlayGoesOnWithTheFirstStageNotYetWonAndStartsOverWhenAllAre) {
  const std::filesystem::path assets = MakeAssets();
  std::filesystem::create_directories(assets / "Stages" / "World_2");
  std::ofstream(assets / "Stages" / "World_2" / "Moon.json") << "{}";
  // World 2 is left out of the list, yet Moon is expected once Kite and Apple are won: a world
  // known only by its folder still gets its turn.
  std::ofstream(assets / "Stages" / "Worlds.json") << R"({"Worlds": [{"World": 1, "Stages": ["Kite", "Apple"]}]})";
  Engine::Resources::SetRoot(assets);
  struct Case {
    std::vector<std::string> won;
    int world;
    std::string stage;
  };
  const Case cases[] = {
      {{"Kite"}, 1, "Apple"},
      {{"Kite", "Apple"}, 2, "Moon"},
      {{"Kite", "Apple", "Moon"}, 1, "Kite"},
  };
  for (const Case& c : cases) {
    PersistentState::ResetShared();
    // Records are kept by stage name alone, without the world's number.
    for (const std::string& stage : c.won) PersistentState::Shared()->SetLevelRecord(stage, 12.5);
    // Names left from the previous case would satisfy the wait for three loads at once.
    loaded.clear();
    OpenTitle();
    Tap(*Find("PlayButton"));
    ASSERT_TRUE(RunUntil([&] { return loaded.size() >= 3; })) << c.stage;
    EXPECT_EQ(PersistentState::Shared()->World, c.world) << c.stage;
    EXPECT_EQ(PersistentState::Shared()->Stage, c.stage);
  }
}

TEST_F(TitleSceneTest, PlayWithoutStagesSaysSoAndStaysOnTheTitle) {
  Engine::Resources::SetRoot(temp.path());
  OpenTitle();
  Tap(*Find("PlayButton"));
  // A fixed number of frames gives a wrong scene change time to show, as there is no event to wait
  // for.
  Frames(10);
  EXPECT_EQ(ActiveScene(), "TitleScreen");
  EXPECT_TRUE(log.Contains("No stages found under Stages/World_1"));
}

}  // namespace
