// The mouse and keyboard of the desktop, played through the engine as a player makes them:
// held clicks, the right button, the wheel, panning, the keys and the starting framing.
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "input/CameraController.h"
#include "input/HandleRail.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/ui/UI.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::GameInput;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;

std::string At(glm::vec2 p) {
  std::ostringstream s;
  s << p.x << " " << p.y;
  return s.str();
}

// Where the grid's centre shows on screen.
glm::vec2 GridCentre(PuzzleWorld& p) { return p.ScreenPoint(p.stage().gameObject()); }

TEST(DesktopControls, AClickHeldForASecondStillBreaksTheBlock) {
  PuzzleWorld p(MakeStage({3, 1, 1}));
  ASSERT_EQ(p.Play("wait 1\ntap-block 1 0 0 hold 60\nwait 1"), 0);
  EXPECT_TRUE(p.Block(1, 0, 0).IsBroken);
}

TEST(DesktopControls, TheRightButtonPaintsAndUnpaintsWhateverTheTool) {
  PuzzleWorld p(MakeStage({3, 1, 1}));
  ASSERT_EQ(p.Play("wait 1\ntap-block 1 0 0 right\nwait 1"), 0);
  EXPECT_TRUE(p.input().breakMode);
  EXPECT_TRUE(p.Block(1, 0, 0).painted());
  EXPECT_FALSE(p.Block(1, 0, 0).IsBroken);
  ASSERT_EQ(p.Play("tap-ui BreakButton\ntap-block 1 0 0 right hold 30\nwait 1"), 0);
  EXPECT_FALSE(p.input().breakMode);
  EXPECT_FALSE(p.Block(1, 0, 0).painted());
  // A right click on a control neither presses it nor paints through it.
  const glm::vec4 r = *Engine::UI::ScreenRect(*p.Find("PaintButton"));
  ASSERT_EQ(p.Play("tap " + At({r.x + r.z * 0.5f, r.y + r.w * 0.5f}) + " right\nwait 1"), 0);
  EXPECT_FALSE(p.input().breakMode);
}

TEST(DesktopControls, OneWheelNotchZoomsByTheSameFactorAt30And120FramesASecond) {
  for (float fps : {30.0f, 120.0f}) {
    SCOPED_TRACE(fps);
    PuzzleWorld::Options options;
    options.dt = 1.0f / fps;
    PuzzleWorld p(MakeStage({6, 6, 6}), options);
    p.Frames(1);
    const float start = p.input().Scale;
    ASSERT_EQ(p.Play("wheel 1\nwait 3"), 0);
    EXPECT_NEAR(p.input().Scale / start, GameInput::ZOOM_PER_NOTCH, 1e-5f);
    ASSERT_EQ(p.Play("wheel -3\nwait 1"), 0);
    EXPECT_NEAR(p.input().Scale / start, std::pow(GameInput::ZOOM_PER_NOTCH, -2.0f), 1e-5f);
    ASSERT_EQ(p.Play("wheel 0.1\nwait 1"), 0);  // a tiny movement is ignored
    EXPECT_NEAR(p.input().Scale / start, std::pow(GameInput::ZOOM_PER_NOTCH, -2.0f), 1e-5f);
  }
}

TEST(DesktopControls, TheWheelZoomsTowardsThePointer) {
  PuzzleWorld p(MakeStage({6, 6, 6}));
  p.Frames(1);
  // A corner block off the middle: under the pointer before and after the zoom.
  auto& corner = p.Block(5, 5, 0).gameObject();
  const glm::vec2 before = p.ScreenPoint(corner);
  const float spread = glm::distance(GridCentre(p), before);
  ASSERT_EQ(p.Play("wheel 3 " + At(before) + "\nwait 1"), 0);
  const float zoom = p.input().Scale / p.input().defaultScale;
  EXPECT_NEAR(zoom, std::pow(GameInput::ZOOM_PER_NOTCH, 3.0f), 1e-4f);
  const glm::vec2 after = p.ScreenPoint(corner);
  EXPECT_NEAR(after.x, before.x, 0.5f);
  EXPECT_NEAR(after.y, before.y, 0.5f);
  EXPECT_NEAR(glm::distance(GridCentre(p), before), spread * zoom, 0.5f) << "the rest spreads out from it";
}

