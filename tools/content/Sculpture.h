// A stage's object being made: a box of cells, each empty or filled with a colour, shaped by
// adding, cutting and painting shapes in order (later steps win).
#pragma once

#include <cstdint>
#include <vector>

#include "Shape.h"
#include "model/V3.h"
#include "model/VoxModel.h"

namespace Content {

using Game::Scripts::V3;
using Game::Scripts::VoxColor;
using Game::Scripts::VoxModel;

class Sculpture {
 public:
  explicit Sculpture(V3 size);

  Sculpture& Add(const Shape& shape, VoxColor colour);    // fills, repainting what is there
  Sculpture& Cut(const Shape& shape);                     // empties
  Sculpture& Paint(const Shape& shape, VoxColor colour);  // recolours filled cells only

  V3 size() const { return size_; }
  bool Filled(V3 cell) const { return colourOf_[Index(cell)] != 0; }
  int FilledCount() const;
  // The filled cells in grid axes, x fastest, then y, then z.
  std::vector<V3> Cells() const;
  // The colours of the filled cells, most used first (first use breaks ties).
  std::vector<VoxColor> ColoursByUse() const;

  // One voxel per cell, in .vox axes, with a palette of the colours used in first-use order.
  VoxModel ToVox() const;

 private:
  int Index(V3 c) const { return c.x + size_.x * (c.y + size_.y * c.z); }
  std::uint8_t ColourId(VoxColor colour);
  template <typename F>
  void ForEachCellIn(const Shape& shape, F&& f);

  V3 size_;
  std::vector<std::uint8_t> colourOf_;  // 0 empty, else 1 + index into colours_
  std::vector<VoxColor> colours_;
};

}  // namespace Content
