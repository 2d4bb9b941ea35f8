/*
 * Turns pointer positions into a value, and the value into anchors for the fill and handle.
 * Presses, drags and SetValue all pass through SetValueWithoutNotify, which clamps, stores and
 * updates the parts; SetValue then raises the event if the stored value moved. Awake takes the
 * silent path.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/UI.h"

namespace Engine {

float Slider::Clamp(float v) const {
  // std::clamp needs lo <= hi, while minValue may be the larger one on a reversed slider.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  return (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float v) {
  float old = value_;
  SetValueWithoutNotify(v);
  if (value_ != old) onValueChanged.Raise(value_);
}

void Slider::SetValueWithoutNotify(float v) {
  value_ = Clamp(v);
  UpdateVisuals();
}

void Slider::Awake() { SetValueWithoutNotify(value_); }

void Slider::OnPointerDown(glm::vec2 pixel) { SetFromPixel(pixel); }
void Slider::OnPointerDrag(glm::vec2 pixel) { SetFromPixel(pixel); }

void Slider::SetFromPixel(glm::vec2 pixel) {
  if (!interactable) return;
  auto rect = UI::ScreenRect(gameObject());
  if (!rect || (*rect)[2] <= 0.0f) return;
  // With left 100 and width 200, x 150 gives t 0.25: a 0..10 range yields 2.5, or 3 with
  // wholeNumbers.
  float t = std::clamp((pixel.x - (*rect)[0]) / (*rect)[2], 0.0f, 1.0f);
  SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
  float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  if (fillRect) {
    fillRect->anchorMin = glm::vec2(0.0f, fillRect->anchorMin.y);
    fillRect->anchorMax = glm::vec2(t, fillRect->anchorMax.y);
  }
  if (handleRect) {
    handleRect->anchorMin.x = t;
    handleRect->anchorMax.x = t;
  }
}

}  // namespace Engine
