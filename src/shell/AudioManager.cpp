/*
 * Plays one looping music track and a fixed pool of sound voices, with switches and volumes kept
 * in Preferences. The first call that needs the manager creates it on an object that outlives
 * scene loads and reads the stored settings. Those settings live in file-level variables, so the
 * plain getters answer without creating anything. A shutdown hook puts the variables back, and the
 * next world starts afresh.
 */
#include "shell/AudioManager.h"

#include <algorithm>
#include <cassert>

#include "platform/audio/AudioSource.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"

namespace Game::Scripts {
namespace {

// One manager per run (a world is one run); the flags read false until it exists.
AudioManager* instance = nullptr;
bool instanced = false;
bool musicEnabled = false;
bool soundEnabled = false;
int musicVolume = AudioManager::MAX_VOLUME;
int soundVolume = AudioManager::MAX_VOLUME;

// A missing key means full volume, and a stored number outside 0..MAX_VOLUME is pulled into range.
int StoredVolume(const char* key) {
  return std::clamp(Engine::Preferences::GetInt(key, AudioManager::MAX_VOLUME), 0, AudioManager::MAX_VOLUME);
}

}  // namespace

bool AudioManager::MusicEnabled() { return musicEnabled; }
bool AudioManager::SoundEnabled() { return soundEnabled; }
int AudioManager::MusicVolume() { return musicVolume; }
int AudioManager::SoundVolume() { return soundVolume; }

AudioManager& AudioManager::Instance() {
  if (instanced) return *instance;
  Engine::World* world = Engine::World::Current();
  assert(world && "audio needs a running world");
  Engine::GameObject& object = world->CreateObject(OBJECT_NAME);
  world->DontDestroyOnLoad(object);
  instance = &object.AddComponent<AudioManager>();
  instance->Initialize();
  instanced = true;
  // The pointer must not outlive its world: with instanced false again, the next Instance() call
  // builds a new manager and rereads the preferences.
  world->AddShutdownHook([] {
    instance = nullptr;
    instanced = false;
    musicEnabled = false;
    soundEnabled = false;
    musicVolume = MAX_VOLUME;
    soundVolume = MAX_VOLUME;
  });
  return *instance;
}

void AudioManager::Initialize() {
  // Both switches default to on when nothing is stored; a stored value other than 1 reads as off.
  musicEnabled = Engine::Preferences::GetInt(MUSIC_ENABLED_KEY, 1) == 1;
  soundEnabled = Engine::Preferences::GetInt(SOUND_ENABLED_KEY, 1) == 1;
  soundSources_.clear();
  soundSources_.reserve(POOL_SIZE);
  for (int i = 0; i < POOL_SIZE; ++i) {
    auto& source = gameObject().AddComponent<Engine::AudioSource>();
    source.playOnAwake = false;
    source.loop = false;
    soundSources_.push_back(&source);
  }
  musicSource_ = &gameObject().AddComponent<Engine::AudioSource>();
  musicSource_->playOnAwake = false;
  musicSource_->loop = true;
  musicVolume = StoredVolume(MUSIC_VOLUME_KEY);
  soundVolume = StoredVolume(SOUND_VOLUME_KEY);
  ApplyVolumes();
}

void AudioManager::ApplyVolumes() {
  // The cast keeps the fraction: half of MAX_VOLUME gives 0.5, where integer division would give
  // 0.
  musicSource_->volume = static_cast<float>(musicVolume) / MAX_VOLUME;
  musicSource_->ApplyVolume();
  for (Engine::AudioSource* source : soundSources_) {
    source->volume = static_cast<float>(soundVolume) / MAX_VOLUME;
    source->ApplyVolume();
  }
}

void AudioManager::SetMusicVolume(int percent, bool store) {
  // Instance() has to come before the assignment, because creating the manager loads the stored
  // volume and would overwrite the new one. With store false the level is heard now but not saved
  // for the next run.
  AudioManager& m = Instance();
  musicVolume = std::clamp(percent, 0, MAX_VOLUME);
  if (store) Engine::Preferences::SetInt(MUSIC_VOLUME_KEY, musicVolume);
  m.ApplyVolumes();
}

void AudioManager::SetSoundVolume(int percent, bool store) {
  AudioManager& m = Instance();
  soundVolume = std::clamp(percent, 0, MAX_VOLUME);
  if (store) Engine::Preferences::SetInt(SOUND_VOLUME_KEY, soundVolume);
  m.ApplyVolumes();
}

void AudioManager::SetMusic(bool enabled) {
  AudioManager& m = Instance();
  musicEnabled = enabled;
  Engine::Preferences::SetInt(MUSIC_ENABLED_KEY, enabled ? 1 : 0);
  if (enabled)
    m.musicSource_->Play();
  else
    m.musicSource_->Stop();
}

void AudioManager::SetSound(bool enabled) {
  // Called only for its effect: a manager created later would replace the flag with the stored
  // one.
  Instance();
  soundEnabled = enabled;
  Engine::Preferences::SetInt(SOUND_ENABLED_KEY, enabled ? 1 : 0);
}

void AudioManager::StopMusic() { Instance().musicSource_->Stop(); }

void AudioManager::PlayMusic(const AudioClipRef& clip) {
  AudioManager& m = Instance();
  // Asking for the clip already set leaves the track running instead of restarting it.
  if (m.musicSource_->clip == clip) return;
  m.musicSource_->Stop();
  // The clip is kept even while music is off, so SetMusic(true) has it ready to play.
  m.musicSource_->clip = clip;
  if (musicEnabled) m.musicSource_->Play();
}

Engine::AudioSource* AudioManager::PlaySound(const AudioClipRef& clip, float start) {
  AudioManager& m = Instance();
  if (!soundEnabled) return nullptr;
  // Clear zeros breaks thousands of blocks in one frame: more voices of the same clip starting
  // together only make it louder until it clips, and each would ask the device about every
  // channel. The first one stands for them all.
  const std::int64_t frame = m.world().time().frameCount;
  if (frame != m.soundFrame_) {
    m.soundFrame_ = frame;
    m.soundsThisFrame_.clear();
  }
  // An entry with a null source means the pool was full for this clip, so repeats in the frame get
  // nullptr without another search. A voice since given a different clip no longer counts as a
  // match.
  for (const auto& [asked, source] : m.soundsThisFrame_)
    if (asked == clip.get() && (!source || source->clip == clip)) return source;
  Engine::AudioSource* channel = nullptr;
  // The first idle voice takes the clip. Busy ones are not cut off, so when all are playing the
  // sound is dropped and the result is nullptr.
  for (Engine::AudioSource* source : m.soundSources_) {
    if (source->isPlaying()) continue;
    source->clip = clip;
    source->SetTime(start);
    source->Play();
    channel = source;
    break;
  }
  m.soundsThisFrame_.emplace_back(clip.get(), channel);
  return channel;
}

Engine::AudioSource* AudioManager::musicSource() { return Instance().musicSource_; }

const std::vector<Engine::AudioSource*>& AudioManager::soundSources() { return Instance().soundSources_; }

}  // namespace Game::Scripts
