// Drag, pinch and tap recognised from pointer events, frame by frame, as a finger makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Gestures.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

// One set of recognisers and what they reported, as "tap 10,20" or "drag 5,-3".
struct Recorder {
  explicit Recorder(World& world, const std::string& name = "gestures") {
    GameObject& o = world.CreateObject(name);
    object = &o;
    drag = &o.AddComponent<DragGesture>();
    pinch = &o.AddComponent<PinchGesture>();
    tap = &o.AddComponent<TapGesture>();
    drag->Started.Subscribe([this](DragGesture& g) { Log("drag-start", g.ScreenPosition()); });
    drag->Changed.Subscribe([this](DragGesture& g) { Log("drag", g.DeltaPosition()); });
    drag->Completed.Subscribe([this](DragGesture& g) { Log("drag-end", g.ScreenPosition()); });
    pinch->Started.Subscribe([this](PinchGesture&) { log.push_back("pinch-start"); });
    pinch->Changed.Subscribe([this](PinchGesture& g) { log.push_back("pinch " + std::to_string(g.DeltaScale()).substr(0, 4)); });
    pinch->Completed.Subscribe([this](PinchGesture&) { log.push_back("pinch-end"); });
    tap->Tapped.Subscribe([this](TapGesture& g) { Log("tap", g.ScreenPosition()); });
  }
  void Log(const std::string& what, glm::vec2 v) {
    log.push_back(what + " " + std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y)));
  }
  std::vector<std::string> Take() { return std::exchange(log, {}); }

  GameObject* object;
  DragGesture* drag;
  PinchGesture* pinch;
  TapGesture* tap;
  std::vector<std::string> log;
};

class GesturesTest : public ::testing::Test {
 protected:
  void Down(int finger, float x, float y) { world.input().Push({PointerPhase::Down, finger, {x, y}}); }
  void Move(int finger, float x, float y) { world.input().Push({PointerPhase::Move, finger, {x, y}}); }
  void Up(int finger, float x, float y) { world.input().Push({PointerPhase::Up, finger, {x, y}}); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world.Step();
  }

  HeadlessBackend backend{1.0f / 60.0f};
  World world{backend};
  Recorder r{world};
};

using Log = std::vector<std::string>;

TEST_F(GesturesTest, OnlyAShortStillPressIsATap) {
  struct Case {
    const char* what;
    int framesHeld;  // at 60 frames a second
    float wobble;    // pixels moved while down
    bool tap;
  };
  const Case cases[] = {
      {"down and up in one frame", 0, 0, true},
      {"a quick tap", 6, 0, true},
      {"a tap that wobbles inside the slop", 10, 7, true},
      {"held just under the limit", 17, 0, true},
      {"a slow long press", 30, 0, false},
      {"a press that moves past the slop", 6, 14, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    r.Take();
    Down(0, 200, 300);
    if (c.framesHeld > 0) {
      Frames(1);
      Move(0, 200 + c.wobble, 300);
      Frames(c.framesHeld - 1);
    }
    Up(0, 200 + c.wobble, 300);
    Frames(1);
    Log log = r.Take();
    bool tapped = std::find(log.begin(), log.end(), "tap " + std::to_string(200 + static_cast<int>(c.wobble)) + ",300") != log.end();
    EXPECT_EQ(tapped, c.tap);
  }
}

TEST_F(GesturesTest, TheSlopIsInDensityIndependentPixels) {
  world.screen().dpiScale = 3;  // a dense phone screen: 30 pixels of slop
  Down(0, 100, 100);
  Frames(1);
  Move(0, 125, 100);
  Frames(1);
  Up(0, 125, 100);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"tap 125,100"}));
}

TEST_F(GesturesTest, ADragStartsPastTheSlopAndReportsMovementWithYUp) {
  Down(0, 100, 100);
  Frames(1);
  Move(0, 100, 108);  // inside the slop: nothing yet
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
  Move(0, 100, 115);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag-start 100,115"}));
  EXPECT_TRUE(r.drag->isDragging());
  // Two moves in a frame make one report; moving down the screen is negative y.
  Move(0, 110, 120);
  Move(0, 130, 125);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag 30,-10"}));
  Frames(1);  // a still finger reports nothing
  Move(0, 130, 95);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag 0,30"}));
  EXPECT_EQ(r.drag->ScreenPosition(), glm::vec2(130, 95));
  // The last movement comes before the end; a drag is never a tap.
  Up(0, 140, 95);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag 10,0", "drag-end 140,95"}));
  EXPECT_FALSE(r.drag->isDragging());
}

TEST_F(GesturesTest, ASecondFingerEndsTheDragAndPinchesByTheRatioOfDistances) {
  Down(0, 100, 100);
  Frames(1);
  Move(0, 140, 100);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag-start 140,100"}));
  Down(1, 240, 100);  // 100 pixels apart
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag-end 140,100"}));
  EXPECT_FLOAT_EQ(r.pinch->DeltaScale(), 1.0f);
  Move(1, 245, 100);  // inside the slop: resting fingers do not zoom
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
  Move(1, 290, 100);  // 150 apart: the pinch starts here
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"pinch-start"}));
  Move(0, 65, 100);
  Move(1, 365, 100);  // 300 apart: twice the distance of the last update
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"pinch 2.00"}));
  EXPECT_FLOAT_EQ(r.pinch->DeltaScale(), 2.0f);
  Frames(1);
  EXPECT_FLOAT_EQ(r.pinch->DeltaScale(), 1.0f);
  Move(1, 140, 100);  // 75 apart
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"pinch 0.25"}));
  // Lifting one finger ends the pinch; the other does not start a drag or a tap.
  Up(1, 140, 100);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"pinch-end"}));
  EXPECT_FLOAT_EQ(r.pinch->DeltaScale(), 1.0f);
  Move(0, 20, 300);
  Frames(1);
  Up(0, 20, 300);
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
  // All fingers up: the next touch is a tap again.
  Down(0, 50, 50);
  Up(0, 50, 50);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"tap 50,50"}));
}

