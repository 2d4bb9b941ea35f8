/*
 * Flips a flag on each click and keeps the graphic's enabled state matched to it.
 */
#include "platform/ui/Toggle.h"

namespace Engine {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Raise(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowGraphic();
}

// The flag starts on, so the graphic must match before any click.
void Toggle::Awake() { ShowGraphic(); }

void Toggle::OnPointerClick() {
  if (interactable) SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
  if (graphic) graphic->SetEnabled(isOn_);
}

}  // namespace Engine
