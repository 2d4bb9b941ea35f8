#include "shell/BaseButton.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"

namespace Game::Scripts {

void BaseButton::Start() {
  button = gameObject().GetComponent<Engine::Button>();
  if (!button) return;
  auto self = WeakSelf<BaseButton>();
  button->onClick.Subscribe([self] {
    if (auto me = self.lock()) me->ButtonClicked();
  });
}

}  // namespace Game::Scripts
