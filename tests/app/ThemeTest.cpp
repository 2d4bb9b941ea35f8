// The themed controls as a player meets them: a button lights under the mouse, darkens and
// punches under a finger, a switch says "On" or "Off", the hearts empty as lives go, and a
// panel fades in without keeping its buttons from a quick tap.
#include <gtest/gtest.h>

#include <string>

#include "app/scenes/ButtonLook.h"
#include "app/scenes/LivesHearts.h"
#include "app/scenes/Theme.h"
#include "app/scenes/ToolBackdrop.h"
#include "look/IconPictures.h"
#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/render/IconAtlas.h"
#include "platform/render/Material.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UI.h"
#include "app/support/PuzzleWorld.h"

namespace Game::App {
namespace {

using Engine::GameObject;

// Builds a headless 1280 x 720 world with a themed canvas and its background, and gives tests
// short ways to step frames and tap. A test adds its controls to the canvas, queues mouse or
// finger input, steps the world so that the controls can react, and then reads their state. The
// order matters: input set after the last step has not been seen yet. GoogleTest builds a new
// fixture for each test, so no control, hover or pointer position carries over.
class ThemeTest : public ::testing::Test {
 protected:
  // The screen gets its size before the canvas is made, so anything laid out from here on already
  // finds 1280 x 720.
  ThemeTest() {
    world.screen().width = 1280;
    world.screen().height = 720;
    canvas = &Theme::MakeCanvas(world);
    Theme::MakeBackground(world, *canvas);
  }

  // A screen rectangle is left, top, width, height, with y growing downwards: {100, 50, 200, 40}
  // gives {200, 70}. The result is dereferenced unchecked, so the object must have a rectangle.
  glm::vec2 Centre(GameObject& o) {
    glm::vec4 r = *Engine::UI::ScreenRect(o);
    return {r[0] + r[2] / 2, r[1] + r[3] / 2};
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }
  // Press and release go into separate frames, so the control spends a frame pressed. A tap
  // therefore costs two frames, which matters to tests that read an animation straight after it.
  void Tap(glm::vec2 p) {
    world.input().Push({Engine::PointerPhase::Down, 0, p});
    world.Step();
    world.input().Push({Engine::PointerPhase::Up, 0, p});
    world.Step();
  }

  // Declared before the world because members are built in this order and destroyed in reverse:
  // the backend exists when the world is given it and is still there while the world is torn down.
  Engine::HeadlessBackend backend;
  Engine::World world{backend};
  GameObject* canvas = nullptr;
};

TEST_F(ThemeTest, AButtonLightsUnderTheMouseDarkensAndPunchesWhilePressed) {
  Engine::Button& button = Theme::MakeButton(world, *canvas, "PlayButton", "Play", Theme::Centre({0, 0}));
  GameObject& o = button.gameObject();
  auto* look = o.GetComponent<ButtonLook>();
  auto* shape = o.GetComponent<Engine::Image>();
  ASSERT_NE(look, nullptr);
  int clicks = 0;
  // The handler refers to a local of the test body while the button lives on in the fixture's
  // world, so nothing may click it once the body has ended.
  button.onClick.Subscribe([&] { ++clicks; });
  world.input().SetMousePosition({5, 5});  // far from it
  Frames(2);
  EXPECT_EQ(look->state(), ButtonLook::State::Normal);
  EXPECT_EQ(shape->color, Theme::PRIMARY);

  world.input().SetMousePosition(Centre(o));
  Frames(1);
  EXPECT_EQ(look->state(), ButtonLook::State::Hover);
  // Comparing one channel with the resting colour leaves the strength of the shades free to
  // change. PRIMARY needs a green with room both above and below it.
  EXPECT_GT(shape->color.g, Theme::PRIMARY.g);

  world.input().Push({Engine::PointerPhase::Down, 0, Centre(o)});
  Frames(1);
  EXPECT_EQ(look->state(), ButtonLook::State::Pressed);
  EXPECT_LT(shape->color.g, Theme::PRIMARY.g);
  // Four frames into the press the shrink must be visible yet no deeper than PUNCH. Were PUNCH
  // 0.05, the scale would have to lie between 0.94 and 0.99.
  Frames(3);
  float pressedScale = o.transform().localScale().x;
  EXPECT_LT(pressedScale, 0.99f);
  EXPECT_GT(pressedScale, 1.0f - Theme::PUNCH - 0.01f);
  // Released over the button, so it counts as a click, and the look goes back to Hover because the
  // mouse is still there.
  world.input().Push({Engine::PointerPhase::Up, 0, Centre(o)});
  Frames(30);  // half a second: the punch is over
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 1.0f);
  EXPECT_EQ(look->state(), ButtonLook::State::Hover);

