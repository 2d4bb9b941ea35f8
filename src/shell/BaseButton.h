// The base of the menu buttons: a component beside a button control that answers its clicks.
#pragma once

#include "platform/core/Component.h"

namespace Engine {
class Button;
}

namespace Game::Scripts {

class BaseButton : public Engine::Component {
 public:
  // The button control of the same object, taken when the component starts.
  Engine::Button* button = nullptr;

  virtual void ButtonClicked() = 0;

 protected:
  // A subclass with a start step of its own calls this one first.
  void Start() override;
};

}  // namespace Game::Scripts
