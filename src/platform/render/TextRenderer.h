// Draws a line of text in the world, centred on its object, in the object's x-y plane.
#pragma once

#include <string>

#include "platform/render/Color.h"
#include "platform/core/Component.h"

namespace Engine {

class TextRenderer : public Component {
 public:
  std::string text;
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  float size = 1.0f;  // height of a line in world units
};

}  // namespace Engine
