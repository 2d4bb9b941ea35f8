// Ray casts against box colliders: nearest hit, layers, distance, switched-off objects, turned
// parents, and a cache that follows every change of the boxes.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/Physics.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;

namespace {

// Compares axis by axis, so a failure names the component that is off. The tolerance is absolute,
// which suits the small coordinates here and absorbs the rounding that rotations bring in.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class PhysicsTest : public ::testing::Test {
 protected:
  // The position is local, so under a parent it goes through that parent's turn and scale. The
  // collider keeps its default size, which the expectations below take to be a unit cube about the
  // object's origin: a box at z 2 has its front face at z 1.5.
  GameObject& Box(const std::string& name, glm::vec3 position, GameObject* parent = nullptr, int layer = 0) {
    GameObject& o = world.CreateObject(name, parent);
    o.layer = layer;
    o.transform().SetLocalPosition(position);
    o.AddComponent<BoxCollider>();
    return o;
  }
  // Which object a ray along +z from (x, y, -20) hits first, or "" for none.
  std::string HitAlongZ(float x, float y, float maxDistance = Physics::INFINITE_DISTANCE,
                        LayerMask mask = ALL_LAYERS) {
    // The ray starts at z -20, so the distance to a face is its z plus 20: the front of a box at
    // the origin is 19.5 away.
    RaycastHit hit;
    if (!Physics::Raycast(world, Ray({x, y, -20}, {0, 0, 1}), maxDistance, mask, &hit)) return "";
    return hit.gameObject->name;
  }

  // Must stay above world: members are built in the order they are declared, and world's
  // constructor takes the backend.
  HeadlessBackend backend;
  World world{backend};
};

