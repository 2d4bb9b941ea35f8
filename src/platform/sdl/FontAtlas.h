// The game's font: a system sans-serif face found through fontconfig, rasterised once by
// SDL2_ttf into one coverage atlas that both the UI text and the hint numbers are drawn from.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Engine::Sdl {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // atlas coordinates, 0..1, v down
  int width = 0, height = 0;           // pixels at the atlas size
  int offsetX = 0, offsetY = 0;        // from the pen position on the baseline to the top left
  int advance = 0;
  bool present = false;
};

class FontAtlas {
 public:
  static constexpr char FIRST = 32, LAST = 126;  // printable ASCII: every text the game shows

  // A bold sans-serif file (DejaVu Sans Bold on Debian), or nothing with *error set.
  static std::optional<std::string> FindFontFile(std::string* error);

  // Rasterises the glyphs at pixelSize from the file. False with *error on failure.
  bool Build(const std::string& fontFile, int pixelSize, std::string* error);

  const Glyph& Find(char c) const;
  // Width in atlas pixels of a line of text.
  int MeasureWidth(const std::string& text) const;

  int pixelSize() const { return pixelSize_; }
  int ascent() const { return ascent_; }
  int lineHeight() const { return lineHeight_; }
  int width() const { return width_; }
  int height() const { return height_; }
  const std::vector<std::uint8_t>& coverage() const { return coverage_; }  // width * height bytes

 private:
  std::array<Glyph, LAST - FIRST + 1> glyphs_{};
  Glyph missing_{};
  int pixelSize_ = 0, ascent_ = 0, lineHeight_ = 0, width_ = 0, height_ = 0;
  std::vector<std::uint8_t> coverage_;
};

}  // namespace Engine::Sdl
