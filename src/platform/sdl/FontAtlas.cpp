/*
 * Finds a bold font file and turns its characters from FIRST to LAST into one coverage texture
 * with metrics for laying out text. Build works in two passes: the first renders each glyph and
 * gives it a place, the second copies the pixels once the height is known. Lookups and width
 * measuring then read the stored glyphs without touching the font.
 */
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>
#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>

namespace Engine::Sdl {

// Fontconfig answers with its closest match, so the file may belong to another face than the one
// asked for.
std::optional<std::string> FontAtlas::FindFontFile(std::string* error) {
#ifdef __EMSCRIPTEN__
  // The browser has no font list to ask: the page packs the face beside the assets.
  (void)error;
  return std::string("/fonts/DejaVuSans-Bold.ttf");
#else
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) {
    if (error) *error = "fontconfig could not load its configuration";
    return std::nullopt;
  }
  std::optional<std::string> file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("DejaVu Sans:bold"));
  // Both substitutions must come before the match, as they fill in the pattern it compares.
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  if (FcPattern* match = FcFontMatch(config, pattern, &result)) {
    FcChar8* path = nullptr;
    // The path belongs to the match, so it is copied into file before the match is destroyed.
    if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  if (!file && error) *error = "no font found (install fonts-dejavu-core)";
  return file;
#endif
}

bool FontAtlas::Build(const std::string& fontFile, int pixelSize, std::string* error) {
  TtfFont opened;
  if (!opened.Open(fontFile, pixelSize, error)) return false;
  TTF_Font* font = opened.get();
  pixelSize_ = pixelSize;
  ascent_ = TTF_FontAscent(font);
  lineHeight_ = TTF_FontLineSkip(font);

  // Shelf packing into a fixed-width atlas; a padding keeps bilinear filtering from bleeding.
  constexpr int PAD = 2;
  width_ = 1024;
  struct Raster {
    SDL_Surface* surface = nullptr;
    int x = 0, y = 0;
  };
  std::array<Raster, LAST - FIRST + 1> rasters{};
  int penX = PAD, penY = PAD, shelf = 0;
  for (char c = FIRST; c <= LAST; ++c) {
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    Glyph& g = glyphs_[static_cast<std::size_t>(c - FIRST)];
    // A character without metrics is passed over, and the others still load.
    if (TTF_GlyphMetrics(font, static_cast<Uint16>(c), &minx, &maxx, &miny, &maxy, &advance) != 0) continue;
    g.advance = advance;
    g.present = true;
    // A space only moves the pen, so it needs no pixels.
    if (c == ' ') continue;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderGlyph_Blended(font, static_cast<Uint16>(c), white);
    if (!s) continue;
    // RGBA32 fixes the byte order whatever the machine, which puts alpha at byte 3 for the copy
    // below.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!converted) continue;
    // Starts a new shelf below the tallest glyph of this one: at penX 980 a glyph 60 wide would
    // need 1042 of 1024.
    if (penX + converted->w + PAD > width_) {
      penX = PAD;
      penY += shelf + PAD;
      shelf = 0;
    }
    Raster& r = rasters[static_cast<std::size_t>(c - FIRST)];
    r = {converted, penX, penY};
    g.width = converted->w;
    g.height = converted->h;
    // The rendered glyph box spans the font's full ascent; the pen sits on the baseline.
    g.offsetX = 0;
    g.offsetY = -ascent_;
    penX += converted->w + PAD;
    shelf = std::max(shelf, converted->h);
  }
  // Rounds up to a power of two, so 300 used rows give 512.
  height_ = 1;
  while (height_ < penY + shelf + PAD) height_ *= 2;
  coverage_.assign(static_cast<std::size_t>(width_) * height_, 0);
  for (char c = FIRST; c <= LAST; ++c) {
    Raster& r = rasters[static_cast<std::size_t>(c - FIRST)];
    if (!r.surface) continue;
    Glyph& g = glyphs_[static_cast<std::size_t>(c - FIRST)];
    SDL_LockSurface(r.surface);
    for (int y = 0; y < r.surface->h; ++y) {
      // Steps by pitch, since a surface's rows may be padded beyond their pixels.
      const auto* row = static_cast<const std::uint8_t*>(r.surface->pixels) + y * r.surface->pitch;
      for (int x = 0; x < r.surface->w; ++x)
        coverage_[static_cast<std::size_t>(r.y + y) * width_ + r.x + x] = row[x * 4 + 3];
    }
    SDL_UnlockSurface(r.surface);
    SDL_FreeSurface(r.surface);
    // Must wait for the final height, which v is divided by.
    g.u0 = static_cast<float>(r.x) / width_;
    g.v0 = static_cast<float>(r.y) / height_;
    g.u1 = static_cast<float>(r.x + g.width) / width_;
    g.v1 = static_cast<float>(r.y + g.height) / height_;
  }
  return true;
}

const Glyph& FontAtlas::Find(char c) const {
  if (c < FIRST || c > LAST) return missing_;
  return glyphs_[static_cast<std::size_t>(c - FIRST)];
}

// Adds up advances alone, without kerning; a character out of range counts with the advance of
// missing_.
int FontAtlas::MeasureWidth(const std::string& text) const {
  int w = 0;
  for (char c : text) w += Find(c).advance;
  return w;
}

}  // namespace Engine::Sdl