  // The mouse has not moved away, so this also shows that Disabled wins over Hover.
  button.interactable = false;
  Frames(1);
  EXPECT_EQ(look->state(), ButtonLook::State::Disabled);
  EXPECT_LT(shape->color.a, 1.0f);
}

TEST_F(ThemeTest, AButtonUnderAPanelIsNotLitThroughIt) {
  Engine::Button& button = Theme::MakeButton(world, *canvas, "StagesButton", "Stages", Theme::Centre({0, 0}));
  // The panel comes after the button and shares its centre, so the point under the mouse lies in
  // both rectangles.
  Theme::MakePanel(world, *canvas, "Popup", Theme::Centre({0, 0}, {600, 400}), false);
  world.input().SetMousePosition(Centre(button.gameObject()));
  Frames(2);
  EXPECT_EQ(button.gameObject().GetComponent<ButtonLook>()->state(), ButtonLook::State::Normal);
}

TEST_F(ThemeTest, TheSelectedToolKeepsItsLookAcrossFrames) {
  Engine::Button& add = Theme::MakeButton(world, *canvas, "AddBlockTool", "Add", Theme::Centre({-200, 0}),
                                          Theme::ButtonStyle::Secondary, Theme::Icon::AddBlock);
  Engine::Button& remove = Theme::MakeButton(world, *canvas, "RemoveBlockTool", "Remove", Theme::Centre({200, 0}),
                                             Theme::ButtonStyle::Secondary, Theme::Icon::RemoveBlock);
  Theme::SetSelected(add, true);
  Theme::SetSelected(remove, false);
  // Several frames, because a check straight after SetSelected would pass even if the next update
  // put the old colour back.
  Frames(3);
  auto* addShape = add.gameObject().GetComponent<Engine::Image>();
  auto* removeShape = remove.gameObject().GetComponent<Engine::Image>();
  EXPECT_EQ(addShape->color, Theme::PRIMARY);
  EXPECT_EQ(removeShape->color, Theme::SECONDARY);
  // Not by colour alone: the chosen one has a border.
  EXPECT_GT(addShape->outline, 0.0f);
  EXPECT_EQ(removeShape->outline, 0.0f);
  Theme::SetSelected(add, false);
  Frames(1);
  EXPECT_EQ(addShape->color, Theme::SECONDARY);
  EXPECT_EQ(addShape->outline, 0.0f);
  // A colour put on by hand stays, and the states shade it.
  removeShape->color = Theme::SUCCESS;
  Frames(2);
  EXPECT_EQ(removeShape->color, Theme::SUCCESS);
  // The shade has to start from the colour set by hand, not from the style's SECONDARY.
  world.input().SetMousePosition(Centre(remove.gameObject()));
  Frames(1);
  EXPECT_EQ(removeShape->color, ButtonLook::Shade(Theme::SUCCESS, ButtonLook::State::Hover));
  // Exactly the same colour must return: shading an already shaded colour would drift a little
  // with each hover.
  world.input().SetMousePosition({5, 5});
  Frames(1);
  EXPECT_EQ(removeShape->color, Theme::SUCCESS);
}

TEST_F(ThemeTest, AnIconButtonNamesItselfWhenTheMouseRestsOnItButNotAfterATap) {
  Engine::Button& undo = Theme::MakeIconButton(world, *canvas, "UndoButton", Theme::Icon::Undo,
                                               Theme::At({0.5f, 0.0f}, {0.0f, 46.0f}, Theme::ICON_BUTTON_SIZE));
  Theme::SetTooltip(undo, "Undo (Ctrl+Z)");
  GameObject& o = undo.gameObject();
  GameObject* tip = o.FindChild("Tooltip");
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->FindChild("TooltipText")->GetComponent<Engine::Text>()->text, "Undo (Ctrl+Z)");
  world.input().SetMousePosition(Centre(o));
  Frames(6);  // a passing mouse shows nothing
  EXPECT_FALSE(tip->activeSelf());
  // The mouse has now rested for 36 frames, so the delay must end somewhere between 6 and 36
  // frames, about 0.1 to 0.6 seconds.
  Frames(30);
  ASSERT_TRUE(tip->activeSelf());
  // The button is in the lower half: its word stands above it, on screen.
  glm::vec4 tipRect = *Engine::UI::ScreenRect(*tip);
  glm::vec4 buttonRect = *Engine::UI::ScreenRect(o);
  // Top plus height is the word's lower edge. With a top of 600 and a height of 30 it ends at 630,
  // which may pass the button's top by less than half a pixel.
  EXPECT_LT(tipRect[1] + tipRect[3], buttonRect[1] + 0.5f);
  EXPECT_GE(tipRect[0], 0.0f);
  world.input().SetMousePosition({5, 5});
  Frames(1);
  EXPECT_FALSE(tip->activeSelf());

