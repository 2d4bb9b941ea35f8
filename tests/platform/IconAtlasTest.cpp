// The icon atlas bakes the game's distance pictures into texels that say, near the outline,
// how far inside or outside a point lies: the interface shader reads its edges from them.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/IconAtlas.h"

namespace Engine {
namespace {

class IconAtlasTest : public ::testing::Test {
 protected:
  IconAtlasTest() { IconAtlas::Clear(); }
  ~IconAtlasTest() override { IconAtlas::Clear(); }

  // The baked distance at a point of icon's unit square (centred on 0, y up), nearest texel.
  static float At(const IconAtlasImage& image, int icon, glm::vec2 p) {
    const glm::vec4 cell = image.cells[static_cast<std::size_t>(icon)];
    const float u = cell.x + (p.x + 0.5f) * (cell.z - cell.x);
    const float v = cell.y + (0.5f - p.y) * (cell.w - cell.y);
    const int x = static_cast<int>(u * static_cast<float>(image.width));
    const int y = static_cast<int>(v * static_cast<float>(image.height));
    return IconAtlas::Distance(image.texels[static_cast<std::size_t>(y * image.width + x)]);
  }
};

TEST_F(IconAtlasTest, ABakedPictureKeepsItsDistancesNearTheOutlineAndItsPlaceInTheAtlas) {
  IconAtlas::Register("Dot", [](glm::vec2 p) { return glm::length(p) - 0.3f; });
  // Only on the right half: a picture that came out mirrored or turned would show it.
  IconAtlas::Register("RightBar", [](glm::vec2 p) { return std::max(std::abs(p.y) - 0.1f, -p.x); });
  const IconAtlasImage image = IconAtlas::Bake();
  ASSERT_EQ(image.cells.size(), 2u);
  EXPECT_EQ(IconAtlas::Find("RightBar"), 1);
  EXPECT_EQ(IconAtlas::Find("Nothing"), -1);
  const float texel = 1.0f / IconAtlas::CELL_PIXELS;
  struct Case {
    int icon;
    glm::vec2 p;
    float distance;
  };
  const Case cases[] = {
      {0, {0.0f, 0.0f}, -IconAtlas::SPREAD},  // deep inside: as far as the bake tells
      {0, {0.25f, 0.0f}, -0.05f},             // near the outline: the distance itself
      {0, {0.0f, 0.34f}, 0.04f},
      {0, {0.45f, 0.45f}, IconAtlas::SPREAD},
      {1, {0.3f, 0.0f}, -0.1f},
      {1, {-0.3f, 0.0f}, IconAtlas::SPREAD},
      {1, {0.3f, 0.15f}, 0.05f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "icon " << c.icon << " at " << c.p.x << ", " << c.p.y);
    EXPECT_NEAR(At(image, c.icon, c.p), c.distance, 1.5f * texel);
  }
}

TEST_F(IconAtlasTest, RegisteringAgainReplacesThePictureAndTellsTheRendererToBakeAgain) {
  IconAtlas::Register("Dot", [](glm::vec2 p) { return glm::length(p) - 0.3f; });
  const auto before = IconAtlas::Version();
  IconAtlas::Register("Dot", [](glm::vec2) { return 1.0f; });
  EXPECT_NE(IconAtlas::Version(), before);
  const IconAtlasImage image = IconAtlas::Bake();
  ASSERT_EQ(image.cells.size(), 1u);
  EXPECT_FLOAT_EQ(At(image, 0, {0.0f, 0.0f}), IconAtlas::SPREAD);
}

}  // namespace
}  // namespace Engine
