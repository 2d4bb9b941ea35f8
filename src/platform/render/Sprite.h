// A picture shown by sprite renderers and UI images. The renderer draws a sprite from its
// texture file under the asset root, or, for the built-in names, procedurally.
#pragma once

#include <memory>
#include <string>

namespace Engine {

struct Sprite {
  std::string name;         // e.g. "RunMarkerTwo"; built-in sprites are drawn by the renderer
  std::string texturePath;  // BMP under the asset root; empty for built-in sprites
};

using SpriteRef = std::shared_ptr<const Sprite>;

}  // namespace Engine
