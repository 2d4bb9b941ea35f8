// Opens a link in the player's browser; bound to a button's click in the scene.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Game::Scripts {

class OpenURLButton : public Engine::Component {
 public:
  std::string Url;

  void OpenURL();
};

}  // namespace Game::Scripts