  // A tap (a touch screen's only way to "hover") leaves no word behind.
  Tap(Centre(o));
  // Well beyond the 36 frames that were enough above, so the tap has cancelled the word and not
  // just delayed it.
  Frames(60);
  EXPECT_FALSE(tip->activeSelf());
  // Until the mouse leaves and comes back.
  world.input().SetMousePosition({5, 5});
  // This frame lets the button see the mouse leave. Without it the next step would find the mouse
  // back in place, as if it had never gone.
  Frames(1);
  world.input().SetMousePosition(Centre(o));
  Frames(40);
  EXPECT_TRUE(tip->activeSelf());
}

TEST_F(ThemeTest, ASwitchSaysOnOrOffAndMovesItsKnob) {
  Engine::Toggle& toggle = Theme::MakeToggle(world, *canvas, "MusicToggle", "Music", Theme::Centre({0, 0}, Theme::TOGGLE_SIZE), true);
  GameObject& o = toggle.gameObject();
  GameObject* knob = o.FindChild("Track")->FindChild("Knob");
  auto* state = o.FindChild("Track")->FindChild("State")->GetComponent<Engine::Text>();
  auto* check = knob->FindChild("Check")->GetComponent<Engine::Image>();
  Frames(1);
  EXPECT_EQ(state->text, "On");
  EXPECT_TRUE(check->enabled());
  float knobOnX = Centre(*knob).x;

  Tap(Centre(o));
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(state->text, "Off");
  EXPECT_FALSE(check->enabled());
  // The knob slides rather than jumps: part of the way after the tap, at the far end soon after.
  float sliding = Centre(*knob).x;
  // The tap's second frame handles the release, so the slide is caught near its beginning.
  EXPECT_LT(sliding, knobOnX - 1.0f);
  Frames(30);
  float knobOffX = Centre(*knob).x;
  EXPECT_LT(knobOffX, sliding - 1.0f);
  EXPECT_LT(knobOffX, knobOnX - 40.0f);

  Tap(Centre(o));
  EXPECT_TRUE(toggle.isOn());
  EXPECT_EQ(state->text, "On");
  Frames(30);  // the press's punch and the slide are over
  EXPECT_NEAR(Centre(*knob).x, knobOnX, 0.5f);
}

TEST_F(ThemeTest, HeartsEmptyByShapeAsLivesGo) {
  GameObject& bar = world.CreateObject("HealthBar", canvas);
  bar.AddComponent<Engine::RectTransform>().sizeDelta = {300, 60};
  auto& lives = bar.AddComponent<Engine::Slider>();
  lives.maxValue = 5;
  lives.wholeNumbers = true;
  // The slider is filled before the hearts exist, so they have to take their first look from its
  // value and not from a change event.
  lives.SetValueWithoutNotify(5);
  LivesHearts& hearts = Theme::MakeHearts(world, bar, lives, 5);
  ASSERT_EQ(hearts.Hearts.size(), 5u);
  // Writes one letter per heart in list order, so 3 lives of 5 read "FFFee". A sprite with any
  // other name shows as '?' and fails the comparison.
  auto sprites = [&] {
    std::string s;
    for (Engine::Image* h : hearts.Hearts) s += h->sprite->name == "Heart" ? 'F' : h->sprite->name == "HeartEmpty" ? 'e' : '?';
    return s;
  };
  Frames(1);
  EXPECT_EQ(sprites(), "FFFFF");
  lives.SetValue(3);
  Frames(1);
  EXPECT_EQ(sprites(), "FFFee");
  // Index 2 is the last full heart and index 3 the first empty one.
  EXPECT_NE(hearts.Hearts[3]->color, hearts.Hearts[2]->color);
  lives.SetValue(0);
  Frames(1);
  EXPECT_EQ(sprites(), "eeeee");
  // Side by side in one row, left to right.
  EXPECT_LT(Centre(hearts.Hearts[0]->gameObject()).x, Centre(hearts.Hearts[1]->gameObject()).x);
  EXPECT_FLOAT_EQ(Centre(hearts.Hearts[0]->gameObject()).y, Centre(hearts.Hearts[4]->gameObject()).y);
}

