// A voxel model in the MagicaVoxel .vox format, read and written by our own code: the finished
// models of the stages are .vox files, so artists can open them in the tools they already use.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "model/V3.h"
#include "platform/render/Color.h"

namespace Game::Scripts {

struct VoxColor {
  std::uint8_t r = 0, g = 0, b = 0, a = 255;
  friend constexpr bool operator==(const VoxColor&, const VoxColor&) = default;
};

// One filled voxel in .vox axes (z up). Colour index 1..255; 0 means empty and never appears.
struct Voxel {
  std::uint8_t x = 0, y = 0, z = 0;
  std::uint8_t colorIndex = 1;
  friend constexpr bool operator==(const Voxel&, const Voxel&) = default;
};

using VoxPalette = std::array<VoxColor, 256>;

// The first model of a .vox file. Coordinates are the file's own (MagicaVoxel is z up); use
// VoxToGrid / GridToVox to go to and from the stage grid, which is y up.
struct VoxModel {
  static constexpr int MAX_SIDE = 256;  // voxel coordinates are single bytes

  V3 size;                    // along the file's x, y, z; each 1..MAX_SIDE
  std::vector<Voxel> voxels;  // each inside size, each position at most once
  VoxPalette palette = DefaultPalette();  // palette[i - 1] is the colour of index i

  VoxColor ColorOf(std::uint8_t colorIndex) const;
  // The colour index most voxels use (the lowest index on a tie); 0 for a model without voxels.
  std::uint8_t MostUsedColorIndex() const;

  // The palette a file without an RGBA chunk uses, in the same shifted order.
  static VoxPalette DefaultPalette();
};

// The one place where .vox axes meet grid axes: MagicaVoxel's up axis is z, the grid's is y,
// so a voxel (x, y, z) is the grid cell (x, z, y) and back. Everything that turns models into
// cells or cells into models goes through these two, so a finished model always covers exactly
// its stage's object cells.
constexpr V3 VoxToGrid(V3 vox) { return {vox.x, vox.z, vox.y}; }
constexpr V3 GridToVox(V3 grid) { return {grid.x, grid.z, grid.y}; }

Engine::Color ToColor(VoxColor c);
VoxColor ToVoxColor(const Engine::Color& c);

// Result of reading a model: the model, or a message naming the source and the problem.
struct VoxReadResult {
  std::optional<VoxModel> model;
  std::string error;
  explicit operator bool() const { return model.has_value(); }
};

// Reads the bytes of a .vox file; `source` names it in messages. Never reads outside `bytes`:
// a truncated chunk, sizes beyond the data, absurd counts and voxels outside the model's size
// are errors. Unknown chunks (scene graph, layers, materials, render settings) are skipped.
VoxReadResult ReadVox(std::span<const std::uint8_t> bytes, const std::string& source);
// Reads a .vox file from disk (tools, tests); the game reads its models through Resources.
VoxReadResult ReadVoxFile(const std::string& path);

// The .vox bytes of a model (version 150: SIZE, XYZI and RGBA in MAIN). The model must be valid.
std::vector<std::uint8_t> WriteVox(const VoxModel& model);

}  // namespace Game::Scripts
