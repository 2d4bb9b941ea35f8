// The base of the controls that react to the pointer (buttons, toggles, sliders). A press is
// delivered to the nearest control at or above the topmost graphic under the finger.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

class Selectable : public Component {
 public:
  Selectable() : Component(Role::Selectable) {}
  bool interactable = true;

  // A finger is down on it (for a pressed look).
  bool isPressed() const { return pressCount_ > 0; }

 protected:
  friend class UiSystem;
  // Pixels are window pixels, top-left origin.
  virtual void OnPointerDown(glm::vec2 /*pixel*/) {}
  virtual void OnPointerDrag(glm::vec2 /*pixel*/) {}
  // Released over this same control: a click.
  virtual void OnPointerClick() {}

 private:
  int pressCount_ = 0;
};

}  // namespace Engine
