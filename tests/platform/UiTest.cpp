// The screen-space UI: rectangle layout, canvas scaling, hits and clicks as a finger makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Fader.h"
#include "platform/input/Gestures.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"

using namespace Engine;

namespace {

// Rectangles are compared as left, top, width and height. ASSERT_TRUE returns only from this
// helper, which is enough to keep the dereferences below it from touching an empty optional.
void ExpectRect(const std::optional<glm::vec4>& got, glm::vec4 want) {
  ASSERT_TRUE(got.has_value());
  EXPECT_NEAR((*got)[0], want[0], 1e-3f);
  EXPECT_NEAR((*got)[1], want[1], 1e-3f);
  EXPECT_NEAR((*got)[2], want[2], 1e-3f);
  EXPECT_NEAR((*got)[3], want[3], 1e-3f);
}

TEST(RectTransformTest, AnchorsPivotAndOffsetsPlaceTheRectangleInItsParent) {
  const UiRect parent{{0, 0}, {800, 600}};
  struct Case {
    const char* what;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    UiRect want;
  };
  // Size is the anchor span plus sizeDelta, and the pivot is the fraction of the box that sits on
  // the anchored point. For the stretched case 800 - 40 gives 760, centred on 400, so the left
  // edge is 20. For the last case the point is (400, 300), so min is 400 - 0.25 * 100 = 375 and
  // 300 - 1 * 50 = 250.
  const Case cases[] = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {{350, 275}, {100, 50}}},
      {"pinned to the lower left by its corner", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50}, {{10, 20}, {100, 50}}},
      {"pinned to the upper right by its corner", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {100, 50}, {{690, 530}, {100, 50}}},
      {"stretched with a margin", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}, {{20, 20}, {760, 560}}},
      {"a bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {0, 80}, {{0, 10}, {800, 80}}},
      {"pivot off centre moves the box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.25f, 1}, {0, 0}, {100, 50}, {{375, 250}, {100, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets its own world, so no rectangle inherits values from the case before.
    HeadlessBackend backend;
    World world{backend};
    RectTransform& rt = world.CreateObject("r").AddComponent<RectTransform>();
    rt.anchorMin = c.anchorMin;
    rt.anchorMax = c.anchorMax;
    rt.pivot = c.pivot;
    rt.anchoredPosition = c.anchoredPosition;
    rt.sizeDelta = c.sizeDelta;
    UiRect got = rt.Layout(parent);
    // Exact comparison works because every fraction in the table is a binary one, such as 0.25 or
    // 0.5, and leaves no rounding error.
    EXPECT_EQ(got.min, c.want.min);
    EXPECT_EQ(got.size, c.want.size);
    // Offsets are the corners' distances from the anchors' corners, and setting them back
    // changes nothing.
    glm::vec2 lo = parent.size * c.anchorMin, hi = parent.size * c.anchorMax;
    // In the stretched case lo is (0, 0) and hi is (800, 600), so the offsets come out as (20, 20)
    // and (-20, -20).
    EXPECT_EQ(rt.offsetMin(), got.min - lo);
    EXPECT_EQ(rt.offsetMax(), got.max() - hi);
  }
}

TEST(RectTransformTest, SettingOneOffsetKeepsTheOppositeCorner) {
  HeadlessBackend backend;
  World world{backend};
  RectTransform& rt = world.CreateObject("r").AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = glm::vec2(0);
  // With an uneven pivot, moving one corner has to change both the size and the anchored position.
  // A setter that adjusted only one of them would shift the opposite corner.
  rt.pivot = {0.3f, 0.6f};
  rt.sizeDelta = {100, 100};
  const UiRect parent{{0, 0}, {1080, 2340}};
  // Read before the change, so the checks hold wherever the rectangle started.
  glm::vec2 upper = rt.Layout(parent).max();
  rt.SetOffsetMin({0, 80});
  EXPECT_NEAR(rt.Layout(parent).min.x, 0, 1e-4f);
  EXPECT_NEAR(rt.Layout(parent).min.y, 80, 1e-4f);
  EXPECT_NEAR(rt.Layout(parent).max().x, upper.x, 1e-4f);
  EXPECT_NEAR(rt.Layout(parent).max().y, upper.y, 1e-4f);
  // Both anchors sit at the parent's lower left, so offsets equal corner coordinates here: the
  // height becomes 2260 - 80 = 2180.
  rt.SetOffsetMax({1080, 2260});
  EXPECT_NEAR(rt.Layout(parent).min.y, 80, 1e-4f);
  // The tolerance is wider than above because neighbouring floats near 2180 are already about
  // 0.00024 apart.
  EXPECT_NEAR(rt.Layout(parent).size.x, 1080, 1e-3f);
  EXPECT_NEAR(rt.Layout(parent).size.y, 2180, 1e-3f);
}

