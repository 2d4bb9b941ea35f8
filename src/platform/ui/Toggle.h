// An on/off switch: each click flips it.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class Toggle final : public Selectable {
 public:
  Event<bool> onValueChanged;  // raised only when the value really changes
  Graphic* graphic = nullptr;  // the check mark: enabled exactly while on

  bool isOn() const { return isOn_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

 protected:
  void Awake() override;
  void OnPointerClick() override;

 private:
  void ShowGraphic();
  bool isOn_ = true;
};

}  // namespace Engine
