// The feedback of a themed control: a lighter shade while the mouse is over it, a darker one
// while a finger holds it, a faded one when it takes no presses, and a short punch of its
// size when pressed. A colour set on the shape by hand becomes its new normal colour. On a
// toggle it also slides the knob and writes "On" or "Off", so the
// state never rests on colour alone.
#pragma once

#include <optional>

#include "platform/render/Color.h"
#include "platform/core/Component.h"

namespace Engine {
class GameObject;
class Image;
class RectTransform;
class Selectable;
class Text;
class Toggle;
}  // namespace Engine

namespace Game::App {

class ButtonLook : public Engine::Component {
 public:
  // A word that names an icon-only control: shown beside it once the mouse has rested on it
  // for TooltipDelay seconds, hidden when the mouse leaves or presses (a tap on a touch
  // screen never leaves one behind).
  Engine::GameObject* Tooltip = nullptr;
  float TooltipDelay = 0.45f;

  enum class State { Normal, Hover, Pressed, Disabled };

  Engine::Image* Target = nullptr;  // the shape that changes shade
  Engine::Color Normal{1.0f, 1.0f, 1.0f, 1.0f};
  float Punch = 0.1f;  // of the size
  float PunchSeconds = 0.2f;
  // Toggle parts (optional): the track that changes colour, the knob that slides, the state word.
  Engine::Image* Track = nullptr;
  Engine::RectTransform* Knob = nullptr;
  Engine::Text* StateText = nullptr;
  Engine::Color TrackOn{1.0f, 1.0f, 1.0f, 1.0f};
  Engine::Color TrackOff{0.5f, 0.5f, 0.5f, 1.0f};
  Engine::Color StateOnColor{0.0f, 0.0f, 0.0f, 1.0f};
  Engine::Color StateOffColor{1.0f, 1.0f, 1.0f, 1.0f};
  float KnobSeconds = 0.15f;  // the knob slides over this time; 0 jumps

  State state() const { return state_; }
  bool tooltipShown() const;
  // The shade of the normal colour for a state.
  static Engine::Color Shade(const Engine::Color& normal, State state);

 protected:
  void Start() override;
  void Update() override;

 private:
  bool PointerOver() const;
  void ShowToggle();
  void UpdateTooltip();
  void PlaceTooltip();
  Engine::Selectable* control_ = nullptr;
  Engine::Toggle* toggle_ = nullptr;  // control_, when it is a switch
  State state_ = State::Normal;
  std::optional<Engine::Color> applied_;  // the shade put on Target last frame
  float hoverSeconds_ = 0.0f;
  bool tooltipBlocked_ = false;  // pressed since the mouse came over it
  float knobAt_ = 0.0f;
  float knobInset_ = 0.0f;
};

}  // namespace Game::App
