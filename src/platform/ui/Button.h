// A push button: a press and a release over it click it.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class Button final : public Selectable {
 public:
  Event<> onClick;

  // As if the player had clicked it (does nothing when not interactable).
  void Click();

 protected:
  void OnPointerClick() override { Click(); }
};

}  // namespace Engine
