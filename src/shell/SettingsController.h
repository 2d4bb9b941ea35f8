// The music and sound switches of the settings screen: shows the stored state, then reports,
// stores and applies each change with a click sound.
#pragma once

#include "platform/core/Component.h"
#include "shell/AudioManager.h"

namespace Engine {
class Toggle;
}

namespace Game::Scripts {

class SettingsController : public Engine::Component {
 public:
  AudioClipRef ToggleOnClip;
  AudioClipRef ToggleOffClip;
  Engine::Toggle* SoundToggle = nullptr;
  Engine::Toggle* MusicToggle = nullptr;

  void ToggleSound(bool enabled);
  void ToggleMusic(bool enabled);

 protected:
  void Start() override;
};

}  // namespace Game::Scripts
