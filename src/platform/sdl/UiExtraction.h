// Filling the interface batch: every drawn graphic of the world's canvases in draw order, as
// shapes (with their shadows), icons and glyphs. No GL here either.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/GlBatches.h"

namespace Engine {
class World;
}

namespace Engine::Sdl {

// How a label's text is set in its rectangle (drawable pixels): the lines after wrapping and
// the atlas-to-pixel scale after any shrinking to fit.
struct TextLayout {
  std::vector<std::string> lines;
  float scale = 1.0f;
};
// wrapAs: the whole of a text that `text` begins (see Text::wrapAs), or empty.
TextLayout LayOutText(const std::string& text, int fontSize, bool wrap, float pixelsPerUnit, const glm::vec4& rect,
                      const FontAtlas& font, const std::string& wrapAs = {});

// Where each registered icon (IconAtlas order) lies in the baked atlas: u0, v0, u1, v1.
using IconCells = std::vector<glm::vec4>;

// uiScale converts window coordinates into drawable pixels. Text drawn larger than font's
// own size comes from largeFont, when given (its glyphs are GlyphLarge quads). The graphics of
// canvases with a sortingOrder below zero go to behind, when given, to be drawn before the 3D
// scene. An image whose sprite is a registered icon is drawn from its cell in icons.
void ExtractInterface(World& world, const FontAtlas& font, float uiScale, std::vector<UiQuad>& out,
                      const FontAtlas* largeFont = nullptr, std::vector<UiQuad>* behind = nullptr,
                      const IconCells& icons = {});

}  // namespace Engine::Sdl
