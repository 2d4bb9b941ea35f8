/*
 * Turns a font's ten digits into one 8-bit texture of signed distances, laid out in a single row.
 * Each digit is drawn enlarged, split into ink and paper, run through the distance transform once
 * for either side, and averaged down to texels. Packing waits until all ten cells are measured,
 * since the texture's size depends on them. Shapes and texture rectangles are meaningful only
 * after a successful build.
 */
#include "platform/sdl/DigitField.h"
#include "platform/sdl/TtfFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Sdl {
namespace {

// Marks a sample with no source. It is finite because subtracting two infinities, as the crossing
// formula would, gives NaN.
constexpr float FAR = 1e20f;
constexpr int CELL_GAP = 2;  // empty texels between cells, so that filtering never bleeds

// The lower envelope of parabolas rooted at the samples (Felzenszwalb and Huttenlocher):
// one row or column of the two-dimensional transform, in linear time.
void Transform1D(const float* f, float* d, int n, std::vector<int>& v, std::vector<double>& z) {
  // v[k] is the root of the k-th parabola of the envelope, which is lowest from z[k] to z[k + 1].
  // Both are the caller's scratch space, reused from line to line.
  v.assign(static_cast<std::size_t>(n), 0);
  z.assign(static_cast<std::size_t>(n) + 1, 0.0);
  int k = 0;
  z[0] = -std::numeric_limits<double>::infinity();
  z[1] = std::numeric_limits<double>::infinity();
  // Where the parabolas rooted at q and p cross. With f = 0 at p = 0 and f = 4 at q = 4 this is 20
  // / 8 = 2.5, and both are 6.25 high there.
  auto meet = [&](int q, int p) {
    return ((static_cast<double>(f[q]) + static_cast<double>(q) * q) - (static_cast<double>(f[p]) + static_cast<double>(p) * p)) /
           (2.0 * q - 2.0 * p);
  };
  for (int q = 1; q < n; ++q) {
    double s = meet(q, v[static_cast<std::size_t>(k)]);
    // A crossing at or before the start of the last parabola's range means that one is hidden
    // entirely, so it is dropped. The minus infinity in z[0] stops k from going below zero.
    while (s <= z[static_cast<std::size_t>(k)]) {
      --k;
      s = meet(q, v[static_cast<std::size_t>(k)]);
    }
    ++k;
    v[static_cast<std::size_t>(k)] = q;
    z[static_cast<std::size_t>(k)] = s;
    z[static_cast<std::size_t>(k) + 1] = std::numeric_limits<double>::infinity();
  }
  k = 0;
  for (int q = 0; q < n; ++q) {
    while (z[static_cast<std::size_t>(k) + 1] < q) ++k;
    const int p = v[static_cast<std::size_t>(k)];
    d[q] = static_cast<float>((q - p) * (q - p)) + f[p];
  }
}

}  // namespace

// Replaces each sample with the squared distance to the nearest zero. Squared distances add up by
// axis, so columns and rows can be done in turn: a lone zero 4 down and 3 across gives 16 after
// the columns, then 9 + 16 = 25.
void DistanceTransform(std::vector<float>& grid, int w, int h) {
  std::vector<float> line(static_cast<std::size_t>(std::max(w, h))), out(line.size());
  std::vector<int> v;
  std::vector<double> z;
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[static_cast<std::size_t>(y)] = grid[static_cast<std::size_t>(y) * w + x];
    Transform1D(line.data(), out.data(), h, v, z);
    for (int y = 0; y < h; ++y) grid[static_cast<std::size_t>(y) * w + x] = out[static_cast<std::size_t>(y)];
  }
  for (int y = 0; y < h; ++y) {
    float* row = grid.data() + static_cast<std::size_t>(y) * w;
    // The row is copied first because the transform still reads earlier inputs after writing their
    // outputs.
    std::copy(row, row + w, line.begin());
    Transform1D(line.data(), row, w, v, z);
  }
}

std::array<DigitShape, 10> DigitField::shapes() const {
  std::array<DigitShape, 10> out{};
  for (std::size_t d = 0; d < 10; ++d) out[d] = cells_[d].shape;
  return out;
}

