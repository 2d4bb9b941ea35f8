// Pictures for interface images, given by the game as distance functions and baked once into
// one texture: an icon then costs a texture read per pixel, however intricate its drawing.
// The renderer draws an Image whose sprite name is registered here from its cell.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

// The signed distance from a point of the icon's unit square (centred on 0, y up) to the
// picture's outline, negative inside.
using IconPicture = std::function<float(glm::vec2)>;

struct IconAtlasImage {
  int width = 0, height = 0;
  // One byte a texel: 128 on the outline, more inside; SPREAD icon units reach 0 or 255.
  std::vector<std::uint8_t> texels;
  // Per icon, in registration order: its unit square in the texture as u0, v0 (top), u1, v1.
  std::vector<glm::vec4> cells;
};

namespace IconAtlas {

// How far from an outline the baked distance still tells, in icon units.
inline constexpr float SPREAD = 0.125f;
inline constexpr int CELL_PIXELS = 80;  // texels across an icon's unit square
inline constexpr int CELL_MARGIN = 2;   // texels of field around it, so neighbours never bleed in

// Adds a picture under the sprite name (a later one under the same name replaces it).
void Register(const std::string& spriteName, IconPicture picture);
// The picture's index, or -1 when none has the name.
int Find(const std::string& spriteName);
// Bumped by every Register, so that a renderer knows to bake again.
std::uint32_t Version();
// The registered pictures, baked.
IconAtlasImage Bake();
// Forgets every picture (tests).
void Clear();

// The distance a baked texel stands for, in icon units.
inline float Distance(std::uint8_t texel) { return (0.5f - static_cast<float>(texel) / 255.0f) * 2.0f * SPREAD; }

}  // namespace IconAtlas
}  // namespace Engine
