// The .vox reader and writer. A file is "VOX ", a version, then one MAIN chunk whose children
// are chunks of the form: id (4 bytes), content size, children size, content, children. Every
// size read from the file is checked against the bytes that are really there before it is used.
#include "model/VoxModel.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/io/RegularFile.h"

namespace Game::Scripts {

namespace {

constexpr std::uint32_t VERSION_WRITTEN = 150;
// The id, the content size and the children size, four bytes each.
constexpr std::size_t CHUNK_HEADER = 12;
constexpr std::size_t PALETTE_BYTES = 256 * 4;
constexpr std::uintmax_t MAX_FILE_BYTES = 64u * 1024u * 1024u;

// Puts the number together from single bytes, lowest first, so neither the host's byte order nor
// alignment matters: 96 00 00 00 in hex gives 150. There is no bounds check; the caller must know
// that four bytes lie at pos.
std::uint32_t U32At(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return static_cast<std::uint32_t>(bytes[pos]) | static_cast<std::uint32_t>(bytes[pos + 1]) << 8 |
         static_cast<std::uint32_t>(bytes[pos + 2]) << 16 | static_cast<std::uint32_t>(bytes[pos + 3]) << 24;
}

std::int32_t I32At(std::span<const std::uint8_t> bytes, std::size_t pos) {
  return static_cast<std::int32_t>(U32At(bytes, pos));
}

// A chunk id for a message: control bytes of a damaged file are shown as '?'.
std::string ChunkName(std::span<const std::uint8_t> bytes, std::size_t pos) {
  std::string name;
  for (std::size_t i = 0; i < 4; ++i) {
    const char c = static_cast<char>(bytes[pos + i]);
    name += (c >= 0x20 && c < 0x7f) ? c : '?';
  }
  return name;
}

// Compares exactly four bytes, so the caller must have checked that they are there.
bool IdIs(std::span<const std::uint8_t> bytes, std::size_t pos, const char* id) {
  return std::memcmp(bytes.data() + pos, id, 4) == 0;
}

// Takes wide integers because a stream would print the single-byte voxel coordinates as
// characters.
std::string Triple(std::int64_t x, std::int64_t y, std::int64_t z) {
  std::ostringstream out;
  out << "(" << x << ", " << y << ", " << z << ")";
  return out.str();
}

VoxReadResult Fail(const std::string& source, const std::string& problem) {
  return {std::nullopt, source + ": " + problem};
}

// The counterpart of U32At: the lowest byte goes out first.
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutId(std::vector<std::uint8_t>& out, const char* id) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(id[i]));
}

}  // namespace

VoxColor VoxModel::ColorOf(std::uint8_t colorIndex) const {
  // Index 0 is "empty" in the format; it has no palette entry of its own.
  return colorIndex == 0 ? VoxColor{0, 0, 0, 0} : palette[colorIndex - 1];
}

std::uint8_t VoxModel::MostUsedColorIndex() const {
  std::array<std::size_t, 256> uses{};
  // Counts every index in one pass. The search below replaces best only on a strictly higher
  // count, so with five voxels each of index 3 and index 7 the answer is 3.
  for (const Voxel& v : voxels) ++uses[v.colorIndex];
  std::uint8_t best = 0;
  for (int i = 1; i < 256; ++i) {
    if (uses[i] > uses[best]) best = static_cast<std::uint8_t>(i);
  }
  return uses[best] == 0 ? 0 : best;
}

