// The integer grid coordinate of the stage records: a value type.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include <glm/glm.hpp>

namespace Game::Scripts {

struct V3 {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t z = 0;

  constexpr V3() = default;
  constexpr V3(std::int32_t x_, std::int32_t y_, std::int32_t z_) : x(x_), y(y_), z(z_) {}

  static const V3 One;

  // 32-bit arithmetic that wraps instead of overflowing: coordinates read from data may be
  // anything, and a stray one must not be undefined behaviour.
  friend constexpr V3 operator+(V3 a, V3 b) { return {Add(a.x, b.x), Add(a.y, b.y), Add(a.z, b.z)}; }
  friend constexpr V3 operator-(V3 a, V3 b) { return {Sub(a.x, b.x), Sub(a.y, b.y), Sub(a.z, b.z)}; }
  friend constexpr bool operator==(V3 a, V3 b) = default;

  // "V3(x:-1, y:0, z:20)"
  std::string ToString() const;
  glm::ivec3 toVector3Int() const { return {x, y, z}; }

 private:
  static constexpr std::int32_t Add(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
  }
  static constexpr std::int32_t Sub(std::int32_t a, std::int32_t b) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
  }
};

inline constexpr V3 V3::One{1, 1, 1};

}  // namespace Game::Scripts

template <>
struct std::hash<Game::Scripts::V3> {
  std::size_t operator()(const Game::Scripts::V3& v) const noexcept {
    std::size_t h = static_cast<std::uint32_t>(v.x);
    h = h * 1000003u ^ static_cast<std::uint32_t>(v.y);
    h = h * 1000003u ^ static_cast<std::uint32_t>(v.z);
    return h;
  }
};
