// The device back key (Escape on the desktop) of one scene: reports it, then runs the scene's
// back action, or the override a popup or a script has put in its place.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"

namespace Game::Scripts {

class BackButton : public Engine::Component {
 public:
  using Action = std::function<void()>;

  // What the back key does in this scene; set in the scene.
  std::vector<Action> OnBackButton;
  // When set, the back key runs this instead of OnBackButton. Every back-key handler clears
  // it when it starts, so an override never outlives its scene.
  static Action BackButtonOverride;

  void QuitApplication();

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace Game::Scripts
