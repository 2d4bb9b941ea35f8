// Pointer, wheel and key input of one frame, fed by the backend (or an input script) before
// the frame runs. Positions are window pixels with the origin at the top left.
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class PointerPhase { Down, Move, Up, Cancel };

// Which mouse button a pointer event comes from; every touch is Primary.
enum class PointerButton { Primary, Secondary, Middle };

struct PointerEvent {
  PointerPhase phase = PointerPhase::Down;
  int finger = 0;  // 0 is the first finger (the mouse's left button on the desktop)
  glm::vec2 position{0.0f};
  bool mouse = false;  // a mouse button rather than a finger
  PointerButton button = PointerButton::Primary;
};

// Keys the game answers to. Plus and Question are what the key means, whichever keys of the
// layout type it (= and + both zoom in; ? is / with shift on many layouts).
enum class Key {
  Escape, Space, Tab, Left, Right, Up, Down, LeftBracket, RightBracket, PageUp, PageDown, Comma, Period,
  Plus, Minus, Home, Z, F1, F11, Question,
  Num1, Num2, Num3, Num4, S, Backspace, Return,  // the editor's tools and save, text fields
};

struct KeyPress {
  Key key = Key::Escape;
  bool ctrl = false;  // Control (or Command on a Mac) held
  bool alt = false;   // Alt held: the window's keys (Alt+Enter), not the game's
};

struct Touch {
  int finger = 0;
  glm::vec2 position{0.0f};
  glm::vec2 startPosition{0.0f};
};

class Input {
 public:
  // --- fed before a frame ---
  void Push(const PointerEvent& e);
  void AddWheel(float notches);  // positive: away from the user (zoom in)
  void PressKey(Key key, bool ctrl = false, bool alt = false);
  // Text typed this frame (UTF-8), for the focused text field.
  void AddText(std::string_view text) { text_ += text; }
  void SetMousePosition(glm::vec2 p) { mousePosition_ = p; }

  // --- read during the frame ---
  const std::vector<PointerEvent>& events() const { return events_; }  // this frame, in order
  const std::vector<Touch>& touches() const { return touches_; }       // fingers down now
  int touchCount() const { return static_cast<int>(touches_.size()); }
  glm::vec2 mousePosition() const { return mousePosition_; }
  float wheelDelta() const { return wheel_; }
  // Pressed this frame without Alt, with or without Control.
  bool GetKeyDown(Key key) const;
  // Pressed this frame without Alt, with Control held exactly when `ctrl`.
  bool GetKeyDown(Key key, bool ctrl) const;
  // Pressed this frame with Alt held.
  bool GetAltKeyDown(Key key) const;
  const std::vector<KeyPress>& keys() const { return keys_; }
  const std::string& text() const { return text_; }

  // Called by the world after the frame: forgets this frame's events, wheel and keys.
  void EndFrame();

 private:
  std::vector<PointerEvent> events_;
  std::vector<Touch> touches_;
  std::vector<KeyPress> keys_;
  std::string text_;
  glm::vec2 mousePosition_{0.0f};
  float wheel_ = 0.0f;
};

}  // namespace Engine