TEST(DesktopControls, APinchZoomsAboutThePointBetweenTheFingers) {
  PuzzleWorld p(MakeStage({6, 6, 6}));
  p.Frames(1);
  // The script's fingers part around the middle of the screen: what is there stays there.
  const glm::vec2 middle(640.0f, 360.0f);
  const glm::vec3 world = Engine::Camera::Main(p.world())->ScreenToWorldPoint(glm::vec3(middle, 1.0f));
  const glm::vec3 local = p.stage().transform().InverseTransformPoint(world);
  ASSERT_EQ(p.Play("pinch 1.6 20\nwait 1"), 0);
  EXPECT_GT(p.input().Scale, p.input().defaultScale * 1.2f);
  const glm::vec2 now = p.ScreenPoint(p.stage().gameObject(), local);
  EXPECT_NEAR(now.x, middle.x, 1.0f);
  EXPECT_NEAR(now.y, middle.y, 1.0f);
}

TEST(DesktopControls, ARightOrMiddleDragPansWithinReachAndHomeRefits) {
  PuzzleWorld p(MakeStage({4, 4, 4}));
  p.Frames(1);
  GameInput& in = p.input();
  const glm::vec2 home = GridCentre(p);
  const glm::vec2 turn = in.Rotation;
  ASSERT_EQ(p.Play("drag 640 600 760 560 20 right\nwait 1"), 0);
  const glm::vec2 moved = GridCentre(p) - home;
  // The slop is not part of the pan; the rest of the movement is, in the same direction.
  EXPECT_GT(moved.x, 90.0f);
  EXPECT_LT(moved.y, -25.0f);
  EXPECT_EQ(in.Rotation, turn) << "a pan does not turn the grid";
  ASSERT_EQ(p.Play("drag 640 600 640 700 20 middle\nwait 1"), 0);
  EXPECT_GT(GridCentre(p).y - home.y - moved.y, 60.0f);
  // Flung far away, the grid's centre stops at the edge of the space between the strips.
  ASSERT_EQ(p.Play("drag 100 400 1200 400 20 right\ndrag 100 400 1200 400 20 right\nwait 1"), 0);
  const Game::Scripts::Box2 area = p.world().FindObjectOfType<Game::Scripts::CameraController>()->ViewArea();
  const glm::vec3 centre = p.stage().transform().position();
  EXPECT_LE(centre.x, area.center.x + area.size.x * 0.5f + 1e-4f);
  EXPECT_GT(GridCentre(p).x, home.x + 100.0f);
  ASSERT_EQ(p.Play("wheel 4\nkey home\nwait 1"), 0);
  EXPECT_NEAR(GridCentre(p).x, home.x, 0.5f);
  EXPECT_NEAR(GridCentre(p).y, home.y, 0.5f);
  EXPECT_FLOAT_EQ(in.Scale, in.defaultScale);
}

TEST(DesktopControls, ADoubleTapOnEmptySpaceRefits) {
  PuzzleWorld p(MakeStage({4, 4, 4}));
  p.Frames(1);
  const glm::vec2 home = GridCentre(p);
  ASSERT_EQ(p.Play("wheel 3 700 300\ndrag 640 600 760 600 10 right\nwait 30"), 0);
  ASSERT_GT(glm::distance(GridCentre(p), home), 50.0f);
  ASSERT_EQ(p.Play("tap 160 420\nwait 30\ntap 160 420\nwait 1"), 0);  // too slow: two taps
  ASSERT_GT(glm::distance(GridCentre(p), home), 50.0f);
  ASSERT_EQ(p.Play("tap 160 420\nwait 5\ntap 162 421\nwait 1"), 0);
  EXPECT_NEAR(glm::distance(GridCentre(p), home), 0.0f, 0.5f);
}

