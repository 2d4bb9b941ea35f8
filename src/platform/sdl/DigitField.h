// Signed distance fields of the ten digits, made once at start-up from the game's font. A
// hint number drawn from them stays sharp from a few pixels high to a face filling the
// window, and on faces seen at a slant, where a coverage atlas either blurs or sparkles.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FaceLabels.h"

namespace Engine::Sdl {

using DigitShape = GlyphShape;

struct DigitCell {
  DigitShape shape;
  glm::vec4 inkUv{0.0f};   // the ink box in the field texture: u0, v0 (top), u1, v1 (bottom)
  glm::vec4 cellUv{0.0f};  // the whole cell, ink and the margin the field reaches into
};

class DigitField {
 public:
  // How far from an edge the field still measures, in texels of the field.
  static constexpr int SPREAD = 8;
  // The field is worked out on a finer raster, this many pixels to a texel.
  static constexpr int OVERSAMPLE = 4;

  // Rasterises '0'..'9' from the font file at pixelSize (the field's own scale) and measures
  // them. False with *error when the font cannot be read.
  bool Build(const std::string& fontFile, int pixelSize, std::string* error);

  const std::array<DigitCell, 10>& cells() const { return cells_; }
  std::array<DigitShape, 10> shapes() const;
  int width() const { return width_; }
  int height() const { return height_; }
  // One byte a texel: 128 on the outline, higher inside; SPREAD texels reach 0 or 255.
  const std::vector<std::uint8_t>& texels() const { return texels_; }
  // The distance from the outline in texels (positive inside) that a texel value stands for.
  static float Distance(std::uint8_t texel) { return (static_cast<float>(texel) - 127.5f) / 127.5f * SPREAD; }

 private:
  std::array<DigitCell, 10> cells_{};
  int width_ = 0, height_ = 0;
  std::vector<std::uint8_t> texels_;
};

// Squared Euclidean distance transform of a w x h grid in place: each entry, 0 at a seed
// and "infinite" elsewhere, becomes the squared distance to the nearest seed.
void DistanceTransform(std::vector<float>& grid, int w, int h);

}  // namespace Engine::Sdl
