// Draws a sprite on a unit quad at its object's place, tinted by a colour.
#pragma once

#include "platform/render/Color.h"
#include "platform/core/Component.h"
#include "platform/render/Sprite.h"

namespace Engine {

class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;  // none draws nothing
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
};

}  // namespace Engine
