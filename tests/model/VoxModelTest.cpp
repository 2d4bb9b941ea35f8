// The .vox reader and writer: round trips, the palette's index shift, chunks we skip, and
// damaged files, each of which must give a message naming the file and the problem.
#include "model/VoxModel.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <unistd.h>

namespace Game::Scripts {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the lowest byte first, whatever the machine's own order: 150 becomes 96 00 00 00 in hex.
void Put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// Layout: four id characters, content length, children length, content, children. The lengths are
// taken from the data, so damage has to be added afterwards or through a child's bytes. The id
// must have exactly four characters, as no length is stored for it.
Bytes Chunk(const std::string& id, const Bytes& content, const Bytes& children = {}) {
  Bytes out(id.begin(), id.end());
  Put32(out, static_cast<std::uint32_t>(content.size()));
  Put32(out, static_cast<std::uint32_t>(children.size()));
  out.insert(out.end(), content.begin(), content.end());
  out.insert(out.end(), children.begin(), children.end());
  return out;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

Bytes SizeChunk(std::uint32_t x, std::uint32_t y, std::uint32_t z) {
  Bytes c;
  Put32(c, x);
  Put32(c, y);
  Put32(c, z);
  return Chunk("SIZE", c);
}

// The claimed count is separate from the list so that a test can write a count that disagrees with
// the data.
Bytes XyziChunk(const std::vector<Voxel>& voxels, std::uint32_t claimed) {
  Bytes c;
  Put32(c, claimed);
  for (const Voxel& v : voxels) c.insert(c.end(), {v.x, v.y, v.z, v.colorIndex});
  return Chunk("XYZI", c);
}

Bytes XyziChunk(const std::vector<Voxel>& voxels) {
  return XyziChunk(voxels, static_cast<std::uint32_t>(voxels.size()));
}

// MAIN has no content of its own; the model's chunks are its children, and their total length goes
// into the MAIN header.
Bytes VoxFile(const Bytes& mainChildren, std::uint32_t version = 150) {
  Bytes out{'V', 'O', 'X', ' '};
  Put32(out, version);
  return Join({out, Chunk("MAIN", {}, mainChildren)});
}

// 256 entries of four bytes make the 1024 bytes the reader expects. Just entry 0 is red and the
// rest are opaque black, so an index off by one is visible.
Bytes RedFirstPalette() {
  Bytes c;
  for (int i = 0; i < 256; ++i) c.insert(c.end(), {static_cast<std::uint8_t>(i == 0 ? 255 : 0), 0, 0, 255});
  return Chunk("RGBA", c);
}

// Indices 1 and 7 use palette[0] and palette[6], the two entries changed here; index 255 tries the
// upper end.
VoxModel SmallModel() {
  VoxModel m;
  m.size = {3, 2, 4};
  m.voxels = {{0, 0, 0, 1}, {2, 1, 3, 7}, {1, 0, 2, 255}};
  m.palette[0] = {10, 20, 30, 255};
  m.palette[6] = {200, 100, 50, 128};
  return m;
}

TEST(VoxModelTest, AWrittenModelReadsBackTheSame) {
  const VoxModel model = SmallModel();
  const VoxReadResult read = ReadVox(WriteVox(model), "small.vox");
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.model->size, model.size);
  EXPECT_EQ(read.model->voxels, model.voxels);
  EXPECT_EQ(read.model->palette, model.palette);
}

TEST(VoxModelTest, ColourIndexOneIsTheFirstPaletteEntry) {
  // Voxel index 1 must give the red entry 0 and index 2 the black entry 1. Without the shift,
  // index 1 would be black.
  const Bytes file = VoxFile(Join({SizeChunk(2, 1, 1), XyziChunk({{0, 0, 0, 1}, {1, 0, 0, 2}}), RedFirstPalette()}));
  const VoxReadResult read = ReadVox(file, "shift.vox");
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.model->ColorOf(1), (VoxColor{255, 0, 0, 255}));
  EXPECT_EQ(read.model->ColorOf(2), (VoxColor{0, 0, 0, 255}));
}

