/*
 * Keeps one label style for the whole program and flattens a style's digit layouts into a float
 * table.
 */
#include "platform/render/FaceLabels.h"

#include <utility>

namespace Engine::FaceLabels {
namespace {

// Later styles are assigned into this same object, so a reference from Style() stays valid and
// sees them.
FaceLabelStyle& Shared() {
  static FaceLabelStyle style;
  return style;
}

}  // namespace

void SetStyle(FaceLabelStyle style) { Shared() = std::move(style); }

const FaceLabelStyle& Style() { return Shared(); }

std::vector<float> LayoutTable(const FaceLabelStyle& style, const DigitShapes& shapes) {
  std::vector<float> table;
  table.reserve(static_cast<std::size_t>(LAYOUT_ROWS) * 8);
  // Outlined 42 is row 142, starting at float 142 * 8 = 1136, its second glyph at 1140.
  for (int outlined = 0; outlined < 2; ++outlined)
    for (int n = 0; n < 100; ++n) {
      // Calling an empty std::function would throw; the fallback's count of 0 sends both boxes off
      // the face.
      const LabelLayout layout = style.layout ? style.layout(n, outlined != 0, shapes) : LabelLayout{};
      for (int i = 0; i < 2; ++i) {
        // An unused glyph lies wholly off the face, so sampling it finds nothing.
        const glm::vec4 box = i < layout.count ? layout.glyphs[static_cast<std::size_t>(i)].box : glm::vec4(-3, -3, -2, -2);
        table.insert(table.end(), {box.x, box.y, box.z, box.w});
      }
    }
  return table;
}

}  // namespace Engine::FaceLabels
