// All sound of the game: one looping music channel and a pool of POOL_SIZE channels for short
// sounds, as audio sources on a surviving object "Audio Manager" that is made on first use.
// The music and sound switches (mute) and volumes live in the preferences. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"

namespace Engine {
class AudioSource;
}  // namespace Engine

namespace Game::Scripts {

using AudioClipRef = Engine::AudioClipRef;

class AudioManager : public Engine::Component {
 public:
  static constexpr int POOL_SIZE = 5;
  static constexpr const char* MUSIC_ENABLED_KEY = "MUSIC_ENABLED";
  static constexpr const char* SOUND_ENABLED_KEY = "SOUND_ENABLED";
  static constexpr const char* OBJECT_NAME = "Audio Manager";
  // Volumes in percent, 0..100; absent means full, a stored value outside the range is taken
  // to its nearer end.
  static constexpr const char* MUSIC_VOLUME_KEY = "MUSIC_VOLUME";
  static constexpr const char* SOUND_VOLUME_KEY = "SOUND_VOLUME";
  static constexpr int MAX_VOLUME = 100;

  // Both read false until the manager has been made.
  static bool MusicEnabled();
  static bool SoundEnabled();

  // Percent; read MAX_VOLUME until the manager has been made.
  static int MusicVolume();
  static int SoundVolume();
  // Applies at once, to what is playing too, and stores unless told not to (a slider still
  // moving); a switch that is off stays off.
  static void SetMusicVolume(int percent, bool store = true);
  static void SetSoundVolume(int percent, bool store = true);

  static void SetMusic(bool enabled);
  static void SetSound(bool enabled);
  static void StopMusic();
  // Makes clip the current track; the same clip again leaves the channel as it is.
  static void PlayMusic(const AudioClipRef& clip);
  // The channel that plays clip from `start` seconds, or nullptr when sound is off or every
  // channel is busy (the sound is dropped; nothing playing is cut). A clip asked for again in
  // the same frame is not started again: the answer is the first one's channel (or nullptr).
  static Engine::AudioSource* PlaySound(const AudioClipRef& clip, float start = 0.0f);

  // The channels, for tests and the settings screen (made with the manager).
  static Engine::AudioSource* musicSource();
  static const std::vector<Engine::AudioSource*>& soundSources();

 private:
  static AudioManager& Instance();
  void Initialize();
  void ApplyVolumes();

  Engine::AudioSource* musicSource_ = nullptr;
  std::vector<Engine::AudioSource*> soundSources_;
  // The clips asked for in frame soundFrame_, with the channel each got (nullptr: dropped).
  std::int64_t soundFrame_ = -1;
  std::vector<std::pair<const Engine::AudioClip*, Engine::AudioSource*>> soundsThisFrame_;
};

}  // namespace Game::Scripts