TEST(VoxModelTest, AFileWithoutPaletteUsesTheDefaultOne) {
  const VoxReadResult read = ReadVox(VoxFile(Join({SizeChunk(1, 1, 1), XyziChunk({{0, 0, 0, 1}})})), "plain.vox");
  ASSERT_TRUE(read) << read.error;
  // A few well-known entries: white first, the cube's last colour, the red and grey ramps.
  EXPECT_EQ(read.model->ColorOf(1), (VoxColor{255, 255, 255, 255}));
  EXPECT_EQ(read.model->ColorOf(2), (VoxColor{255, 255, 204, 255}));
  EXPECT_EQ(read.model->ColorOf(215), (VoxColor{0, 0, 51, 255}));
  EXPECT_EQ(read.model->ColorOf(216), (VoxColor{238, 0, 0, 255}));
  EXPECT_EQ(read.model->ColorOf(255), (VoxColor{17, 17, 17, 255}));
}

TEST(VoxModelTest, SceneChunksAreSkippedAndTheFirstModelIsTaken) {
  Bytes transform;
  Put32(transform, 0);
  Put32(transform, 0);
  // Two models follow PACK; the second is larger and uses another colour, so taking it by mistake
  // would change both size and voxels. The palette comes after them and between skipped chunks,
  // which shows that reading goes on to the end. nTRN has a child of its own, so a skip must cover
  // content and children.
  const Bytes file = VoxFile(Join({Chunk("PACK", {2, 0, 0, 0}),
                                   SizeChunk(1, 1, 2),
                                   XyziChunk({{0, 0, 1, 9}}),
                                   SizeChunk(5, 5, 5),
                                   XyziChunk({{4, 4, 4, 3}}),
                                   Chunk("nTRN", transform, Chunk("nGRP", {1, 2, 3})),
                                   Chunk("LAYR", Bytes(17, 0)),
                                   RedFirstPalette(),
                                   Chunk("MATL", Bytes(30, 7)),
                                   Chunk("IMAP", Bytes(256, 0))}),
                             200);
  const VoxReadResult read = ReadVox(file, "scene.vox");
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.model->size, (V3{1, 1, 2}));
  EXPECT_EQ(read.model->voxels, (std::vector<Voxel>{{0, 0, 1, 9}}));
  EXPECT_EQ(read.model->ColorOf(1), (VoxColor{255, 0, 0, 255}));
}

TEST(VoxModelTest, TheMostUsedColourWinsAndTiesGoToTheLowerIndex) {
  VoxModel m;
  m.size = {4, 1, 1};
  // Without voxels the answer is 0, an index that the reader refuses for a real voxel.
  EXPECT_EQ(m.MostUsedColorIndex(), 0);
  m.voxels = {{0, 0, 0, 5}, {1, 0, 0, 3}, {2, 0, 0, 5}, {3, 0, 0, 3}};
  // Colours 3 and 5 have two voxels each, so the lower index wins although 5 comes first in the
  // list. The change below makes it three to one for 5.
  EXPECT_EQ(m.MostUsedColorIndex(), 3);
  m.voxels[3].colorIndex = 5;
  EXPECT_EQ(m.MostUsedColorIndex(), 5);
}

TEST(VoxModelTest, MagicaVoxelsUpAxisBecomesTheGridsUpAxis) {
  // A column three voxels tall in MagicaVoxel stands along z; in the grid it stands along y.
  EXPECT_EQ(VoxToGrid({1, 1, 3}), (V3{1, 3, 1}));
  // The two axes y and z swap places, so doing it twice gives the start again.
  EXPECT_EQ(VoxToGrid({4, 5, 6}), (V3{4, 6, 5}));
  EXPECT_EQ(GridToVox(VoxToGrid({4, 5, 6})), (V3{4, 5, 6}));
}

TEST(VoxModelTest, ColoursConvertBetweenBytesAndFloats) {
  EXPECT_EQ(ToVoxColor(ToColor({12, 34, 56, 78})), (VoxColor{12, 34, 56, 78}));
  // Values are clamped to 0..1 first, then scaled and rounded: 0.5 * 255 = 127.5 becomes 128.
  EXPECT_EQ(ToVoxColor({2.0f, -1.0f, 0.5f, 1.0f}), (VoxColor{255, 0, 128, 255}));
}

struct DamagedFile {
  const char* what;
  Bytes bytes;
  const char* message;
};

// drop must not exceed the size, because the unsigned subtraction would wrap to a huge length.
Bytes Truncated(Bytes b, std::size_t drop) {
  b.resize(b.size() - drop);
  return b;
}

