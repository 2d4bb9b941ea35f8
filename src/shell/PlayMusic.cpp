/*
 * Hands its clip to AudioManager when the component starts.
 */
#include "shell/PlayMusic.h"

namespace Game::Scripts {

void PlayMusic::Start() { AudioManager::PlayMusic(musicClip); }

}  // namespace Game::Scripts
