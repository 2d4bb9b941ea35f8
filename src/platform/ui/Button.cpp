/*
 * Raises onClick for pointer clicks and direct calls while interactable is on.
 */
#include "platform/ui/Button.h"

namespace Engine {

void Button::Click() {
  if (interactable) onClick.Raise();
}

}  // namespace Engine