// Overwrites four bytes in place, lowest first, so the length and all later offsets stay the same.
Bytes WithU32(Bytes b, std::size_t pos, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[pos + i] = static_cast<std::uint8_t>(v >> (8 * i));
  return b;
}

std::vector<DamagedFile> DamagedFiles() {
  const Bytes good = VoxFile(Join({SizeChunk(2, 2, 2), XyziChunk({{0, 0, 0, 1}, {1, 1, 1, 2}})}));
  // The SIZE chunk is a 12-byte header plus three 4-byte numbers, so XYZI starts at byte 44. Its
  // content length is at +4 and its children length at +8.
  const std::size_t xyziAt = 8 + 12 + 24;  // header, MAIN header, SIZE chunk
  // With children 0xFFFFFFF0, header 12 and content 12 add up to 8 in 32 bits, so the sum must not
  // be made that way. The count 0xFFFFFFFF is refused against the 2*2*2 = 8 cells, whereas 5 fits
  // the cells but not the single voxel present. A size of 0xFFFFFFFF is reported as -1.
  return {
      {"an empty file", {}, "does not start with \"VOX \""},
      {"another format", Bytes{'P', 'N', 'G', ' ', 0, 0, 0, 0}, "does not start with \"VOX \""},
      {"an unknown version", WithU32(good, 4, 99), "unsupported .vox version 99"},
      {"a header only", Bytes(good.begin(), good.begin() + 8), "MAIN chunk is missing"},
      {"a first chunk that is not MAIN", Join({Bytes(good.begin(), good.begin() + 8), SizeChunk(1, 1, 1)}), "'SIZE', not MAIN"},
      {"a cut-off end", Truncated(good, 3), "truncated: the MAIN chunk claims"},
      {"a chunk longer than its parent", WithU32(good, xyziAt + 4, 1000), "truncated XYZI chunk"},
      {"a chunk with huge children", WithU32(good, xyziAt + 8, 0xFFFFFFF0u), "truncated XYZI chunk"},
      {"a chunk header cut in two", VoxFile(Join({SizeChunk(1, 1, 1), Bytes{'X', 'Y', 'Z'}})), "truncated chunk header"},
      {"a zero size", VoxFile(Join({SizeChunk(0, 2, 2), XyziChunk({})})), "model size (0, 2, 2) is outside 1..256"},
      {"a negative size", VoxFile(Join({SizeChunk(2, 0xFFFFFFFFu, 2), XyziChunk({})})), "model size (2, -1, 2) is outside"},
      {"a size beyond a byte", VoxFile(Join({SizeChunk(257, 1, 1), XyziChunk({})})), "is outside 1..256"},
      {"a short SIZE chunk", VoxFile(Join({Chunk("SIZE", {1, 0, 0, 0}), XyziChunk({})})), "SIZE chunk holds 4 bytes, expected 12"},
      {"an absurd voxel count", VoxFile(Join({SizeChunk(2, 2, 2), XyziChunk({{0, 0, 0, 1}}, 0xFFFFFFFFu)})), "more than the 8 cells"},
      {"a count beyond the data", VoxFile(Join({SizeChunk(2, 2, 2), XyziChunk({{0, 0, 0, 1}}, 5)})), "claims 5 voxels but holds 1"},
      {"an XYZI without a count", VoxFile(Join({SizeChunk(2, 2, 2), Chunk("XYZI", {})})), "holds no voxel count"},
      {"a voxel outside the size", VoxFile(Join({SizeChunk(2, 2, 2), XyziChunk({{0, 2, 0, 1}})})), "voxel 0 at (0, 2, 0) lies outside the model size (2, 2, 2)"},
      {"a voxel of colour 0", VoxFile(Join({SizeChunk(2, 2, 2), XyziChunk({{1, 1, 1, 1}, {0, 0, 0, 0}})})), "voxel 1 at (0, 0, 0) has colour index 0"},
      {"a voxel given twice", VoxFile(Join({SizeChunk(2, 2, 2), XyziChunk({{1, 0, 1, 1}, {1, 0, 1, 4}})})), "voxel 1 at (1, 0, 1) repeats"},
      {"voxels without a size", VoxFile(XyziChunk({{0, 0, 0, 1}})), "XYZI chunk without a SIZE chunk"},
      {"a size without voxels", VoxFile(SizeChunk(2, 2, 2)), "SIZE chunk has no XYZI chunk"},
      {"two sizes in a row", VoxFile(Join({SizeChunk(2, 2, 2), SizeChunk(2, 2, 2)})), "two SIZE chunks"},
      {"no model at all", VoxFile(RedFirstPalette()), "no model in the file"},
      {"a short palette", VoxFile(Join({SizeChunk(1, 1, 1), XyziChunk({{0, 0, 0, 1}}), Chunk("RGBA", Bytes(1020, 1))})), "RGBA chunk holds 1020 bytes, expected 1024"},
  };
}

