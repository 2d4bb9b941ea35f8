// A button that goes back to the scene last left (stored across runs), or to the title.
#pragma once

#include "shell/AudioManager.h"
#include "shell/BaseButton.h"

namespace Game::Scripts {

class PreviousSceneButton : public BaseButton {
 public:
  static constexpr const char* DEFAULT_SCENE = "TitleScreen";

  AudioClipRef ClickAudio;

  void ButtonClicked() override;
};

}  // namespace Game::Scripts
