/*
 * Turns a series of shapes into a coloured voxel grid with one byte per cell. Add, Cut and Paint
 * all run through ForEachCellIn, which offers them the cells a shape contains, and they differ
 * only in what they write there. The byte is a 1-based id handed out by ColourId, so 0 is left to
 * mean empty. Cells, ColoursByUse and ToVox then read that grid back without changing it.
 */
#include "Sculpture.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <stdexcept>

namespace Content {

Sculpture::Sculpture(V3 size) : size_(size), colourOf_(static_cast<std::size_t>(size.x) * size.y * size.z, 0) {
  assert(size.x >= 1 && size.y >= 1 && size.z >= 1);
}

// Walks the whole grid for every shape, so the cost follows the grid's volume, and parts of a
// shape outside the grid are silently dropped.
template <typename F>
void Sculpture::ForEachCellIn(const Shape& shape, F&& f) {
  for (int z = 0; z < size_.z; ++z) {
    for (int y = 0; y < size_.y; ++y) {
      for (int x = 0; x < size_.x; ++x) {
        if (shape.Contains(vec3(x, y, z))) f(colourOf_[Index({x, y, z})]);
      }
    }
  }
}

std::uint8_t Sculpture::ColourId(VoxColor colour) {
  const auto found = std::find(colours_.begin(), colours_.end(), colour);
  if (found != colours_.end()) return static_cast<std::uint8_t>(found - colours_.begin() + 1);
  // A .vox palette has 255 usable entries; an object never comes close.
  if (colours_.size() == 255) throw std::length_error("more than 255 colours in one object");
  // The size after the push is the new id: the third colour sits at index 2 and gets id 3.
  colours_.push_back(colour);
  return static_cast<std::uint8_t>(colours_.size());
}

Sculpture& Sculpture::Add(const Shape& shape, VoxColor colour) {
  // The colour is registered even if the shape covers no cell, so it can hold a palette slot
  // unused.
  const std::uint8_t id = ColourId(colour);
  ForEachCellIn(shape, [id](std::uint8_t& cell) { cell = id; });
  return *this;
}

Sculpture& Sculpture::Cut(const Shape& shape) {
  ForEachCellIn(shape, [](std::uint8_t& cell) { cell = 0; });
  return *this;
}

Sculpture& Sculpture::Paint(const Shape& shape, VoxColor colour) {
  const std::uint8_t id = ColourId(colour);
  ForEachCellIn(shape, [id](std::uint8_t& cell) {
    if (cell != 0) cell = id;
  });
  return *this;
}

int Sculpture::FilledCount() const {
  return static_cast<int>(std::count_if(colourOf_.begin(), colourOf_.end(), [](std::uint8_t c) { return c != 0; }));
}

std::vector<V3> Sculpture::Cells() const {
  std::vector<V3> cells;
  for (int z = 0; z < size_.z; ++z) {
    for (int y = 0; y < size_.y; ++y) {
      for (int x = 0; x < size_.x; ++x) {
        if (Filled({x, y, z})) cells.push_back({x, y, z});
      }
    }
  }
  return cells;
}

std::vector<VoxColor> Sculpture::ColoursByUse() const {
  std::array<int, 256> uses{};
  for (std::uint8_t c : colourOf_) ++uses[c];
  std::vector<int> ids;
  for (int i = 1; i <= static_cast<int>(colours_.size()); ++i) {
    if (uses[i] > 0) ids.push_back(i);
  }
  // Ids start out ascending, so stability keeps ties in registration order: uses of 4, 9 and 4
  // give ids 2, 1, 3.
  std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) { return uses[a] > uses[b]; });
  std::vector<VoxColor> result;
  for (int id : ids) result.push_back(colours_[id - 1]);
  return result;
}

VoxModel Sculpture::ToVox() const {
  VoxModel model;
  model.size = Game::Scripts::GridToVox(size_);
  // Unused entries stay those of the default palette, as MagicaVoxel would show them.
  for (std::size_t i = 0; i < colours_.size(); ++i) model.palette[i] = colours_[i];
  // Voxels carry the 1-based id unchanged, because .vox colour index 1 refers to the first palette
  // entry.
  for (const V3& cell : Cells()) {
    const V3 v = Game::Scripts::GridToVox(cell);
    model.voxels.push_back({static_cast<std::uint8_t>(v.x), static_cast<std::uint8_t>(v.y),
                            static_cast<std::uint8_t>(v.z), colourOf_[Index(cell)]});
  }
  return model;
}

}  // namespace Content
