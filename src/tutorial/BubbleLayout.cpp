/*
 * Places the mascot's spot, the bubble, its tail and the controls above it from the size of the
 * usable area, then tells the camera which strips the interface takes. Fit runs at Start and on
 * each Update but stops early while the measured area stays the same, so a resized window is
 * picked up by a later frame.
 */
#include "tutorial/BubbleLayout.h"

#include <algorithm>
#include <cmath>

#include "input/CameraController.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace Game::Scripts {

void BubbleLayout::Fit() {
  if (!Canvas || !Bubble || !MascotSpot) return;
  // The area's size and its insets from the canvas's lower and upper edges, canvas units.
  glm::vec2 size = Canvas->size();
  float lowInset = 0.0f, highInset = 0.0f;
  if (Area) {
    auto rect = Engine::UI::ScreenRect(Area->gameObject());
    const float scale = Canvas->scaleFactor();
    if (rect && scale > 0.0f) {
      const glm::vec2 whole = size;
      // ScreenRect's pixels become canvas units here: 2000 pixels at scale 2 are 1000 units.
      size = glm::vec2(rect->z, rect->w) / scale;
      highInset = rect->y / scale;
      lowInset = std::max(0.0f, whole.y - highInset - size.y);
    }
  }
  // Both remembered values start at -1, which no measured area gives, so the first complete pass
  // lays everything out.
  if (size == lastSize_ && lowInset == lastLowInset_) return;
  lastSize_ = size;
  lastLowInset_ = lowInset;
  const bool tall = size.x < size.y;

  MascotSpot->anchorMin = MascotSpot->anchorMax = MascotSpot->pivot = glm::vec2(0.0f);
  MascotSpot->anchoredPosition = glm::vec2(Margin);
  MascotSpot->sizeDelta = glm::vec2(MascotSide);

  Bubble->anchorMin = glm::vec2(0.0f, 0.0f);
  Bubble->anchorMax = glm::vec2(1.0f, 0.0f);
  Bubble->pivot = glm::vec2(0.5f, 0.0f);
  // With the default sizes a wide window gives left 2 * 16 + 180 = 212, bottom 16 and top 216; a
  // tall one gives left 16, bottom 212 and top 462.
  const float left = tall ? Margin : 2.0f * Margin + MascotSide;
  const float bottom = tall ? 2.0f * Margin + MascotSide : Margin;
  const float height = tall ? TallHeight : WideHeight;
  Bubble->SetOffsetMin({left, bottom});
  Bubble->SetOffsetMax({-Margin, bottom + height});
  bubbleTop_ = bottom + height;
  // How far the tail has got from the bubble. The first step starts at -4, overlapping the edge;
  // with a side of 20 it ends at 16, and the next starts at 22.
  float reach = 0.0f;
  for (Engine::RectTransform* step : Tail) {
    if (!step) continue;
    const float side = step->sizeDelta.x;
    step->anchorMin = step->anchorMax = step->pivot = glm::vec2(0.0f);
    // Each step a little further out than the last, with a gap between them.
    const float out = reach + (reach > 0.0f ? 6.0f : -4.0f);
    step->anchoredPosition = tall ? glm::vec2(MascotSide * 0.5f + reach * 0.4f, -out - side)
                                  : glm::vec2(-out - side, 26.0f + reach * 0.4f);
    reach = out + side;
  }
  for (Engine::RectTransform* above : AboveBubble)
    if (above) above->anchoredPosition.y = bubbleTop_ + Margin;
  if (Framing) {
    Framing->UiMargin.bottom = static_cast<int>(lowInset + bubbleTop_ + Margin);
    Framing->UiMargin.top = static_cast<int>(highInset + FramingTopMargin);
    Framing->UpdateCameraPosition();
  }

  if (Text) {
    if (auto* rect = Text->gameObject().GetComponent<Engine::RectTransform>()) {
      rect->Stretch();
      rect->SetOffsetMin({TextSide, TextBottom});
      rect->SetOffsetMax({-TextSide, -TextTop});
    }
  }
}

}  // namespace Game::Scripts
