// Draws a mesh with a material at its object's place (while object and component are on).
#pragma once

#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace Engine {

class MeshRenderer final : public Component {
 public:
  Mesh mesh = Mesh::Cube;
  MaterialRef material;  // the shared material; none draws in plain white
};

}  // namespace Engine
