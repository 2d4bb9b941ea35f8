#include "platform/sdl/GlBatches.h"

#include <algorithm>
#include <cmath>

namespace Engine::Sdl {

std::uint32_t PackFace(bool shown, int number, LabelOutline outline, const Color& color) {
  if (!shown) return 0;
  auto channel = [](float v, int bits) {
    int max = (1 << bits) - 1;
    return static_cast<std::uint32_t>(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(max) + 0.5f);
  };
  std::uint32_t rgb565 = (channel(color.r, 5) << 11) | (channel(color.g, 6) << 5) | channel(color.b, 5);
  return static_cast<std::uint32_t>(std::clamp(number, 0, 99)) | (static_cast<std::uint32_t>(outline) << 7) |
         (1u << 9) | (rgb565 << 16);
}

std::uint32_t QuarterTurnsToReadUpright(const glm::mat4& model, int f, const glm::vec3& screenUp) {
  if (f != 2 && f != 3) return 0;
  // The shader's frame of the +y and -y faces: up along +z, right along +x or -x. A quarter
  // turn puts the number's up where its right was, negated.
  const float up = glm::dot(glm::vec3(model[2]), screenUp);
  const float right = glm::dot(glm::vec3(model[0]), screenUp) * (f == 2 ? 1.0f : -1.0f);
  // Entry k says how far the number's up points along screenUp after k turns. With an identity
  // model, f 2 and screenUp +x, the entries are 0, -1, 0, 1, so 3 wins.
  const float turned[4] = {up, -right, -up, right};
  std::uint32_t best = 0;
  // The margin keeps the smaller turn on near ties, so rounding noise does not flip the number.
  for (std::uint32_t k = 1; k < 4; ++k)
    if (turned[k] > turned[best] + 1e-4f) best = k;
  return best;
}

void ExpandVisibleFaces(const std::vector<CubeInstance>& cubes, const glm::vec3& viewDirection,
                        std::vector<FaceInstance>& out, const glm::vec3& screenUp) {
  out.clear();
  out.reserve(cubes.size() * 3);
  for (const CubeInstance& cube : cubes) {
    for (int axis = 0; axis < 3; ++axis) {
      // The +axis face looks along the model's axis column; of the pair, at most one faces us.
      float along = glm::dot(glm::vec3(cube.model[axis]), viewDirection);
      for (int side = 0; side < 2; ++side) {
        int f = axis * 2 + side;  // +x, -x, +y, -y, +z, -z
        if (cube.coveredFaces & (1u << f)) continue;
        float facing = side == 0 ? along : -along;
        // Edge-on faces go too: for an identity model viewed along +z, just -z remains, with
        // facing -1.
        if (facing >= 0.0f) continue;
        FaceInstance& face = out.emplace_back();
        face.model = cube.model;
        face.color = cube.color;
        face.hint = cube.faces[f];
        // Face 2 with three turns becomes 2 + 768 = 770; a face without a hint skips the turn
        // calculation.
        face.face = static_cast<std::uint32_t>(f) | (cube.faces[f] ? QuarterTurnsToReadUpright(cube.model, f, screenUp) << 8 : 0u);
        face.edge = cube.edge;
      }
    }
  }
}

}  // namespace Engine::Sdl
