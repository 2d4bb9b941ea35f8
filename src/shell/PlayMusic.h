// Gives its scene a music track: when the scene starts the track becomes the current one, so a
// scene with the same track keeps the music running without a break.
#pragma once

#include "platform/core/Component.h"
#include "shell/AudioManager.h"

namespace Game::Scripts {

class PlayMusic : public Engine::Component {
 public:
  AudioClipRef musicClip;

 protected:
  void Start() override;
};

}  // namespace Game::Scripts