TEST(CanvasScalerTest, TheMatchWeightBlendsWidthAndHeightInLogSpace) {
  struct Case {
    glm::vec2 screen;
    float match;
    float want;
  };
  // The scaler needs no world or canvas here: the factor comes from its own fields and the screen
  // size passed in.
  CanvasScaler scaler;
  scaler.referenceResolution = {1080, 1920};
  // The factor is 2 to the power of the blended log2 ratios. 2160x960 at 0.5 has ratios 2 and 0.5,
  // logs 1 and -1, blend 0, factor 1; a plain average of the ratios would give 1.25. 1080x3840 at
  // 0.25 blends logs 0 and 1 to 0.25.
  const Case cases[] = {
      {{1080, 1920}, 0.5f, 1},   {{540, 960}, 0, 0.5f},    {{540, 960}, 1, 0.5f},
      {{2160, 1920}, 0, 2},      {{2160, 1920}, 1, 1},     {{2160, 960}, 0.5f, 1},
      {{1080, 3840}, 0.25f, std::pow(2.0f, 0.25f)},
  };
  for (const Case& c : cases) {
    scaler.matchWidthOrHeight = c.match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.screen), c.want, 1e-5f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // In this mode the screen and the reference resolution play no part; a 100x100 screen would
  // otherwise give a factor far below 1.
  scaler.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  scaler.scaleFactor = 3;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor({100, 100}), 3);
}

// Shared stage for the UI tests: one scaled canvas, a log of clicked button names, and helpers
// that queue pointer events for world.Step() to deliver. Layout is in canvas units with y up,
// while pointer positions are window pixels with y down, so tests convert a canvas point (x, y) to
// (2x, 2340 - 2y).
class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    world.screen().width = 1080;
    world.screen().height = 2340;
    canvasObject = &world.CreateObject("Canvas");
    auto& scaler = canvasObject->AddComponent<CanvasScaler>();
    // Width and height both give a ratio of 2, so the factor is 2 whatever the match weight is.
    scaler.referenceResolution = {540, 1170};  // everything is drawn at twice its size
    canvas = &canvasObject->AddComponent<Canvas>();
  }

  // A button of size w x h whose lower-left corner is at (x, y) in canvas units.
  GameObject& MakeButton(const std::string& name, float x, float y, float w, float h, GameObject* parent = nullptr) {
    GameObject& o = world.CreateObject(name, parent ? parent : canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    // With anchors and pivot all at zero, anchoredPosition is the lower-left corner itself.
    rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0);
    rt.anchoredPosition = {x, y};
    rt.sizeDelta = {w, h};
    o.AddComponent<Image>();
    auto& b = o.AddComponent<Button>();
    // The name is captured by copy: callers pass literals, whose temporary string is gone by the
    // time a click arrives.
    b.onClick.Subscribe([this, name] { clicks.push_back(name); });
    return o;
  }
  void Press(int finger, glm::vec2 p) { world.input().Push({PointerPhase::Down, finger, p}); }
  void Release(int finger, glm::vec2 p) { world.input().Push({PointerPhase::Up, finger, p}); }
  // Down and up go into separate frames, so the press is handled before the release arrives. Both
  // have been processed when this returns.
  void Tap(glm::vec2 p) {
    Press(0, p);
    world.Step();
    Release(0, p);
    world.Step();
  }
  glm::vec2 Centre(GameObject& o) {
    // The object must have a screen rectangle, as the optional is dereferenced directly. The
    // rectangle already has y running down, so the result can be passed straight to Press or Tap.
    glm::vec4 r = *UI::ScreenRect(o);
    return {r[0] + r[2] / 2, r[1] + r[3] / 2};
  }

  // Must stay declared before the world, which is constructed from it and destroyed ahead of it.
  HeadlessBackend backend;
  World world{backend};
  GameObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> clicks;
};

