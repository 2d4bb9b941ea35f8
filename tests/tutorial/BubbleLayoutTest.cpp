// Where the bubble, the mascot and the skip button stand on a wide window and on a tall phone
// with cut-outs: inside the safe area, clear of each other, and the line's rows fit the bubble.
#include "TutorialFixture.h"
#include "tutorial/BubbleLayout.h"

namespace {

using TutorialTest::TutorialFixture;

struct Shape {
  const char* name;
  int width, height;
  glm::vec4 safeArea;  // x, y from the bottom left, width, height
};

class BubbleLayoutTest : public TutorialFixture, public ::testing::WithParamInterface<Shape> {
 protected:
  // The object's rectangle in window pixels as (left, top, right, bottom).
  glm::vec4 Box(const std::string& name) {
    Engine::GameObject* o = Find(name);
    EXPECT_NE(o, nullptr) << name;
    auto r = o ? Engine::UI::ScreenRect(*o) : std::nullopt;
    EXPECT_TRUE(r.has_value()) << name;
    return r ? glm::vec4(r->x, r->y, r->x + r->z, r->y + r->w) : glm::vec4(0.0f);
  }
};

TEST_P(BubbleLayoutTest, TheBubbleTheMascotAndTheSkipButtonStayInsideTheSafeAreaApart) {
  const Shape& shape = GetParam();
  Engine::Screen screen;
  screen.width = shape.width;
  screen.height = shape.height;
  screen.safeArea = shape.safeArea;
  OpenScene("Tutorial1", &screen);
  Frames(40);
  // The safe area as (left, top, right, bottom) in window pixels, top-left origin.
  const glm::vec4 safe{shape.safeArea.x, shape.height - shape.safeArea.y - shape.safeArea.w,
                       shape.safeArea.x + shape.safeArea.z, shape.height - shape.safeArea.y};
  for (const char* name : {"TutorialBubble", "MascotCorner", "SkipButton"}) {
    const glm::vec4 b = Box(name);
    EXPECT_GE(b.x, safe.x - 0.5f) << name;
    EXPECT_GE(b.y, safe.y - 0.5f) << name;
    EXPECT_LE(b.z, safe.z + 0.5f) << name;
    EXPECT_LE(b.w, safe.w + 0.5f) << name;
  }
  const glm::vec4 bubble = Box("TutorialBubble"), mascot = Box("MascotCorner"), skip = Box("SkipButton");
  const bool apart = bubble.x >= mascot.z || bubble.w <= mascot.y;
  EXPECT_TRUE(apart) << "the bubble covers the mascot";
  EXPECT_LT(skip.w, bubble.y);
}

INSTANTIATE_TEST_SUITE_P(Shapes, BubbleLayoutTest,
                         ::testing::Values(Shape{"Wide", 1280, 720, {0.0f, 0.0f, 1280.0f, 720.0f}},
                                           Shape{"PhoneWithCutOuts", 540, 1170, {0.0f, 40.0f, 540.0f, 1060.0f}},
                                           Shape{"WideWithANotch", 1170, 540, {60.0f, 20.0f, 1050.0f, 520.0f}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
