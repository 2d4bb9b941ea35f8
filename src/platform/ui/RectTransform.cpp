/*
 * Turns anchors, pivot, position and size into a rectangle, and moves one corner by changing size
 * and position together.
 */
#include "platform/ui/RectTransform.h"

namespace Engine {

void RectTransform::SetOffsetMin(glm::vec2 value) {
  glm::vec2 change = value - offsetMin();
  sizeDelta -= change;
  // With pivot 0.5, a change of 10 shrinks the size by 10 and moves the pivot by 5, so the
  // upper-right corner stays put.
  anchoredPosition += change * (glm::vec2(1.0f) - pivot);
}

void RectTransform::SetOffsetMax(glm::vec2 value) {
  glm::vec2 change = value - offsetMax();
  sizeDelta += change;
  anchoredPosition += change * pivot;
}

void RectTransform::Stretch() {
  anchorMin = glm::vec2(0.0f);
  anchorMax = glm::vec2(1.0f);
  anchoredPosition = glm::vec2(0.0f);
  sizeDelta = glm::vec2(0.0f);
}

UiRect RectTransform::Layout(const UiRect& parent) const {
  glm::vec2 lo = parent.min + parent.size * anchorMin;
  glm::vec2 hi = parent.min + parent.size * anchorMax;
  glm::vec2 size = (hi - lo) + sizeDelta;
  glm::vec2 pivotAt = lo + (hi - lo) * pivot + anchoredPosition;
  return UiRect{pivotAt - size * pivot, size};
}

}  // namespace Engine
