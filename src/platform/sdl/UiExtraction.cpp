/*
 * Turns the world's visible graphics into a flat list of quads in drawable pixels.
 * ExtractInterface visits them in draw order, scales each rectangle, and passes texts to AddText
 * and images to AddImage; any other graphic becomes one filled quad. Text first goes through
 * LayOutText, which fixes the lines and the scale before a glyph is placed. Quads are only
 * appended, so the order in the vector is the draw order, and nothing here clears what the caller
 * passed in.
 */
#include "platform/sdl/UiExtraction.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/render/IconAtlas.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"

namespace Engine::Sdl {
namespace {

glm::vec4 ToVec(const Color& c) { return {c.r, c.g, c.b, c.a}; }

// The shadow under a raised shape: wider than it, a little lower, and soft all round.
constexpr glm::vec4 SHADOW_COLOR{0.01f, 0.02f, 0.06f, 0.45f};

// Splits at each line break and keeps empty pieces: "a\n" gives "a" and "", and an empty text
// gives one empty line. Those blank lines count towards the block's height in LayOutText.
std::vector<std::string> SplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t nl = text.find('\n', start);
    lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
  return lines;
}

// Breaks one line at spaces so that each piece fits the width (a word longer than the width
// stays whole).
void Wrap(const std::string& line, float maxWidth, float scale, const FontAtlas& font, std::vector<std::string>& out) {
  std::string current;
  std::size_t i = 0;
  // The bound includes line.size(), so a line ending in a space still gets its last, empty word,
  // and an empty line still yields one empty piece.
  while (i <= line.size()) {
    std::size_t space = line.find(' ', i);
    std::string word = line.substr(i, space == std::string::npos ? std::string::npos : space - i);
    std::string tried = current.empty() ? word : current + " " + word;
    // Greedy: with a width of 100, "aa bb" at 90 stays together, and "cc", which would make it
    // 130, starts the next piece. The test for an empty current stops a word that is too long by
    // itself from leaving a blank piece before it.
    if (!current.empty() && static_cast<float>(font.MeasureWidth(tried)) * scale > maxWidth) {
      out.push_back(current);
      current = word;
    } else {
      current = tried;
    }
    if (space == std::string::npos) break;
    i = space + 1;
  }
  out.push_back(current);
}

}  // namespace

TextLayout LayOutText(const std::string& text, int fontSize, bool wrap, float pixelsPerUnit, const glm::vec4& rect,
                      const FontAtlas& font, const std::string& wrapAs) {
  TextLayout layout;
  if (text.empty() || font.pixelSize() == 0) return layout;
  // Only a strict beginning of wrapAs comes here. Text revealed bit by bit thus keeps the breaks
  // and the size of the full text, where a layout of its own could move a word to the next line
  // halfway through. The inner call passes no wrapAs, so it goes one level deep.
  if (!wrapAs.empty() && wrapAs.size() > text.size() && wrapAs.compare(0, text.size(), text) == 0) {
    // The whole laid out, then cut back to the characters of `text`: each break took the one
    // space or line break it stands for.
    TextLayout whole = LayOutText(wrapAs, fontSize, wrap, pixelsPerUnit, rect, font);
    layout.scale = whole.scale;
    std::size_t left = text.size();
    for (const std::string& line : whole.lines) {
      if (left == 0) break;
      layout.lines.push_back(line.substr(0, std::min(left, line.size())));
      left -= std::min(left, line.size());
      // Pays for the separator lost at the break. With "ab cd" broken into "ab" and "cd", the text
      // "ab c" has 4 characters: "ab" takes 2, the space 1, and "c" is left for the second line.
      if (left > 0) --left;
    }
    return layout;
  }
  // Atlas pixels to drawable pixels: size 20 at 2 pixels per unit from a 32 pixel atlas gives
  // 1.25.
  layout.scale = static_cast<float>(fontSize) * pixelsPerUnit / static_cast<float>(font.pixelSize());
  for (const std::string& line : SplitLines(text)) {
    if (wrap && rect.z > 0.0f)
      Wrap(line, rect.z, layout.scale, font, layout.lines);
    else
      layout.lines.push_back(line);
  }
  float widest = 0.0f;
  for (const std::string& line : layout.lines) widest = std::max(widest, static_cast<float>(font.MeasureWidth(line)));
  float blockHeight = static_cast<float>(font.lineHeight()) * static_cast<float>(layout.lines.size());
  // Wrapping used the unshrunk scale, and the lines are not broken again after this. Width matters
  // here for unwrapped lines and for single words wider than the rectangle. Height may run over by
  // 15% before it shrinks the text further, and a side of zero or less sets no limit.
  if (rect.z > 0.0f && widest * layout.scale > rect.z) layout.scale = rect.z / widest;
  if (rect.w > 0.0f && blockHeight * layout.scale > rect.w * 1.15f) layout.scale = std::min(layout.scale, rect.w * 1.15f / blockHeight);
  return layout;
}

