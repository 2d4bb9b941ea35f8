#include "platform/input/Input.h"

#include <algorithm>

namespace Engine {

void Input::Push(const PointerEvent& e) {
  events_.push_back(e);
  if (e.mouse) mousePosition_ = e.position;
  // The other mouse buttons are not fingers: they pan and paint, and never touch the screen.
  if (e.button != PointerButton::Primary) return;
  auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) { return t.finger == e.finger; });
  switch (e.phase) {
    case PointerPhase::Down:
      // A second Down for a finger already down (a lost Up) restarts that touch.
      if (it != touches_.end()) touches_.erase(it);
      touches_.push_back({e.finger, e.position, e.position});
      break;
    case PointerPhase::Move:
      if (it != touches_.end()) it->position = e.position;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (it != touches_.end()) touches_.erase(it);
      break;
  }
  // The first finger is the mouse on the desktop, and the pointer position wherever it is.
  if (e.finger == 0) mousePosition_ = e.position;
}

void Input::AddWheel(float notches) { wheel_ += notches; }

void Input::PressKey(Key key, bool ctrl, bool alt) { keys_.push_back({key, ctrl, alt}); }

bool Input::GetKeyDown(Key key) const {
  return std::any_of(keys_.begin(), keys_.end(), [key](const KeyPress& k) { return k.key == key && !k.alt; });
}

bool Input::GetKeyDown(Key key, bool ctrl) const {
  return std::any_of(keys_.begin(), keys_.end(),
                     [=](const KeyPress& k) { return k.key == key && k.ctrl == ctrl && !k.alt; });
}

bool Input::GetAltKeyDown(Key key) const {
  return std::any_of(keys_.begin(), keys_.end(), [key](const KeyPress& k) { return k.key == key && k.alt; });
}

void Input::EndFrame() {
  events_.clear();
  keys_.clear();
  text_.clear();
  wheel_ = 0.0f;
}

}  // namespace Engine
