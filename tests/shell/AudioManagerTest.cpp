// The audio manager: the switches and their stored values, the sound pool and the music
// channel, heard through the headless sound device; and the settings screen's toggles.
#include "shell/AudioManager.h"

#include <memory>

#include "ShellFixture.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Toggle.h"
#include "shell/GameAnalytics.h"
#include "shell/PlayMusic.h"
#include "shell/SettingsController.h"

namespace {

using Game::Scripts::AudioManager;
using Engine::Preferences;

// Builds a clip in memory; the path is derived from the name and no file is opened here. Each call
// makes a new object, so a test that asks for the same clip twice keeps the returned reference in
// a variable.
Engine::AudioClipRef Clip(const std::string& name, float seconds) {
  return std::make_shared<const Engine::AudioClip>(Engine::AudioClip{name, "Audio/" + name + ".wav", seconds});
}

class AudioManagerTest : public ShellTest::ShellFixture {
 protected:
  // Names of the clips the device was told to start, oldest first. Music and sounds share this
  // list, and a play stays in it after it has ended, so it shows what was started and not what is
  // sounding now.
  std::vector<std::string> Played() const {
    std::vector<std::string> names;
    for (const auto& play : backend.sound.plays()) names.push_back(play.clip);
    return names;
  }
};

// The manager comes into being with the first call that needs it, and reads both switches at that
// moment. A missing key counts as on; of the stored numbers tried here only 1 does, so 2 and -1
// read as off just as 0 does.
TEST_F(AudioManagerTest, TheSwitchesComeFromThePreferencesWhenTheManagerIsMade) {
  struct Case {
    std::optional<int> stored;
    bool on;
  };
  const Case cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {2, false}, {-1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
    // Both keys are cleared first because stored values outlast the world: without this, a case
    // with nothing stored would see the numbers of the case before it.
    Preferences::DeleteKey(AudioManager::MUSIC_ENABLED_KEY);
    Preferences::DeleteKey(AudioManager::SOUND_ENABLED_KEY);
    if (c.stored) {
      Preferences::SetInt(AudioManager::MUSIC_ENABLED_KEY, *c.stored);
      Preferences::SetInt(AudioManager::SOUND_ENABLED_KEY, *c.stored);
    }
    NewWorld();
    // Asking for a switch does not make the manager. Until it exists both read false, even where
    // the stored value is 1.
    EXPECT_FALSE(AudioManager::MusicEnabled());  // not made yet
    EXPECT_FALSE(AudioManager::SoundEnabled());
    // Called for its side effect: it makes the manager, which loads the switches, and starts no
    // sound.
    AudioManager::StopMusic();
    EXPECT_EQ(AudioManager::MusicEnabled(), c.on);
    EXPECT_EQ(AudioManager::SoundEnabled(), c.on);
  }
}

TEST_F(AudioManagerTest, TheManagerHasFiveQuietChannelsAndALoopingOneThatSurviveSceneLoads) {
  NewWorld();
  world->AddScene("A", [](Engine::Scene&) {});
  world->AddScene("B", [](Engine::Scene&) {});
  world->LoadScene(0);
  Engine::AudioSource* music = AudioManager::musicSource();
  const auto sounds = AudioManager::soundSources();
  ASSERT_EQ(sounds.size(), static_cast<std::size_t>(AudioManager::POOL_SIZE));
  EXPECT_TRUE(music->loop);
  // All channels sit on one object, so keeping that object alive across a scene load keeps the
  // whole pool and the music.
  for (Engine::AudioSource* s : sounds) {
    EXPECT_FALSE(s->loop);
    EXPECT_FALSE(s->playOnAwake);
    EXPECT_EQ(&s->gameObject(), &music->gameObject());
  }
  EXPECT_EQ(music->gameObject().name, "Audio Manager");

  world->LoadScene(1);
  Frames(2);
  EXPECT_EQ(AudioManager::musicSource(), music);
  EXPECT_FALSE(music->isDestroyed());
  EXPECT_EQ(music->gameObject().scene()->buildIndex(), -1);  // the scene of surviving objects
  // Playing after the load must reuse the surviving channels. Had a second set been added to the
  // object, the count below would exceed the five pool channels plus the one for music.
  AudioManager::PlaySound(Clip("Click", 0.1f));
  int sources = 0;
  for (const auto& c : music->gameObject().components()) sources += dynamic_cast<Engine::AudioSource*>(c.get()) ? 1 : 0;
  EXPECT_EQ(sources, AudioManager::POOL_SIZE + 1);
}

// Channels are searched from index 0, and a sound that finds none free is refused with null; it
// neither waits nor cuts off another. Blip takes channel 0 and four hums take 1 to 4, so the sixth
// request fails and the device has seen five plays.
TEST_F(AudioManagerTest, AFullPoolDropsTheNewSoundAndTheNextTakesTheFirstFreeChannel) {
  NewWorld();
  auto blip = Clip("Blip", 0.1f);
  auto hum = Clip("Hum", 10.0f);
  EXPECT_EQ(AudioManager::PlaySound(blip), AudioManager::soundSources()[0]);
  // Every hum gets its own name and clip, because a clip repeated within one frame would be given
  // the channel it already has and the pool would not fill.
  for (int i = 1; i < AudioManager::POOL_SIZE; ++i)
    EXPECT_EQ(AudioManager::PlaySound(Clip("Hum" + std::to_string(i), 10.0f)),
              AudioManager::soundSources()[static_cast<std::size_t>(i)]);
  EXPECT_EQ(AudioManager::PlaySound(hum), nullptr);
  EXPECT_EQ(backend.sound.plays().size(), 5u);
  EXPECT_EQ(backend.sound.playing().size(), 5u);  // nothing was cut

  // Long enough for the 0.1 second blip to end, far too short for the 10 second hums, so channel 0
  // alone is free. It also moves past the frame in which this hum was refused.
  Frames(12);  // the blip has ended
  // The second argument is the position in the clip to start from, in seconds; it reaches the
  // device as the play's start.
  Engine::AudioSource* channel = AudioManager::PlaySound(hum, 2.5f);
  EXPECT_EQ(channel, AudioManager::soundSources()[0]);
  ASSERT_EQ(backend.sound.plays().size(), 6u);
  EXPECT_EQ(backend.sound.plays().back().start, 2.5f);
  EXPECT_EQ(backend.sound.plays().back().source, "Audio Manager");
}

// Repeats are merged per clip and per frame. The merged call returns the channel that is already
// playing the clip, not null, so a caller can't tell it from a fresh start by the result alone.
TEST_F(AudioManagerTest, AClipAskedForAgainInOneFrameStartsOnceAndTheNextFrameStartsItAgain) {
  NewWorld();
  Frames(1);
  auto click = Clip("Click", 0.5f);
  auto chime = Clip("Chime", 0.5f);
  Engine::AudioSource* first = AudioManager::PlaySound(click);
  ASSERT_NE(first, nullptr);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(AudioManager::PlaySound(click), first);
  Engine::AudioSource* other = AudioManager::PlaySound(chime);  // another clip has its own voice
  EXPECT_NE(other, nullptr);
  EXPECT_NE(other, first);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Click", "Chime"}));

  // One frame is shorter than the 0.5 second clips, so the first click still holds its channel and
  // the repeat has to take another, making three voices at once.
  Frames(1);  // both still sound; the click starts again beside them
  Engine::AudioSource* again = AudioManager::PlaySound(click);
  EXPECT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(Played(), (std::vector<std::string>{"Click", "Chime", "Click"}));
  EXPECT_EQ(backend.sound.playing().size(), 3u);

  // A sound dropped by a full pool stays dropped for the rest of its frame.
  Frames(1);
  // Click, chime and the second click still hold three channels, so 5 - 3 = 2 hums fill the pool.
  // The plays then stand at 3 + 2 = 5, and the two refused bells must leave that number alone.
  for (int i = 0; i < AudioManager::POOL_SIZE - 3; ++i) AudioManager::PlaySound(Clip("Hum" + std::to_string(i), 10.0f));
  auto bell = Clip("Bell", 0.5f);
  EXPECT_EQ(AudioManager::PlaySound(bell), nullptr);
  EXPECT_EQ(AudioManager::PlaySound(bell), nullptr);
  EXPECT_EQ(backend.sound.plays().size(), 5u);
}

TEST_F(AudioManagerTest, SoundOffPlaysNothingAndIsStored) {
  NewWorld();
  AudioManager::SetSound(false);
  EXPECT_EQ(AudioManager::PlaySound(Clip("Click", 0.2f)), nullptr);
  EXPECT_TRUE(backend.sound.plays().empty());
  // The fallback -7 is a value the manager does not write, so a key that was never stored can't
  // pass for a 0 or a 1.
  EXPECT_EQ(Preferences::GetInt(AudioManager::SOUND_ENABLED_KEY, -7), 0);

  // The next launch reads it back from disk.
  world.reset();
  // Opening the store again makes the values come from the file, so the switch must have been
  // written by now and not merely held in memory.
  ASSERT_TRUE(Preferences::Open(temp.path()));
  NewWorld();
  AudioManager::StopMusic();
  EXPECT_FALSE(AudioManager::SoundEnabled());
  EXPECT_TRUE(AudioManager::MusicEnabled());
  AudioManager::SetSound(true);
  EXPECT_EQ(Preferences::GetInt(AudioManager::SOUND_ENABLED_KEY, -7), 1);
  EXPECT_NE(AudioManager::PlaySound(Clip("Click", 0.2f)), nullptr);
}

// The volumes reach the device: a sound starts at the sound volume, and the music is turned
// down while it plays; the switch stays the mute and keeps what the volume was.
TEST_F(AudioManagerTest, VolumesReachTheDeviceAndTheSwitchStaysTheMute) {
  NewWorld();
  AudioManager::PlayMusic(Clip("MusicMenu", 30.0f));
  // Volumes are set and stored as whole numbers from 0 to 100, and the device gets them as a
  // fraction: 25 becomes 0.25.
  AudioManager::SetSoundVolume(25);
  AudioManager::PlaySound(Clip("Click", 0.2f));
  EXPECT_FLOAT_EQ(backend.sound.plays().back().volume, 0.25f);
  AudioManager::SetMusicVolume(140);
  EXPECT_EQ(AudioManager::MusicVolume(), 100) << "taken to the nearer end";
  AudioManager::SetMusicVolume(30);
  // A new music volume acts on the channel at once; the track does not have to be started again
  // for it.
  EXPECT_FLOAT_EQ(AudioManager::musicSource()->volume, 0.3f);
  AudioManager::SetMusic(false);
  AudioManager::SetMusic(true);
  // Switching music back on starts a new play, so the last entry is the music and no longer the
  // click. Its volume is 30 / 100 = 0.3, which shows that muting did not overwrite the setting.
  EXPECT_FLOAT_EQ(backend.sound.plays().back().volume, 0.3f) << "music comes back at its volume";
  EXPECT_EQ(Preferences::GetInt(AudioManager::MUSIC_VOLUME_KEY, -1), 30);
  EXPECT_EQ(Preferences::GetInt(AudioManager::SOUND_VOLUME_KEY, -1), 25);
}

// PlayMusic compares the clip with the one on the music channel, not whether it is sounding.
// StopMusic leaves the clip there, so asking for the same track afterwards stays silent, while a
// different track starts.
TEST_F(AudioManagerTest, TheSameTrackIsNeitherRestartedNorResumed) {
  NewWorld();
  auto menu = Clip("MusicMenu", 30.0f);
  auto puzzle = Clip("MusicPuzzle", 30.0f);
  AudioManager::PlayMusic(menu);
  EXPECT_TRUE(AudioManager::musicSource()->isPlaying());
  EXPECT_TRUE(backend.sound.plays().back().loop);
  AudioManager::PlayMusic(menu);
  EXPECT_EQ(backend.sound.plays().size(), 1u);

  AudioManager::StopMusic();
  AudioManager::PlayMusic(menu);
  EXPECT_FALSE(AudioManager::musicSource()->isPlaying());
  EXPECT_EQ(AudioManager::musicSource()->clip, menu);

  AudioManager::PlayMusic(puzzle);
  EXPECT_TRUE(AudioManager::musicSource()->isPlaying());
  EXPECT_EQ(Played(), (std::vector<std::string>{"MusicMenu", "MusicPuzzle"}));
}

// With music off, PlayMusic still puts the clip on the channel but starts nothing. Switching music
// on then plays that clip without a second PlayMusic call, which is why exactly one play is
// recorded.
TEST_F(AudioManagerTest, MusicOffKeepsTheTrackForWhenItIsSwitchedOnAgain) {
  NewWorld();
  AudioManager::SetMusic(false);
  EXPECT_EQ(Preferences::GetInt(AudioManager::MUSIC_ENABLED_KEY, -7), 0);
  AudioManager::PlayMusic(Clip("MusicMenu", 30.0f));
  EXPECT_FALSE(AudioManager::musicSource()->isPlaying());
  EXPECT_TRUE(backend.sound.plays().empty());

  AudioManager::SetMusic(true);
  EXPECT_EQ(Preferences::GetInt(AudioManager::MUSIC_ENABLED_KEY, -7), 1);
  EXPECT_TRUE(AudioManager::musicSource()->isPlaying());
  EXPECT_EQ(Played(), std::vector<std::string>{"MusicMenu"});
}

// The settings screen: two toggles on a canvas, as a player sees them.
class SettingsControllerTest : public AudioManagerTest {
 protected:
  void OpenSettings() {
    world->AddScene("Settings", [this](Engine::Scene& scene) {
      Engine::World& w = scene.world();
      Engine::GameObject& canvas = w.CreateObject("Canvas");
      canvas.AddComponent<Engine::Canvas>();
      canvas.AddComponent<Engine::RectTransform>().Stretch();
      auto makeToggle = [&](const std::string& name, float y) -> Engine::Toggle& {
        Engine::GameObject& o = w.CreateObject(name, &canvas);
        auto& rect = o.AddComponent<Engine::RectTransform>();
        // The toggles stand 200 units apart and are 80 high, so a tap on one can't land on the
        // other.
        rect.anchoredPosition = {0.0f, y};
        rect.sizeDelta = {200.0f, 80.0f};
        o.AddComponent<Engine::Image>();
        return o.AddComponent<Engine::Toggle>();
      };
      // The controller's fields are filled in while the scene is being built, before the frame
      // that OpenSettings runs at its end.
      auto& controller = canvas.AddComponent<Game::Scripts::SettingsController>();
      controller.ToggleOnClip = Clip("ToggleOn", 0.1f);
      controller.ToggleOffClip = Clip("ToggleOff", 0.1f);
      controller.SoundToggle = &makeToggle("SoundToggle", 100.0f);
      controller.MusicToggle = &makeToggle("MusicToggle", -100.0f);
    });
    world->LoadScene(world->SceneIndexOf("Settings"));
    Frames(1);
  }
  // The name must belong to an object in the loaded scene that has a Toggle, since both lookups
  // are dereferenced unchecked.
  Engine::Toggle& ToggleNamed(const std::string& name) { return *Find(name)->GetComponent<Engine::Toggle>(); }
};

// Setting a toggle to its stored state must not count as a change: no click is played and no event
// is sent. Music is stored as 0 and shows off; sound has no stored value and shows on.
TEST_F(SettingsControllerTest, TogglesShowTheStoredSwitchesWithoutReportingThem) {
  Preferences::SetInt(AudioManager::MUSIC_ENABLED_KEY, 0);
  NewWorld();
  // Analytics has to be running for the last check to mean anything, since events sent before this
  // call are dropped without a log line.
  Game::Scripts::GameAnalytics::Initialize(nullptr);
  AudioManager::StopMusic();  // some earlier scene used audio
  OpenSettings();
  EXPECT_TRUE(ToggleNamed("SoundToggle").isOn());
  EXPECT_FALSE(ToggleNamed("MusicToggle").isOn());
  EXPECT_TRUE(backend.sound.plays().empty());
  EXPECT_FALSE(log.Contains("[Analytics]"));
}

// The screen does not make the manager itself. With none made, both switches read false, so the
// toggles show off although nothing is stored and a new manager would start with both on.
TEST_F(SettingsControllerTest, BeforeAnyAudioCallBothTogglesShowOff) {
  NewWorld();
  OpenSettings();
  EXPECT_FALSE(ToggleNamed("SoundToggle").isOn());
  EXPECT_FALSE(ToggleNamed("MusicToggle").isOn());
}

// The click is played under the sound switch as it stands after the tap: turning sound off is
// silent and turning it on clicks. The music toggle clicks too, but only while sound is on.
TEST_F(SettingsControllerTest, TappingTheTogglesReportsStoresAndClicks) {
  NewWorld();
  Game::Scripts::GameAnalytics::Initialize(nullptr);
  AudioManager::PlayMusic(Clip("MusicMenu", 30.0f));
  OpenSettings();
  // Forgets the start of the menu music, so the lists below hold only what the taps caused.
  backend.sound.ClearPlays();

  Tap(*Find("MusicToggle"));  // music off, sound on: the off click
  EXPECT_FALSE(AudioManager::musicSource()->isPlaying());
  EXPECT_EQ(Preferences::GetInt(AudioManager::MUSIC_ENABLED_KEY, -7), 0);
  EXPECT_EQ(Played(), std::vector<std::string>{"ToggleOff"});
  EXPECT_TRUE(log.Contains("[Analytics] changedMusicSettings"));

  Tap(*Find("SoundToggle"));  // sound off: silence
  EXPECT_EQ(Preferences::GetInt(AudioManager::SOUND_ENABLED_KEY, -7), 0);
  EXPECT_EQ(Played(), std::vector<std::string>{"ToggleOff"});
  EXPECT_TRUE(log.Contains("[Analytics] changedSoundSettings"));

  Tap(*Find("MusicToggle"));  // music on while sound is off: the track, but no click
  EXPECT_TRUE(AudioManager::musicSource()->isPlaying());
  EXPECT_EQ(Played(), (std::vector<std::string>{"ToggleOff", "MusicMenu"}));

  Tap(*Find("SoundToggle"));  // sound on: the on click
  EXPECT_EQ(Played(), (std::vector<std::string>{"ToggleOff", "MusicMenu", "ToggleOn"}));
  EXPECT_EQ(Preferences::GetInt(AudioManager::SOUND_ENABLED_KEY, -7), 1);

  world.reset();
  auto rows = Rows("SELECT name, params FROM events ORDER BY id");
  // Four taps give four events, those that made no click included. The switch is stored as a
  // number, 0 for off and 1 for on.
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"changedMusicSettings", R"({"enabled":0})"}));
  EXPECT_EQ(rows[3], (std::vector<std::string>{"changedSoundSettings", R"({"enabled":1})"}));
}

}  // namespace