namespace {

void AddText(const Text& text, const glm::vec4& rect, float alpha, float pixelsPerUnit, const FontAtlas& small,
             const FontAtlas* large, std::vector<UiQuad>& out) {
  // The small raster serves up to a little past its size; beyond that the large one.
  bool useLarge = large && large->pixelSize() > 0 &&
                  static_cast<float>(text.fontSize) * pixelsPerUnit > static_cast<float>(small.pixelSize()) * 1.25f;
  // Metrics and glyphs must come from the same atlas, so the choice is made before the layout. It
  // goes by the requested size, not the shrunk one: with a 32 pixel small atlas, text of exactly
  // 40 pixels still uses it.
  const FontAtlas& font = useLarge ? *large : small;
  auto glyphKind = static_cast<std::uint32_t>(useLarge ? UiKind::GlyphLarge : UiKind::Glyph);
  TextLayout layout = LayOutText(text.text, text.fontSize, text.wrap, pixelsPerUnit, rect, font, text.wrapAs);
  if (layout.lines.empty()) return;
  float scale = layout.scale;
  float lineHeight = static_cast<float>(font.lineHeight()) * scale;
  float blockHeight = lineHeight * static_cast<float>(layout.lines.size());
  int a = static_cast<int>(text.alignment);
  // Alignments count row by row, three to a row: 5 gives column 2 and row 1, right-aligned and
  // vertically centred.
  int column = a % 3, row = a / 3;
  float top = row == 0 ? rect.y : row == 1 ? rect.y + (rect.w - blockHeight) * 0.5f : rect.y + rect.w - blockHeight;
  glm::vec4 color = ToVec(text.color);
  color.w *= alpha;
  for (std::size_t i = 0; i < layout.lines.size(); ++i) {
    const std::string& line = layout.lines[i];
    float width = static_cast<float>(font.MeasureWidth(line)) * scale;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.z - width) * 0.5f : rect.x + rect.z - width;
    float baseline = top + lineHeight * static_cast<float>(i) + static_cast<float>(font.ascent()) * scale;
    // Lines start on whole pixels: glyph edges then fall the same way on every line, which
    // keeps small text from looking smeared.
    x = std::round(x);
    baseline = std::round(baseline);
    for (char c : line) {
      const Glyph& g = font.Find(c);
      // A glyph without width, such as a space, draws nothing but still advances x.
      if (g.width > 0) {
        UiQuad q;
        q.rect = {x + static_cast<float>(g.offsetX) * scale, baseline + static_cast<float>(g.offsetY) * scale,
                  static_cast<float>(g.width) * scale, static_cast<float>(g.height) * scale};
        q.uv = {g.u0, g.v0, g.u1, g.v1};
        q.color = color;
        q.kind = glyphKind;
        out.push_back(q);
      }
      x += static_cast<float>(g.advance) * scale;
    }
  }
}

// A shape with no rounding, soft edge or border needs only its fill.
std::uint32_t ShapeKind(const UiQuad& q) {
  const bool plain = q.shape.x <= 0.0f && q.shape.y <= 0.0f && q.shape.z <= 0.0f;
  return static_cast<std::uint32_t>(plain ? UiKind::Flat : UiKind::Shape);
}

