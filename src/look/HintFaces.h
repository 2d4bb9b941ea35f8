// How a hint number sits on a block face: the size and place of each digit, and the run
// markers around them (a ring for two runs, a square for three or more). Worked out here,
// once per number, so that the renderer only reads a table and the layout can be checked
// without a GL context.
#pragma once

#include <cstdint>

#include "platform/render/FaceLabels.h"

namespace Game::Look {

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

// A hint value as the player reads it: the count of object blocks, and for two runs a circle,
// for three or more a square around it.
enum class RunMarker : std::uint8_t { None = 0, Circle = 1, Square = 2 };
struct HintLabel {
  int number = 0;
  RunMarker marker = RunMarker::None;
};
HintLabel LabelForHint(int hintValue);

using HintLayout = Engine::LabelLayout;

// The digits of number (0..99) on a face, with or without a run marker around them.
HintLayout LayoutHint(int number, bool marked, const Engine::DigitShapes& shapes);

// The hint faces' style, for the renderer.
Engine::FaceLabelStyle HintFaceStyle();
void RegisterHintFaces();

}  // namespace Game::Look