TEST_F(GesturesTest, ACancelledTouchEndsTheDragWithoutATap) {
  Down(0, 10, 10);
  Frames(1);
  Move(0, 40, 10);
  Frames(1);
  world.input().Push({PointerPhase::Cancel, 0, {40, 10}});
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag-start 40,10", "drag-end 40,10"}));
  Down(0, 10, 10);
  world.input().Push({PointerPhase::Cancel, 0, {10, 10}});
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
}

TEST_F(GesturesTest, APressOfAFingerAlreadyDownStartsItsTouchAnew) {
  // The release was lost (a window that lost focus): the drag ends and the new touch taps.
  Down(0, 10, 10);
  Frames(1);
  Move(0, 60, 10);
  Frames(1);
  Down(0, 200, 200);
  Frames(1);
  Up(0, 200, 200);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag-start 60,10", "drag-end 60,10", "tap 200,200"}));
}

TEST_F(GesturesTest, EverySetOfRecognisersHearsTheFingersWhileItsObjectIsActive) {
  Recorder tutorial(world, "tutorial gestures");
  Down(0, 30, 30);
  Up(0, 30, 30);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"tap 30,30"}));
  EXPECT_EQ(tutorial.Take(), (Log{"tap 30,30"}));

  r.object->SetActive(false);
  Down(0, 30, 30);
  Up(0, 30, 30);
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
  EXPECT_EQ(tutorial.Take(), (Log{"tap 30,30"}));

  // Switched off in the middle of a drag: the drag ends, and nothing is heard afterwards.
  r.object->SetActive(true);
  Down(0, 30, 30);
  Frames(1);
  Move(0, 80, 30);
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"drag-start 80,30"}));
  r.object->SetActive(false);
  EXPECT_EQ(r.Take(), (Log{"drag-end 80,30"}));
  Move(0, 90, 30);
  Up(0, 90, 30);
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
  tutorial.Take();

  // Switched on again while a finger from before is down: that finger is ignored.
  Down(0, 30, 30);
  Frames(1);
  r.object->SetActive(true);
  Move(0, 90, 30);
  Up(0, 90, 30);
  Frames(1);
  EXPECT_TRUE(r.Take().empty());
}

TEST_F(GesturesTest, AMousePressIsATapHoweverLongItIsHeldAndOnlyTheChosenButtonsAreFollowed) {
  GameObject& o = world.CreateObject("right");
  auto& rightTap = o.AddComponent<TapGesture>();
  rightTap.Buttons = Gesture::ButtonBit(PointerButton::Secondary);
  int rightTaps = 0;
  rightTap.Tapped.Subscribe([&](TapGesture&) { ++rightTaps; });

  world.input().Push({PointerPhase::Down, 0, {200, 300}, true});
  Frames(60);
  world.input().Push({PointerPhase::Up, 0, {203, 300}, true});
  Frames(1);
  EXPECT_EQ(r.Take(), (Log{"tap 203,300"}));

  world.input().Push({PointerPhase::Down, 1001, {50, 60}, true, PointerButton::Secondary});
  Frames(40);
  world.input().Push({PointerPhase::Up, 1001, {50, 60}, true, PointerButton::Secondary});
  Frames(1);
  EXPECT_TRUE(r.Take().empty()) << "the left-button recognisers never hear the right button";
  EXPECT_EQ(rightTaps, 1);
  EXPECT_EQ(world.input().touchCount(), 0);
}

TEST_F(GesturesTest, TwoFingersMovingTogetherReportTheirMidpointWithoutPinching) {
  std::vector<glm::vec2> moves;
  r.pinch->Moved.Subscribe([&](PinchGesture& g) { moves.push_back(g.DeltaPosition()); });
  Down(0, 100, 300);
  Down(1, 300, 300);
  Frames(1);
  for (int step = 1; step <= 10; ++step) {
    Move(0, 100 + 4.0f * step, 300 - 3.0f * step);
    Move(1, 300 + 4.0f * step, 300 - 3.0f * step);
    Frames(1);
  }
  glm::vec2 total(0.0f);
  for (glm::vec2 m : moves) total += m;
  ASSERT_FALSE(moves.empty());
  // The movement inside the slop is kept back; after it every step is reported, y up.
  EXPECT_NEAR(total.x, 40.0f - 4.0f * static_cast<float>(10 - moves.size()), 1e-3f);
  EXPECT_NEAR(total.y, 30.0f - 3.0f * static_cast<float>(10 - moves.size()), 1e-3f);
  for (const std::string& line : r.Take()) EXPECT_EQ(line.rfind("pinch ", 0), std::string::npos) << line;
}

}  // namespace