// MagicaVoxel's built-in palette: a 6 x 6 x 6 colour cube (red slowest, blue fastest, from
// full to none) without its black corner, then ramps of red, green, blue and grey in the ten
// levels the cube leaves out.
VoxPalette VoxModel::DefaultPalette() {
  VoxPalette palette{};
  // Runs over the palette without gaps: the cube fills entries 0 to 214 and the four ramps fill
  // 215 to 254, which leaves entry 255 for the last line. Entry 0, the colour of index 1, is
  // white.
  std::size_t next = 0;
  const std::uint8_t cube[6] = {0xff, 0xcc, 0x99, 0x66, 0x33, 0x00};
  for (std::uint8_t r : cube) {
    for (std::uint8_t g : cube) {
      for (std::uint8_t b : cube) {
        // Black is the last corner the loops reach, and next moves only when a colour is stored.
        if (r == 0 && g == 0 && b == 0) continue;
        palette[next++] = {r, g, b, 0xff};
      }
    }
  }
  const std::uint8_t ramp[10] = {0xee, 0xdd, 0xbb, 0xaa, 0x88, 0x77, 0x55, 0x44, 0x22, 0x11};
  for (std::uint8_t v : ramp) palette[next++] = {v, 0, 0, 0xff};
  for (std::uint8_t v : ramp) palette[next++] = {0, v, 0, 0xff};
  for (std::uint8_t v : ramp) palette[next++] = {0, 0, v, 0xff};
  for (std::uint8_t v : ramp) palette[next++] = {v, v, v, 0xff};
  // 255 entries; the last one would belong to index 256, which no voxel can have.
  palette[next] = {0, 0, 0, 0};
  return palette;
}

Engine::Color ToColor(VoxColor c) {
  return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
}