// The texture and its size are replaced only once every digit has been drawn, so a failure leaves
// them as they were, though some shapes may already be new.
bool DigitField::Build(const std::string& fontFile, int pixelSize, std::string* error) {
  TtfFont opened;
  if (!opened.Open(fontFile, pixelSize * OVERSAMPLE, error)) return false;
  TTF_Font* font = opened.get();
  const int ascent = TTF_FontAscent(font);
  constexpr int MARGIN = SPREAD * OVERSAMPLE;  // raster pixels the field reaches past the ink

  struct Cell {
    std::vector<float> distance;  // texels, positive inside
    int w = 0, h = 0;             // texels
    float inkX0 = 0, inkY0 = 0, inkX1 = 0, inkY1 = 0;  // texels within the cell
  };
  std::array<Cell, 10> made{};
  bool ok = true;
  for (int d = 0; d < 10 && ok; ++d) {
    SDL_Surface* raw = TTF_RenderGlyph_Blended(font, static_cast<Uint16>('0' + d), SDL_Color{255, 255, 255, 255});
    // This format has its bytes in the order R, G, B, A on any platform, which the alpha lookup
    // relies on.
    SDL_Surface* s = raw ? SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (raw) SDL_FreeSurface(raw);
    if (!s) {
      if (error) *error = std::string("cannot draw the digits of ") + fontFile + ": " + TTF_GetError();
      ok = false;
      break;
    }
    SDL_LockSurface(s);
    auto alpha = [s](int x, int y) -> int {
      // The cell's margin reaches beyond the bitmap, and everything out there counts as paper.
      if (x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
      return static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
    };
    int minX = s->w, minY = s->h, maxX = -1, maxY = -1;
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x)
        if (alpha(x, y) >= 128) {
          minX = std::min(minX, x);
          maxX = std::max(maxX, x);
          minY = std::min(minY, y);
          maxY = std::max(maxY, y);
        }
    if (maxX < 0) {
      if (error) *error = "the font " + fontFile + " draws no digits";
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
      ok = false;
      break;
    }
    const float os = static_cast<float>(OVERSAMPLE);
    DigitCell& cell = cells_[static_cast<std::size_t>(d)];
    // Scaled back to the requested pixel size, with heights measured up from the baseline, taken
    // to be at bitmap row ascent. The + 1 makes the far edges exclusive.
    cell.shape = {static_cast<float>(minX) / os, static_cast<float>(maxX + 1) / os,
                  static_cast<float>(ascent - (maxY + 1)) / os, static_cast<float>(ascent - minY) / os};

    Cell& c = made[static_cast<std::size_t>(d)];
    // Rounded up to whole texels: at an oversampling of 4, 41 raster pixels would need 11 texels.
    c.w = (maxX + 1 - minX + 2 * MARGIN + OVERSAMPLE - 1) / OVERSAMPLE;
    c.h = (maxY + 1 - minY + 2 * MARGIN + OVERSAMPLE - 1) / OVERSAMPLE;
    const int ox = minX - MARGIN, oy = minY - MARGIN;  // raster pixel of the cell's corner
    c.inkX0 = static_cast<float>(MARGIN) / os;
    c.inkY0 = static_cast<float>(MARGIN) / os;
    c.inkX1 = static_cast<float>(maxX + 1 - ox) / os;
    c.inkY1 = static_cast<float>(maxY + 1 - oy) / os;
    const int rw = c.w * OVERSAMPLE, rh = c.h * OVERSAMPLE;
    std::vector<float> toInk(static_cast<std::size_t>(rw) * rh), toPaper(toInk.size());
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x) {
        const bool ink = alpha(ox + x, oy + y) >= 128;
        toInk[static_cast<std::size_t>(y) * rw + x] = ink ? 0.0f : FAR;
        toPaper[static_cast<std::size_t>(y) * rw + x] = ink ? FAR : 0.0f;
      }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    DistanceTransform(toInk, rw, rh);
    DistanceTransform(toPaper, rw, rh);
    // Each texel takes the mean signed distance of its raster pixels: the outline lands
    // between texels with sub-texel precision.
    c.distance.assign(static_cast<std::size_t>(c.w) * c.h, 0.0f);
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x) {
        const std::size_t i = static_cast<std::size_t>(y) * rw + x;
        // Distances run between pixel centres, but the outline lies halfway between an ink pixel
        // and its paper neighbour. Taking off half a pixel gives such a pair +0.5 and -0.5, with
        // zero on the outline.
        const float signedPx = toPaper[i] > 0.0f ? std::sqrt(toPaper[i]) - 0.5f : -(std::sqrt(toInk[i]) - 0.5f);
        c.distance[static_cast<std::size_t>(y / OVERSAMPLE) * c.w + x / OVERSAMPLE] += signedPx;
      }
    // Two factors average the os by os block of raster pixels; the third converts raster pixels to
    // texels.
    for (float& v : c.distance) v /= os * os * os;
  }
  if (!ok) return false;

  width_ = CELL_GAP;
  height_ = 0;
  for (const Cell& c : made) {
    width_ += c.w + CELL_GAP;
    height_ = std::max(height_, c.h + 2 * CELL_GAP);
  }
  texels_.assign(static_cast<std::size_t>(width_) * height_, 0);
  int x0 = CELL_GAP;
  for (std::size_t d = 0; d < 10; ++d) {
    const Cell& c = made[d];
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) {
        // Maps -SPREAD..SPREAD to 0..255 with the outline in the middle; the fragment shader
        // undoes this with uSpread. Half of SPREAD inside gives 191.25, stored as 191. Clamping
        // comes before the cast because deeper ink would overflow a byte.
        const float v = 127.5f + c.distance[static_cast<std::size_t>(y) * c.w + x] / SPREAD * 127.5f;
        texels_[static_cast<std::size_t>(CELL_GAP + y) * width_ + x0 + x] =
            static_cast<std::uint8_t>(std::clamp(v + 0.5f, 0.0f, 255.0f));
      }
    const float W = static_cast<float>(width_), H = static_cast<float>(height_);
    const float cx = static_cast<float>(x0), cy = static_cast<float>(CELL_GAP);
    // Both rectangles follow texel edges. The ink one maps the digit onto its box on the face,
    // while the cell one bounds the shader's lookups so they stay off neighbouring digits.
    cells_[d].inkUv = {(cx + c.inkX0) / W, (cy + c.inkY0) / H, (cx + c.inkX1) / W, (cy + c.inkY1) / H};
    cells_[d].cellUv = {cx / W, cy / H, (cx + static_cast<float>(c.w)) / W, (cy + static_cast<float>(c.h)) / H};
    x0 += c.w + CELL_GAP;
  }
  return true;
}

}  // namespace Engine::Sdl
