/*
 * Works out a burst's cubes from its age alone, so no state is kept between frames; they are
 * appended to out, after whatever it already holds.
 */
#include "platform/sdl/Burst.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Sdl {

void AddBurst(const glm::vec3& origin, float size, double age, const BurstStyle& style, std::vector<CubeInstance>& out) {
  // Past this check seconds is above 0, so the division below is sound.
  if (age < 0.0 || age >= style.seconds || style.pieces <= 0) return;
  const float t = static_cast<float>(age);
  const float u = t / static_cast<float>(style.seconds);
  const glm::vec4 color{style.color.r, style.color.g, style.color.b, style.color.a};
  for (int i = 0; i < style.pieces; ++i) {
    // Fixed directions spread over a sphere (golden angle), so the burst needs no random state.
    const float k = (static_cast<float>(i) + 0.5f) / static_cast<float>(style.pieces);
    const float phi = static_cast<float>(i) * 2.39996f;
    const float up = 1.0f - 2.0f * k;
    const float r = std::sqrt(std::max(0.0f, 1.0f - up * up));
    // The vertical part runs from 0.4 to 1.2, so each direction points upwards and dir is not of
    // unit length.
    const glm::vec3 dir{r * std::cos(phi), std::abs(up) * 0.8f + 0.4f, r * std::sin(phi)};
    const glm::vec3 p = origin + size * (dir * (style.speed * t) - glm::vec3(0.0f, 0.5f * style.gravity * t * t, 0.0f));
    // Shrinks slowly at first: 0.75 of the starting size at half time.
    const float s = size * style.pieceSize * (1.0f - u * u);
    CubeInstance piece;
    piece.model = glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), p), 8.0f * t + phi, dir), glm::vec3(s));
    piece.color = color;
    piece.edge = style.edge;
    out.push_back(piece);
  }
}

}  // namespace Engine::Sdl
