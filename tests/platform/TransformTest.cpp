// Placement maths: Euler order, parent chains, conversions, re-parenting and the change counter.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/io/Log.h"

#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

constexpr float EPS = 1e-4f;

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected) {
  EXPECT_NEAR(actual.x, expected.x, EPS);
  EXPECT_NEAR(actual.y, expected.y, EPS);
  EXPECT_NEAR(actual.z, expected.z, EPS);
}

// Angles compared on the circle, so 359.99999 and 0 match.
void ExpectSameAngles(const glm::vec3& actual, const glm::vec3& expected) {
  for (int i = 0; i < 3; ++i) {
    float d = std::fmod(std::abs(actual[i] - expected[i]), 360.0f);
    EXPECT_LT(std::min(d, 360.0f - d), 1e-2f) << "axis " << i << ": " << actual[i] << " vs " << expected[i];
  }
}

class TransformTest : public ::testing::Test {
 protected:
  HeadlessBackend backend;
  World world{backend};
};

TEST_F(TransformTest, EulerAnglesTurnAboutZThenXThenY) {
  // z 90 takes +x to +y, x 90 then takes +y to +z, y 90 then takes +z to +x.
  const glm::quat q = Transform::FromEuler({90.0f, 90.0f, 90.0f});
  ExpectNear(q * glm::vec3(1, 0, 0), {1, 0, 0});
  // And a single axis: y 90 takes forward to right, as the engine's camera code expects.
  ExpectNear(Transform::FromEuler({0, 90, 0}) * glm::vec3(0, 0, 1), {1, 0, 0});
  ExpectNear(Transform::FromEuler({90, 0, 0}) * glm::vec3(0, 1, 0), {0, 0, 1});
  ExpectNear(Transform::FromEuler({0, 0, 90}) * glm::vec3(1, 0, 0), {0, 1, 0});
  // The order matters: z first, then x, for (x 90, z 90) +x goes to +y then to +z.
  ExpectNear(Transform::FromEuler({90, 0, 90}) * glm::vec3(1, 0, 0), {0, 0, 1});
}

TEST_F(TransformTest, EulerAnglesRoundTripInTheEngineRange) {
  const glm::vec3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 180}, {30, 0, 300}, {0, 0, 0}};
  for (const glm::vec3& e : cases) {
    SCOPED_TRACE(testing::Message() << e.x << " " << e.y << " " << e.z);
    ExpectSameAngles(Transform::ToEuler(Transform::FromEuler(e)), e);
  }
  // Straight up: only y - z is fixed, but the rotation itself survives.
  const glm::quat up = Transform::FromEuler({90, 30, 10});
  const glm::quat back = Transform::FromEuler(Transform::ToEuler(up));
  ExpectNear(back * glm::vec3(1, 2, 3), up * glm::vec3(1, 2, 3));
  // A negative angle comes back in [0, 360).
  ExpectSameAngles(Transform::ToEuler(Transform::FromEuler({0, -90, 0})), {0, 270, 0});
}

TEST_F(TransformTest, WorldValuesComeThroughTheParentChain) {
  GameObject& grid = world.CreateObject("grid");
  grid.transform().SetLocalPosition({10, 0, 0});
  grid.transform().SetLocalEulerAngles({0, 90, 0});
  grid.transform().SetLocalScale({2, 2, 2});
  GameObject& block = world.CreateObject("block", &grid);
  block.transform().SetLocalPosition({0, 0, 1});
  block.transform().SetLocalScale({1, 3, 1});

  ExpectNear(block.transform().position(), {12, 0, 0});  // +z turned to +x, times 2, moved by 10
  ExpectNear(block.transform().lossyScale(), {2, 6, 2});
  ExpectNear(block.transform().forward(), {1, 0, 0});
  ExpectSameAngles(block.transform().eulerAngles(), {0, 90, 0});

  // Turning the parent moves the child, read after the fact.
  grid.transform().Rotate({0, 1, 0}, 90.0f);
  ExpectNear(block.transform().position(), {10, 0, -2});
  ExpectNear(block.transform().TransformPoint({0, 0, 1}), {10, 0, -4});

  // A child that is only moved takes the quick way; punched and back, it agrees with the full
  // product every time.
  GameObject& moved = world.CreateObject("moved", &grid);
  moved.transform().SetLocalPosition({1, 2, 3});
  auto expected = [&] {
    const Transform& t = moved.transform();
    return grid.transform().localToWorldMatrix() * glm::translate(glm::mat4(1.0f), t.localPosition()) *
           glm::mat4_cast(t.localRotation()) * glm::scale(glm::mat4(1.0f), t.localScale());
  };
  for (glm::vec3 scale : {glm::vec3(1.0f), glm::vec3(1.2f), glm::vec3(1.0f)}) {
    moved.transform().SetLocalScale(scale);
    grid.transform().Rotate({1, 0, 0}, 30.0f);
    const glm::mat4 got = moved.transform().localToWorldMatrix(), want = expected();
    for (int c = 0; c < 4; ++c) ExpectNear(glm::vec3(got[c]), glm::vec3(want[c]));
    ExpectNear(moved.transform().lossyScale(), glm::vec3(2.0f) * scale);
  }
}

