// The settings a desktop player expects, reached from the title as a player reaches them:
// volumes, full screen, vsync, reduce motion and the paint pattern, kept across a restart,
// and the old preferences files that know none of them.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/lib/CommandLine.h"
#include "app/lib/GameMain.h"
#include "app/support/GameWorld.h"
#include "platform/audio/AudioSource.h"
#include "platform/io/Preferences.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/RectTransform.h"
#include "shell/AudioManager.h"
#include "shell/WindowSettings.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"
#include "support/LogCapture.h"

namespace {

using Game::Scripts::AudioManager;
using TestSupport::GameWorld;

// Takes the player from the title to the Settings screen, with a wait on each side of the tap so
// that each screen is up before the next step. Tests append further steps straight to it, so the
// closing newline has to stay.
constexpr const char* INTO_SETTINGS = "wait 20\ntap-ui SettingsButton\nwait 20\n";

// Replaces prefs.json as a whole. The stream is a temporary that closes at the end of its
// statement, so the file is complete on disk before the caller opens or restarts anything that
// reads it.
void WritePrefs(const std::filesystem::path& dir, const std::string& json) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / "prefs.json") << json;
}

TEST(Settings, EveryNewSettingIsMadeOnTheSettingsScreenAndSurvivesARestart) {
  TestSupport::LogCapture log;
  GameWorld game;
  // Each tap flips a switch away from its default: full screen, reduce motion and paint pattern go
  // from off to on, vsync from on to off. A setting that failed to persist would therefore show up
  // after the restart as its default.
  ASSERT_EQ(game.Play(std::string(INTO_SETTINGS) +
                      "slide MusicVolume 40\nslide SoundVolume 25\n"
                      "tap-ui FullscreenToggle\ntap-ui VsyncToggle\ntap-ui ReduceMotionToggle\ntap-ui PaintPatternToggle\n"
                      "wait 5\n"),
            0)
      << log.Text();
  // The setting is a percentage while an audio source takes 0 to 1, so 40 becomes 0.4 and 25
  // becomes 0.25.
  EXPECT_EQ(AudioManager::MusicVolume(), 40);
  EXPECT_FLOAT_EQ(AudioManager::musicSource()->volume, 0.4f) << "the music is quieter at once";
  EXPECT_FLOAT_EQ(AudioManager::soundSources()[0]->volume, 0.25f);
  EXPECT_TRUE(game.backend().IsFullscreen());
  EXPECT_FALSE(game.backend().IsVsync());

  game.Restart();
  // MusicToggle was never tapped, so it must still read On: lowering the volume is separate from
  // switching the music off.
  ASSERT_EQ(game.Play(std::string(INTO_SETTINGS) +
                      "expect-text MusicVolume \"40%\"\nexpect-text SoundVolume \"25%\"\n"
                      "expect-text FullscreenToggle \"On\"\nexpect-text VsyncToggle \"Off\"\n"
                      "expect-text ReduceMotionToggle \"On\"\nexpect-text PaintPatternToggle \"On\"\n"
                      "expect-text MusicToggle \"On\"\n"),
            0)
      << log.Text();
  EXPECT_FLOAT_EQ(AudioManager::musicSource()->volume, 0.4f) << "the stored volume applies from the start";
  // The keys are spelled out here instead of taken from the constants, so renaming a stored key,
  // which would lose the settings players already have, fails this test.
  for (const char* key : {"MUSIC_VOLUME", "SOUND_VOLUME", "FULLSCREEN", "VSYNC", "REDUCE_MOTION", "PAINT_PATTERN"})
    EXPECT_TRUE(Engine::Preferences::HasKey(key)) << key;
}

// A menu lays itself out for the screen it is built on; turned to a phone's shape, it is built
// again for that shape once the screen has kept it a moment: two columns become one.
TEST(Settings, TurningTheScreenLaysTheMenuOutAgainForItsNewShape) {
  GameWorld game;
  ASSERT_EQ(game.Play(INTO_SETTINGS), 0);
  // Looks the control up by name on every call, because the menu is built again during the test
  // and a pointer kept from before could outlive its object.
  auto column = [&] { return game.Find("SoundVolume")->GetComponent<Engine::RectTransform>()->anchoredPosition.x; };
  ASSERT_LT(column(), 0.0f) << "wide: the sound controls stand in the left column";
  Engine::Screen& screen = game.world().screen();
  screen.width = 540;
  screen.height = 1170;
  screen.UpdateSafeArea();
  // Five frames fall inside the time the new size must hold, and the 30 that follow go past it.
  // The two checks on the column bracket the rebuild between them.
  ASSERT_EQ(game.Play("wait 5"), 0);
  EXPECT_LT(column(), 0.0f) << "not while the size may still be changing";
  ASSERT_EQ(game.Play("wait 30"), 0);
  EXPECT_EQ(game.ActiveScene(), "Settings");
  EXPECT_FLOAT_EQ(column(), 0.0f) << "narrow: one column down the middle";
  // Building the menu again must not count as arriving from Settings, or Escape would lead back to
  // the same screen.
  ASSERT_EQ(game.Play("key escape\nwait 30"), 0);
  EXPECT_EQ(game.ActiveScene(), "TitleScreen") << "the way back still leads where the player came from";
}

