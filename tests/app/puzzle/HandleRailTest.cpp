// The layer handles as the player sees them: clear of the grid after every turn, big enough
// to grab, an arrow that points the way that peels, lit under the pointer.
#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "input/HandleRail.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "app/support/PuzzleWorld.h"

namespace {

using Game::Scripts::HandleRail;
using TestSupport::GameInput;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;

std::string At(glm::vec2 p) {
  std::ostringstream s;
  s << p.x << " " << p.y;
  return s.str();
}

// Whether the line of sight through a world point (along the camera's view, both ways)
// meets the grid's box: then the point hides blocks or is hidden by them.
bool LineOfSightMeetsGrid(PuzzleWorld& p, const glm::vec3& world) {
  const Engine::Transform& grid = p.stage().transform();
  const glm::vec3 o = grid.InverseTransformPoint(world);
  const glm::vec3 d = grid.InverseTransformDirection(Engine::Camera::Main(p.world())->transform().forward());
  const glm::vec3 half = p.stage().ObjectBounds.size * 0.5f;
  float lo = -1e30f, hi = 1e30f;
  for (int a = 0; a < 3; ++a) {
    if (std::abs(d[a]) < 1e-7f) {
      if (std::abs(o[a]) > half[a]) return false;
      continue;
    }
    float t0 = (-half[a] - o[a]) / d[a], t1 = (half[a] - o[a]) / d[a];
    if (t0 > t1) std::swap(t0, t1);
    lo = std::max(lo, t0);
    hi = std::min(hi, t1);
  }
  return lo <= hi;
}

// The eight corners of an object's cube (size units a side in its own space), in the world.
std::vector<glm::vec3> Corners(const Engine::GameObject& o, float size) {
  std::vector<glm::vec3> out;
  for (float x : {-0.5f, 0.5f})
    for (float y : {-0.5f, 0.5f})
      for (float z : {-0.5f, 0.5f}) out.push_back(o.transform().TransformPoint(glm::vec3(x, y, z) * size));
  return out;
}

// How wide an object's cube of its own size looks on screen, in pixels.
float ScreenSize(PuzzleWorld& p, const Engine::GameObject& o, float size) {
  const Engine::Camera& camera = *Engine::Camera::Main(p.world());
  const glm::vec3 c = o.transform().position();
  const float worldSize = size * o.transform().lossyScale().x;
  const glm::vec3 a = camera.WorldToScreenPoint(c);
  const glm::vec3 b = camera.WorldToScreenPoint(c + camera.transform().TransformDirection(glm::vec3(worldSize, 0, 0)));
  return glm::length(glm::vec2(b - a));
}

HandleRail& Rail(Engine::GameObject* handle) { return *handle->GetComponent<HandleRail>(); }

TEST(HandleRail, AfterEveryTurnTheHandlesAndRailsStandBesideTheGridNotInFrontOrBehind) {
  PuzzleWorld p(MakeStage({5, 3, 4}));
  p.Frames(2);
  auto& in = p.input();
  struct Turn {
    const char* what;
    const char* key;  // arrow keys: a drag from a block would break its row instead
    int presses;
  };
  const Turn turns[] = {
      {"the start", nullptr, 0},
      {"turned left", "right", 7},
      {"turned further", "right", 9},
      {"tilted, seen from below", "down", 6},
      {"tilted, seen from above", "up", 12},
      {"turned right", "left", 11},
      {"turned a quarter more", "left", 6},
      {"turned a half more", "left", 12},
  };
  for (const Turn& turn : turns) {
    if (turn.key) {
      const glm::vec2 before = in.Rotation;
      std::string script;
      for (int i = 0; i < turn.presses; ++i) script += std::string("key ") + turn.key + "\n";
      ASSERT_EQ(p.Play(script + "wait 2"), 0) << turn.what;
      ASSERT_NE(in.Rotation, before) << turn.what << ": the keys turned nothing";
    }
    for (Engine::GameObject* handle : {in.HandlerX, in.HandlerY, in.HandlerZ}) {
      for (const glm::vec3& corner : Corners(*handle, HandleRail::KNOB))
        EXPECT_FALSE(LineOfSightMeetsGrid(p, corner)) << turn.what << ", " << handle->name;
      for (const glm::vec3& corner : Corners(*Rail(handle).Rail, 1.0f))
        EXPECT_FALSE(LineOfSightMeetsGrid(p, corner)) << turn.what << ", rail of " << handle->name;
      // Seen, so grabbed: a ray through its middle meets it first.
      const glm::vec3 s = Engine::Camera::Main(p.world())->WorldToScreenPoint(handle->transform().position());
      Engine::RaycastHit hit;
      ASSERT_TRUE(Engine::Physics::Raycast(p.world(), Engine::Camera::Main(p.world())->ScreenPointToRay({s.x, s.y}),
                                           GameInput::RAY_LENGTH, ~in.AuxiliarLayer, &hit))
          << turn.what << ", " << handle->name;
      EXPECT_EQ(hit.gameObject, handle) << turn.what;
    }
    // Nor do they cover each other.
    const Engine::GameObject* handles[] = {in.HandlerX, in.HandlerY, in.HandlerZ};
    for (int i = 0; i < 3; ++i)
      for (int j = i + 1; j < 3; ++j) {
        const float apart = glm::distance(p.ScreenPoint(const_cast<Engine::GameObject&>(*handles[i])),
                                          p.ScreenPoint(const_cast<Engine::GameObject&>(*handles[j])));
        EXPECT_GE(apart, ScreenSize(p, *handles[i], HandleRail::KNOB)) << turn.what << ", " << handles[i]->name
                                                                         << " and " << handles[j]->name;
      }
  }
}

TEST(HandleRail, AKnobGrazingTheLivesStaysThereRatherThanCoverAnotherKnob) {
  // At this size and window the top handle's best corner comes close to the lives.
  auto stage = MakeStage({7, 7, 7}, {{0, 0, 0}});
  stage.Yhints = {{6, 6, 0}};  // a 0 row: Clear 0 is on screen too, as on a shipped stage
  PuzzleWorld::Options options;
  options.window = glm::ivec2(1280, 720);
  PuzzleWorld p(stage, options);
  p.Frames(5);
  auto& in = p.input();
  Engine::GameObject* handles[] = {in.HandlerX, in.HandlerY, in.HandlerZ};
  for (int i = 0; i < 3; ++i)
    for (int j = i + 1; j < 3; ++j)
      EXPECT_GE(glm::distance(p.ScreenPoint(*handles[i]), p.ScreenPoint(*handles[j])),
                ScreenSize(p, *handles[i], HandleRail::KNOB))
          << handles[i]->name << " and " << handles[j]->name;
}

TEST(HandleRail, AHandleIsComfortablyBigOnScreenWhateverTheStageSizeAndZoom) {
  struct Case {
    TestSupport::V3 size;
    const char* zoom;
  };
  const Case cases[] = {
      {{1, 1, 1}, nullptr}, {{6, 6, 6}, nullptr}, {{20, 20, 20}, nullptr}, {{20, 20, 20}, "pinch 0.5 10"},
      {{3, 3, 3}, "pinch 3 10"},
  };
  for (const Case& c : cases) {
    PuzzleWorld p(MakeStage(c.size));
    p.Frames(2);
    if (c.zoom) {
      ASSERT_EQ(p.Play(std::string(c.zoom) + "\nwait 2"), 0);
    }
    for (Engine::GameObject* handle : {p.input().HandlerX, p.input().HandlerY, p.input().HandlerZ}) {
      if (!handle->activeInHierarchy()) continue;  // no top handle on a stage one layer high
      const float pixels = ScreenSize(p, *handle, HandleRail::KNOB);
      EXPECT_GE(pixels, 40.0f) << c.size.x << (c.zoom ? c.zoom : "") << " " << handle->name;
      EXPECT_LE(pixels, 80.0f) << c.size.x << (c.zoom ? c.zoom : "") << " " << handle->name;
    }
  }
}

TEST(HandleRail, ARailGoesWithItsHandle) {
  PuzzleWorld p(MakeStage({4, 1, 4}));
  p.Frames(2);
  EXPECT_FALSE(p.input().HandlerY->activeInHierarchy());
  EXPECT_FALSE(Rail(p.input().HandlerY).Rail->activeInHierarchy());
  EXPECT_TRUE(Rail(p.input().HandlerX).Rail->activeInHierarchy());
  p.input().HandlerX->SetActive(false);  // as when the stage is won
  p.Frames(1);
  EXPECT_FALSE(Rail(p.input().HandlerX).Rail->activeInHierarchy());
}

TEST(HandleRail, DraggingAHandleTheWayItsArrowPointsPeelsSlicesAlongItsRail) {
  PuzzleWorld p(MakeStage({6, 3, 5}));
  p.Frames(2);
  auto& in = p.input();
  const Engine::Camera& camera = *Engine::Camera::Main(p.world());
  struct Case {
    Engine::GameObject* handle;
    int axis;
  };
  for (const Case& c : {Case{in.HandlerX, 0}, Case{in.HandlerY, 1}, Case{in.HandlerZ, 2}}) {
    const int before = p.stage().CurrentHideState[c.axis];
    HandleRail& rail = Rail(c.handle);
    // Where the arrow points on screen, from the handle's middle.
    const glm::vec3 from = c.handle->transform().position();
    const glm::vec3 tip = from + rail.Arrow->transform().forward() * 0.01f;
    const glm::vec2 a(camera.WorldToScreenPoint(from)), b(camera.WorldToScreenPoint(tip));
    const glm::vec2 to = a + glm::normalize(b - a) * 160.0f;
    ASSERT_EQ(p.Play("drag " + At(a) + " " + At(to) + " 30\nwait 2"), 0) << c.handle->name;
    EXPECT_LT(p.stage().CurrentHideState[c.axis], before) << c.handle->name << " peeled nothing";
    // The handle is still on its rail.
    const glm::vec3 knob = c.handle->transform().localPosition();
    const Engine::Transform& r = rail.Rail->transform();
    EXPECT_LE(std::abs(knob[c.axis] - r.localPosition()[c.axis]), r.localScale()[c.axis] * 0.5f + 1e-4f);
    for (int other = 0; other < 3; ++other) {
      if (other == c.axis) continue;
      EXPECT_NEAR(knob[other], r.localPosition()[other], 1e-4f) << c.handle->name;
    }
  }
}

TEST(HandleRail, AHandleLightsUpUnderThePointer) {
  PuzzleWorld p(MakeStage({4, 4, 4}));
  p.Frames(2);
  Engine::GameObject& hx = *p.input().HandlerX;
  auto* knob = hx.GetComponent<Engine::MeshRenderer>();
  const Engine::MaterialRef plain = knob->material;
  const glm::vec2 over = p.ScreenPoint(hx);
  p.world().input().SetMousePosition(over);
  p.Frames(1);
  EXPECT_TRUE(Rail(&hx).highlighted);
  EXPECT_EQ(knob->material, Rail(&hx).HighlightMaterial);
  EXPECT_NE(knob->material, plain);
  p.world().input().SetMousePosition(over + glm::vec2(0.0f, -200.0f));
  p.Frames(1);
  EXPECT_FALSE(Rail(&hx).highlighted);
  EXPECT_EQ(knob->material, plain);
  EXPECT_FALSE(Rail(p.input().HandlerY).highlighted);
  EXPECT_FALSE(Rail(p.input().HandlerZ).highlighted);
}

}  // namespace
