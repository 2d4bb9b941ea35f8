// How a hint number sits on a block face: the size and place of each digit, and the run
// markers around them. Worked out here, once per number, so the shader only reads a table
// and the layout can be checked without a GL context.
#pragma once

#include <array>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/DigitField.h"

namespace Engine::Sdl {

// In face units: the face is the square [0, 1] x [0, 1], y up.
namespace HintGeometry {
// Kept clear along the face's edge, where the block's darkened border runs.
inline constexpr float FACE_MARGIN = 0.08f;
// Ink height of a lone digit; two digits share the height and are drawn a little narrower,
// with a gap between them, so "10 10" never reads "1010".
inline constexpr float DIGIT_HEIGHT = 0.70f;
inline constexpr float PAIR_CONDENSE = 0.72f;
inline constexpr float DIGIT_GAP = 0.09f;
// Run markers: a ring for two runs, a square outline for three or more, close to the edge so
// that the number inside keeps most of its size. Their stroke is at least MIN_STROKE_PIXELS
// wide on screen, so a small or slanted face still shows a whole outline, not fragments.
inline constexpr float RING_RADIUS = 0.46f;
inline constexpr float SQUARE_HALF = 0.42f;
inline constexpr float SQUARE_CORNER = 0.08f;
inline constexpr float MARKER_HALF_STROKE = 0.032f;
inline constexpr float MIN_STROKE_PIXELS = 1.2f;
// Room between the digits and the inner edge of a marker.
inline constexpr float MARKER_CLEARANCE = 0.025f;
}  // namespace HintGeometry

// One digit's ink box on the face: x0, y0 (bottom left), x1, y1.
struct GlyphBox {
  int digit = -1;  // -1: no glyph
  glm::vec4 box{0.0f};
};

struct HintLayout {
  std::array<GlyphBox, 2> glyphs{};
  int count = 0;
};

// The digits of number (0..99) on a face, with or without a run marker around them.
HintLayout LayoutHint(int number, bool marked, const std::array<DigitShape, 10>& shapes);

// The table the shader reads: for each number 0..99 unmarked, then 0..99 marked, the boxes
// of its first and second digit (an unused one lies off the face), four floats each.
std::vector<float> HintLayoutTable(const std::array<DigitShape, 10>& shapes);
inline constexpr int LAYOUT_ROWS = 200;

}  // namespace Engine::Sdl