TEST_F(TransformTest, PointsAndDirectionsRoundTripBetweenWorldAndLocal) {
  GameObject& a = world.CreateObject("a");
  a.transform().SetLocalPosition({1, 2, 3});
  a.transform().SetLocalEulerAngles({30, 60, 10});
  a.transform().SetLocalScale({2, 0.5f, 3});
  GameObject& b = world.CreateObject("b", &a);
  b.transform().SetLocalPosition({-4, 1, 0.5f});
  b.transform().SetLocalEulerAngles({-20, 5, 80});

  const glm::vec3 p{0.3f, -7, 2};
  ExpectNear(b.transform().InverseTransformPoint(b.transform().TransformPoint(p)), p);
  ExpectNear(b.transform().TransformPoint(b.transform().InverseTransformPoint(p)), p);
  ExpectNear(b.transform().InverseTransformDirection(b.transform().TransformDirection(p)), p);
  // Directions ignore position and scale.
  EXPECT_NEAR(glm::length(b.transform().TransformDirection({0, 0, 1})), 1.0f, EPS);
  // The matrices agree with the point conversions.
  ExpectNear(glm::vec3(b.transform().localToWorldMatrix() * glm::vec4(p, 1)), b.transform().TransformPoint(p));
  ExpectNear(glm::vec3(b.transform().worldToLocalMatrix() * glm::vec4(p, 1)), b.transform().InverseTransformPoint(p));
}

TEST_F(TransformTest, WorldSettersPlaceTheObjectUnderAnyParent) {
  GameObject& parent = world.CreateObject("parent");
  parent.transform().SetLocalPosition({5, 5, 5});
  parent.transform().SetLocalEulerAngles({0, 0, 45});
  GameObject& child = world.CreateObject("child", &parent);
  child.transform().SetPosition({1, 2, 3});
  child.transform().SetEulerAngles({10, 20, 30});
  ExpectNear(child.transform().position(), {1, 2, 3});
  ExpectSameAngles(child.transform().eulerAngles(), {10, 20, 30});
}

TEST_F(TransformTest, SelfSpaceRotateTurnsAboutTheObjectsOwnAxis) {
  GameObject& o = world.CreateObject("o");
  o.transform().SetLocalEulerAngles({0, 90, 0});  // own +x now points to world -z
  o.transform().Rotate({1, 0, 0}, 90.0f);
  // Turning about its own x takes its forward (world +x) to world -y.
  ExpectNear(o.transform().forward(), {0, -1, 0});
}

TEST_F(TransformTest, SetParentKeepsTheWorldPlacementOrTheLocalOne) {
  GameObject& from = world.CreateObject("from");
  from.transform().SetLocalPosition({1, 0, 0});
  GameObject& to = world.CreateObject("to");
  to.transform().SetLocalPosition({0, 10, 0});
  to.transform().SetLocalEulerAngles({0, 0, 90});
  to.transform().SetLocalScale({2, 2, 2});

  GameObject& kept = world.CreateObject("kept", &from);
  kept.transform().SetLocalPosition({0, 1, 0});
  kept.SetParent(&to, true);
  ExpectNear(kept.transform().position(), {1, 1, 0});
  ExpectNear(kept.transform().lossyScale(), {1, 1, 1});
  ExpectSameAngles(kept.transform().eulerAngles(), {0, 0, 0});
  EXPECT_EQ(kept.parent(), &to);
  EXPECT_EQ(to.children().size(), 1u);
  EXPECT_TRUE(from.children().empty());

  GameObject& local = world.CreateObject("local", &from);
  local.transform().SetLocalPosition({0, 1, 0});
  local.SetParent(&to, false);
  ExpectNear(local.transform().localPosition(), {0, 1, 0});
  ExpectNear(local.transform().position(), {-2, 10, 0});  // +y turned to -x, times 2

  // To the root, keeping the world placement.
  local.SetParent(nullptr, true);
  EXPECT_EQ(local.parent(), nullptr);
  ExpectNear(local.transform().localPosition(), {-2, 10, 0});
}

TEST_F(TransformTest, AnObjectCannotBeMovedUnderItsOwnChild) {
  Log::SetStderrEnabled(false);
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b", &a);
  b.SetParent(nullptr);
  a.SetParent(&a);
  GameObject& c = world.CreateObject("c", &a);
  a.SetParent(&c);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(a.parent(), nullptr);
  EXPECT_EQ(c.parent(), &a);
}

TEST_F(TransformTest, TheLocalVersionCountsEveryLocalChange) {
  GameObject& parent = world.CreateObject("parent");
  GameObject& o = world.CreateObject("o", &parent);
  Transform& t = o.transform();
  std::uint32_t v = t.localVersion();
  const std::function<void()> changes[] = {
      [&] { t.SetLocalPosition({1, 2, 3}); },   [&] { t.SetLocalRotation(glm::quat(1, 0, 0, 0)); },
      [&] { t.SetLocalScale({2, 2, 2}); },      [&] { t.SetLocalEulerAngles({0, 10, 0}); },
      [&] { t.SetPosition({0, 0, 0}); },        [&] { t.SetRotation(glm::quat(1, 0, 0, 0)); },
      [&] { t.Rotate({0, 1, 0}, 5.0f); },      [&] { o.SetParent(nullptr); },
  };
  for (const auto& change : changes) {
    change();
    EXPECT_NE(t.localVersion(), v);
    v = t.localVersion();
  }
  // Moving the parent leaves the child's local values, and its version, alone.
  o.SetParent(&parent, false);
  v = t.localVersion();
  parent.transform().SetLocalPosition({9, 9, 9});
  EXPECT_EQ(t.localVersion(), v);
  ExpectNear(t.position(), glm::vec3(9, 9, 9) + t.localPosition());
}

}  // namespace
