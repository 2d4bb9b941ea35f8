/*
 * Plays the click, then loads the scene name stored under LoadSceneManager's key, or DEFAULT_SCENE
 * when none is stored.
 */
#include "shell/PreviousSceneButton.h"

#include "platform/io/Preferences.h"
#include "shell/LoadSceneManager.h"

namespace Game::Scripts {

void PreviousSceneButton::ButtonClicked() {
  AudioManager::PlaySound(ClickAudio, 0.0f);
  LoadSceneManager::LoadScene(
      Engine::Preferences::GetString(LoadSceneManager::PREVIOUS_SCENE_KEY, DEFAULT_SCENE));
}

}  // namespace Game::Scripts