TEST(DesktopControls, TheKeysDoWhatTheControlsTableSays) {
  struct Case {
    const char* key;
    std::function<void(PuzzleWorld&)> check;
  };
  const float step = GameInput::KEY_TURN_DEGREES;
  // Each case starts from a fresh 5 x 3 x 4 stage after one frame.
  const Case cases[] = {
      {"space", [](PuzzleWorld& p) { EXPECT_FALSE(p.input().breakMode); }},
      {"tab", [](PuzzleWorld& p) { EXPECT_FALSE(p.input().breakMode); }},
      {"left", [=](PuzzleWorld& p) { EXPECT_FLOAT_EQ(p.input().Rotation.y, p.input().defaultRotation.y + step); }},
      {"right", [=](PuzzleWorld& p) { EXPECT_FLOAT_EQ(p.input().Rotation.y, p.input().defaultRotation.y - step); }},
      {"up", [=](PuzzleWorld& p) { EXPECT_FLOAT_EQ(p.input().Rotation.x, p.input().defaultRotation.x + step); }},
      {"down", [=](PuzzleWorld& p) { EXPECT_FLOAT_EQ(p.input().Rotation.x, p.input().defaultRotation.x - step); }},
      {"]", [](PuzzleWorld& p) { EXPECT_EQ(p.stage().CurrentHideState.x, 4); }},
      {"pagedown", [](PuzzleWorld& p) { EXPECT_EQ(p.stage().CurrentHideState.x, 4); }},
      {".", [](PuzzleWorld& p) { EXPECT_EQ(p.stage().CurrentHideState.z, 3); }},
      {"+", [](PuzzleWorld& p) { EXPECT_NEAR(p.input().Scale / p.input().defaultScale, GameInput::ZOOM_PER_NOTCH, 1e-5f); }},
      {"-", [](PuzzleWorld& p) { EXPECT_NEAR(p.input().defaultScale / p.input().Scale, GameInput::ZOOM_PER_NOTCH, 1e-5f); }},
      {"f1", [](PuzzleWorld& p) { EXPECT_TRUE(p.Find("HelpOverlay")->activeSelf()); }},
      {"?", [](PuzzleWorld& p) { EXPECT_TRUE(p.Find("HelpOverlay")->activeSelf()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    PuzzleWorld p(MakeStage({5, 3, 4}));
    p.Frames(1);
    ASSERT_FALSE(p.Find("HelpOverlay")->activeSelf());
    ASSERT_EQ(p.Play(std::string("key ") + c.key + "\nwait 1"), 0);
    c.check(p);
  }
}

TEST(DesktopControls, TheListOfControlsClosesByItsKeyAClickOrTheBackKeyWhichThenLeavesNothing) {
  PuzzleWorld p(MakeStage({3, 1, 1}));
  ASSERT_EQ(p.Play("wait 1\ntap-ui HelpButton\nwait 1"), 0);
  Engine::GameObject& help = *p.Find("HelpOverlay");
  ASSERT_TRUE(help.activeSelf());
  ASSERT_EQ(p.Play("tap 640 400\nwait 1"), 0);
  EXPECT_FALSE(help.activeSelf()) << "a click anywhere on it";
  EXPECT_FALSE(p.Block(1, 0, 0).IsBroken) << "and the click does not reach the grid";
  ASSERT_EQ(p.Play("key f1\nwait 1\nkey escape\nwait 30"), 0);
  EXPECT_FALSE(help.activeSelf());
  EXPECT_EQ(p.world().activeScene().name(), "Puzzle");
  EXPECT_EQ(p.Find("Popup"), nullptr) << "the back key only closed the list";
}

// Under the dim the list must not cut across the strips: a panel reaching into the lives
// row hid half of four hearts and left the fifth, past its edge, whole and looking brighter.
TEST(DesktopControls, TheListOfControlsKeepsClearOfTheStripsAndHoldsEveryRow) {
  const glm::ivec2 windows[] = {{1280, 720}, {1920, 1080}, {1280, 1024}, {540, 1170}};
  for (glm::ivec2 window : windows) {
    SCOPED_TRACE(std::to_string(window.x) + "x" + std::to_string(window.y));
    PuzzleWorld::Options options;
    options.window = window;
    PuzzleWorld p(MakeStage({5, 3, 4}), options);
    ASSERT_EQ(p.Play("wait 1\nkey f1\nwait 1"), 0);
    Engine::GameObject* panel = p.Find("HelpPanel");
    ASSERT_NE(panel, nullptr);
    const glm::vec4 box = *Engine::UI::ScreenRect(*panel);
    auto overlaps = [&](const glm::vec4& r) {
      return r.x < box.x + box.z && box.x < r.x + r.z && r.y < box.y + box.w && box.y < r.y + r.w;
    };
    for (const char* name : {"Heart_1", "Heart_2", "Heart_3", "Heart_4", "Heart_5", "MenuButton", "HelpButton",
                             "BreakButton", "ClearZerosButton", "UndoButton"}) {
      Engine::GameObject* o = p.Find(name);
      ASSERT_NE(o, nullptr) << name;
      EXPECT_FALSE(overlaps(*Engine::UI::ScreenRect(*o))) << name << " lies under the list";
    }
    // Shorter rows must still hold their text: every label inside the panel, none on another.
    std::vector<glm::vec4> keys;
    for (const auto& child : panel->children()) {
      const glm::vec4 r = *Engine::UI::ScreenRect(*child);
      EXPECT_GE(r.y, box.y) << child->name;
      EXPECT_LE(r.y + r.w, box.y + box.w) << child->name;
      if (child->name == "HelpKeys") keys.push_back(r);
    }
    ASSERT_FALSE(keys.empty());
    for (std::size_t i = 1; i < keys.size(); ++i) EXPECT_GE(keys[i].y, keys[i - 1].y + keys[i - 1].w) << "row " << i;
  }
}

TEST(DesktopControls, SliceKeysPeelOneSliceAtATimeAndPutItBack) {
  PuzzleWorld p(MakeStage({5, 3, 4}));
  p.Frames(1);
  ASSERT_EQ(p.Play("key ]\nkey ]\nkey .\nwait 1"), 0);
  EXPECT_EQ(p.stage().CurrentHideState, glm::ivec3(3, 3, 3));
  EXPECT_TRUE(p.Block(2, 0, 3).gameObject().activeSelf());
  EXPECT_FALSE(p.Block(3, 0, 3).gameObject().activeSelf());
  EXPECT_FALSE(p.Block(0, 0, 0).gameObject().activeSelf());
  // Down to the last slice and no further.
  ASSERT_EQ(p.Play("key ]\nkey ]\nkey ]\nkey ]\nwait 1"), 0);
  EXPECT_EQ(p.stage().CurrentHideState.x, 1);
  ASSERT_EQ(p.Play("key [\nkey pageup\nkey pageup\nkey pageup\nkey [\nkey ,\nwait 1"), 0);
  EXPECT_EQ(p.stage().CurrentHideState, glm::ivec3(6, 3, 4));
  EXPECT_NEAR(p.input().HandlerX->transform().localPosition().x, 3.5f, 1e-5f) << "back where it started";
  // The same keys move the handle the drag moves: a drag from there goes on from it.
  ASSERT_EQ(p.Play("drag-handle x 2\nwait 1"), 0);
  EXPECT_EQ(p.stage().CurrentHideState.x, 3);
}

TEST(DesktopControls, TheTopHandlePeelsLayersOffTheTopAndIsAbsentOnAFlatStage) {
  PuzzleWorld p(MakeStage({3, 4, 2}));
  p.Frames(1);
  ASSERT_TRUE(p.input().HandlerY->activeSelf());
  ASSERT_EQ(p.Play("drag-handle y 3\nwait 1"), 0);
  EXPECT_EQ(p.stage().CurrentHideState, glm::ivec3(4, 1, 2));  // x: the X handle where it started
  EXPECT_TRUE(p.Block(1, 0, 1).gameObject().activeSelf());
  EXPECT_FALSE(p.Block(1, 1, 1).gameObject().activeSelf());
  ASSERT_EQ(p.Play("drag-handle y -1\nwait 1"), 0);
  EXPECT_EQ(p.stage().CurrentHideState.y, 2);

  PuzzleWorld flat(MakeStage({4, 1, 4}));
  flat.Frames(1);
  EXPECT_FALSE(flat.input().HandlerY->activeSelf());
  EXPECT_EQ(flat.Play("drag-handle y 1"), 1);
}

// Whether the grid's outline and the handles' knobs (lit, so at their largest) are wholly on
// the screen and apart from every control.
bool FramedClear(PuzzleWorld& p, glm::ivec2 window) {
  std::vector<std::pair<glm::vec2, glm::vec2>> boxes;
  auto box = [&](Engine::GameObject& o, glm::vec3 half) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec2 s = p.ScreenPoint(o, glm::vec3((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f) * half);
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
    boxes.emplace_back(lo, hi);
  };
  box(p.stage().gameObject(), glm::vec3(p.stage().size()) * 0.5f);
  for (Engine::GameObject* h : {p.input().HandlerX, p.input().HandlerY, p.input().HandlerZ})
    if (h->activeInHierarchy()) box(*h, glm::vec3(0.5f * Game::Scripts::HandleRail::HIGHLIGHT_SCALE));
  for (const auto& [lo, hi] : boxes) {
    if (lo.x < 0.0f || lo.y < 0.0f || hi.x > static_cast<float>(window.x) || hi.y > static_cast<float>(window.y))
      return false;
    for (const char* name : {"BreakButton", "ClearZerosButton", "UndoButton", "HelpButton", "MenuButton", "HealthBar",
                             "StageClock"}) {
      const glm::vec4 r = *Engine::UI::ScreenRect(*p.Find(name));
      if (!(hi.x <= r.x || lo.x >= r.x + r.z || hi.y <= r.y || lo.y >= r.y + r.w)) return false;
    }
  }
  return true;
}

// Each handle's knob, lit larger, on the screen, clear of every button, and grabbable: a ray
// through its middle meets it and no control is there. (The lives and the clock take no
// clicks; the framing keeps clear of them too, but a knob grazing one is still grabbed.)
bool KnobsClear(PuzzleWorld& p, glm::ivec2 window, std::string* which = nullptr) {
  for (Engine::GameObject* h : {p.input().HandlerX, p.input().HandlerY, p.input().HandlerZ}) {
    if (!h->activeInHierarchy()) continue;
    glm::vec2 lo(1e9f), hi(-1e9f);
    const float c = 0.5f * Game::Scripts::HandleRail::HIGHLIGHT_SCALE;
    for (int i = 0; i < 8; ++i) {
      const glm::vec2 s = p.ScreenPoint(*h, glm::vec3((i & 1) ? c : -c, (i & 2) ? c : -c, (i & 4) ? c : -c));
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
    bool clear = lo.x >= 0.0f && lo.y >= 0.0f && hi.x <= static_cast<float>(window.x) && hi.y <= static_cast<float>(window.y);
    for (const char* name : {"BreakButton", "ClearZerosButton", "UndoButton", "HelpButton", "MenuButton"}) {
      const glm::vec4 r = *Engine::UI::ScreenRect(*p.Find(name));
      if (!(hi.x <= r.x || lo.x >= r.x + r.z || hi.y <= r.y || lo.y >= r.y + r.w)) clear = false;
    }
    const glm::vec2 middle = p.ScreenPoint(*h);
    Engine::RaycastHit hit;
    if (!Engine::Physics::Raycast(p.world(), Engine::Camera::Main(p.world())->ScreenPointToRay(middle),
                                  GameInput::RAY_LENGTH, ~p.input().AuxiliarLayer, &hit) ||
        hit.gameObject != h || Engine::UI::IsPointerOverUI(p.world(), middle))
      clear = false;
    if (!clear) {
      if (which) *which = h->name;
      return false;
    }
  }
  return true;
}

// Every second arrow-key step of a whole turn, at the start tilt and three steps up (seen from
// the other side): true when the knobs are clear at each; `where` names the first that is not.
bool KnobsClearAtEveryTurn(PuzzleWorld& p, glm::ivec2 window, std::string* where) {
  for (int tilt = 0; tilt < 2; ++tilt) {
    if (tilt == 1 && p.Play("key up\nkey up\nkey up\nwait 2") != 0) return false;
    for (int k = 0; k < 12; ++k) {
      std::string which;
      if (!KnobsClear(p, window, &which)) {
        *where = which + " at tilt " + std::to_string(p.input().Rotation.x) + ", turn " + std::to_string(p.input().Rotation.y);
        p.Play("key home\nwait 2");
        return false;
      }
      if (p.Play("key left\nkey left\nwait 1") != 0) return false;
    }
  }
  return true;
}

TEST(DesktopControls, TheHandlesStayOnScreenAndGrabbableAtEveryTurnAndTheStartKeepsNoRoomItNeedNot) {
  struct Case {
    glm::ivec2 window;
    TestSupport::V3 size;
    bool tight;  // the start is as large as the knobs and controls allow (with the framing's gap)
  };
  const Case cases[] = {{{1280, 720}, {20, 20, 20}, true},
                        {{540, 1170}, {20, 20, 20}, true},
                        {{540, 1170}, {5, 3, 4}, true},
                        {{1280, 720}, {8, 2, 12}, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + " wide, " + std::to_string(c.size.x) + "x" + std::to_string(c.size.y) +
                 "x" + std::to_string(c.size.z));
    PuzzleWorld::Options options;
    options.window = c.window;
    PuzzleWorld p(MakeStage(c.size), options);
    p.Frames(2);
    std::string where;
    EXPECT_TRUE(KnobsClearAtEveryTurn(p, c.window, &where)) << where;
    if (!c.tight) continue;
    // One zoom notch larger, the grid at the start or a knob at some turn is off the screen or
    // under a control.
    PuzzleWorld q(MakeStage(c.size), options);
    q.Frames(2);
    ASSERT_EQ(q.Play("key +\nwait 2"), 0);
    EXPECT_FALSE(FramedClear(q, c.window) && KnobsClearAtEveryTurn(q, c.window, &where)) << "a notch larger still fits";
  }
}

TEST(DesktopControls, HomeFitsWhatIsLeftShownOnceSlicesAreHidden) {
  PuzzleWorld::Options options;
  options.window = glm::ivec2(1280, 720);
  PuzzleWorld p(MakeStage({8, 8, 8}), options);
  p.Frames(2);
  const float start = p.input().Scale;
  // Six slices off the side: two stand, framed as if the whole box still stood.
  ASSERT_EQ(p.Play("key ]\nkey ]\nkey ]\nkey ]\nkey ]\nkey ]\nwait 2\nkey home\nwait 2"), 0);
  EXPECT_GT(p.input().Scale, 1.3f * start) << "the two slices left are framed larger";
  // They stand in the middle of the view area, all on the screen.
  glm::vec2 lo(1e9f), hi(-1e9f);
  for (int x = 0; x < 2; ++x)
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f);
      for (glm::ivec2 yz : {glm::ivec2(0, 0), glm::ivec2(7, 7), glm::ivec2(0, 7), glm::ivec2(7, 0)}) {
        const glm::vec2 s = p.ScreenPoint(p.Block(x, yz.x, yz.y).gameObject(), corner);
        lo = glm::min(lo, s);
        hi = glm::max(hi, s);
      }
    }
  const Game::Scripts::Box2 area = p.world().FindObjectOfType<Game::Scripts::CameraController>()->ViewArea();
  const glm::vec3 middle = Engine::Camera::Main(p.world())->WorldToScreenPoint(area.center);
  EXPECT_NEAR((lo.x + hi.x) * 0.5f, middle.x, 40.0f);
  EXPECT_NEAR((lo.y + hi.y) * 0.5f, middle.y, 40.0f);
  EXPECT_GE(lo.x, 0.0f);
  EXPECT_LE(hi.y, 720.0f);
  // With every slice back, Home frames the whole box again.
  ASSERT_EQ(p.Play("key [\nkey [\nkey [\nkey [\nkey [\nkey [\nwait 2\nkey home\nwait 2"), 0);
  EXPECT_NEAR(p.input().Scale, start, 1e-4f);
}

TEST(DesktopControls, HomeGivesTheStartBack) {
  PuzzleWorld::Options options;
  options.window = glm::ivec2(1280, 720);
  PuzzleWorld p(MakeStage({20, 20, 20}), options);
  p.Frames(1);
  ASSERT_TRUE(FramedClear(p, options.window));
  const float start = p.input().Scale;
  ASSERT_EQ(p.Play("key +\nkey +\nwait 2\nkey home\nwait 2"), 0);
  EXPECT_FLOAT_EQ(p.input().Scale, start);
  EXPECT_TRUE(FramedClear(p, options.window));
}

TEST(DesktopControls, TheStartingFramingFillsTheScreenClearOfTheControlsInBothOrientations) {
  for (glm::ivec2 window : {glm::ivec2(1280, 720), glm::ivec2(540, 1170)}) {
    SCOPED_TRACE(window.x);
    PuzzleWorld::Options options;
    options.window = window;
    PuzzleWorld p(MakeStage({20, 20, 20}), options);
    p.Frames(1);
    // The grid's outline on screen, from its eight corners.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner((i & 1) ? 10.0f : -10.0f, (i & 2) ? 10.0f : -10.0f, (i & 4) ? 10.0f : -10.0f);
      const glm::vec2 s = p.ScreenPoint(p.stage().gameObject(), corner);
      lo = glm::min(lo, s);
      hi = glm::max(hi, s);
    }
    const glm::vec2 size = hi - lo;
    // On the screen, clear of every control, and filling the space the controls leave.
    EXPECT_GE(lo.x, 0.0f);
    EXPECT_LE(hi.x, static_cast<float>(window.x));
    EXPECT_GE(lo.y, 0.0f);
    EXPECT_LE(hi.y, static_cast<float>(window.y));
    // The handles' knobs where they stand once placed, from their cubes' corners, lit larger.
    std::vector<std::pair<glm::vec2, glm::vec2>> knobs;
    for (Engine::GameObject* h : {p.input().HandlerX, p.input().HandlerY, p.input().HandlerZ}) {
      glm::vec2 klo(1e9f), khi(-1e9f);
      for (int i = 0; i < 8; ++i) {
        const float c = 0.5f * Game::Scripts::HandleRail::HIGHLIGHT_SCALE;
        const glm::vec2 s = p.ScreenPoint(*h, glm::vec3((i & 1) ? c : -c, (i & 2) ? c : -c, (i & 4) ? c : -c));
        klo = glm::min(klo, s);
        khi = glm::max(khi, s);
      }
      knobs.emplace_back(klo, khi);
      {
        EXPECT_GE(klo.x, 0.0f) << h->name;
        EXPECT_LE(khi.x, static_cast<float>(window.x)) << h->name;
        EXPECT_GE(klo.y, 0.0f) << h->name;
        EXPECT_LE(khi.y, static_cast<float>(window.y)) << h->name;
      }
    }
    for (const char* name : {"BreakButton", "ClearZerosButton", "UndoButton", "HelpButton", "MenuButton", "HealthBar",
                             "StageClock"}) {
      SCOPED_TRACE(name);
      const glm::vec4 r = *Engine::UI::ScreenRect(*p.Find(name));
      auto apart = [&](glm::vec2 a, glm::vec2 b) { return b.x <= r.x || a.x >= r.x + r.z || b.y <= r.y || a.y >= r.y + r.w; };
      EXPECT_TRUE(apart(lo, hi)) << "the grid runs under the control";
      for (const auto& [klo, khi] : knobs) EXPECT_TRUE(apart(klo, khi)) << "a handle's knob is under the control";
    }
    const Game::Scripts::Box2 area = p.world().FindObjectOfType<Game::Scripts::CameraController>()->ViewArea();
    const auto* camera = Engine::Camera::Main(p.world());
    const glm::vec3 top = camera->WorldToScreenPoint(area.center + glm::vec3(0.0f, area.size.y * 0.5f, 0.0f));
    const glm::vec3 bottom = camera->WorldToScreenPoint(area.center - glm::vec3(0.0f, area.size.y * 0.5f, 0.0f));
    // A phone keeps room at the sides for the knobs of every turn.
    if (window.x < window.y) EXPECT_GT(size.x, 0.6f * static_cast<float>(window.x)) << "fills the width of a phone";
    else EXPECT_GT(size.y, 0.9f * (bottom.y - top.y)) << "fills the height between the strips, or more";
  }
}

}  // namespace
