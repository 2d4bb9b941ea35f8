#include <gtest/gtest.h>

#include "input/CameraController.h"
#include "input/IncrementRotation.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/ui/CanvasScaler.h"

namespace {

using Game::Scripts::CameraController;
using Game::Scripts::UiMargins;

struct Framed {
  float size;
  glm::vec3 position;
};

// A camera framing a target box of the given size at (0, 0, 10) on a screen of w x h pixels,
// with a 1280 x 720 reference at match weight 0.5.
Framed Frame(int w, int h, glm::vec2 target, UiMargins margins, float startSize = 5.0f) {
  Engine::HeadlessBackend backend;
  Engine::World world(backend);
  world.screen().width = w;
  world.screen().height = h;
  auto& targetObject = world.CreateObject("Target");
  targetObject.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, 10.0f));
  auto& box = targetObject.AddComponent<Engine::BoxCollider>(glm::vec3(target, 1.0f));
  auto& ui = world.CreateObject("Canvas");
  auto& scaler = ui.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = {1280.0f, 720.0f};
  scaler.matchWidthOrHeight = 0.5f;
  auto& cameraObject = world.CreateObject("Camera");
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.orthographicSize = startSize;
  auto& c = cameraObject.AddComponent<CameraController>();
  c.CameraTarget = &box;
  c.ReferenceCanvas = &scaler;
  c.UiMargin = margins;
  world.Step();
  return {camera.orthographicSize, cameraObject.transform().position()};
}

TEST(CameraController, FramesTheTargetBetweenTheInterfaceStrips) {
  // No strips: half the height, or half the width over the aspect when relatively wider; a
  // box exactly as wide as the screen goes by height.
  EXPECT_FLOAT_EQ(Frame(1280, 720, {2.0f, 2.0f}, {}).size, 1.0f);
  EXPECT_FLOAT_EQ(Frame(1280, 720, {16.0f, 2.0f}, {}).size, 16.0f / (2.0f * 1280.0f / 720.0f));
  EXPECT_NEAR(Frame(1280, 720, {16.0f, 9.0f}, {}).size, 4.5f, 1e-5f);
  const Framed plain = Frame(1280, 720, {2.0f, 2.0f}, {});
  EXPECT_EQ(plain.position, glm::vec3(0.0f, 0.0f, 9.0f));  // one unit behind the centre

  // Equal strips grow the box without moving it: 2 + 180 UI units at k = 2n / 720 gives
  // n = 1 + n / 4, so n = 4 / 3, whatever the first estimate.
  const Framed even = Frame(1280, 720, {2.0f, 2.0f}, {0, 0, 90, 90});
  EXPECT_NEAR(even.size, 4.0f / 3.0f, 1e-4f);
  EXPECT_NEAR(even.position.y, 0.0f, 1e-6f);
  EXPECT_NEAR(Frame(1280, 720, {2.0f, 2.0f}, {0, 0, 90, 90}, 0.1f).size, 4.0f / 3.0f, 1e-4f);

  // A deeper bottom strip moves the camera down (the target is drawn higher); a wider right
  // strip moves it right.
  EXPECT_LT(Frame(1280, 720, {2.0f, 2.0f}, {0, 0, 0, 200}).position.y, 0.0f);
  EXPECT_GT(Frame(1280, 720, {2.0f, 2.0f}, {0, 300, 0, 0}).position.x, 0.0f);

  // Strips as tall as the screen have no fixed point: the last pass is taken, still finite.
  const Framed full = Frame(1280, 720, {2.0f, 2.0f}, {0, 0, 360, 360});
  EXPECT_TRUE(std::isfinite(full.size));
  EXPECT_GT(full.size, 5.0f);
}

TEST(IncrementRotation, SpinsAtItsSpeedFromTheFirstFrame) {
  Engine::HeadlessBackend backend(0.5f);
  Engine::World world(backend);
  auto& o = world.CreateObject("Spinner");
  o.transform().SetLocalEulerAngles(glm::vec3(30.0f, 0.0f, 0.0f));
  auto& spin = o.AddComponent<Game::Scripts::IncrementRotation>();
  world.Step();
  EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
  spin.Speed = glm::vec3(0.0f, 90.0f, 0.0f);
  world.Step();
  world.Step();
  EXPECT_FLOAT_EQ(spin.rotation.y, 90.0f);
  const glm::quat expected = Engine::Transform::FromEuler(glm::vec3(0.0f, 90.0f, 0.0f));
  EXPECT_NEAR(std::abs(glm::dot(o.transform().localRotation(), expected)), 1.0f, 1e-5f);
}

}  // namespace
