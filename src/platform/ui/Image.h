// A coloured rectangle, or a sprite tinted by the colour.
#pragma once

#include "platform/Sprite.h"
#include "platform/ui/Graphic.h"

namespace Engine {

class Image : public Graphic {
 public:
  SpriteRef sprite;  // none: a plain rectangle of the colour
  bool preserveAspect = false;
};

}  // namespace Engine
