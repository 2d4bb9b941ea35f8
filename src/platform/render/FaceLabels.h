// How the labels of block faces (FaceDecals: a number and an outline, ring or square) are
// drawn. The game gives the style: where each digit of a number sits on a face, with or
// without an outline, and the outlines' sizes. The renderer draws the digits from distance
// fields of the font and the outlines as shapes, both smoothed over one screen pixel.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// Where a glyph's ink lies, in font pixels from the pen on the baseline (y up).
struct GlyphShape {
  float left = 0, right = 0, bottom = 0, top = 0;
  float width() const { return right - left; }
  float height() const { return top - bottom; }
};
using DigitShapes = std::array<GlyphShape, 10>;

// One digit's ink box on the face (the square [0, 1] x [0, 1], y up): x0, y0, x1, y1.
struct GlyphBox {
  int digit = -1;  // -1: no glyph
  glm::vec4 box{0.0f};
};

struct LabelLayout {
  std::array<GlyphBox, 2> glyphs{};
  int count = 0;
};

struct FaceLabelStyle {
  // The digits of number (0..99) on a face, with or without an outline around them.
  std::function<LabelLayout(int number, bool outlined, const DigitShapes& shapes)> layout;
  // The outlines in face units: a ring's radius, a square's half side and corner radius, and
  // the half width of their stroke, which stays at least minStrokePixels wide on screen.
  float ringRadius = 0.46f;
  float squareHalf = 0.42f;
  float squareCorner = 0.08f;
  float halfStroke = 0.032f;
  float minStrokePixels = 1.2f;
};

namespace FaceLabels {

void SetStyle(FaceLabelStyle style);
// The style set last (a default one, laying out nothing, before any).
const FaceLabelStyle& Style();

// The table the renderer reads: for each number 0..99 without an outline, then 0..99 with
// one, the boxes of its first and second digit (an unused one lies off the face), four
// floats each.
inline constexpr int LAYOUT_ROWS = 200;
std::vector<float> LayoutTable(const FaceLabelStyle& style, const DigitShapes& shapes);

}  // namespace FaceLabels
}  // namespace Engine
