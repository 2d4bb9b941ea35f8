// Where hint digits sit on a face, and the distance fields they are drawn from, checked
// with the game's real font and without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/DigitField.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/HintFaces.h"

namespace Engine::Sdl {
namespace {

using namespace HintGeometry;

class Digits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto file = FontAtlas::FindFontFile(&error);
    ASSERT_TRUE(file) << error;
    field_ = new DigitField;
    ASSERT_TRUE(field_->Build(*file, 64, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete field_;
    field_ = nullptr;
  }
  static const DigitField& field() { return *field_; }

 private:
  static DigitField* field_;
};
DigitField* Digits::field_ = nullptr;

float Width(const glm::vec4& b) { return b.z - b.x; }
float Height(const glm::vec4& b) { return b.w - b.y; }

TEST_F(Digits, EveryNumberFitsItsFaceWithRoomBetweenItsDigits) {
  const auto shapes = field().shapes();
  for (int marked = 0; marked < 2; ++marked)
    for (int n = 0; n < 100; ++n) {
      const HintLayout layout = LayoutHint(n, marked != 0, shapes);
      const std::string what = std::to_string(n) + (marked ? " marked" : "");
      ASSERT_EQ(layout.count, n < 10 ? 1 : 2) << what;
      for (int i = 0; i < layout.count; ++i) {
        const glm::vec4 b = layout.glyphs[static_cast<std::size_t>(i)].box;
        EXPECT_GE(b.x, FACE_MARGIN - 1e-4f) << what;
        EXPECT_LE(b.z, 1.0f - FACE_MARGIN + 1e-4f) << what;
        EXPECT_GE(b.y, FACE_MARGIN - 1e-4f) << what;
        EXPECT_LE(b.w, 1.0f - FACE_MARGIN + 1e-4f) << what;
        // Readable: no digit is squeezed into a sliver.
        EXPECT_GE(Height(b), 0.42f) << what;
        EXPECT_GT(Width(b), 0.12f) << what;
        if (marked) {
          // Clear of the ring's stroke (the tighter marker) at all four corners.
          for (float x : {b.x, b.z})
            for (float y : {b.y, b.w})
              EXPECT_LE(std::hypot(x - 0.5f, y - 0.5f), RING_RADIUS - MARKER_HALF_STROKE) << what;
        }
      }
      if (layout.count == 2) {
        const glm::vec4 a = layout.glyphs[0].box, b = layout.glyphs[1].box;
        EXPECT_EQ(layout.glyphs[0].digit, n / 10) << what;
        EXPECT_EQ(layout.glyphs[1].digit, n % 10) << what;
        // A visible gap, so that two digits read as one number and not as two touching.
        EXPECT_GE(b.x - a.z, 0.05f) << what;
        EXPECT_NEAR(Height(a), Height(b), 0.03f) << what;
      }
    }
}

TEST_F(Digits, ANumberIsCentredOnItsFace) {
  const auto shapes = field().shapes();
  for (int n : {7, 10, 18, 88}) {
    const HintLayout layout = LayoutHint(n, false, shapes);
    const float left = layout.glyphs[0].box.x;
    const float right = layout.glyphs[static_cast<std::size_t>(layout.count - 1)].box.z;
    EXPECT_NEAR(left + right, 1.0f, 1e-4f) << n;
    EXPECT_NEAR(layout.glyphs[0].box.y + layout.glyphs[0].box.w, 1.0f, 0.06f) << n;
  }
}

TEST_F(Digits, NumbersOutsideTheHintRangeShowNothing) {
  const auto shapes = field().shapes();
  EXPECT_EQ(LayoutHint(-1, false, shapes).count, 0);
  EXPECT_EQ(LayoutHint(100, true, shapes).count, 0);
  // The shader's table keeps an unused second glyph off the face.
  const std::vector<float> table = HintLayoutTable(shapes);
  ASSERT_EQ(table.size(), static_cast<std::size_t>(LAYOUT_ROWS) * 8);
  const float* seven = &table[7 * 8 + 4];
  EXPECT_LT(seven[2], 0.0f);
  EXPECT_LT(seven[3], 0.0f);
}

TEST_F(Digits, TheFieldIsInsideOnTheInkAndOutsideAroundIt) {
  // The middle of '1' is ink; the middle of '0' is its hole; every cell's border is far out.
  auto at = [&](int digit, float u, float v) {
    const glm::vec4 ink = field().cells()[static_cast<std::size_t>(digit)].inkUv;
    const int x = static_cast<int>(std::lerp(ink.x, ink.z, u) * static_cast<float>(field().width()));
    const int y = static_cast<int>(std::lerp(ink.y, ink.w, v) * static_cast<float>(field().height()));
    return DigitField::Distance(field().texels()[static_cast<std::size_t>(y) * field().width() + x]);
  };
  EXPECT_GT(at(1, 0.55f, 0.5f), 1.0f);
  EXPECT_LT(at(0, 0.5f, 0.5f), -1.0f);
  for (int d = 0; d < 10; ++d) {
    const glm::vec4 cell = field().cells()[static_cast<std::size_t>(d)].cellUv;
    const int x = static_cast<int>(cell.x * static_cast<float>(field().width()));
    const int y = static_cast<int>(cell.y * static_cast<float>(field().height()));
    EXPECT_LE(DigitField::Distance(field().texels()[static_cast<std::size_t>(y) * field().width() + x]),
              -DigitField::SPREAD + 0.5f)
        << d;
  }
}

TEST(DistanceTransform, GivesTheSquaredDistanceToTheNearestSeed) {
  std::vector<float> grid(5 * 4, 1e20f);
  grid[0] = 0.0f;           // (0, 0)
  grid[3 * 5 + 4] = 0.0f;   // (4, 3)
  DistanceTransform(grid, 5, 4);
  EXPECT_FLOAT_EQ(grid[0], 0.0f);
  EXPECT_FLOAT_EQ(grid[2], 4.0f);            // (2, 0): two from the first seed
  EXPECT_FLOAT_EQ(grid[1 * 5 + 1], 2.0f);    // (1, 1)
  EXPECT_FLOAT_EQ(grid[3 * 5 + 2], 4.0f);    // (2, 3): two from the second
  EXPECT_FLOAT_EQ(grid[1 * 5 + 3], 5.0f);    // (3, 1): one across and two down from (4, 3)
}

}  // namespace
}  // namespace Engine::Sdl
