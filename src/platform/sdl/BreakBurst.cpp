#include "platform/sdl/BreakBurst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Sdl {

void AddBurst(const glm::vec3& origin, float blockSize, double age, const glm::vec4& color,
              std::vector<CubeInstance>& out) {
  using namespace BreakBurst;
  if (age < 0.0 || age >= SECONDS) return;
  const float t = static_cast<float>(age);
  const float u = t / static_cast<float>(SECONDS);
  // Speeds in blocks per second: the shards spread over about a block and a half.
  constexpr float SPEED = 6.0f, GRAVITY = 24.0f;
  for (int i = 0; i < PIECES; ++i) {
    // Fixed directions spread over a sphere (golden angle), so the burst needs no random state.
    const float k = (static_cast<float>(i) + 0.5f) / PIECES;
    const float phi = static_cast<float>(i) * 2.39996f;
    const float up = 1.0f - 2.0f * k;
    const float r = std::sqrt(std::max(0.0f, 1.0f - up * up));
    const glm::vec3 dir{r * std::cos(phi), std::abs(up) * 0.8f + 0.4f, r * std::sin(phi)};
    const glm::vec3 p = origin + blockSize * (dir * (SPEED * t) - glm::vec3(0.0f, 0.5f * GRAVITY * t * t, 0.0f));
    const float s = blockSize * PIECE_SIZE * (1.0f - u * u);
    CubeInstance piece;
    piece.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p), 8.0f * t + phi, dir), glm::vec3(s));
    piece.color = color;
    piece.edge = 0.2f;
    out.push_back(piece);
  }
}

}  // namespace Engine::Sdl
