// Draws a world with OpenGL 3.3 core: the scene's cubes in one instanced draw, then the
// interface in another. Filling the batches (SceneExtraction.cpp) is separate from
// submitting them, so the filling can be measured and tested without a GL context.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/GlBatches.h"
#include "platform/sdl/UiExtraction.h"

namespace Engine {
class World;
}

namespace Engine::Sdl {

// Walks the world and fills the batches.
// uiScale converts window coordinates (the interface's) into drawable pixels.
// largeFont, when given, draws text too big for font without magnifying it; icons are the
// cells of the baked icon atlas.
void ExtractFrame(World& world, const FontAtlas& font, float uiScale, FrameBatches& out,
                  const FontAtlas* largeFont = nullptr, const IconCells& icons = {});
// Orders the cubes nearest first (by clip-space depth) into out; keys is scratch space.
void SortFrontToBack(const glm::mat4& viewProjection, const std::vector<CubeInstance>& cubes,
                     std::vector<std::pair<float, std::uint32_t>>& keys, std::vector<CubeInstance>& out);

class GlRenderer {
 public:
  GlRenderer();
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  bool Init(std::string* error);
  void Draw(World& world, int width, int height);
  int drawCalls() const { return drawCalls_; }
  const FontAtlas& font() const { return font_; }

 private:
  void PointUiAttributes(std::size_t first);
  void BakeIcons();
  struct Gl;
  std::unique_ptr<Gl> gl_;
  // Interface text comes from two rasters of the font: one near the size of labels and
  // buttons, one for titles, so neither is blown up far past its own pixels.
  static constexpr int UI_FONT_PIXELS = 48;
  static constexpr int UI_LARGE_FONT_PIXELS = 160;
  FontAtlas font_;
  FontAtlas fontLarge_;
  FrameBatches batches_;
  std::vector<std::pair<float, std::uint32_t>> sortKeys_;
  std::vector<CubeInstance> sorted_;
  std::vector<FaceInstance> faces_;
  IconCells iconCells_;
  std::uint32_t iconVersion_ = 0;
  int drawCalls_ = 0;
};

}  // namespace Engine::Sdl
