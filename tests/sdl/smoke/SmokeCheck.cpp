// Checks what the window smoke test left behind: a screenshot of the window's size that shows
// a scene (many colours, none covering nearly everything) and a sound output that is not silent.
//   smoke-check SHOT.png WIDTH HEIGHT [AUDIO.raw]
// The reader takes the PNGs our own screenshot writer makes (8-bit RGBA, stored deflate blocks).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace {

// Reads four bytes, highest first, as PNG stores its numbers. There is no bounds check, so the
// caller must make sure that at + 3 lies inside the buffer.
std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
  return (std::uint32_t{b[at]} << 24) | (std::uint32_t{b[at + 1]} << 16) | (std::uint32_t{b[at + 2]} << 8) | b[at + 3];
}

// Returns false so that a check can report and leave in one statement.
bool Fail(const std::string& message) {
  std::fprintf(stderr, "smoke-check: %s\n", message.c_str());
  return false;
}

bool CheckShot(const std::string& path, std::uint32_t width, std::uint32_t height) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::uint8_t> png((std::istreambuf_iterator<char>(in)), {});
  // 33 bytes are the 8-byte signature and the 25-byte IHDR chunk, which keeps the size reads at 16
  // and 20 in bounds. A file that cannot be opened reads as empty and also ends here.
  if (png.size() < 33 || png[1] != 'P' || png[2] != 'N' || png[3] != 'G') return Fail(path + ": not a PNG");
  std::uint32_t w = U32(png, 16), h = U32(png, 20);
  if (w != width || h != height)
    return Fail(path + ": " + std::to_string(w) + "x" + std::to_string(h) + ", the window is " +
                std::to_string(width) + "x" + std::to_string(height));
  std::vector<std::uint8_t> z;
  // Each chunk adds 12 bytes to its data: length, type and checksum.
  for (std::size_t at = 8; at + 12 <= png.size();) {
    std::uint32_t len = U32(png, at);
    std::string type(png.begin() + static_cast<std::ptrdiff_t>(at + 4), png.begin() + static_cast<std::ptrdiff_t>(at + 8));
    if (at + 12 + len > png.size()) return Fail(path + ": truncated chunk");
    // The IDAT chunks form one zlib stream whose blocks may cross chunk borders, so they are
    // joined before decoding.
    if (type == "IDAT") z.insert(z.end(), png.begin() + static_cast<std::ptrdiff_t>(at + 8), png.begin() + static_cast<std::ptrdiff_t>(at + 8 + len));
    at += 12 + len;
  }
  std::vector<std::uint8_t> raw;
  // Starts after the two-byte zlib header. A stored block has five bytes of its own: a flag byte,
  // the length with its low byte first, and the length's complement.
  for (std::size_t at = 2; at + 5 <= z.size();) {
    bool last = z[at] & 1;
    std::size_t n = z[at + 1] | (z[at + 2] << 8);
    if ((z[at] & 6) != 0 || at + 5 + n > z.size()) return Fail(path + ": not a stored-deflate PNG");
    raw.insert(raw.end(), z.begin() + static_cast<std::ptrdiff_t>(at + 5), z.begin() + static_cast<std::ptrdiff_t>(at + 5 + n));
    at += 5 + n;
    if (last) break;
  }
  // Each row is one filter byte and four bytes a pixel, so a row of 2 pixels takes 9.
  std::size_t stride = std::size_t{w} * 4 + 1;
  if (raw.size() != stride * h) return Fail(path + ": pixel data of the wrong size");
  std::map<std::uint32_t, std::size_t> colours;
  for (std::uint32_t y = 0; y < h; ++y)
    for (std::uint32_t x = 0; x < w; ++x) {
      const std::uint8_t* p = &raw[y * stride + 1 + x * 4];
      // Keeps five bits a channel and ignores alpha, so close shades count as one colour: red 200
      // and 207 both become 25.
      ++colours[(std::uint32_t{p[0]} >> 3 << 10) | (std::uint32_t{p[1]} >> 3 << 5) | (p[2] >> 3)];
    }
  std::size_t largest = 0;
  for (const auto& [c, n] : colours) largest = std::max(largest, n);
  double share = static_cast<double>(largest) / (static_cast<double>(w) * h);
  std::printf("smoke-check: %s %ux%u, %zu colours, the commonest covers %.0f%%\n", path.c_str(), w, h,
              colours.size(), share * 100.0);
  if (colours.size() < 16) return Fail(path + ": too few colours: a blank or flat picture");
  if (share > 0.97) return Fail(path + ": one colour covers nearly the whole picture");
  return true;
}

bool CheckAudio(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
  int peak = 0;
  // Samples are 16-bit with the low byte first. The cast restores the sign: bytes 0x18 0xFC become
  // -1000, a peak of 1000. An odd last byte is ignored.
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    int v = static_cast<std::int16_t>(static_cast<std::uint8_t>(bytes[i]) | (static_cast<std::uint8_t>(bytes[i + 1]) << 8));
    peak = std::max(peak, std::abs(v));
  }
  std::printf("smoke-check: %s %zu bytes, peak %d\n", path.c_str(), bytes.size(), peak);
  if (bytes.empty()) return Fail(path + ": no sound output written");
  if (peak < 500) return Fail(path + ": the sound output is silent");
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: smoke-check SHOT.png WIDTH HEIGHT [AUDIO.raw]\n");
    return 2;
  }
  bool ok = CheckShot(argv[1], static_cast<std::uint32_t>(std::atoi(argv[2])), static_cast<std::uint32_t>(std::atoi(argv[3])));
  // CheckAudio stands first so that it runs and reports even when the screenshot has failed.
  if (argc == 5) ok = CheckAudio(argv[4]) && ok;
  return ok ? 0 : 1;
}
