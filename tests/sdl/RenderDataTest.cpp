// What the renderer packs for a face label, and the font it shows it with, checked without a window.
#include <gtest/gtest.h>

#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/GlBatches.h"

namespace Engine::Sdl {
namespace {

TEST(PackFace, AFaceNotShownPacksToNothing) {
  // Number, marker and colour are all given, so zero shows that the first argument overrides them.
  EXPECT_EQ(PackFace(false, 5, LabelOutline::Ring, {0, 0, 0, 1}), 0u);
}

TEST(PackFace, KeepsNumberMarkerAndColourApart) {
  // The number takes bits 0 to 6, the marker bits 7 and 8, and the colour the top 16 bits. 13 with
  // a square therefore has 13 + (2 << 7) = 269 in its low nine bits.
  std::uint32_t packed = PackFace(true, 13, LabelOutline::Square, {1.0f, 0.0f, 1.0f, 1.0f});
  EXPECT_EQ(packed & 127u, 13u);
  EXPECT_EQ((packed >> 7) & 3u, 2u);
  EXPECT_NE(packed & (1u << 9), 0u);
  EXPECT_EQ(packed >> 16, 0xF81Fu);  // magenta in RGB565
  // A grey hint stays grey: equal red, green and blue after rounding.
  std::uint32_t grey = PackFace(true, 1, LabelOutline::None, {0.5f, 0.5f, 0.5f, 1.0f}) >> 16;
  // Half of 31 is 15.5 and rounds to 16; half of 63 is 31.5 and rounds to 32. Green has six bits,
  // so 32 there matches 16 in the others.
  EXPECT_EQ(grey >> 11, 16u);
  EXPECT_EQ((grey >> 5) & 63u, 32u);
  EXPECT_EQ(grey & 31u, 16u);
}

TEST(FontAtlas, HoldsEveryDigitWithInkInsideItsBox) {
  std::string error;
  auto file = FontAtlas::FindFontFile(&error);
  ASSERT_TRUE(file) << error;
  FontAtlas atlas;
  ASSERT_TRUE(atlas.Build(*file, 32, &error)) << error;
  EXPECT_EQ(atlas.coverage().size(), static_cast<std::size_t>(atlas.width()) * atlas.height());
  for (char c : std::string("0123456789ABCxyz")) {
    const Glyph& g = atlas.Find(c);
    ASSERT_TRUE(g.present) << c;
    // Fatal, because the pixel loop below relies on a real box.
    ASSERT_GT(g.width, 0) << c;
    ASSERT_LT(g.u0, g.u1) << c;
    int ink = 0;
    int x0 = static_cast<int>(g.u0 * atlas.width()), y0 = static_cast<int>(g.v0 * atlas.height());
    for (int y = y0; y < y0 + g.height; ++y)
      for (int x = x0; x < x0 + g.width; ++x) ink += atlas.coverage()[static_cast<std::size_t>(y) * atlas.width() + x] > 128;
    EXPECT_GT(ink, 10) << c;
  }
  EXPECT_TRUE(atlas.Find(' ').present);
  // A space has no ink, so it is checked apart from the loop, but it must still move the pen.
  EXPECT_GT(atlas.Find(' ').advance, 0);
  EXPECT_FALSE(atlas.Find('\x01').present);
  // Width is the plain sum of advances for this pair.
  EXPECT_EQ(atlas.MeasureWidth("11"), 2 * atlas.Find('1').advance);
}

TEST(FontAtlas, AMissingFontFileIsAClearError) {
  FontAtlas atlas;
  std::string error;
  EXPECT_FALSE(atlas.Build("/nonexistent/font.ttf", 32, &error));
  EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

}  // namespace
}  // namespace Engine::Sdl
