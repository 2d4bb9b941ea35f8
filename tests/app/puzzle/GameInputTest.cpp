#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "platform/analytics/Analytics.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "support/AnalyticsRows.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::V3;
using TestSupport::GameInput;

std::string At(glm::vec2 p) {
  std::ostringstream s;
  s << p.x << " " << p.y;
  return s.str();
}

// An empty part of the screen, away from the grid, its handles and the buttons.
constexpr const char* EMPTY = "1100 400";

TEST(GameInput, DraggingTurnsTheObjectThreePixelsPerDegreeWithTheTiltBounded) {
  PuzzleWorld p(MakeStage({2, 2, 2}));
  p.Frames(1);
  GameInput& in = p.input();
  // The recogniser keeps the first pixels of a drag as its slop; 30 more pixels to the right
  // turn the object 10 degrees further.
  const glm::vec2 before = in.Rotation;
  ASSERT_EQ(p.Play(std::string("drag ") + EMPTY + " 1160 400 10\nwait 2"), 0);
  const float shortTurn = in.Rotation.y - before.y;
  ASSERT_EQ(p.Play(std::string("drag ") + EMPTY + " 1190 400 15\nwait 2"), 0);
  EXPECT_NEAR(in.Rotation.y - before.y - shortTurn, shortTurn - 10.0f, 0.01f);
  EXPECT_NEAR(in.Rotation.x, before.x, 0.01f);
  ASSERT_EQ(p.Play("drag 1100 560 1100 110 30\nwait 2"), 0);  // 450 px up
  EXPECT_FLOAT_EQ(in.Rotation.x, 90.0f);
  const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(in.Rotation.y), glm::vec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(in.RotateObject->rotation(), expected)), 1.0f, 1e-5f);
  ASSERT_EQ(p.Play("drag 1100 560 1100 110 30\nwait 2"), 0);
  EXPECT_FLOAT_EQ(in.Rotation.x, 90.0f);
}

TEST(GameInput, TheToolButtonsSwitchToolsAndTheBackground) {
  PuzzleWorld p(MakeStage({3, 1, 1}));
  GameInput& in = p.input();
  p.Frames(1);
  EXPECT_TRUE(in.breakMode);
  EXPECT_TRUE(p.Find("BreakButton")->activeSelf());
  EXPECT_FALSE(p.Find("PaintButton")->activeSelf());
  ASSERT_EQ(p.Play("tap-ui BreakButton\nwait 1"), 0);
  EXPECT_FALSE(in.breakMode);
  EXPECT_FALSE(p.Find("BreakButton")->activeSelf());
  EXPECT_TRUE(p.Find("PaintButton")->activeSelf());
  EXPECT_EQ(p.stage().Background->material, p.stage().PaintingMaterial);
  ASSERT_EQ(p.Play("tap-block 1 0 0\nwait 1"), 0);
  EXPECT_TRUE(p.Block(1, 0, 0).painted());
  ASSERT_EQ(p.Play("tap-ui PaintButton\ntap-block 1 0 0\ntap-block 2 0 0\nwait 1"), 0);
  EXPECT_TRUE(in.breakMode);
  EXPECT_EQ(p.stage().Background->material, p.stage().BreakingMaterial);
  EXPECT_FALSE(p.Block(1, 0, 0).IsBroken);  // painted: protected from the hammer
  EXPECT_TRUE(p.Block(2, 0, 0).IsBroken);
}

TEST(GameInput, ClearZerosIsOfferedOnce) {
  auto stage = MakeStage({2, 1, 1}, {{0, 0, 0}});
  stage.Yhints = {{1, 0, 0}};
  PuzzleWorld p(stage);
  ASSERT_EQ(p.Play("wait 1\ntap-ui ClearZerosButton\nwait 1"), 0);
  EXPECT_TRUE(p.Block(1, 0, 0).IsBroken);
  EXPECT_FALSE(p.Find("ClearZerosButton")->activeSelf());
  EXPECT_EQ(p.Play("tap-ui ClearZerosButton"), 1);  // no longer visible
}

