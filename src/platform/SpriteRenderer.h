// Draws a sprite on a unit quad at its object's place, tinted by a colour.
#pragma once

#include "platform/Color.h"
#include "platform/Component.h"
#include "platform/Sprite.h"

namespace Engine {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;  // none draws nothing
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Engine