TEST_F(ThemeTest, APanelFadesInEachTimeItIsShownAndTakesATapAtOnce) {
  GameObject& panel = Theme::MakePanel(world, *canvas, "WonPanel", Theme::Centre({0, 0}, {600, 400}));
  Engine::Button& next = Theme::MakeButton(world, panel, "NextStageButton", "Next stage", Theme::Centre({0, -100}));
  int clicks = 0;
  next.onClick.Subscribe([&] { ++clicks; });
  auto* fader = panel.GetComponent<Engine::Fader>();
  ASSERT_NE(fader, nullptr);
  Frames(1);
  EXPECT_GT(fader->alpha, 0.0f);
  EXPECT_LT(fader->alpha, 0.5f);
  EXPECT_TRUE(Engine::UI::IsVisible(next.gameObject()));
  Frames(30);
  EXPECT_FLOAT_EQ(fader->alpha, 1.0f);

  panel.SetActive(false);
  // A frame passes while the panel is hidden, so that hiding and showing are not folded into one
  // step.
  Frames(1);
  panel.SetActive(true);
  Tap(Centre(next.gameObject()));
  // The alpha had reached 1, so a value under 0.5 proves that the fade began again, and the click
  // below landed while it was still running.
  EXPECT_LT(fader->alpha, 0.5f);
  EXPECT_EQ(clicks, 1);
}

TEST(ToolBackdrop, ThePuzzlesGradientEasesIntoTheColourOfTheChosenTool) {
  TestSupport::PuzzleWorld p(TestSupport::MakeStage({3, 1, 1}));
  p.Frames(1);
  Engine::GameObject* backdrop = p.Find("Backdrop");
  ASSERT_NE(backdrop, nullptr);
  auto* tint = backdrop->FindChild("Background")->GetComponent<ToolBackdrop>();
  auto* gradient = backdrop->FindChild("Background")->GetComponent<Engine::Image>();
  ASSERT_NE(tint, nullptr);
  const Engine::Color breaking = p.stage().BreakingMaterial->color();
  const Engine::Color painting = p.stage().PaintingMaterial->color();
  // If the two materials had the same colour, the checks on the gradient's change would mean
  // nothing.
  ASSERT_NE(breaking, painting);
  EXPECT_EQ(*gradient->gradientBottom, breaking);
  ASSERT_EQ(p.Play("tap-ui BreakButton\nwait 1"), 0);
  // On its way, not there at once...
  EXPECT_NE(*gradient->gradientBottom, painting);
  EXPECT_NE(*gradient->gradientBottom, breaking);
  // ...and there within a moment.
  p.Seconds(0.5f);
  // Exact equality: the easing must land on the colour, not just come ever closer to it.
  EXPECT_EQ(*gradient->gradientBottom, painting);
  // The top of the gradient is a darker shade of the same.
  EXPECT_LT(gradient->color.r, painting.r);
}

// A theme icon without a picture would come out as a plain coloured square.
TEST(ThemeIcons, EveryIconAButtonCanShowHasAPictureWithInkInsideItsSquare) {
  Look::RegisterIconPictures();
  // Walks the enum by number, both ends included. The icons must stay consecutive, and one added
  // before Back or after HeartBroken would not be tested.
  for (int i = static_cast<int>(Theme::Icon::Back); i <= static_cast<int>(Theme::Icon::HeartBroken); ++i) {
    const std::string name = Theme::IconName(static_cast<Theme::Icon>(i));
    SCOPED_TRACE(name);
    EXPECT_GE(Engine::IconAtlas::Find(name), 0);
    float inside = 1.0f;
    // Keeps the smallest distance over a grid of samples 0.05 apart. Below zero is ink, so one
    // sample inside the drawing is enough, but a stroke thinner than the spacing could slip
    // between them.
    for (float y = -0.45f; y <= 0.45f; y += 0.05f)
      for (float x = -0.45f; x <= 0.45f; x += 0.05f) inside = std::min(inside, Look::IconDistance(name, {x, y}));
    EXPECT_LT(inside, 0.0f);
    // The corner of the square must stay empty, which a picture filling the whole square would
    // fail.
    EXPECT_GT(Look::IconDistance(name, {0.5f, 0.5f}), 0.0f);
  }
}

}  // namespace
}  // namespace Game::App
