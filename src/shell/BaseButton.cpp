/*
 * Ties ButtonClicked to the neighbouring button's clicks for this component's lifetime; without a
 * button nothing is subscribed.
 */
#include "shell/BaseButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Game::Scripts {

void BaseButton::Start() {
  button = gameObject().GetComponent<Engine::Button>();
  if (!button) return;
  button->onClick.Subscribe(Engine::WhileAlive(*this, &BaseButton::ButtonClicked));
}

}  // namespace Game::Scripts
