// A coloured rectangle, or a sprite tinted by the colour.
#pragma once

#include <optional>

#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class Image final : public Graphic {
 public:
  SpriteRef sprite;  // none: a plain rectangle of the colour
  bool preserveAspect = false;

  // The shape of a plain rectangle, in canvas units: rounded corners (clamped to half the
  // shorter side), a soft shadow of this reach under it, and a border of this width drawn
  // inside the edge in outlineColor.
  float cornerRadius = 0.0f;
  float shadow = 0.0f;
  float outline = 0.0f;
  Color outlineColor{1.0f, 1.0f, 1.0f, 1.0f};
  // When set, the fill runs from color at the top to this colour at the bottom.
  std::optional<Color> gradientBottom;
};

}  // namespace Engine
