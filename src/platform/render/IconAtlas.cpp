/*
 * Keeps named pictures in one process-wide registry and samples them into a single texture of
 * distances. Registering appends a picture and records its position under its name; a lookup
 * returns that position and a bake fills the cell of the same number, so the list and the name map
 * must change together. One mutex guards both and the version.
 */
#include "platform/render/IconAtlas.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <unordered_map>

namespace Engine::IconAtlas {
namespace {

struct Registry {
  std::mutex mutex;
  std::vector<std::pair<std::string, IconPicture>> pictures;
  std::unordered_map<std::string, int> index;
  std::uint32_t version = 0;
};

Registry& Shared() {
  static Registry registry;
  return registry;
}

}  // namespace

// A known name keeps its index and only swaps its picture, so indices found earlier still match
// the baked cells.
void Register(const std::string& spriteName, IconPicture picture) {
  Registry& r = Shared();
  std::lock_guard lock(r.mutex);
  ++r.version;
  if (auto it = r.index.find(spriteName); it != r.index.end()) {
    r.pictures[static_cast<std::size_t>(it->second)].second = std::move(picture);
    return;
  }
  r.index.emplace(spriteName, static_cast<int>(r.pictures.size()));
  r.pictures.emplace_back(spriteName, std::move(picture));
}

int Find(const std::string& spriteName) {
  Registry& r = Shared();
  std::lock_guard lock(r.mutex);
  auto it = r.index.find(spriteName);
  return it == r.index.end() ? -1 : it->second;
}

std::uint32_t Version() {
  Registry& r = Shared();
  std::lock_guard lock(r.mutex);
  return r.version;
}

// Indices start again from 0 afterwards, but the version moves on, so a renderer that compares it
// sees the change.
void Clear() {
  Registry& r = Shared();
  std::lock_guard lock(r.mutex);
  r.pictures.clear();
  r.index.clear();
  ++r.version;
}

// Runs the pictures with the mutex held, so a picture must not call back into this registry.
IconAtlasImage Bake() {
  Registry& r = Shared();
  std::lock_guard lock(r.mutex);
  IconAtlasImage image;
  const int count = static_cast<int>(r.pictures.size());
  // With no pictures columns would be 0 and the rows below a division by zero.
  if (count == 0) return image;
  const int cell = CELL_PIXELS + 2 * CELL_MARGIN;
  const int columns = std::min(count, 8);
  // Rounds up: 10 pictures give 8 columns and (10 + 7) / 8 = 2 rows.
  const int rows = (count + columns - 1) / columns;
  image.width = columns * cell;
  image.height = rows * cell;
  image.texels.assign(static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height), 0);
  const float unit = 1.0f / static_cast<float>(CELL_PIXELS);
  for (int i = 0; i < count; ++i) {
    const IconPicture& picture = r.pictures[static_cast<std::size_t>(i)].second;
    const int x0 = (i % columns) * cell, y0 = (i / columns) * cell;
    for (int y = 0; y < cell; ++y)
      for (int x = 0; x < cell; ++x) {
        // Texel centres; the texture's rows run down, the picture's y up.
        const glm::vec2 p{(static_cast<float>(x - CELL_MARGIN) + 0.5f) * unit - 0.5f,
                          0.5f - (static_cast<float>(y - CELL_MARGIN) + 0.5f) * unit};
        // An empty function counts as far outside and bakes to 0.
        const float d = picture ? picture(p) : 1.0f;
        // Inside is high: d = 0 gives 0.5 and texel 128, d = -0.0625 gives 0.75 and texel 191.
        const float t = std::clamp(0.5f - d / (2.0f * SPREAD), 0.0f, 1.0f);
        image.texels[static_cast<std::size_t>(y0 + y) * static_cast<std::size_t>(image.width) +
                     static_cast<std::size_t>(x0 + x)] = static_cast<std::uint8_t>(std::lround(t * 255.0f));
      }
    const float w = static_cast<float>(image.width), h = static_cast<float>(image.height);
    image.cells.emplace_back(static_cast<float>(x0 + CELL_MARGIN) / w, static_cast<float>(y0 + CELL_MARGIN) / h,
                             static_cast<float>(x0 + CELL_MARGIN + CELL_PIXELS) / w,
                             static_cast<float>(y0 + CELL_MARGIN + CELL_PIXELS) / h);
  }
  return image;
}

}  // namespace Engine::IconAtlas