VoxColor ToVoxColor(const Engine::Color& c) {
  auto byte = [](float v) {
    // Clamping first keeps the result within a byte. Rounding instead of cutting off lets a byte
    // that went through ToColor come back unchanged; 0.5 becomes 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
  };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

// Checks the header, then walks the children of MAIN from pos to end. The first SIZE opens the
// model and the first XYZI completes it; later ones are stepped over like unknown chunks. The
// first problem ends the reading, so no partly filled model is returned.
VoxReadResult ReadVox(std::span<const std::uint8_t> bytes, const std::string& source) {
  if (bytes.size() < 8 || !IdIs(bytes, 0, "VOX ")) {
    return Fail(source, "not a .vox file (it does not start with \"VOX \")");
  }
  const std::uint32_t version = U32At(bytes, 4);
  if (version != 150 && version != 200) {
    return Fail(source, "unsupported .vox version " + std::to_string(version) + " (150 and 200 are read)");
  }
  if (bytes.size() - 8 < CHUNK_HEADER) return Fail(source, "truncated: the MAIN chunk is missing");
  if (!IdIs(bytes, 8, "MAIN")) {
    return Fail(source, "the first chunk is '" + ChunkName(bytes, 8) + "', not MAIN");
  }
  const std::size_t mainContent = U32At(bytes, 12);
  const std::size_t mainChildren = U32At(bytes, 16);
  std::size_t pos = 8 + CHUNK_HEADER;
  // The sizes are subtracted from what is left, not added to pos, so a huge claim can't wrap
  // around and pass. The second subtraction runs only once mainContent is known to fit. In a file
  // of 1000 bytes, 980 follow the header.
  if (mainContent > bytes.size() - pos || mainChildren > bytes.size() - pos - mainContent) {
    return Fail(source, "truncated: the MAIN chunk claims " + std::to_string(mainContent + mainChildren) +
                            " bytes but " + std::to_string(bytes.size() - pos) + " follow");
  }
  pos += mainContent;
  // The end of MAIN, not of the file, bounds the chunks below; bytes after it are ignored.
  const std::size_t end = pos + mainChildren;

  VoxModel model;
  bool haveSize = false;
  bool haveVoxels = false;
  // Each pass moves pos on by at least the 12 header bytes, so empty chunks can't stall the loop,
  // and the size check keeps pos from passing end.
  while (pos < end) {
    if (end - pos < CHUNK_HEADER) {
      return Fail(source, "truncated chunk header at byte " + std::to_string(pos));
    }
    const std::string name = ChunkName(bytes, pos);
    const std::size_t contentSize = U32At(bytes, pos + 4);
    const std::size_t childrenSize = U32At(bytes, pos + 8);
    const std::size_t content = pos + CHUNK_HEADER;
    // The same subtraction order as for MAIN. It also covers chunks that are skipped, since their
    // sizes decide where the next one starts.
    if (contentSize > end - content || childrenSize > end - content - contentSize) {
      return Fail(source, "truncated " + name + " chunk at byte " + std::to_string(pos) + ": it claims " +
                              std::to_string(contentSize + childrenSize) + " bytes but " +
                              std::to_string(end - content) + " remain");
    }
    const auto data = bytes.subspan(content, contentSize);

    // Files with several models repeat SIZE/XYZI; the first model is the one we use.
    if (IdIs(bytes, pos, "SIZE") && !haveVoxels) {
      if (haveSize) return Fail(source, "two SIZE chunks before the first XYZI chunk");
      if (contentSize < 12) {
        return Fail(source, "SIZE chunk holds " + std::to_string(contentSize) + " bytes, expected 12");
      }
      // Read as signed, so a size with the top bit set turns negative and fails the lower bound.
      const std::int32_t x = I32At(data, 0), y = I32At(data, 4), z = I32At(data, 8);
      if (x < 1 || y < 1 || z < 1 || x > VoxModel::MAX_SIDE || y > VoxModel::MAX_SIDE || z > VoxModel::MAX_SIDE) {
        return Fail(source, "model size " + Triple(x, y, z) + " is outside 1.." + std::to_string(VoxModel::MAX_SIDE));
      }
      model.size = {x, y, z};
      haveSize = true;
    } else if (IdIs(bytes, pos, "XYZI") && !haveVoxels) {
      if (!haveSize) return Fail(source, "XYZI chunk without a SIZE chunk before it");
      if (contentSize < 4) return Fail(source, "XYZI chunk holds no voxel count");
      const std::uint32_t count = U32At(data, 0);
      const std::size_t cells = static_cast<std::size_t>(model.size.x) * model.size.y * model.size.z;
      // Comes before any memory is set aside: the count is held to the cells of the model, at most
      // 256 x 256 x 256 = 16777216.
      if (count > cells) {
        return Fail(source, "XYZI chunk claims " + std::to_string(count) + " voxels, more than the " +
                                std::to_string(cells) + " cells of the model");
      }
      // Dividing the space avoids multiplying a count taken from the file. A content of 20 bytes
      // has room for (20 - 4) / 4 = 4 voxels; a chunk with more room than its count needs is
      // accepted.
      if (count > (contentSize - 4) / 4) {
        return Fail(source, "XYZI chunk claims " + std::to_string(count) + " voxels but holds " +
                                std::to_string((contentSize - 4) / 4));
      }
      std::vector<bool> filled(cells, false);
      model.voxels.reserve(count);
      for (std::uint32_t i = 0; i < count; ++i) {
        // Entry i starts at 4 + 4 * i, after the count: x, y, z, then the colour index.
        const Voxel v{data[4 + 4 * i], data[5 + 4 * i], data[6 + 4 * i], data[7 + 4 * i]};
        // A lambda, so the text is built only when a voxel is refused.
        auto where = [&] { return "voxel " + std::to_string(i) + " at " + Triple(v.x, v.y, v.z); };
        if (v.x >= model.size.x || v.y >= model.size.y || v.z >= model.size.z) {
          return Fail(source, where() + " lies outside the model size " + Triple(model.size.x, model.size.y, model.size.z));
        }
        if (v.colorIndex == 0) return Fail(source, where() + " has colour index 0 (empty)");
        // x runs fastest, then y, then z. In a model of size (4, 3, 2) the voxel (1, 2, 1) gets (1
        // * 3 + 2) * 4 + 1 = 21 of 0..23. The range check above must come first, or the number
        // could lie outside filled.
        const std::size_t cell = (static_cast<std::size_t>(v.z) * model.size.y + v.y) * model.size.x + v.x;
        if (filled[cell]) return Fail(source, where() + " repeats a filled position");
        filled[cell] = true;
        model.voxels.push_back(v);
      }
      haveVoxels = true;
    } else if (IdIs(bytes, pos, "RGBA")) {
      if (contentSize < PALETTE_BYTES) {
        return Fail(source, "RGBA chunk holds " + std::to_string(contentSize) + " bytes, expected " +
                                std::to_string(PALETTE_BYTES));
      }
      for (std::size_t i = 0; i < 256; ++i) {
        // Stored in file order, so the first entry is the colour of index 1, as ColorOf expects.
        model.palette[i] = {data[4 * i], data[4 * i + 1], data[4 * i + 2], data[4 * i + 3]};
      }
    }
    // Anything else (PACK, nTRN, nGRP, nSHP, LAYR, MATL, rOBJ, rCAM, NOTE, IMAP ...) is skipped.
    pos = content + contentSize + childrenSize;
  }
  if (!haveSize) return Fail(source, "no model in the file (no SIZE chunk)");
  if (!haveVoxels) return Fail(source, "the model's SIZE chunk has no XYZI chunk after it");
  return {std::move(model), {}};
}

VoxReadResult ReadVoxFile(const std::string& path) {
  Engine::RegularFileRead file = Engine::ReadRegularFile(path, MAX_FILE_BYTES);
  if (!file) {
    using Problem = Engine::RegularFileRead::Problem;
    switch (file.problem) {
      case Problem::TooLarge: return Fail(path, "the file is larger than 64 MiB");
      case Problem::NotRegular: return Fail(path, "not a regular file");
      case Problem::Missing: return Fail(path, "cannot read the file (No such file or directory)");
      default: return Fail(path, "cannot read the file (" + file.detail + ")");
    }
  }
  // Turns the characters into unsigned bytes, the form ReadVox takes.
  const std::vector<std::uint8_t> data(file.data->begin(), file.data->end());
  return ReadVox(data, path);
}

// Chunk sizes stand before their contents, so they are all worked out first and nothing is patched
// later. Ten voxels give 44 content bytes in XYZI, 24 + 56 + 1036 = 1116 bytes of children and a
// file of 1136 bytes. The asserts look at the size alone; voxels are written as they are.
std::vector<std::uint8_t> WriteVox(const VoxModel& model) {
  assert(model.size.x >= 1 && model.size.y >= 1 && model.size.z >= 1);
  assert(model.size.x <= VoxModel::MAX_SIDE && model.size.y <= VoxModel::MAX_SIDE && model.size.z <= VoxModel::MAX_SIDE);
  const std::size_t voxelBytes = 4 + 4 * model.voxels.size();
  const std::size_t children = (CHUNK_HEADER + 12) + (CHUNK_HEADER + voxelBytes) + (CHUNK_HEADER + PALETTE_BYTES);
  std::vector<std::uint8_t> out;
  out.reserve(8 + CHUNK_HEADER + children);
  PutId(out, "VOX ");
  PutU32(out, VERSION_WRITTEN);
  PutId(out, "MAIN");
  // MAIN has no content of its own; everything sits in its children.
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(children));

  PutId(out, "SIZE");
  PutU32(out, 12);
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(model.size.x));
  PutU32(out, static_cast<std::uint32_t>(model.size.y));
  PutU32(out, static_cast<std::uint32_t>(model.size.z));

  // Must follow SIZE, because ReadVox refuses voxels whose model size is not yet known.
  PutId(out, "XYZI");
  PutU32(out, static_cast<std::uint32_t>(voxelBytes));
  PutU32(out, 0);
  PutU32(out, static_cast<std::uint32_t>(model.voxels.size()));
  for (const Voxel& v : model.voxels) {
    out.insert(out.end(), {v.x, v.y, v.z, v.colorIndex});
  }

  PutId(out, "RGBA");
  PutU32(out, static_cast<std::uint32_t>(PALETTE_BYTES));
  PutU32(out, 0);
  // All 256 entries go out, including the last, which no index uses, since the reader expects the
  // full length.
  for (const VoxColor& c : model.palette) out.insert(out.end(), {c.r, c.g, c.b, c.a});
  return out;
}

}  // namespace Game::Scripts