TEST_F(UiTest, ScreenRectsAreInWindowPixelsFromTheTopLeft) {
  EXPECT_FLOAT_EQ(canvas->scaleFactor(), 2);
  EXPECT_EQ(canvas->size(), glm::vec2(540, 1170));
  // The canvas's own rectangle reads back as its size, as the safe-area fitting expects.
  EXPECT_EQ(canvasObject->GetComponent<RectTransform>()->sizeDelta, glm::vec2(540, 1170));
  GameObject& b = MakeButton("Break", 10, 20, 100, 50);
  // The button's top edge is at 20 + 50 = 70 units, or 140 pixels above the bottom, hence 2340 -
  // 140 from the top.
  ExpectRect(UI::ScreenRect(b), {20, 2340 - 140, 200, 100});
  // Nested, scaled about its pivot (a punched button), a child follows the scaled parent.
  GameObject& panel = world.CreateObject("Panel", canvasObject);
  auto& rt = panel.AddComponent<RectTransform>();
  rt.Stretch();
  rt.pivot = glm::vec2(0.5f);
  panel.transform().SetLocalScale({0.5f, 0.5f, 1});
  GameObject& inner = MakeButton("Inner", 0, 0, 540, 1170, &panel);
  // Halved about the centre (270, 585), the panel spans 135 to 405 units across and 292.5 to 877.5
  // up. Doubled and flipped, that is left 270, top 2340 - 1755 = 585, size 540 by 1170.
  ExpectRect(UI::ScreenRect(inner), {270, 585, 540, 1170});
  EXPECT_FALSE(UI::ScreenRect(world.CreateObject("not UI")).has_value());
}

TEST_F(UiTest, APressAndReleaseOnTheTopmostButtonClicksOnlyIt) {
  GameObject& under = MakeButton("Under", 0, 0, 200, 200);
  MakeButton("Over", 100, 100, 200, 200);  // later sibling: drawn on top
  // Canvas point (150, 150) lies in both squares, while (50, 50) lies in the lower one only.
  glm::vec2 overlap = {2 * 150, 2340 - 2 * 150};
  glm::vec2 underOnly = {2 * 50, 2340 - 2 * 50};
  Tap(overlap);
  Tap(underOnly);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Under"}));
  clicks.clear();
  // Pressed on one, released on the other: no click. Released outside: none either.
  Press(0, underOnly);
  world.Step();
  EXPECT_TRUE(under.GetComponent<Button>()->isPressed());
  // Canvas point (250, 250) is on the upper button alone, so neither button gets both halves of
  // the tap.
  Release(0, {2 * 250, 2340 - 2 * 250});
  world.Step();
  Press(0, underOnly);
  world.Step();
  Release(0, {1000, 100});
  world.Step();
  EXPECT_TRUE(clicks.empty());
  EXPECT_FALSE(under.GetComponent<Button>()->isPressed());
  // A button that is not interactable still covers the one below but does not click.
  under.GetComponent<Button>()->interactable = false;
  Tap(underOnly);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(UI::IsPointerOverUI(world, underOnly));
  // A canvas sorted above takes the hit even though it was made first... and the other way.
  GameObject& top = world.CreateObject("Top canvas");
  // At -1 the new canvas lies below the fixture's, which keeps its default order, so the first tap
  // still goes to "Over". Raising it to 1 hands the second tap to "Cover".
  top.AddComponent<Canvas>().sortingOrder = -1;
  GameObject& cover = world.CreateObject("Cover", &top);
  cover.AddComponent<RectTransform>().Stretch();
  cover.AddComponent<Button>().onClick.Subscribe([this] { clicks.push_back("Cover"); });
  // Added after the Button here, unlike in MakeButton, and the button is clicked all the same.
  cover.AddComponent<Image>();
  Tap(overlap);
  top.GetComponent<Canvas>()->sortingOrder = 1;
  Tap(overlap);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Over", "Cover"}));
}

TEST_F(UiTest, AButtonThatHidesItselfStillKeepsItsTapFromTheGrid) {
  // The clear-zeros button goes away when clicked; the tap recogniser hears the same release
  // later in the frame and must still see it as a touch on the UI.
  GameObject& zero = MakeButton("ZeroButton", 0, 0, 100, 100);
  // A second subscriber next to the one that logs the name, so the button is deactivated while its
  // own click is being delivered.
  zero.GetComponent<Button>()->onClick.Subscribe([&] { zero.SetActive(false); });
  GameObject& gestures = world.CreateObject("gestures");
  TapGesture& tap = gestures.AddComponent<TapGesture>();
  std::vector<bool> overUi;
  // The question is put inside the handler because the answer during the release frame is what
  // matters; asking after the tap would come too late.
  tap.Tapped.Subscribe([&](TapGesture& t) { overUi.push_back(UI::IsPointerOverUI(world, t.ScreenPosition())); });
  // Taken while the button is still shown, then reused for the second tap when it is hidden.
  glm::vec2 p = Centre(zero);
  Tap(p);
  EXPECT_EQ(clicks, (std::vector<std::string>{"ZeroButton"}));
  EXPECT_FALSE(zero.activeSelf());
  // The next tap on the same spot reaches whatever lies behind.
  Tap(p);
  EXPECT_EQ(overUi, (std::vector<bool>{true, false}));
  EXPECT_FALSE(UI::IsPointerOverUI(world, p));
}

