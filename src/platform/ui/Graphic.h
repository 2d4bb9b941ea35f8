// Something a canvas draws in its rectangle, and that pointer hits may land on.
#pragma once

#include "platform/render/Color.h"
#include "platform/core/Component.h"

namespace Engine {

class Graphic : public Component {
 public:
  Graphic() : Component(Role::Graphic) {}
  Color color{1.0f, 1.0f, 1.0f, 1.0f};
  // Whether pointer hits stop here. A fully transparent image still blocks when it is on:
  // that is how full-screen input blockers are made.
  bool raycastTarget = true;
};

}  // namespace Engine
