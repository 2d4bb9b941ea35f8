// A button that opens a scene by name, with a click.
#pragma once

#include <string>

#include "shell/AudioManager.h"
#include "shell/BaseButton.h"

namespace Game::Scripts {

class LoadSceneButton : public BaseButton {
 public:
  std::string SceneName;
  AudioClipRef ClickAudio;

  void ButtonClicked() override;
};

}  // namespace Game::Scripts