// Draws either an icon or a shape. A sprite that is not a registered icon falls through and is
// drawn as a shape; an icon returns early and gets no shadow, gradient or outline.
void AddImage(const Image& image, const glm::vec4& rect, float alpha, float pixelsPerUnit, const IconCells& icons,
              std::vector<UiQuad>& out) {
  UiQuad q;
  q.rect = rect;
  q.color = ToVec(image.color);
  q.color.w *= alpha;
  if (q.color.w <= 0.0f) return;  // invisible blockers still block, but draw nothing
  if (image.sprite) {
    const int icon = IconAtlas::Find(image.sprite->name);
    if (icon >= 0) {
      // Icons stay square and centred: in a 100 by 60 rectangle the side is 60, starting 20 in
      // from the left.
      float side = std::min(rect.z, rect.w);
      q.rect = {rect.x + (rect.z - side) * 0.5f, rect.y + (rect.w - side) * 0.5f, side, side};
      if (static_cast<std::size_t>(icon) < icons.size()) q.uv = icons[static_cast<std::size_t>(icon)];
      q.kind = static_cast<std::uint32_t>(UiKind::Icon);
      out.push_back(q);
      return;
    }
  }
  float radius = image.cornerRadius * pixelsPerUnit;
  if (image.shadow > 0.0f) {
    float reach = image.shadow * pixelsPerUnit;
    UiQuad s;
    // With a reach of 10 the quad starts 10 to the left and 5.5 above, and ends 14.5 below the
    // shape. The shader insets it by shape.w, which gives back the shape's own size. It is pushed
    // before the shape so that it lies beneath.
    s.rect = {rect.x - reach, rect.y - reach + reach * 0.45f, rect.z + 2.0f * reach, rect.w + 2.0f * reach};
    s.color = s.color2 = SHADOW_COLOR * glm::vec4(1.0f, 1.0f, 1.0f, alpha * image.color.a);
    // The shadow has the shape's own outline, its edge blurred over the reach the quad leaves
    // around it.
    s.shape = {radius, reach, 0.0f, reach};
    s.kind = ShapeKind(s);
    out.push_back(s);
  }
  q.color2 = image.gradientBottom ? ToVec(*image.gradientBottom) : q.color;
  // Without a gradient, color2 copies a colour that is already faded; only a separate bottom
  // colour still needs alpha.
  if (image.gradientBottom) q.color2.w *= alpha;
  q.shape = {radius, 0.0f, image.outline * pixelsPerUnit, 0.0f};
  q.outlineColor = ToVec(image.outlineColor);
  q.outlineColor.w *= alpha;
  q.kind = ShapeKind(q);
  out.push_back(q);
}

// The sortingOrder of the outermost canvas above the object: the one it is drawn with.
int RootCanvasOrder(GameObject& object) {
  int order = 0;
  // Each canvas found further up overwrites the last, so the outermost wins; with none the order
  // is 0, which counts as front.
  for (GameObject* o = &object; o; o = o->parent())
    if (auto* c = o->GetComponent<Canvas>()) order = c->sortingOrder;
  return order;
}

}  // namespace

void ExtractInterface(World& world, const FontAtlas& font, float uiScale, std::vector<UiQuad>& front,
                      const FontAtlas* largeFont, std::vector<UiQuad>* behind, const IconCells& icons) {
  UI::VisitDrawOrder(world, [&](Graphic& graphic, const glm::vec4& windowRect, float alpha) {
    if (alpha <= 0.0f) return;
    std::vector<UiQuad>& out = behind && RootCanvasOrder(graphic.gameObject()) < 0 ? *behind : front;
    glm::vec4 rect = windowRect * uiScale;
    Canvas* canvas = UI::CanvasOf(graphic.gameObject());
    // Canvas units to drawable pixels, for font sizes, radii, outlines and shadows; the rectangle
    // arrives in window coordinates and needs uiScale alone.
    float pixelsPerUnit = (canvas ? canvas->scaleFactor() : 1.0f) * uiScale;
    if (auto* text = dynamic_cast<Text*>(&graphic)) {
      AddText(*text, rect, alpha, pixelsPerUnit, font, largeFont, out);
      return;
    }
    if (auto* image = dynamic_cast<Image*>(&graphic)) {
      AddImage(*image, rect, alpha, pixelsPerUnit, icons, out);
      return;
    }
    UiQuad q;
    q.rect = rect;
    q.color = q.color2 = ToVec(graphic.color);
    q.color.w *= alpha;
    q.color2.w *= alpha;
    if (q.color.w > 0.0f) out.push_back(q);
  });
}

}  // namespace Engine::Sdl
