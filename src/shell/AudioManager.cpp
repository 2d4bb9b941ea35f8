#include "shell/AudioManager.h"

namespace Game::Scripts {
namespace {

bool musicEnabled = false;
bool soundEnabled = false;

}  // namespace

// The channels arrive with the engine's audio sources; until then the switches alone work.
bool AudioManager::MusicEnabled() { return musicEnabled; }
bool AudioManager::SoundEnabled() { return soundEnabled; }
void AudioManager::SetMusic(bool enabled) { musicEnabled = enabled; }
void AudioManager::SetSound(bool enabled) { soundEnabled = enabled; }
void AudioManager::StopMusic() {}
void AudioManager::PlayMusic(const AudioClipRef&) {}
Engine::AudioSource* AudioManager::PlaySound(const AudioClipRef&, float) { return nullptr; }
Engine::AudioSource* AudioManager::musicSource() { return nullptr; }
const std::vector<Engine::AudioSource*>& AudioManager::soundSources() {
  static const std::vector<Engine::AudioSource*> none;
  return none;
}

}  // namespace Game::Scripts
