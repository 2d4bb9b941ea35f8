// A material: how a renderer colours what it draws. Shared between renderers (a block template
// hands the same two materials to every block), so changing one changes them all.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "platform/render/Color.h"

namespace Engine {

class Material {
 public:
  // The main colour's property name.
  static constexpr std::string_view COLOR_PROPERTY = "_Color";

  Material() = default;
  explicit Material(std::string name, Color color = {1.0f, 1.0f, 1.0f, 1.0f});

  std::string name;

  // Property names map to small integers once per run, so that hot code sets by number.
  static int PropertyToID(std::string_view property);

  void SetColor(int id, const Color& color);
  void SetColor(std::string_view property, const Color& color) { SetColor(PropertyToID(property), color); }
  // White when the property was never set.
  Color GetColor(int id) const;
  Color GetColor(std::string_view property) const { return GetColor(PropertyToID(property)); }
  bool HasColor(int id) const { return colors_.count(id) != 0; }

  Color color() const { return GetColor(COLOR_PROPERTY); }
  void SetColor(const Color& color) { SetColor(COLOR_PROPERTY, color); }

  // A pattern drawn over the colour, so that what a material marks is not told by colour alone.
  enum class Pattern { None, Stripes };
  Pattern pattern() const { return pattern_; }
  void SetPattern(Pattern pattern) {
    if (pattern == pattern_) return;
    pattern_ = pattern;
    ++version_;
  }

  // Bumped on every change, so that a renderer can cache what it uploaded.
  std::uint32_t version() const { return version_; }

 private:
  std::unordered_map<int, Color> colors_;
  Pattern pattern_ = Pattern::None;
  std::uint32_t version_ = 0;
};

using MaterialRef = std::shared_ptr<Material>;

inline MaterialRef MakeMaterial(std::string name, Color color = {1.0f, 1.0f, 1.0f, 1.0f}) {
  return std::make_shared<Material>(std::move(name), color);
}

}  // namespace Engine
