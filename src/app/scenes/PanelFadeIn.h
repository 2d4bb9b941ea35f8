// Fades its object's Fader in each time the object is shown, so panels and screens arrive
// instead of popping up. The fade starts just above zero: the panel counts as shown (and its
// buttons as tappable) from its first frame, as a player who taps at once expects.
#pragma once

#include "platform/core/Component.h"

namespace Game::App {

class PanelFadeIn : public Engine::Component {
 public:
  float Seconds = 0.25f;

 protected:
  void OnEnable() override;
};

}  // namespace Game::App
