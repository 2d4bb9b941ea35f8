// The rectangle of a UI object, laid out in its parent's rectangle by anchors, pivot, offsets
// and size. Units are canvas units (window pixels divided by the canvas scale), y upwards,
// origin at the parent's lower-left corner.
#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

// A rectangle as its lower-left corner and size.
struct UiRect {
  glm::vec2 min{0.0f};
  glm::vec2 size{0.0f};
  glm::vec2 max() const { return min + size; }
  glm::vec2 center() const { return min + size * 0.5f; }
  bool Contains(glm::vec2 p) const {
    return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
  }
  friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform final : public Component {
 public:
  // Fractions of the parent's size. Equal anchors pin a point; apart, they stretch.
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  // The point of the own rectangle, in fractions of its size, that anchoredPosition places
  // and that scaling turns about.
  glm::vec2 pivot{0.5f};
  // The pivot relative to the anchor point (the anchors' rectangle at pivot fractions).
  glm::vec2 anchoredPosition{0.0f};
  // The size minus the anchors' span: the size itself when both anchors are equal.
  glm::vec2 sizeDelta{100.0f, 100.0f};

  // The own lower-left and upper-right corners relative to the anchors' corners.
  glm::vec2 offsetMin() const { return anchoredPosition - sizeDelta * pivot; }
  glm::vec2 offsetMax() const { return anchoredPosition + sizeDelta * (glm::vec2(1.0f) - pivot); }
  // These keep the opposite corner where it is.
  void SetOffsetMin(glm::vec2 value);
  void SetOffsetMax(glm::vec2 value);

  // Fill the parent exactly (anchors 0..1, no offsets).
  void Stretch();

  // The own rectangle, given the parent's, in the parent's units.
  UiRect Layout(const UiRect& parent) const;
};

}  // namespace Engine
