// A horizontal slider: pressing or dragging on it sets the value from the finger's x, from
// minValue at its left edge to maxValue at its right edge.
#pragma once

#include "platform/core/Event.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace Engine {

class Slider final : public Selectable {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  Event<float> onValueChanged;  // raised only when the value really changes
  // Optional parts kept in step with the value: the fill spans the left part, the handle's
  // anchors sit at the value.
  RectTransform* fillRect = nullptr;
  RectTransform* handleRect = nullptr;

  float value() const { return value_; }
  float normalizedValue() const;
  void SetValue(float v);
  void SetValueWithoutNotify(float v);

 protected:
  void Awake() override;
  void OnPointerDown(glm::vec2 pixel) override;
  void OnPointerDrag(glm::vec2 pixel) override;

 private:
  float Clamp(float v) const;
  void UpdateVisuals();
  void SetFromPixel(glm::vec2 pixel);
  float value_ = 0.0f;
};

}  // namespace Engine
