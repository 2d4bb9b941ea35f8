#include "app/scenes/ButtonLook.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/core/Transform.h"
#include "platform/time/Tween.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"
#include "shell/ComfortSettings.h"

namespace Game::App {

namespace {

Engine::Color Mix(const Engine::Color& a, const Engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace

Engine::Color ButtonLook::Shade(const Engine::Color& normal, State state) {
  switch (state) {
    case State::Normal: return normal;
    case State::Hover: return Mix(normal, {1.0f, 1.0f, 1.0f, normal.a}, 0.14f);
    case State::Pressed: return Mix(normal, {0.0f, 0.0f, 0.0f, normal.a}, 0.2f);
    case State::Disabled: {
      Engine::Color c = Mix(normal, {0.5f, 0.5f, 0.55f, normal.a}, 0.6f);
      c.a *= 0.6f;
      return c;
    }
  }
  return normal;
}

void ButtonLook::Start() {
  for (const auto& c : gameObject().components())
    if (auto* s = dynamic_cast<Engine::Selectable*>(c.get())) control_ = s;
  toggle_ = dynamic_cast<Engine::Toggle*>(control_);
  if (toggle_) knobAt_ = toggle_->isOn() ? 1.0f : 0.0f;
  if (Knob) knobInset_ = std::abs(Knob->anchoredPosition.x);
  // A colour given to the shape by hand after it was made is its normal colour.
  if (Target) Normal = Target->color;
  ShowToggle();
}

bool ButtonLook::PointerOver() const {
  Engine::World& w = world();
  // Only the topmost control counts: a button under a popup is not lit through it.
  Engine::Graphic* hit = Engine::UI::HoveredGraphic(w);
  for (Engine::GameObject* o = hit ? &hit->gameObject() : nullptr; o; o = o->parent())
    if (o == &gameObject()) return true;
  return false;
}

void ButtonLook::Update() {
  if (!control_) return;
  State now = !control_->interactable ? State::Disabled
              : control_->isPressed() ? State::Pressed
              : PointerOver()         ? State::Hover
                                      : State::Normal;
  if (now == State::Pressed && state_ != State::Pressed && Punch > 0.0f && !Scripts::ComfortSettings::ReduceMotion())
    Engine::DOPunchScale(transform(), glm::vec3(-Punch, -Punch, 0.0f), PunchSeconds, 6, 0.6f).SetLink(*this);
  state_ = now;
  UpdateTooltip();
  if (Target) {
    // A colour put on the shape by hand since the last frame is the control's new normal
    // colour; the states shade that one from now on.
    if (applied_ && Target->color != *applied_) Normal = Target->color;
    Target->color = Shade(Normal, state_);
    applied_ = Target->color;
  }
  if (auto* toggle = toggle_; toggle && KnobSeconds > 0.0f) {
    float step = world().time().unscaledDeltaTime / KnobSeconds;
    float goal = toggle->isOn() ? 1.0f : 0.0f;
    knobAt_ = goal > knobAt_ ? std::min(goal, knobAt_ + step) : std::max(goal, knobAt_ - step);
  }
  ShowToggle();
}

bool ButtonLook::tooltipShown() const { return Tooltip && Tooltip->activeSelf(); }

void ButtonLook::UpdateTooltip() {
  if (!Tooltip) return;
  if (state_ == State::Pressed) tooltipBlocked_ = true;
  if (state_ == State::Normal || state_ == State::Disabled) {
    tooltipBlocked_ = false;
    hoverSeconds_ = 0.0f;
  } else if (state_ == State::Hover) {
    hoverSeconds_ += world().time().unscaledDeltaTime;
  }
  bool show = state_ == State::Hover && !tooltipBlocked_ && hoverSeconds_ >= TooltipDelay;
  if (show && !Tooltip->activeSelf()) PlaceTooltip();
  if (show != Tooltip->activeSelf()) Tooltip->SetActive(show);
}

// Below a control in the upper half of the screen, above one in the lower half; lined up
// with its left or right edge near the screen's sides, so the word never runs off screen.
void ButtonLook::PlaceTooltip() {
  auto* rect = Tooltip->GetComponent<Engine::RectTransform>();
  auto screenRect = Engine::UI::ScreenRect(gameObject());
  if (!rect || !screenRect) return;
  const Engine::Screen& screen = world().screen();
  glm::vec2 centre{(*screenRect)[0] + (*screenRect)[2] * 0.5f, (*screenRect)[1] + (*screenRect)[3] * 0.5f};
  float w = static_cast<float>(screen.width), h = static_cast<float>(screen.height);
  float ax = centre.x < w / 3.0f ? 0.0f : centre.x > w * 2.0f / 3.0f ? 1.0f : 0.5f;
  bool below = centre.y < h * 0.5f;
  rect->anchorMin = rect->anchorMax = {ax, below ? 0.0f : 1.0f};
  rect->pivot = {ax, below ? 1.0f : 0.0f};
  rect->anchoredPosition = {0.0f, below ? -10.0f : 10.0f};
}

void ButtonLook::ShowToggle() {
  auto* toggle = toggle_;
  if (!toggle) return;
  bool on = toggle->isOn();
  if (Track) Track->color = Shade(on ? TrackOn : TrackOff, state_ == State::Disabled ? state_ : State::Normal);
  if (KnobSeconds <= 0.0f) knobAt_ = on ? 1.0f : 0.0f;
  if (Knob) {
    // From the left end (0) to the right end (1), the same inset from either.
    Knob->anchorMin.x = Knob->anchorMax.x = Knob->pivot.x = knobAt_;
    Knob->anchoredPosition.x = knobInset_ * (1.0f - 2.0f * knobAt_);
  }
  if (StateText) {
    StateText->text = on ? "On" : "Off";
    StateText->color = on ? StateOnColor : StateOffColor;
    StateText->alignment = on ? Engine::TextAnchor::MiddleLeft : Engine::TextAnchor::MiddleRight;
  }
}

}  // namespace Game::App
