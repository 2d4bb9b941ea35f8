/*
 * Plays the click sound, then asks for the scene in SceneName.
 */
#include "shell/LoadSceneButton.h"

#include "shell/LoadSceneManager.h"

namespace Game::Scripts {

void LoadSceneButton::ButtonClicked() {
  AudioManager::PlaySound(ClickAudio, 0.0f);
  LoadSceneManager::LoadScene(SceneName);
}

}  // namespace Game::Scripts