TEST(VoxModelTest, DamagedFilesGiveAMessageNamingTheFileAndTheProblem) {
  for (const DamagedFile& c : DamagedFiles()) {
    SCOPED_TRACE(c.what);
    // ReadVox gets the bytes directly; the path only labels the message.
    const VoxReadResult read = ReadVox(c.bytes, "Models/Broken.vox");
    ASSERT_FALSE(read);
    EXPECT_EQ(read.error.rfind("Models/Broken.vox: ", 0), 0u) << read.error;
    EXPECT_NE(read.error.find(c.message), std::string::npos) << read.error;
  }
}

TEST(VoxModelTest, EveryCutOfAGoodFileIsRefusedWithoutReadingPastIt) {
  // Under the address sanitizer this also proves no read goes past the end of the data.
  const Bytes good = WriteVox(SmallModel());
  // Starts with no bytes and stops one short of the whole file, so each possible cut is tried.
  for (std::size_t n = 0; n < good.size(); ++n) {
    const Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
    EXPECT_FALSE(ReadVox(cut, "cut.vox")) << "accepted a file cut to " << n << " bytes";
  }
}

TEST(VoxModelTest, RandomDamageIsRefusedOrGivesAModelThatKeepsItsOwnRules) {
  // Under the address sanitizer a read outside the data fails this test on the spot.
  const Bytes good = VoxFile(Join({Chunk("nTRN", Bytes(12, 0)), SizeChunk(3, 2, 4),
                                   XyziChunk(SmallModel().voxels), RedFirstPalette()}),
                             200);
  // The fixed seed repeats the same damage on each run, and the round number in the message finds
  // the failing case.
  std::mt19937 random(20261222);
  for (int round = 0; round < 3000; ++round) {
    Bytes damaged = good;
    const int hits = 1 + static_cast<int>(random() % 4);
    for (int h = 0; h < hits; ++h) damaged[random() % damaged.size()] = static_cast<std::uint8_t>(random());
    // About one round in four is also shortened, possibly to nothing. It comes after the byte
    // changes, which need a non-empty vector for the remainder.
    if (random() % 4 == 0) damaged.resize(random() % damaged.size());
    const VoxReadResult read = ReadVox(damaged, "damaged.vox");
    if (!read) {
      EXPECT_EQ(read.error.rfind("damaged.vox: ", 0), 0u) << read.error;
      continue;
    }
    const VoxModel& m = *read.model;
    for (const Voxel& v : m.voxels) {
      // An accepted model must keep its voxels inside its size and free of colour 0, whatever
      // bytes were hit.
      ASSERT_TRUE(v.x < m.size.x && v.y < m.size.y && v.z < m.size.z && v.colorIndex != 0) << "round " << round;
    }
  }
}

TEST(VoxModelTest, FilesOnDiskAreReadAndMissingOnesNamed) {
  // The process id keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("hintcube-vox-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "Cup.vox").string();
  {
    const Bytes bytes = WriteVox(SmallModel());
    // Binary mode stops line-end translation from changing bytes, and the unnamed stream closes
    // the file before ReadVoxFile opens it.
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  const VoxReadResult read = ReadVoxFile(path);
  ASSERT_TRUE(read) << read.error;
  EXPECT_EQ(read.model->voxels, SmallModel().voxels);

  const VoxReadResult missing = ReadVoxFile((dir / "Nothing.vox").string());
  ASSERT_FALSE(missing);
  EXPECT_NE(missing.error.find("Nothing.vox: cannot read the file"), std::string::npos) << missing.error;
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Game::Scripts