// A volume is stored when the finger lets go, once, not at every step of the drag.
TEST(Settings, AVolumeDragIsHeardAsItMovesAndStoredOnceWhenLetGo) {
  GameWorld game;
  ASSERT_EQ(game.Play(INTO_SETTINGS), 0);
  const auto prefs = game.prefsDir() / "prefs.json";
  // The file's content, not its time: two writes within one clock tick share a time.
  auto stored = [&] {
    std::ifstream in(prefs);
    const auto file = nlohmann::json::parse(in, nullptr, false);
    return file.is_object() ? file.value(AudioManager::MUSIC_VOLUME_KEY, -1) : -1;
  };
  auto parsed = Game::App::ParseInputScript("slide MusicVolume 10\n", "script");
  ASSERT_TRUE(parsed);
  // Started directly instead of through Play, which would run the script to its end; here the test
  // steps the frames itself and can look while the drag is unfinished.
  Game::App::PlayInputScript(game.world(), std::move(*parsed.script), [](int) {});
  game.Frames(6);  // half way, the finger still down
  const float during = AudioManager::musicSource()->volume;
  // The drag goes from the default 100% down to 10%, so a source volume strictly between 1.0 and
  // 0.1 shows that the sound follows the finger before it is released.
  EXPECT_LT(during, 1.0f);
  EXPECT_GT(during, 0.1f);
  // The fallback of -1 tells an absent key from a stored volume. Memory and disk are checked
  // separately, since a value could be set without having been written yet.
  EXPECT_EQ(Engine::Preferences::GetInt(AudioManager::MUSIC_VOLUME_KEY, -1), -1) << "nothing stored mid-drag";
  EXPECT_EQ(stored(), -1);
  game.Frames(20);
  EXPECT_EQ(Engine::Preferences::GetInt(AudioManager::MUSIC_VOLUME_KEY, -1), 10);
  EXPECT_EQ(stored(), 10) << "on disk";
}

// One preferences file and the texts the Settings screen must show for it.
struct OldFile {
  const char* name;
  const char* json;
  const char* music;  // what the screen shows
  const char* musicVolume;
  const char* soundVolume;
};

TEST(Settings, OldAndOddPreferencesFilesOpenWithSoundDefaults) {
  // Numbers out of range are clamped to the nearest end: 250 shows as 100% and -3 as 0%. Values of
  // another type give the default instead, so the string "2" shows as 100% and not as 2%.
  const OldFile cases[] = {
      {"a file from before the new settings", R"({"NOT_FIRST_SESSION": 1, "MUSIC_ENABLED": 0, "SOUND_ENABLED": 1})",
       "Off", "100%", "100%"},
      {"volumes out of range", R"({"NOT_FIRST_SESSION": 1, "MUSIC_VOLUME": 250, "SOUND_VOLUME": -3})", "On", "100%",
       "0%"},
      {"volumes of the wrong kind", R"({"NOT_FIRST_SESSION": 1, "MUSIC_VOLUME": "loud", "SOUND_VOLUME": "2"})", "On",
       "100%", "100%"},
  };
  for (const OldFile& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::LogCapture log;
    GameWorld game;
    // The world must exist first, since it supplies the folder. It has already started without
    // this file, and the restart is what makes it read the case's preferences.
    WritePrefs(game.prefsDir(), c.json);
    game.Restart();
    ASSERT_EQ(game.Play(std::string(INTO_SETTINGS) + "expect-text MusicToggle \"" + c.music +
                        "\"\nexpect-text MusicVolume \"" + c.musicVolume + "\"\nexpect-text SoundVolume \"" +
                        c.soundVolume + "\"\nexpect-text FullscreenToggle \"Off\"\nexpect-text VsyncToggle \"On\"\n"
                        "expect-text ReduceMotionToggle \"Off\"\nexpect-text PaintPatternToggle \"Off\"\n"),
              0)
        << log.Text();
    EXPECT_FALSE(game.backend().IsFullscreen());
  }
}