TEST(GameInput, ClearZerosIsNotOfferedOnAStageWithoutAZeroRow) {
  struct Case {
    const char* what;
    std::vector<TestSupport::V3> yHints;
    bool offered;
  };
  const Case cases[] = {
      {"no hints at all", {}, false},
      {"only rows that hold object blocks", {{0, 0, 1}}, false},
      {"one zero row", {{0, 0, 1}, {1, 0, 0}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto stage = MakeStage({2, 1, 1}, {{0, 0, 0}});
    stage.Yhints = c.yHints;
    PuzzleWorld p(stage);
    p.Frames(2);
    EXPECT_EQ(p.Find("ClearZerosButton")->activeSelf(), c.offered);
  }
}

TEST(GameInput, ZoomStartsAtTheFramingAndStaysWithinItsRange) {
  PuzzleWorld p(MakeStage({4, 4, 4}));
  p.Frames(1);
  GameInput& in = p.input();
  EXPECT_FLOAT_EQ(in.Scale, in.defaultScale);
  EXPECT_NEAR(in.RotateObject->localScale().x, in.Scale / 4.0f, 1e-6f);
  // Pinching far in would take the zoom through zero and turn the object inside out.
  ASSERT_EQ(p.Play("pinch 0.05 10\nwait 1"), 0);
  EXPECT_FLOAT_EQ(in.Scale, GameInput::MIN_SCALE);
  EXPECT_GT(in.RotateObject->localScale().x, 0.0f);
  ASSERT_EQ(p.Play("pinch 100 100\nwait 1"), 0);
  EXPECT_FLOAT_EQ(in.Scale, GameInput::MAX_SCALE);
}

TEST(GameInput, DraggingAHandleHidesSlicesWithinItsRange) {
  LogCapture log;
  PuzzleWorld p(MakeStage({5, 2, 4}));
  p.Frames(1);
  GameInput& in = p.input();
  Engine::GameObject& hx = *in.HandlerX;
  // A point on a handle's line, at coordinate v along its axis.
  auto along = [&](Engine::GameObject& h, int axis, float v) {
    glm::vec3 local = h.transform().localPosition();
    local[axis] = v;
    return p.ScreenPoint(p.stage().gameObject(), local);
  };
  // Drag HandlerX toward -x, past the far end of the grid.
  const glm::vec3 xBefore = hx.transform().localPosition();
  ASSERT_EQ(p.Play("drag " + At(p.ScreenPoint(hx)) + " " + At(along(hx, 0, -12.0f)) + " 60\nwait 2"), 0);
  EXPECT_NEAR(hx.transform().localPosition().x, -2.5f + 1.0f, 1e-4f);  // min x + 1
  EXPECT_NEAR(hx.transform().localPosition().z, xBefore.z, 1e-4f) << "moved along its axis only";
  EXPECT_EQ(p.stage().CurrentHideState.x, 1);
  EXPECT_TRUE(p.Block(0, 0, 0).gameObject().activeSelf());
  EXPECT_FALSE(p.Block(1, 0, 0).gameObject().activeSelf());
  EXPECT_TRUE(log.Contains("Changed!"));
  // And back out beyond the near end: every slice returns, the handle stops at max x + 1.
  ASSERT_EQ(p.Play("drag " + At(p.ScreenPoint(hx)) + " " + At(along(hx, 0, 9.0f)) + " 60\nwait 2"), 0);
  EXPECT_NEAR(hx.transform().localPosition().x, 3.5f, 1e-4f);
  EXPECT_EQ(p.stage().CurrentHideState.x, 6);  // one more than the grid: all shown
  EXPECT_TRUE(p.Block(4, 1, 3).gameObject().activeSelf());
  EXPECT_EQ(in.Rotation, in.defaultRotation) << "a handle drag does not turn the object";

  // HandlerZ runs along z, one unit further out: it stops at max z - 1 and min z - 1.
  Engine::GameObject& hz = *in.HandlerZ;
  const glm::vec3 zBefore = hz.transform().localPosition();
  ASSERT_EQ(p.Play("drag " + At(p.ScreenPoint(hz)) + " " + At(along(hz, 2, 12.0f)) + " 60\nwait 2"), 0);
  EXPECT_NEAR(hz.transform().localPosition().z, 2.0f - 1.0f, 1e-4f);
  EXPECT_NEAR(hz.transform().localPosition().x, zBefore.x, 1e-4f) << "moved along its axis only";
  EXPECT_EQ(p.stage().CurrentHideState.z, 1);
  EXPECT_TRUE(p.Block(0, 0, 3).gameObject().activeSelf());
  EXPECT_FALSE(p.Block(0, 0, 2).gameObject().activeSelf());
  ASSERT_EQ(p.Play("drag " + At(p.ScreenPoint(hz)) + " " + At(along(hz, 2, -12.0f)) + " 60\nwait 2"), 0);
  EXPECT_NEAR(hz.transform().localPosition().z, -2.0f - 1.0f, 1e-4f);
  EXPECT_EQ(p.stage().CurrentHideState.z, 4);
  EXPECT_TRUE(p.Block(0, 0, 0).gameObject().activeSelf());
}

TEST(GameInput, InTheEditorAHintToolTapOnAFaceEditsTheHintOfTheRowThroughIt) {
  PuzzleWorld::Options options;
  options.editMode = true;
  PuzzleWorld p(MakeStage({1, 1, 1}), options);
  p.Frames(1);
  auto& block = p.Block(5, 5, 5);
  // The upper or the lower face, whichever the camera sees: either lies across the Y row.
  const Engine::Camera& camera = *Engine::Camera::Main(p.world());
  const float up = glm::dot(block.transform().TransformDirection(glm::vec3(0, 1, 0)), camera.transform().forward());
  const glm::vec2 face = p.ScreenPoint(block.gameObject(), glm::vec3(0.0f, up < 0.0f ? 0.5f : -0.5f, 0.0f));
  const std::string tap = "tap " + At(face) + "\nwait 2";

  ASSERT_EQ(p.Play("tap-ui AddHintTool\nwait 1\n" + tap), 0);
  EXPECT_EQ(p.stage().HintsMapY, (std::unordered_map<glm::ivec2, int>{{{5, 5}, 1}}));
  EXPECT_TRUE(p.stage().HintsMapX.empty());
  EXPECT_TRUE(p.stage().HintsMapZ.empty());
  EXPECT_EQ(block.hints, glm::ivec3(-1, 1, -1));

  ASSERT_EQ(p.Play("tap-ui RemoveHintTool\nwait 1\n" + tap), 0);
  EXPECT_TRUE(p.stage().HintsMapY.empty());
  EXPECT_EQ(block.hints, glm::ivec3(-1, -1, -1));
}

// The gesture reports since the last call, as "name params" lines.
class Reports {
 public:
  explicit Reports(PuzzleWorld& p) : p_(p) {}
  std::vector<std::string> Next() {
    Engine::Analytics::Flush();
    const auto events = TestSupport::ReadAnalyticsEvents(p_.dir() / "prefs" / Engine::Analytics::DATABASE_FILE);
    std::vector<std::string> out;
    for (std::size_t i = seen_; i < events.size(); ++i) out.push_back(events[i].name + " " + events[i].params);
    seen_ = events.size();
    return out;
  }

 private:
  PuzzleWorld& p_;
  std::size_t seen_ = 0;
};

TEST(GameInput, EveryGestureStepAwayFromTheInterfaceIsReported) {
  PuzzleWorld::Options options;
  options.analytics = true;
  PuzzleWorld p(MakeStage({3, 1, 1}, {{1, 0, 0}}), options);
  Reports reports(p);
  p.Frames(1);
  // The set-up, then the starting zoom as one pinch step.
  EXPECT_EQ(reports.Next(), (std::vector<std::string>{R"(beginPlayLevel {"stage":"Test"})",
                                                      R"(playerGesture {"gestureType":"scale"})"}));
  ASSERT_EQ(p.Play("tap-block 0 0 0\nwait 1"), 0);
  const auto tap = reports.Next();
  ASSERT_FALSE(tap.empty());
  EXPECT_EQ(tap[0], R"(playerGesture {"gestureType":"tap"})");
  // A tool button is interface: its tap is no gesture.
  ASSERT_EQ(p.Play("tap-ui BreakButton\nwait 1"), 0);
  const auto button = reports.Next();
  ASSERT_EQ(button.size(), 1u);
  EXPECT_EQ(button[0].rfind("switchedTools {\"tool\":\"hammer\"", 0), 0u) << button[0];
  // A drag over empty space: one "rotate" per step once it has left the slop.
  ASSERT_EQ(p.Play(std::string("drag ") + EMPTY + " 740 600 20\nwait 2"), 0);
  const auto drag = reports.Next();
  EXPECT_GE(drag.size(), 10u);
  for (const auto& line : drag) EXPECT_EQ(line, R"(playerGesture {"gestureType":"rotate"})");
}

}  // namespace
