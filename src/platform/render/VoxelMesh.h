// A voxel model drawn as lit, coloured unit cubes (the finished model of a stage). Voxel
// (x, y, z) stands at (x, y, z) - (size - 1) / 2, times voxelSize, in the object's space;
// y is up.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"

namespace Engine {

struct VoxelColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend bool operator==(const VoxelColor&, const VoxelColor&) = default;
};

struct Voxel {
  std::uint8_t x = 0, y = 0, z = 0;
  std::uint8_t color = 0;  // index into the palette
  friend bool operator==(const Voxel&, const Voxel&) = default;
};

class VoxelMesh : public Component {
 public:
  glm::ivec3 size{0};
  std::vector<Voxel> voxels;
  std::array<VoxelColor, 256> palette{};
  float voxelSize = 1.0f;

  glm::vec3 LocalCenterOf(const Voxel& v) const {
    return (glm::vec3(v.x, v.y, v.z) - (glm::vec3(size) - 1.0f) * 0.5f) * voxelSize;
  }
  // Call after changing voxels or palette, so that a renderer rebuilds its mesh.
  void MarkChanged() { ++version_; }
  std::uint32_t version() const { return version_; }

 private:
  std::uint32_t version_ = 0;
};

}  // namespace Engine