TEST(Settings, FullScreenSwitchesWithF11OrAltEnterInAnySceneAndTheSwitchFollows) {
  TestSupport::LogCapture log;
  GameWorld game;
  ASSERT_EQ(game.Play("wait 20\nkey f11\nwait 2\n"), 0);
  EXPECT_TRUE(game.backend().IsFullscreen()) << "on the title";
  // The shortcut stores its result just as the switch on the Settings screen does.
  EXPECT_EQ(Engine::Preferences::GetInt(Game::Scripts::WindowSettings::FULLSCREEN_KEY), 1);
  ASSERT_EQ(game.Play(std::string(TestSupport::INTO_TABLE) + "key alt+return\nwait 2\n"), 0) << log.Text();
  EXPECT_FALSE(game.backend().IsFullscreen()) << "in a stage";
  EXPECT_EQ(game.ActiveScene(), "Puzzle") << "Alt+Enter is not the game's Enter";
  // Leaves the stage through its popup and goes back two screens to the title, where INTO_SETTINGS
  // begins. Full screen is off by then, so F11 turns it on, and the tap must start from that state
  // to turn it off.
  ASSERT_EQ(game.Play("key escape\nwait 20\ntap-ui PopupOk\nwait 40\ntap-ui BackButton\nwait 20\ntap-ui BackButton\n"
                      "wait 20\n" + std::string(INTO_SETTINGS) + "key f11\nwait 2\nexpect-text FullscreenToggle \"On\"\n"
                      "tap-ui FullscreenToggle\nwait 2\n"),
            0)
      << log.Text();
  EXPECT_FALSE(game.backend().IsFullscreen()) << "the switch follows F11 and turns it off again";
}

// The window to open: --window wins, else what the last run left, never a stored size that
// no screen could hold.
TEST(Settings, TheWindowOpensWhereAndAsBigAsTheLastRunLeftIt) {
  struct Case {
    const char* name;
    const char* json;
    const char* window;  // --window, or empty
    int x, y, width, height;  // -1 x: centred
    bool fullscreen;
  };
  // Position and size stand or fall together: a width of 5 or a width stored as text also discards
  // the valid 30, 40, and the window opens centred at 1280 by 720. In the same way --window drops
  // the stored position along with the stored size.
  const Case cases[] = {
      {"nothing stored", "{}", "", -1, -1, 1280, 720, false},
      {"a stored window", R"({"WINDOW_X": 30, "WINDOW_Y": 40, "WINDOW_WIDTH": 900, "WINDOW_HEIGHT": 600})", "", 30, 40,
       900, 600, false},
      {"--window wins", R"({"WINDOW_X": 30, "WINDOW_Y": 40, "WINDOW_WIDTH": 900, "WINDOW_HEIGHT": 600})", "540x1170",
       -1, -1, 540, 1170, false},
      {"a damaged size", R"({"WINDOW_X": 30, "WINDOW_Y": 40, "WINDOW_WIDTH": 5, "WINDOW_HEIGHT": 600})", "", -1, -1,
       1280, 720, false},
      {"a size of the wrong kind", R"({"WINDOW_X": 30, "WINDOW_Y": 40, "WINDOW_WIDTH": "900", "WINDOW_HEIGHT": 600})",
       "", -1, -1, 1280, 720, false},
      {"full screen stored", R"({"FULLSCREEN": 1, "VSYNC": 0})", "", -1, -1, 1280, 720, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TempDir dir;
    WritePrefs(dir.path(), c.json);
    // Preferences are shared by the whole process, so each case points them at its own folder
    // before ChooseWindow reads them.
    Engine::Preferences::Open(dir.path());
    std::vector<const char*> argv = {"hintcube"};
    // An empty entry means the option is left out altogether, not passed with an empty value.
    if (*c.window) argv.insert(argv.end(), {"--window", c.window});
    const auto parsed = Game::App::ParseCommandLine(static_cast<int>(argv.size()), argv.data());
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    const Engine::Sdl::WindowOptions w = Game::App::ChooseWindow(parsed.options);
    EXPECT_EQ(w.x.value_or(-1), c.x);
    EXPECT_EQ(w.y.value_or(-1), c.y);
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.height, c.height);
    EXPECT_EQ(w.fullscreen, c.fullscreen);
    // This shortcut holds because the one case that stores full screen also stores VSYNC as 0. A
    // new case that sets only one of the two needs its own expected value.
    EXPECT_EQ(w.vsync, !c.fullscreen) << "vsync stored off beside full screen only";
  }
  // Later tests share these preferences, so they are taken off the temporary folder, which is gone
  // by now.
  Engine::Preferences::OpenInMemory();
}

// A headless backend whose window placement the test sets; left empty, it stands for a backend
// that has no window.
class PlacedWindow : public TestSupport::RecordingHeadless {
 public:
  std::optional<Engine::WindowPlacement> placement;
  std::optional<Engine::WindowPlacement> Placement() const override { return placement; }
};

