// The shapes a mesh renderer can draw. Each is centred on its object's origin, one unit across.
#pragma once

namespace Engine {

enum class Mesh {
  Cube,  // a unit cube
  Quad,  // a unit square in the object's x-y plane, facing -z
};

}  // namespace Engine
