#include "look/HintFaces.h"

#include <algorithm>
#include <cmath>

namespace Game::Look {

using namespace HintGeometry;

HintLabel LabelForHint(int hintValue) {
  if (hintValue < 0) return {};
  HintLabel label;
  label.number = hintValue % 100;
  const int runs = hintValue / 100;
  label.marker = runs >= 2 ? RunMarker::Square : runs == 1 ? RunMarker::Circle : RunMarker::None;
  return label;
}

HintLayout LayoutHint(int number, bool marked, const Engine::DigitShapes& shapes) {
  HintLayout layout;
  if (number < 0 || number > 99) return layout;
  int digits[2] = {number, -1};
  layout.count = 1;
  if (number >= 10) {
    digits[0] = number / 10;
    digits[1] = number % 10;
    layout.count = 2;
  }
  // Every digit is scaled by one factor taken from '0', so that they keep their natural
  // proportions and stand on one baseline.
  const Engine::GlyphShape& zero = shapes[0];
  if (zero.height() <= 0.0f) return {};
  const float condense = layout.count == 2 ? PAIR_CONDENSE : 1.0f;
  float inkWidth = 0.0f;  // of the whole number, at height 1
  for (int i = 0; i < layout.count; ++i)
    inkWidth += shapes[static_cast<std::size_t>(digits[i])].width() / zero.height() * condense;

  // The tallest height at which the number fits its room. The gap grows with the digits,
  // so the number's width is its height times a.
  const float gapRatio = layout.count == 2 ? DIGIT_GAP / DIGIT_HEIGHT : 0.0f;
  const float a = inkWidth + gapRatio;
  float height = std::min(DIGIT_HEIGHT, (1.0f - 2.0f * FACE_MARGIN) / a);
  if (marked) {
    // Inside the ring the corners of the number's box stay clear of the stroke; inside the
    // square its sides do.
    const float ring = RING_RADIUS - MARKER_HALF_STROKE - MARKER_CLEARANCE;
    const float square = SQUARE_HALF - MARKER_HALF_STROKE - MARKER_CLEARANCE;
    height = std::min({height, 2.0f * ring / std::sqrt(a * a + 1.0f), 2.0f * square / a, 2.0f * square});
  }
  const float gap = gapRatio * height;

  const float k = height / zero.height();  // face units per font pixel
  const float total = inkWidth * height + gap;
  const float baseline = 0.5f - k * (zero.bottom + zero.top) * 0.5f;
  float x = 0.5f - total * 0.5f;
  for (int i = 0; i < layout.count; ++i) {
    const Engine::GlyphShape& s = shapes[static_cast<std::size_t>(digits[i])];
    const float w = s.width() * k * condense;
    layout.glyphs[static_cast<std::size_t>(i)] = {digits[i], {x, baseline + s.bottom * k, x + w, baseline + s.top * k}};
    x += w + gap;
  }
  return layout;
}

Engine::FaceLabelStyle HintFaceStyle() {
  Engine::FaceLabelStyle style;
  style.layout = LayoutHint;
  style.ringRadius = RING_RADIUS;
  style.squareHalf = SQUARE_HALF;
  style.squareCorner = SQUARE_CORNER;
  style.halfStroke = MARKER_HALF_STROKE;
  style.minStrokePixels = MIN_STROKE_PIXELS;
  return style;
}

void RegisterHintFaces() { Engine::FaceLabels::SetStyle(HintFaceStyle()); }

}  // namespace Game::Look
