#include "platform/render/Material.h"

#include <mutex>
#include <vector>

namespace Engine {
namespace {

// Names and ids of every property ever asked for; a short list, so a plain search is enough.
struct PropertyTable {
  std::mutex mutex;
  std::vector<std::string> names;
};

PropertyTable& Properties() {
  static PropertyTable table;
  return table;
}

}  // namespace

Material::Material(std::string materialName, Color color) : name(std::move(materialName)) { SetColor(color); }

int Material::PropertyToID(std::string_view property) {
  PropertyTable& t = Properties();
  std::lock_guard lock(t.mutex);
  for (std::size_t i = 0; i < t.names.size(); ++i)
    if (t.names[i] == property) return static_cast<int>(i);
  t.names.emplace_back(property);
  return static_cast<int>(t.names.size() - 1);
}

void Material::SetColor(int id, const Color& color) {
  colors_[id] = color;
  ++version_;
}

Color Material::GetColor(int id) const {
  auto it = colors_.find(id);
  return it == colors_.end() ? Color{1.0f, 1.0f, 1.0f, 1.0f} : it->second;
}

}  // namespace Engine