// The nearest box is created neither first nor last, so a cast that returned the first or last
// match would fail here.
TEST_F(PhysicsTest, TheNearestOfSeveralBoxesIsHitWithItsPointNormalAndDistance) {
  Box("far", {0, 0, 8});
  Box("near", {0, 0, 2});
  Box("middle", {0, 0, 5});
  RaycastHit hit;
  // The quarter-unit offset in x separates the point that was hit from the centre of the box.
  ASSERT_TRUE(Physics::Raycast(world, Ray({0.25f, 0, -20}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  EXPECT_EQ(hit.gameObject->name, "near");
  EXPECT_EQ(hit.collider, hit.gameObject->GetComponent<BoxCollider>());
  // The near box's front face is at 2 - 0.5 = 1.5, and the ray starts 20 in front of z 0, which
  // gives 21.5.
  EXPECT_FLOAT_EQ(hit.distance, 21.5f);
  ExpectNear(hit.point, {0.25f, 0, 1.5f});
  ExpectNear(hit.normal, {0, 0, -1});
  // x = 2 is well past the side face at 0.5. hit still holds the earlier result, so the return
  // value alone tells of the miss.
  EXPECT_FALSE(Physics::Raycast(world, Ray({2, 0, -20}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
}

// One ray for each of the six faces, with small offsets so that those rays are parallel to no
// face, and a slanting one whose z direction is zero.
TEST_F(PhysicsTest, TheNormalIsThatOfTheFaceTheRayEnters) {
  Box("box", {0, 0, 0});
  struct Case {
    glm::vec3 from;
    glm::vec3 normal;
  };
  const Case cases[] = {{{5, 0.1f, 0.2f}, {1, 0, 0}},  {{-5, 0.1f, 0.2f}, {-1, 0, 0}},
                        {{0.1f, 5, 0.2f}, {0, 1, 0}},  {{0.1f, -5, 0.2f}, {0, -1, 0}},
                        {{0.1f, 0.2f, 5}, {0, 0, 1}},  {{0.1f, 0.2f, -5}, {0, 0, -1}},
                        {{4, 3, 0}, {1, 0, 0}}};  // slanting in through the +x face
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.from.x << "," << c.from.y << "," << c.from.z);
    RaycastHit hit;
    // The slanting ray aims at the middle of the +x face. From (4, 3) its direction is (-3.5, -3),
    // so it crosses the plane y = 0.5 at t = 0.83 and x = 0.5 at t = 1. The later crossing is the
    // entry, hence the +x normal.
    glm::vec3 target = c.from.x == 4 ? glm::vec3(0.5f, 0, 0) : glm::vec3(0);
    ASSERT_TRUE(Physics::Raycast(world, Ray(c.from, target - c.from), 100, ALL_LAYERS, &hit));
    ExpectNear(hit.normal, c.normal);
  }
}

// The front box is on layer 8 and the one behind it on layer 0, so the name that comes back shows
// which of them a filter left out.
TEST_F(PhysicsTest, LayerMaskMaxDistanceAndARayStartingInsideLeaveBoxesOut) {
  Box("handle surface", {0, 0, 0}, nullptr, 8);
  Box("block", {0, 0, 3});
  EXPECT_EQ(HitAlongZ(0, 0), "handle surface");
  EXPECT_EQ(HitAlongZ(0, 0, Physics::INFINITE_DISTANCE, ~LayerBit(8)), "block");
  EXPECT_EQ(HitAlongZ(0, 0, Physics::INFINITE_DISTANCE, LayerBit(8)), "handle surface");
  // Neither box is on layer 3, so the mask leaves nothing to hit.
  EXPECT_EQ(HitAlongZ(0, 0, Physics::INFINITE_DISTANCE, LayerBit(3)), "");
  // The first face is 19.5 away.
  EXPECT_EQ(HitAlongZ(0, 0, 19.4f), "");
  // The limits 19.4 and 19.6 lie on either side of the face at 19.5, so the test doesn't hang on
  // how an exact tie is rounded.
  EXPECT_EQ(HitAlongZ(0, 0, 19.6f), "handle surface");
  // Mask and limit work together: without layer 8 the next face is at z 2.5, 22.5 away and out of
  // reach.
  EXPECT_EQ(HitAlongZ(0, 0, 19.6f, ~LayerBit(8)), "");
  RaycastHit hit;
  // The ray starts at the centre of the front box. A box around the origin of the ray is not
  // reported, not even by its far face, so the block behind it is the answer.
  ASSERT_TRUE(Physics::Raycast(world, Ray({0, 0, 0}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  EXPECT_EQ(hit.gameObject->name, "block");
  // Nonsense rays hit nothing rather than something at random.
  Ray none;
  // Set on the field after construction, so the cast itself has to cope with a direction that has
  // no length.
  none.direction = glm::vec3(0);
  EXPECT_FALSE(Physics::Raycast(world, none, 100));
  EXPECT_FALSE(Physics::Raycast(world, Ray({0, 0, -20}, {0, 0, 1}), -1));
  // NaN compares false with everything, so a test such as maxDistance < 0 does not catch it.
  EXPECT_FALSE(Physics::Raycast(world, Ray({0, 0, -20}, {0, 0, 1}), std::nanf("")));
}

TEST_F(PhysicsTest, SwitchedOffObjectsAndCollidersAreNeverHit) {
  GameObject& front = Box("front", {0, 0, 0});
  Box("back", {0, 0, 3});
  // This first cast also means that each switch below changes boxes that have already been cast
  // against.
  ASSERT_EQ(HitAlongZ(0, 0), "front");
  front.SetActive(false);
  EXPECT_EQ(HitAlongZ(0, 0), "back");
  front.SetActive(true);
  EXPECT_EQ(HitAlongZ(0, 0), "front");
  // Here the object stays active and its collider alone is off, which has to hide the box just the
  // same.
  front.GetComponent<BoxCollider>()->SetEnabled(false);
  EXPECT_EQ(HitAlongZ(0, 0), "back");
  front.GetComponent<BoxCollider>()->SetEnabled(true);
  // An inactive parent hides its children's boxes too.
  GameObject& group = world.CreateObject("group");
  front.SetParent(&group);
  group.SetActive(false);
  EXPECT_EQ(HitAlongZ(0, 0), "back");
  group.SetActive(true);
  EXPECT_EQ(HitAlongZ(0, 0), "front");
  world.Destroy(front);
  // The destroyed object is looked for after a step;
  // AGridMadeAfterAnotherWasDestroyedKeepsNothingOfIt casts with no step in between.
  world.Step();
  EXPECT_EQ(HitAlongZ(0, 0), "back");
}

TEST_F(PhysicsTest, BoxesUnderATurnedScaledParentAreHitWhereTheyAreDrawn) {
  GameObject& grid = world.CreateObject("grid");
  grid.transform().SetPosition({1, 2, 3});
  grid.transform().SetEulerAngles({0, 90, 0});  // local +x now points along world -z
  grid.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
  // Local x -2 is halved by the scale and turned towards world +z, which puts this box at z 4 and
  // the other one at z 2.
  Box("a", {-2, 0, 0}, &grid);
  Box("b", {2, 0, 0}, &grid);
  RaycastHit hit;
  // Coming from world -z, the first box met is the one at local +x.
  ASSERT_TRUE(Physics::Raycast(world, Ray({1, 2, -10}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  EXPECT_EQ(hit.gameObject->name, "b");
  // Centre at 3 - 2 * 0.5 = 2, half an edge 0.5 * 0.5 = 0.25, so the front face is at z 1.75.
  ExpectNear(hit.point, {1, 2, 3 - 1 - 0.25f});
  ExpectNear(hit.normal, {0, 0, -1});
  // From z -10 to z 1.75 is 11.75, a length in world units although the box is scaled.
  EXPECT_NEAR(hit.distance, 13 - 1.25f, 1e-4f);
  // Turning the parent needs no rebuild and is seen at once.
  grid.transform().SetEulerAngles({0, -90, 0});
  ASSERT_TRUE(Physics::Raycast(world, Ray({1, 2, -10}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  // With the turn reversed local +x points along world +z, so the two boxes have changed places.
  EXPECT_EQ(hit.gameObject->name, "a");
}

TEST_F(PhysicsTest, BoundsAreTheWorldBoxAroundTheCollider) {
  GameObject& parent = world.CreateObject("frame");
  parent.transform().SetPosition({10, 0, 0});
  parent.transform().SetLocalScale({2, 2, 2});
  GameObject& o = Box("target", {1, 1, 0}, &parent);
  BoxCollider& c = *o.GetComponent<BoxCollider>();
  c.SetSize({4, 3, 0});  // a flat rectangle, as a camera frame target
  c.SetCenter({0.5f, 0, 0});
  ColliderBounds b = c.bounds();
  // The object is at 10 + 2 * 1 = 12 in x, and the collider's own centre adds 2 * 0.5. In y it is
  // 2 * 1 = 2.
  ExpectNear(b.center, {13, 2, 0});
  ExpectNear(b.size, {8, 6, 0});
  o.transform().SetEulerAngles({0, 0, 90});
  // A quarter turn about z swaps the extents in x and y, so 8 by 6 becomes 6 by 8. The flat side
  // stays at zero.
  ExpectNear(c.bounds().size, {6, 8, 0});
}

TEST_F(PhysicsTest, ATurnedBoxIsHitOnItsOwnFaces) {
  GameObject& o = Box("turned", {0, 0, 0});
  o.transform().SetEulerAngles({0, 45, 0});
  RaycastHit hit;
  // Along +z the box shows its edge, half a diagonal from the centre.
  ASSERT_TRUE(Physics::Raycast(world, Ray({0, 0, -5}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  // Half the diagonal of a unit square is the root of 0.5, about 0.707; an unturned box would give
  // 0.5.
  EXPECT_NEAR(hit.point.z, -std::sqrt(0.5f), 1e-4f);
  // Moving 0.2 aside takes the ray off the edge and onto one face, so the normal is no longer
  // ambiguous.
  ASSERT_TRUE(Physics::Raycast(world, Ray({0.2f, 0, -5}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  ExpectNear(hit.normal, glm::normalize(glm::vec3(1, 0, -1)));
  // 0.75 is just outside the corner at 0.707.
  EXPECT_FALSE(Physics::Raycast(world, Ray({0.75f, 0, -5}, {0, 0, 1}), 100));
}

// The boxes are told apart by how far their fronts reach: 0.5 unturned, 0.577 at 30 degrees and
// 0.707 at 45. A box given another's turn would show the wrong depth.
TEST_F(PhysicsTest, TurnedBoxesKeepTheirOwnFacesAsOthersComeGoAndTurnBack) {
  GameObject& first = Box("first", {0, 0, 0});
  first.transform().SetEulerAngles({0, 45, 0});
  GameObject& second = Box("second", {3, 0, 0});
  second.transform().SetEulerAngles({0, 45, 0});
  GameObject& third = Box("third", {6, 0, 0});
  third.transform().SetEulerAngles({0, 45, 0});
  // A miss gives 99, far from any front expected here, so it fails the comparison instead of
  // passing unseen.
  auto frontAt = [&](float x) {
    RaycastHit hit;
    return Physics::Raycast(world, Ray({x, 0, -5}, {0, 0, 1}), 100, ALL_LAYERS, &hit) ? hit.point.z : 99.0f;
  };
  ASSERT_NEAR(frontAt(3), -std::sqrt(0.5f), 1e-4f);
  // The fourth box takes the place of the second before any cast or step comes between, so
  // removal, addition and turning back are all met by one cast.
  world.Destroy(second);
  GameObject& fourth = Box("fourth", {3, 0, 0});
  fourth.transform().SetEulerAngles({0, 30, 0});
  first.transform().SetEulerAngles({0, 0, 0});
  EXPECT_NEAR(frontAt(0), -0.5f, 1e-4f);
  // The ray through the centre meets a face turned by 30 degrees at 0.5 / cos 30, about 0.577.
  EXPECT_NEAR(frontAt(3), -0.5f / std::cos(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(frontAt(6), -std::sqrt(0.5f), 1e-4f);
  // Turned again after turning back: it gets a matrix of its own, not another box's.
  first.transform().SetEulerAngles({0, 30, 0});
  EXPECT_NEAR(frontAt(0), -0.5f / std::cos(glm::radians(30.0f)), 1e-4f);
  EXPECT_NEAR(frontAt(6), -std::sqrt(0.5f), 1e-4f);
}

TEST_F(PhysicsTest, AGridMadeAfterAnotherWasDestroyedKeepsNothingOfIt) {
  GameObject& before = world.CreateObject("before");
  // The row covers x 0 to 39 and so includes x 20, where the new box will stand: a leftover there
  // would answer with the name "old".
  for (int i = 0; i < 40; ++i) Box("old", {i, 0, 0}, &before);
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(world, Ray({5, 0, -5}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  world.Destroy(before);
  GameObject& after = world.CreateObject("after");
  Box("new", {20, 0, 0}, &after);
  // An old box stood at x 5, and the new grid has nothing there.
  EXPECT_FALSE(Physics::Raycast(world, Ray({5, 0, -5}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  ASSERT_TRUE(Physics::Raycast(world, Ray({20, 0, -5}, {0, 0, 1}), 100, ALL_LAYERS, &hit));
  EXPECT_EQ(hit.gameObject->name, "new");
}

TEST_F(PhysicsTest, TheCacheFollowsMovedResizedReparentedAndNewBoxes) {
  GameObject& grid = world.CreateObject("grid");
  grid.transform().SetEulerAngles({10, 20, 0});
  GameObject& a = Box("a", {0, 0, 0}, &grid);
  // The fillers sit at local y 10 and x 10 or more, clear of the rays below, which run along the
  // grid's forward axis at local x 0.
  for (int i = 0; i < 50; ++i) Box("filler", {10 + i, 10, 10}, &grid);
  glm::vec3 at = grid.transform().TransformPoint({0, 0, 0});
  // Casts along the grid's forward axis from 20 units before p, so p is met square on although the
  // grid is tilted. An empty string means a miss.
  auto hitAt = [&](glm::vec3 p) {
    RaycastHit hit;
    glm::vec3 forward = grid.transform().forward();
    if (!Physics::Raycast(world, Ray(p - forward * 20.0f, forward), 100, ALL_LAYERS, &hit)) return std::string();
    return hit.gameObject->name;
  };
  ASSERT_EQ(hitAt(at), "a");
  // Moved within its parent: the old place is empty, the new one is hit.
  a.transform().SetLocalPosition({0, 3, 0});
  // The box now spans local y 2.5 to 3.5, which leaves the ray at y 0 free.
  EXPECT_EQ(hitAt(at), "");
  EXPECT_EQ(hitAt(grid.transform().TransformPoint({0, 3, 0})), "a");
  // Resized through the collider and through the object's scale.
  BoxCollider& c = *a.GetComponent<BoxCollider>();
  // Eight high around y 3 reaches from -1 to 7, so the ray at y 0 hits again. The scale of 8
  // further down gives the same span.
  c.SetSize({1, 8, 1});
  EXPECT_EQ(hitAt(at), "a");
  c.SetSize({1, 1, 1});
  // The object stays at y 3; the collider's offset of -3 brings the box back to y 0.
  c.SetCenter({0, -3, 0});
  EXPECT_EQ(hitAt(at), "a");
  c.SetCenter({0, 0, 0});
  a.transform().SetLocalScale({1, 8, 1});
  EXPECT_EQ(hitAt(at), "a");
  a.transform().SetLocalScale({1, 1, 1});
  // Moved while switched off, then back on.
  a.SetActive(false);
  // Nothing can hit the box while it is off, so this move shows only once it is back on.
  a.transform().SetLocalPosition({0, 0, 0});
  EXPECT_EQ(hitAt(at), "");
  a.SetActive(true);
  EXPECT_EQ(hitAt(at), "a");
  // Moved under another parent, keeping its world place, then that parent moves.
  GameObject& other = world.CreateObject("other");
  a.SetParent(&other);
  EXPECT_EQ(hitAt(at), "a");
  other.transform().SetPosition({0, -50, 0});
  EXPECT_EQ(hitAt(at), "");
  // A box added after the first casts.
  Box("late", {0, 0, 0}, &grid);
  EXPECT_EQ(hitAt(at), "late");
}

// The reference: every standing box tested on its own, in its own space.
struct Standing {
  GameObject* object;
  // World to local, taken when the list is made; it goes stale as soon as the object moves.
  glm::mat4 toBox;
};
// Slab test against the cube from -0.5 to 0.5 in each box's own space, so it holds for colliders
// of default size and centre. The matrix is affine, so t means the same along the local ray as
// along the world one and distances from different boxes can be compared directly.
bool BruteForce(const std::vector<Standing>& boxes, const Ray& ray, RaycastHit* best) {
  bool found = false;
  best->distance = Physics::INFINITE_DISTANCE;
  for (const auto& [o, toBox] : boxes) {
    // w is 1 for the origin and 0 for the direction, so the translation moves the point but not
    // the direction.
    glm::vec3 ro = glm::vec3(toBox * glm::vec4(ray.origin, 1)), rd = glm::vec3(toBox * glm::vec4(ray.direction, 0));
    float tNear = -1e30f, tFar = 1e30f;
    for (int i = 0; i < 3; ++i) {
      float a = (-0.5f - ro[i]) / rd[i], b = (0.5f - ro[i]) / rd[i];
      // The ray is inside once it has entered all three slabs and until it leaves the first, hence
      // the largest entry and the smallest exit.
      tNear = std::max(tNear, std::min(a, b));
      tFar = std::min(tFar, std::max(a, b));
    }
    // A negative entry means the box is behind the origin or around it, and such boxes don't
    // count, as in Raycast.
    if (tNear <= tFar && tNear >= 0 && tNear < best->distance) {
      best->distance = tNear;
      best->gameObject = o;
      found = true;
    }
  }
  return found;
}

TEST_F(PhysicsTest, AFullGridAgreesWithTestingEveryBoxOnItsOwn) {
  GameObject& grid = world.CreateObject("grid");
  grid.transform().SetEulerAngles({-30, 40, 0});
  grid.transform().SetLocalScale(glm::vec3(0.2f));
  std::vector<GameObject*> all;
  const int n = 10;
  // A fixed seed, so a failing ray can be met again on the next run.
  std::mt19937 random(7);
  for (int x = 0; x < n; ++x)
    for (int y = 0; y < n; ++y)
      for (int z = 0; z < n; ++z) {
        // Centres run from -4.5 to 4.5 with boxes touching, which the scale of 0.2 shrinks to a
        // cube reaching 1 unit from the origin.
        GameObject& b = Box("b", glm::vec3(x, y, z) - (n - 1) * 0.5f, &grid);
        // Broken blocks leave holes all through the grid.
        if (random() % 3 == 0) b.SetActive(false);
        all.push_back(&b);
      }
  std::uniform_real_distribution<float> spread(-1.6f, 1.6f);
  auto compare = [&](const char* phase) {
    SCOPED_TRACE(phase);
    std::vector<Standing> boxes;
    // Collected anew in each phase, because both the matrices and the places change between them.
    for (GameObject* b : all)
      if (b->activeInHierarchy()) boxes.push_back({b, b->transform().worldToLocalMatrix()});
    int hits = 0;
    for (int i = 0; i < 100; ++i) {
      glm::vec3 from(spread(random) * 3, spread(random) * 3, -6);
      glm::vec3 to(spread(random), spread(random), spread(random));
      Ray ray(from, to - from);
      RaycastHit hit, expected;
      bool got = Physics::Raycast(world, ray, 100, ALL_LAYERS, &hit);
      bool want = BruteForce(boxes, ray, &expected);
      // A failed ASSERT leaves only this lambda; the test goes on to its next phase.
      ASSERT_EQ(got, want) << "ray " << i;
      if (!got) continue;
      ++hits;
      EXPECT_NEAR(hit.distance, expected.distance, 1e-4f) << "ray " << i;
      EXPECT_EQ(hit.gameObject, expected.gameObject) << "ray " << i;
    }
    // Two sides that both miss also agree, so a good share of the rays must really hit.
    EXPECT_GT(hits, 25);
  };
  compare("as built");
  // A few punched blocks reach out of their cells.
  for (int i = 0; i < 5; ++i) all[random() % all.size()]->transform().SetLocalScale(glm::vec3(1.6f));
  compare("a few blocks grown");
  // Many moved at once, some beyond the old bounds of the grid.
  for (int i = 0; i < 60; ++i) {
    GameObject* b = all[random() % all.size()];
    // The shift is up to 6.4 local units either way, while the grid ended at 5. A block drawn
    // twice or switched off does no harm, since both sides read the same objects.
    b->transform().SetLocalPosition(b->transform().localPosition() + glm::vec3(0, 0, spread(random) * 4));
  }
  compare("many blocks moved");
}

}  // namespace