TEST(Settings, TheWindowsPlaceIsKeptOnlyWhenItChanged) {
  TestSupport::TempDir dir;
  Engine::Preferences::Open(dir.path());
  PlacedWindow window;
  Game::Scripts::WindowSettings::RememberPlacement(window);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json")) << "a backend without a window stores nothing";
  window.placement = Engine::WindowPlacement{12, 34, 1000, 700};
  Game::Scripts::WindowSettings::RememberPlacement(window);
  // The whole placement must survive the round trip. Nothing is flushed here, so the file read
  // below exists only because RememberPlacement writes it itself.
  EXPECT_EQ(Game::Scripts::WindowSettings::StoredPlacement(), window.placement);
  const auto written = std::filesystem::last_write_time(dir / "prefs.json");
  Game::Scripts::WindowSettings::RememberPlacement(window);
  EXPECT_EQ(std::filesystem::last_write_time(dir / "prefs.json"), written) << "the same place is not written again";
  Engine::Preferences::OpenInMemory();
}

// With reduce motion a wrong break neither shakes the camera nor punches the block, and the
// title cube stands still; without it, both move.
TEST(Settings, ReduceMotionStillsTheShakeThePunchAndTheTitleCube) {
  // The run with full motion is the control: it shows that these checks do notice movement, so
  // stillness in the other run means something.
  for (bool reduce : {false, true}) {
    SCOPED_TRACE(reduce ? "reduce motion" : "full motion");
    TestSupport::LogCapture log;
    GameWorld game;
    Engine::Preferences::SetInt("REDUCE_MOTION", reduce ? 1 : 0);
    game.Restart();
    ASSERT_EQ(game.Play("wait 20\n"), 0);
    Engine::GameObject* cube = game.Find("TitleCube");
    ASSERT_NE(cube, nullptr);
    const glm::quat turned = cube->transform().localRotation();
    game.Frames(30);
    EXPECT_EQ(cube->transform().localRotation() == turned, reduce) << "the title cube turns only with full motion";

    ASSERT_EQ(game.Play(std::string(TestSupport::INTO_TABLE) + "wait 60\n"), 0) << log.Text();
    auto* stage = game.FindComponent<Game::Scripts::StageManager>();
    ASSERT_NE(stage, nullptr);
    Engine::Camera* camera = Engine::Camera::Main(game.world());
    // Taken after the long wait, once the camera has come to rest, because the comparison below is
    // exact and any leftover movement would count as a shake.
    const glm::vec3 still = camera->transform().localPosition();
    ASSERT_EQ(game.Play("tap-block 0 2 0\n"), 0) << log.Text();  // part of the table: a wrong break
    // One life gone proves the tap landed as a wrong break. Without this, a tap that missed would
    // pass for reduced motion.
    ASSERT_EQ(stage->CurrentLives, 4);
    bool moved = false, punched = false;
    // Shake and punch are brief and return to rest, so every frame is sampled and the flags stay
    // set once raised; a look at the end alone could miss both.
    for (int i = 0; i < 20; ++i) {
      game.Frames(1);
      moved = moved || camera->transform().localPosition() != still;
      punched = punched || stage->Block(0, 2, 0)->transform().localScale() != glm::vec3(1.0f);
    }
    EXPECT_EQ(moved, !reduce);
    EXPECT_EQ(punched, !reduce);
  }
}

TEST(Settings, PaintedBlocksAreStripedWhenThePaintPatternIsOn) {
  for (bool pattern : {false, true}) {
    SCOPED_TRACE(pattern ? "pattern" : "colour alone");
    TestSupport::LogCapture log;
    GameWorld game;
    // The pattern is chosen before the stage is entered, and the way there starts from the title,
    // hence the step back. The right tap paints the block instead of breaking it.
    ASSERT_EQ(game.Play(std::string(INTO_SETTINGS) + (pattern ? "tap-ui PaintPatternToggle\n" : "") +
                        "tap-ui BackButton\nwait 20\n" + TestSupport::INTO_TABLE + "tap-block 1 0 0 right\nwait 5\n"),
              0)
        << log.Text();
    auto* stage = game.FindComponent<Game::Scripts::StageManager>();
    ASSERT_NE(stage, nullptr);
    Game::Scripts::PicBox* block = stage->Block(1, 0, 0);
    // Makes sure there is paint to judge; otherwise the run without the pattern would pass on a
    // block that was never painted.
    ASSERT_TRUE(block->painted());
    const auto* renderer = block->gameObject().GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->material->pattern(),
              pattern ? Engine::Material::Pattern::Stripes : Engine::Material::Pattern::None);
    EXPECT_EQ(stage->Block(2, 1, 1)->gameObject().GetComponent<Engine::MeshRenderer>()->material->pattern(),
              Engine::Material::Pattern::None)
        << "unpainted blocks stay plain";
  }
}

}  // namespace