TEST_F(UiTest, AFullScreenBlockerCountsAsUiWhileActive) {
  glm::vec2 anywhere = {500, 1200};
  EXPECT_FALSE(UI::IsPointerOverUI(world, anywhere));
  GameObject& blocker = world.CreateObject("InputBlocker", canvasObject);
  blocker.AddComponent<RectTransform>().Stretch();
  blocker.AddComponent<Image>().color = {0, 0, 0, 0};  // invisible, but it takes the touches
  EXPECT_TRUE(UI::IsPointerOverUI(world, anywhere));
  // The window's top-left corner itself counts as inside a stretched rectangle.
  EXPECT_TRUE(UI::IsPointerOverUI(world, {0, 0}));
  // No Step comes between the changes and the queries in this test: hits follow the current state
  // at once.
  blocker.SetActive(false);
  EXPECT_FALSE(UI::IsPointerOverUI(world, anywhere));
  // Labels let touches through unless told otherwise.
  GameObject& label = world.CreateObject("Label", canvasObject);
  label.AddComponent<RectTransform>().Stretch();
  Text& text = label.AddComponent<Text>();
  EXPECT_FALSE(UI::IsPointerOverUI(world, anywhere));
  text.raycastTarget = true;
  EXPECT_TRUE(UI::IsPointerOverUI(world, anywhere));
  // Disabling just the Canvas component takes everything under it out of both hits and visibility,
  // though the label stays active and still has raycastTarget set.
  canvas->SetEnabled(false);
  EXPECT_FALSE(UI::IsPointerOverUI(world, anywhere));
  EXPECT_FALSE(UI::IsVisible(label));
}

TEST_F(UiTest, AFadedOutOrNonBlockingSubtreeIsNotHit) {
  GameObject& screen = world.CreateObject("GameOverScreen", canvasObject);
  screen.AddComponent<RectTransform>().Stretch();
  // The fader sits on the parent, so each check below shows its settings reaching the button
  // underneath.
  Fader& fader = screen.AddComponent<Fader>();
  GameObject& retry = MakeButton("Retry", 100, 100, 200, 100, &screen);
  glm::vec2 p = Centre(retry);
  EXPECT_TRUE(UI::IsVisible(retry));
  EXPECT_TRUE(UI::IsPointerOverUI(world, p));
  fader.alpha = 0;
  EXPECT_FALSE(UI::IsPointerOverUI(world, p));
  EXPECT_FALSE(UI::IsVisible(retry));
  Tap(p);
  EXPECT_TRUE(clicks.empty());
  fader.alpha = 0.5f;
  // Visibility depends on alpha and hits on alpha and this flag together, so the button can be
  // seen yet let touches through.
  fader.blocksRaycasts = false;
  EXPECT_TRUE(UI::IsVisible(retry));
  EXPECT_FALSE(UI::IsPointerOverUI(world, p));
  fader.blocksRaycasts = true;
  fader.interactable = false;  // hit, but the button does not react
  Tap(p);
  EXPECT_TRUE(clicks.empty());
  EXPECT_TRUE(UI::IsPointerOverUI(world, p));
  fader.interactable = true;
  Tap(p);
  EXPECT_EQ(clicks, (std::vector<std::string>{"Retry"}));
  // Drawn with the faders' alpha, in hierarchy order.
  std::vector<std::pair<std::string, float>> drawn;
  UI::VisitDrawOrder(world, [&](Graphic& g, const glm::vec4&, float alpha) {
    drawn.emplace_back(g.gameObject().name, alpha);
  });
  // The screen object has no graphic of its own, so only the button is visited.
  EXPECT_EQ(drawn, (std::vector<std::pair<std::string, float>>{{"Retry", 0.5f}}));
}