namespace {

TEST_F(AudioManagerTest, AScenesTrackStartsWithItAndRunsOnIntoAnotherSceneWithTheSameTrack) {
  auto menu = Clip("MusicMenu", 30.0f);
  auto puzzle = Clip("MusicPuzzle", 30.0f);
  NewWorld();
  // Returns a scene builder that holds its own copy of the clip reference. The builder runs when
  // the scene loads, after this call has returned, so it must not refer to the parameter.
  auto withTrack = [](Engine::AudioClipRef clip) {
    return [clip](Engine::Scene& scene) {
      scene.world().CreateObject("Music").AddComponent<Game::Scripts::PlayMusic>().musicClip = clip;
    };
  };
  world->AddScene("Title", withTrack(menu));
  world->AddScene("Worlds", withTrack(menu));
  world->AddScene("Puzzle", withTrack(puzzle));
  // Three loads give two starts: Title starts the menu track, Worlds asks for the same clip and is
  // ignored, and Puzzle replaces it.
  for (int scene = 0; scene < 3; ++scene) {
    world->LoadScene(scene);
    Frames(2);
  }
  EXPECT_EQ(Played(), (std::vector<std::string>{"MusicMenu", "MusicPuzzle"}));
  EXPECT_TRUE(AudioManager::musicSource()->isPlaying());
}

}  // namespace
