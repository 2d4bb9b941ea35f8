// The distance fields of the digits, made from the game's real font without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/sdl/DigitField.h"
#include "platform/sdl/FontAtlas.h"

namespace Engine::Sdl {
namespace {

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
