#include "shell/SettingsController.h"

#include "shell/GameAnalytics.h"

namespace Game::Scripts {

void SettingsController::Start() {}

void SettingsController::ToggleSound(bool enabled) {
  GameAnalytics::ChangedSoundSettings(enabled);
  AudioManager::SetSound(enabled);
  if (enabled) AudioManager::PlaySound(ToggleOnClip, 0.0f);
}

void SettingsController::ToggleMusic(bool enabled) {
  GameAnalytics::ChangedMusicSettings(enabled);
  AudioManager::SetMusic(enabled);
  AudioManager::PlaySound(enabled ? ToggleOnClip : ToggleOffClip, 0.0f);
}

}  // namespace Game::Scripts
