// The camera's mapping between window pixels and the world, and its matrices for the renderer.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/render/Camera.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class CameraTest : public ::testing::Test {
 protected:
  // The camera looks along +z from z = -10. The size is half the visible height, so 720 pixels
  // show 10 units, or 72 pixels a unit.
  CameraTest() {
    world.screen().width = 1280;
    world.screen().height = 720;
    GameObject& o = world.CreateObject("Main Camera");
    o.tag = "MainCamera";
    o.transform().SetPosition({0, 0, -10});
    camera = &o.AddComponent<Camera>();
    camera->orthographicSize = 5;
  }
  HeadlessBackend backend;
  World world{backend};
  Camera* camera = nullptr;
};

TEST_F(CameraTest, TheRayThroughTheScreenCentreRunsAlongTheViewFromTheNearPlane) {
  Ray ray = camera->ScreenPointToRay({640, 360});
  // The ray starts on the near plane and not at the camera, which matters when distances along it
  // are compared with depths.
  ExpectNear(ray.origin, {0, 0, -10 + camera->nearClipPlane});
  ExpectNear(ray.direction, {0, 0, 1});
}

TEST_F(CameraTest, TheCornersOfTheWindowAreTheEdgesOfTheOrthographicBox) {
  // Half height 5, half width 5 * 16/9; pixels grow down, the world grows up.
  float halfWidth = 5.0f * 1280.0f / 720.0f;
  ExpectNear(camera->ScreenPointToRay({0, 0}).origin, {-halfWidth, 5, -9.7f});
  ExpectNear(camera->ScreenPointToRay({1280, 720}).origin, {halfWidth, -5, -9.7f});
  // The third value of a screen point is the depth from the camera itself, here 0 - (-10) = 10,
  // not from the near plane.
  ExpectNear(camera->WorldToScreenPoint({halfWidth, 5, 0}), {1280, 0, 10});
}

TEST_F(CameraTest, ScreenAndWorldPointsRoundTripForTurnedAndMovedCameras) {
  struct Case {
    glm::vec3 position;
    glm::vec3 euler;
    float size;
    glm::vec3 point;
  };
  // The turns cover none, pitch with yaw, a quarter turn and a view straight down, each with its
  // own size, so a swapped axis or a forgotten scale shows up.
  const Case cases[] = {
      {{0, 0, -10}, {0, 0, 0}, 5, {1, 2, 3}},
      {{3, -2, -7}, {20, 35, 0}, 2.5f, {-1, 0.5f, 4}},
      {{10, 5, 0}, {0, -90, 0}, 8, {0, 4, -3}},
      {{0, 10, 0}, {90, 0, 0}, 3, {2, -1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "camera at " << c.position.x << "," << c.position.y << "," << c.position.z);
    camera->transform().SetPosition(c.position);
    camera->transform().SetEulerAngles(c.euler);
    camera->orthographicSize = c.size;
    glm::vec3 screen = camera->WorldToScreenPoint(c.point);
    // The depth in screen.z is what makes the way back possible; a pixel alone names a whole line
    // of points.
    ExpectNear(camera->ScreenToWorldPoint(screen), c.point);
    // The point lies on the ray through its own pixel, at its depth beyond the near plane.
    Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    // Depth counts from the camera but the ray begins at the near plane, so that distance is taken
    // off first.
    ExpectNear(ray.GetPoint(screen.z - camera->nearClipPlane), c.point);
  }
}

TEST_F(CameraTest, TheMatricesPutAPointWhereWorldToScreenPointSays) {
  camera->transform().SetPosition({2, 1, -6});
  camera->transform().SetEulerAngles({15, -30, 0});
  // The camera object's scale must not change what it sees.
  camera->transform().SetLocalScale({3, 3, 3});
  const glm::vec3 points[] = {{0, 0, 0}, {1, -2, 3}, {-4, 2, 1}};
  for (const glm::vec3& p : points) {
    glm::vec4 clip = camera->projectionMatrix() * camera->viewMatrix() * glm::vec4(p, 1);
    // An orthographic projection leaves w at 1; the division keeps the usual path from clip space.
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    glm::vec3 screen = camera->WorldToScreenPoint(p);
    EXPECT_NEAR((ndc.x + 1) * 0.5f * 1280, screen.x, 1e-2f);
    // The y axis is turned over because pixels grow down: ndc.y = 1 is row 0 and -1 is row 720.
    EXPECT_NEAR((1 - ndc.y) * 0.5f * 720, screen.y, 1e-2f);
    // Depth: near plane at -1, far plane at +1.
    float near = camera->nearClipPlane, far = camera->farClipPlane;
    EXPECT_NEAR(ndc.z, (2 * screen.z - far - near) / (far - near), 1e-3f);
  }
}

TEST_F(CameraTest, AspectFollowsTheWindow) {
  EXPECT_FLOAT_EQ(camera->aspect(), 1280.0f / 720.0f);
  // Nothing tells the camera about the new size, so aspect must be worked out from the screen when
  // it is asked for.
  world.screen().width = 1080;
  world.screen().height = 2340;
  EXPECT_FLOAT_EQ(camera->aspect(), 1080.0f / 2340.0f);
  // The half height stays 5 whatever the window's shape; only the width follows, here to about
  // 2.31.
  ExpectNear(camera->ScreenPointToRay({0, 0}).origin, {-5.0f * 1080 / 2340, 5, -9.7f});
}

TEST_F(CameraTest, MainIsTheActiveEnabledCameraTaggedMainCamera) {
  GameObject& other = world.CreateObject("Other camera");
  Camera& untagged = other.AddComponent<Camera>();
  (void)untagged;
  EXPECT_EQ(Camera::Main(world), camera);
  camera->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  // Enabled again first, so the inactive object is the only reason left for finding no camera.
  camera->SetEnabled(true);
  camera->gameObject().SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
  // The first camera still has the tag but is inactive, so the search must pass over it and not
  // stop at the first match.
  other.tag = "MainCamera";
  EXPECT_EQ(Camera::Main(world), &untagged);
}

}  // namespace
