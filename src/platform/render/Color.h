// A colour: four floats r, g, b, a in 0..1.
#pragma once

namespace Engine {

struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;
  friend constexpr bool operator==(const Color&, const Color&) = default;
};

}  // namespace Engine
