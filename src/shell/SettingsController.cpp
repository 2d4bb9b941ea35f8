/*
 * Sets the toggles from the state AudioManager holds, then passes each later change to the
 * analytics and on to AudioManager. A toggle left null is skipped.
 */
#include "shell/SettingsController.h"

#include "platform/ui/Toggle.h"
#include "shell/GameAnalytics.h"

namespace Game::Scripts {

void SettingsController::Start() {
  // Each toggle shows the stored state before it is listened to, so showing reports nothing.
  if (SoundToggle) {
    SoundToggle->SetIsOn(AudioManager::SoundEnabled());
    SoundToggle->onValueChanged.Subscribe([this](bool on) { ToggleSound(on); });
  }
  if (MusicToggle) {
    MusicToggle->SetIsOn(AudioManager::MusicEnabled());
    MusicToggle->onValueChanged.Subscribe([this](bool on) { ToggleMusic(on); });
  }
}

void SettingsController::ToggleSound(bool enabled) {
  GameAnalytics::ChangedSoundSettings(enabled);
  AudioManager::SetSound(enabled);
  // Comes after SetSound, so the click is requested with sound already on; switching off requests
  // none.
  if (enabled) AudioManager::PlaySound(ToggleOnClip, 0.0f);
}

void SettingsController::ToggleMusic(bool enabled) {
  GameAnalytics::ChangedMusicSettings(enabled);
  AudioManager::SetMusic(enabled);
  // Unlike the sound switch, this one has a clip for both directions.
  AudioManager::PlaySound(enabled ? ToggleOnClip : ToggleOffClip, 0.0f);
}

}  // namespace Game::Scripts
