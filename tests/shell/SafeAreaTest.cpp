// Fitting a rectangle to the screen's safe area, in the parent's units.
#include "shell/SafeArea.h"

#include "ShellFixture.h"
#include "platform/ui/RectTransform.h"

namespace {

using Game::Scripts::SafeArea;

// Fits an object under a parent to a given screen and safe area, then checks its position, size
// and reported offsets. Fit builds a new world for each call and steps one frame, and the tests
// read the result through Rect. Later changes to the screen need another frame to take effect, and
// only a new screen size brings a refit. The returned component belongs to the current world, so
// it must not be used after the next Fit.
class SafeAreaTest : public ShellTest::ShellFixture {
 protected:
  // A screen of w x h with the safe area (x, y, width, height); a parent of the given size
  // (anchors together, so its size delta is its size) holding the fitted object.
  SafeArea& Fit(int w, int h, glm::vec4 safe, glm::vec2 parentSize) {
    NewWorld();
    world->screen().width = w;
    world->screen().height = h;
    world->screen().safeArea = safe;
    Engine::GameObject& parent = world->CreateObject("Parent");
    parent.AddComponent<Engine::RectTransform>().sizeDelta = parentSize;
    Engine::GameObject& object = world->CreateObject("Safe", &parent);
    object.AddComponent<Engine::RectTransform>();
    SafeArea& area = object.AddComponent<SafeArea>();
    // The screen and the parent's size must be set before this frame, since a later change to the
    // safe area alone would not bring a refit.
    Frames(1);
    return area;
  }
  static Engine::RectTransform& Rect(SafeArea& a) { return *a.rectTransform; }
};

TEST_F(SafeAreaTest, TheRectangleCoversTheSafeAreaInTheParentsUnits) {
  struct Case {
    const char* what;
    glm::ivec2 screen;
    glm::vec4 safe;
    glm::vec2 parent;
    glm::vec2 position;
    glm::vec2 size;
  };
  const Case cases[] = {
      {"no cut-outs", {1280, 720}, {0, 0, 1280, 720}, {1280, 720}, {0, 0}, {1280, 720}},
      {"80 px notch on top", {1080, 2340}, {0, 0, 1080, 2260}, {1080, 2340}, {0, 0}, {1080, 2260}},
      {"the same under a half-size parent", {1080, 2340}, {0, 0, 1080, 2260}, {540, 1170}, {0, 0}, {540, 1130}},
      {"a notch on the left and a bar below", {2340, 1080}, {100, 40, 2240, 1040}, {2340, 1080}, {100, 40}, {2240, 1040}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Pixels scale by parent size over screen size: under the half-size parent, 2260 px of height
    // become 2260 * 1170 / 2340 = 1130 units.
    SafeArea& area = Fit(c.screen.x, c.screen.y, c.safe, c.parent);
    Engine::RectTransform& r = Rect(area);
    EXPECT_EQ(r.anchorMin, glm::vec2(0.0f));
    EXPECT_EQ(r.anchorMax, glm::vec2(0.0f));
    EXPECT_EQ(r.pivot, glm::vec2(0.0f));
    EXPECT_NEAR(r.anchoredPosition.x, c.position.x, 1e-3f);
    EXPECT_NEAR(r.anchoredPosition.y, c.position.y, 1e-3f);
    EXPECT_NEAR(r.sizeDelta.x, c.size.x, 1e-3f);
    EXPECT_NEAR(r.sizeDelta.y, c.size.y, 1e-3f);
  }
}

TEST_F(SafeAreaTest, ATurnRefitsOnTheNextFrameAndASafeAreaChangeAloneDoesNot) {
  SafeArea& area = Fit(1080, 2340, {0, 0, 1080, 2260}, {1080, 2340});
  // Turned: the notch is on the left now.
  world->screen().width = 2340;
  world->screen().height = 1080;
  world->screen().safeArea = {80, 0, 2260, 1080};
  // The parent's size is a plain number here and does not follow the screen, so the test turns it
  // by hand.
  area.parentRectTransform->sizeDelta = {2340, 1080};
  Frames(1);
  EXPECT_NEAR(Rect(area).anchoredPosition.x, 80.0f, 1e-3f);
  EXPECT_NEAR(Rect(area).sizeDelta.x, 2260.0f, 1e-3f);

  world->screen().safeArea = {0, 0, 2340, 1080};
  Frames(2);
  EXPECT_NEAR(Rect(area).anchoredPosition.x, 80.0f, 1e-3f) << "the same screen size: no refit";
}

TEST_F(SafeAreaTest, ANewParentCountsFromTheNextChangeOfScreenSize) {
  SafeArea& area = Fit(1080, 2340, {0, 0, 1080, 2260}, {1080, 2340});
  Engine::GameObject& other = world->CreateObject("Other");
  other.AddComponent<Engine::RectTransform>().sizeDelta = {540, 1170};
  area.gameObject().SetParent(&other);
  area.SetReferences();
  Frames(1);
  // The screen size has not changed, so the size fitted under the old parent stays.
  EXPECT_NEAR(Rect(area).sizeDelta.y, 2260.0f, 1e-3f);
  // One pixel of width is enough to refit, and leaves the vertical scale at 1170 / 2340.
  world->screen().width = 1081;
  Frames(1);
  EXPECT_NEAR(Rect(area).sizeDelta.y, 1130.0f, 1e-3f);
}

TEST_F(SafeAreaTest, TheOffsetsAreTheDepthsOfTheUnsafeStrips) {
  EXPECT_EQ(Fit(1080, 2340, {0, 0, 1080, 2260}, {1080, 2340}).GetSafeAreaOffsets(), (SafeArea::Offsets{0, 0, 80, 0}));
  // Near sides drop their fraction, 100.7 to 100 and 40.2 to 40; the far sides are then 2340 - 100
  // - 2200 = 40 and 1080 - 40 - 1000 = 40.
  EXPECT_EQ(Fit(2340, 1080, {100.7f, 40.2f, 2200, 1000}, {2340, 1080}).GetSafeAreaOffsets(),
            (SafeArea::Offsets{100, 40, 40, 40}));
}

}  // namespace