TEST_F(UiTest, TogglesFlipAndSlidersFollowTheFinger) {
  GameObject& t = MakeButton("Music", 0, 0, 100, 100);
  // The button would compete for the same taps, so it is switched off and its image serves the
  // toggle.
  t.GetComponent<Button>()->SetEnabled(false);
  Toggle& toggle = t.AddComponent<Toggle>();
  std::vector<bool> changes;
  toggle.onValueChanged.Subscribe([&](bool on) { changes.push_back(on); });
  Tap(Centre(t));
  Tap(Centre(t));
  toggle.SetIsOn(true);  // already on: no change reported
  // The first tap reports false, so a new toggle starts switched on.
  EXPECT_EQ(changes, (std::vector<bool>{false, true}));

  GameObject& s = world.CreateObject("Volume", canvasObject);
  auto& rt = s.AddComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = rt.pivot = glm::vec2(0);
  rt.anchoredPosition = {100, 500};
  rt.sizeDelta = {200, 20};
  s.AddComponent<Image>();
  Slider& slider = s.AddComponent<Slider>();
  slider.minValue = 0;
  slider.maxValue = 10;
  std::vector<float> values;
  slider.onValueChanged.Subscribe([&](float v) { values.push_back(v); });
  glm::vec4 r = *UI::ScreenRect(s);
  float y = r[1] + r[3] / 2;
  // The bar is 400 pixels wide from x = 200, so the press lands at 300, a quarter along, and sets
  // 2.5 without any drag.
  Press(0, {r[0] + r[2] * 0.25f, y});
  world.Step();
  world.input().Push({PointerPhase::Move, 0, {r[0] + r[2] * 2, y}});  // past the right end
  world.Step();
  Release(0, {r[0] + r[2] * 2, y});
  world.Step();
  // The move to x = 1000 is held at the maximum of 10, and the release at the same spot adds no
  // third entry.
  EXPECT_EQ(values, (std::vector<float>{2.5f, 10.0f}));
}

}  // namespace

namespace {

// Adds one input field with a child label to the UI stage and leaves it unfocused, so each test
// chooses how focus is gained.
class InputFieldTest : public UiTest {
 protected:
  InputFieldTest() {
    GameObject& o = world.CreateObject("Field", canvasObject);
    auto& rt = o.AddComponent<RectTransform>();
    rt.sizeDelta = {300, 60};
    o.AddComponent<Image>();
    field = &o.AddComponent<InputField>();
    GameObject& t = world.CreateObject("FieldText", &o);
    label = &t.AddComponent<Text>();
    field->textComponent = label;
    field->placeholder = "Stage name";
    field->characterLimit = 5;
    field->onSubmit.Subscribe([this](const std::string& text) { submitted.push_back(text); });
    // One frame runs first so that the field has put its placeholder into the label before a test
    // reads it.
    world.Step();
  }
  void Type(const std::string& text) {
    world.input().AddText(text);
    world.Step();
  }
  // The parameter type is written in full because this method's name hides the enum inside the
  // class; the tests must qualify it too.
  void Key(Engine::Key key) {
    world.input().PressKey(key);
    world.Step();
  }

  InputField* field = nullptr;
  Text* label = nullptr;
  std::vector<std::string> submitted;
};

TEST_F(InputFieldTest, TypingGoesIntoTheFieldOnlyOnceATapHasFocusedIt) {
  EXPECT_EQ(label->text, "Stage name");
  Type("lost");
  // Text typed without focus is dropped, not held back: it is also missing from the result after
  // the tap below.
  EXPECT_EQ(field->text(), "");
  Tap(Centre(field->gameObject()));
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(InputField::Focused(), field);
  Type("Ab\n\tc");  // a pasted line break and tab are left out
  EXPECT_EQ(field->text(), "Abc");
  // Searching backwards from position 0 can match only at the start, so this is a prefix test that
  // allows the label to show more after the text.
  EXPECT_EQ(label->text.rfind("Abc", 0), 0u);
  Key(Engine::Key::Return);
  EXPECT_EQ(submitted, std::vector<std::string>{"Abc"});
  field->gameObject().SetActive(false);  // a hidden field lets the keyboard go
  EXPECT_EQ(InputField::Focused(), nullptr);
}

TEST_F(InputFieldTest, TheLimitAndBackspaceCountCharactersNotBytes) {
  field->Focus();
  Type("d\xC3\xA9j\xC3\xA0vu!");  // "déjàvu!": seven characters, five kept
  // Five characters are kept in seven bytes, since each accented letter takes two in UTF-8. A
  // limit counted in bytes would have stopped after the "j".
  EXPECT_EQ(field->text(), "d\xC3\xA9j\xC3\xA0v");
  Key(Engine::Key::Backspace);
  Key(Engine::Key::Backspace);
  EXPECT_EQ(field->text(), "d\xC3\xA9j");
  Key(Engine::Key::Backspace);
  Key(Engine::Key::Backspace);
  // These two presses remove "j" and then both bytes of the accented letter; removing a single
  // byte would leave a broken sequence behind.
  EXPECT_EQ(field->text(), "d");
}

}  // namespace
