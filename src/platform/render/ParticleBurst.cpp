#include "platform/render/ParticleBurst.h"

#include <utility>
#include <vector>

namespace Engine::ParticleBursts {
namespace {

// A few triggers at most: a list is quicker to search than a map.
std::vector<std::pair<std::string, BurstStyle>>& Styles() {
  static std::vector<std::pair<std::string, BurstStyle>> styles;
  return styles;
}

}  // namespace

void Register(const std::string& trigger, const BurstStyle& style) {
  for (auto& [name, s] : Styles())
    if (name == trigger) {
      s = style;
      return;
    }
  Styles().emplace_back(trigger, style);
}

const BurstStyle* Find(std::string_view trigger) {
  for (const auto& [name, style] : Styles())
    if (name == trigger) return &style;
  return nullptr;
}

void Clear() { Styles().clear(); }

}  // namespace Engine::ParticleBursts
