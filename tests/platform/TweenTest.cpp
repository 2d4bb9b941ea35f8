/*
 * Steps a World on a headless backend with a fixed frame length, so that tweens and sequences can
 * be checked at exact times without waiting on a real clock. A typical test makes a tween, runs a
 * number of frames with RunFor, and compares the value or the recorded events with what that much
 * time should give. Mark joins a name to the world time, so a single vector comparison checks both
 * order and timing. Tweens made between frames do nothing until the next frame, which is why start
 * times are read before the first step. Later tests end tweens early, by hand or by destroying
 * what they depend on.
 */
#include "platform/time/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/time/DelayedCall.h"
#include "platform/time/Ease.h"
#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/LogCapture.h"

namespace Engine {
namespace {

// A step that binary fractions hold exactly, so times add up without rounding.
constexpr float DT = 1.0f / 64.0f;

class TweenTest : public ::testing::Test {
 protected:
  explicit TweenTest(float dt = DT) : backend_(dt), world_(backend_) {}

  void RunFor(double seconds) {
    // Rounds to whole frames: 0.2 s at 1/64 s is 12.8 frames, so 13 are run. Times that must match
    // exactly therefore need to be multiples of the frame length.
    const int frames = static_cast<int>(std::lround(seconds / backend_.dt()));
    for (int i = 0; i < frames; ++i) world_.Step();
  }
  double Now() const { return world_.time().time; }
  void Mark(const std::string& what) { events_.push_back(what + "@" + std::to_string(Now())); }
  // Must format times just as Mark does, since the tests compare the finished strings.
  static std::string At(const std::string& what, double t) { return what + "@" + std::to_string(t); }

  // Declared before world_, which is built on it: members are initialised in this order and
  // destroyed in reverse, so the backend outlives the world.
  HeadlessBackend backend_;
  World world_;
  std::vector<std::string> events_;
};

// --- eases ---

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (Ease e : ALL_EASES) {
    // The comparison is exact because tweens must land on their end value itself, which many tests
    // below check without a tolerance.
    EXPECT_EQ(Evaluate(e, 0.0f), 0.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, 1.0f), 1.0f) << EaseName(e);
    EXPECT_EQ(Evaluate(e, -0.5f), 0.0f) << EaseName(e) << " clamps below 0";
    EXPECT_EQ(Evaluate(e, 1.5f), 1.0f) << EaseName(e) << " clamps above 1";
  }
}

TEST(Ease, CurvesHaveTheirKnownShapes) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // The values follow from the curves: InQuad at 0.5 is 0.5 squared, 0.25, and OutQuad mirrors it
  // as 1 - 0.25. InOutQuad at 0.25 is 2 * 0.0625 = 0.125. OutBounce first touches 1 at 1/2.75,
  // long before its end.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},     {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutSine, 0.5f, 0.5f},   {Ease::InOutExpo, 0.5f, 0.5f},     {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease);
  // Back and Elastic overshoot; Back first pulls back below 0.
  EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0.0f);
  EXPECT_GT(Evaluate(Ease::OutBack, 0.8f), 1.0f);
  EXPECT_GT(Evaluate(Ease::OutElastic, 0.1f), 1.0f);
  EXPECT_EQ(DEFAULT_EASE, Ease::OutQuad);
}

TEST_F(TweenTest, ATweenWithoutAnEaseUsesOutQuad) {
  float value = -1.0f;
  DOFloat(world_, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
  RunFor(0.5);
  // OutQuad at half time is 1 - 0.5 * 0.5 = 0.75, where a linear tween would give 0.5.
  EXPECT_FLOAT_EQ(value, 0.75f);
  RunFor(0.5);
  EXPECT_EQ(value, 1.0f);
}

// --- sequences ---

TEST_F(TweenTest, ASequencePlaysItsStepsInOrderAtTheirTimes) {
  float value = 0.0f;
  Sequence seq(world_);
  seq.AppendCallback([&] { Mark("start"); })
      .Append(DOFloat(world_, 0.0f, 1.0f, 0.5f, [&](float v) { value = v; }).OnComplete([&] { Mark("tween"); }))
      .AppendInterval(0.25f)
      .AppendCallback([&] { Mark("call"); })
      .Append(DOFloat(world_, 1.0f, 2.0f, 0.25f, [&](float v) { value = v; }))
      .AppendCallback([&] { Mark("end"); })
      .OnComplete([&] { Mark("done"); });
  // Callbacks take no time, so the length is 0.5 + 0.25 + 0.25.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);

  // Made between frames: nothing happens until the next frame runs the tweens.
  EXPECT_TRUE(events_.empty());
  const double t0 = Now();
  RunFor(2.0);
  // The first callback sits at time 0 but is run by the first frame, hence t0 + DT. The last
  // callback and the completion share a frame, and the completion comes second.
  const std::vector<std::string> expected = {At("start", t0 + DT),   At("tween", t0 + 0.5), At("call", t0 + 0.75),
                                             At("end", t0 + 1.0),    At("done", t0 + 1.0)};
  EXPECT_EQ(events_, expected);
  EXPECT_EQ(value, 2.0f);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_TRUE(seq.IsComplete());
}

TEST(TweenSequence, ALongFrameRunsEveryStepItPassesInOrder) {
  // One frame of 10 s is longer than the whole 2 s sequence, so a single update has to pass every
  // step.
  HeadlessBackend backend(10.0f);
  World world(backend);
  std::vector<std::string> events;
  float value = 0.0f;
  Sequence seq(world);
  seq.Append(DOFloat(world, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).OnComplete([&] { events.push_back("a"); }))
      .AppendCallback([&] { events.push_back("b:" + std::to_string(value)); })
      .AppendInterval(1.0f)
      .AppendCallback([&] { events.push_back("c"); })
      .OnComplete([&] { events.push_back("done"); });
  world.Step();
  // The text after "b:" shows that the tween had written its end value before the callback behind
  // it ran.
  const std::vector<std::string> expected = {"a", "b:" + std::to_string(1.0f), "c", "done"};
  EXPECT_EQ(events, expected);
}

TEST_F(TweenTest, JoinedAndInsertedTweensPlayAlongside) {
  float a = 0.0f, b = 0.0f;
  Sequence seq(world_);
  // Join starts its tween together with the one appended before it, while InsertCallback takes a
  // position on the sequence's own timeline.
  seq.Append(DOFloat(world_, 0.0f, 1.0f, 1.0f, [&](float v) { a = v; }).SetEase(Ease::Linear))
      .Join(DOFloat(world_, 0.0f, 1.0f, 0.5f, [&](float v) { b = v; }).SetEase(Ease::Linear))
      .InsertCallback(0.25f, [&] { Mark("quarter"); });
  const double t0 = Now();
  RunFor(0.5);
  EXPECT_FLOAT_EQ(a, 0.5f);
  EXPECT_EQ(b, 1.0f);
  EXPECT_EQ(events_, std::vector<std::string>{At("quarter", t0 + 0.25)});
  // The joined tween ends at 0.5 s, inside the appended one, so it does not lengthen the sequence.
  EXPECT_FLOAT_EQ(seq.Duration(), 1.0f);
}

TEST_F(TweenTest, ASequencesEaseWarpsItsWholeTimeline) {
  Sequence seq(world_);
  // The ease maps elapsed time to a place on the timeline: at 0.5 s of 1 s, 0.5 squared gives
  // 0.25, which is where the callback stands.
  seq.AppendInterval(0.25f).AppendCallback([&] { Mark("quarter"); }).AppendInterval(0.75f).SetEase(Ease::InQuad);
  const double t0 = Now();
  RunFor(1.0);
  EXPECT_EQ(events_, std::vector<std::string>{At("quarter", t0 + 0.5)}) << "in-quad reaches a quarter at half time";
}

TEST_F(TweenTest, ACompletionRunsOnceAndCompleteRunsWhatIsLeft) {
  int completions = 0;
  Tween t = DOFloat(world_, 0.0f, 1.0f, 0.25f, [](float) {}).OnComplete([&] { ++completions; });
  RunFor(1.0);
  EXPECT_EQ(completions, 1);
  t.Complete();  // already complete: nothing
  EXPECT_EQ(completions, 1);

  float value = 0.0f;
  int seqDone = 0;
  Sequence seq(world_);
  seq.Append(DOFloat(world_, 0.0f, 5.0f, 1.0f, [&](float v) { value = v; }))
      .AppendCallback([&] { Mark("step"); })
      .OnComplete([&] { ++seqDone; });
  RunFor(0.25);
  // Complete does its work at once: the checks below see the end value, the remaining callback and
  // the completion without another frame.
  seq.Complete();
  EXPECT_EQ(value, 5.0f);
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(seqDone, 1);
  // Further frames must not run the callback or the completion a second time.
  RunFor(2.0);
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(seqDone, 1);
}

TEST_F(TweenTest, AKilledTweenStopsWhereItIsWithoutItsCompletion) {
  float value = 0.0f;
  bool completed = false;
  Tween t = DOFloat(world_, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; }).SetEase(Ease::Linear).OnComplete([&] {
    completed = true;
  });
  RunFor(0.5);
  t.Kill();
  EXPECT_FALSE(t.IsActive());
  RunFor(1.0);
  EXPECT_FLOAT_EQ(value, 0.5f);
  EXPECT_FALSE(completed);
  // A killed tween is neither active nor complete, so IsActive being false does not mean that it
  // reached its end.
  EXPECT_FALSE(t.IsComplete());
}

TEST_F(TweenTest, ASequenceCanKillItselfFromOneOfItsSteps) {
  Sequence seq(world_);
  // All three callbacks sit at time 0 and are due in the same frame, so the kill has to stop the
  // sequence while it is walking through its steps.
  seq.AppendCallback([&] { Mark("first"); }).AppendCallback([&] { seq.Kill(); }).AppendCallback([&] { Mark("never"); });
  seq.OnComplete([&] { Mark("never"); });
  RunFor(0.5);
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_EQ(world_.Service<TweenRunner>().activeCount(), 0u);
}

TEST_F(TweenTest, TweensChainedThroughCompletionsStartWhereThePreviousEnded) {
  GameObject& o = world_.CreateObject("box");
  DOScale(o.transform(), 2.0f, 0.5f).OnComplete([&] { DOScale(o.transform(), 3.0f, 0.5f).SetEase(Ease::Linear); });
  RunFor(0.5);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
  RunFor(0.25);
  // The second tween has run 16 of its 32 frames, so it is half way from 2 to 3. Had it started
  // one frame late, it would stand at 2.46875.
  EXPECT_FLOAT_EQ(o.transform().localScale().x, 2.5f) << "the second runs from the moment the first ended";
  RunFor(0.5);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(3.0f));
}

// --- rotation ---

float Yaw(const Transform& t) {
  // Measured from +z towards +x, so forward {1, 0, 0} gives 90. The result jumps between 180 and
  // -180, which callers must allow for.
  const glm::vec3 f = t.forward();
  return glm::degrees(std::atan2(f.x, f.z));
}

TEST_F(TweenTest, RotationTakesTheShortestWay) {
  struct Case {
    float from, to, delta;  // yaw degrees, and the turn expected
  };
  // From 350 to 10 the short way is 20 degrees forward through 360, not 340 back.
  const Case cases[] = {{350.0f, 10.0f, 20.0f}, {10.0f, 350.0f, -20.0f}, {170.0f, -170.0f, 20.0f}, {0.0f, 90.0f, 90.0f}};
  for (const Case& c : cases) {
    GameObject& o = world_.CreateObject("turner");
    o.transform().SetEulerAngles({0.0f, c.from, 0.0f});
    DORotate(o.transform(), {0.0f, c.to, 0.0f}, 1.0f).SetEase(Ease::Linear);
    float start = Yaw(o.transform());
    float turned = 0.0f;
    for (int i = 0; i < 64; ++i) {
      world_.Step();
      float step = Yaw(o.transform()) - start;
      // Brings the step into -180 to 180, so a reading that goes from 179 to -179 counts as 2
      // degrees and not -358.
      step = std::remainder(step, 360.0f);
      turned += step;
      start = Yaw(o.transform());
      // An even turn makes 1/64 of the way in each frame. The limit is twice that, which leaves
      // room for rounding but catches a jump.
      EXPECT_LE(std::abs(step), std::abs(c.delta) / 32.0f) << c.from << " to " << c.to << ": a smooth turn";
    }
    EXPECT_NEAR(turned, c.delta, 1e-2f) << c.from << " to " << c.to;
    const glm::quat end = Transform::FromEuler({0.0f, c.to, 0.0f});
    // A quaternion and its negative are the same rotation, so only the size of the dot product
    // counts.
    EXPECT_NEAR(std::abs(glm::dot(o.transform().rotation(), end)), 1.0f, 1e-6f);
    world_.Destroy(o);
  }
}

TEST_F(TweenTest, RotationReachesWorldAnglesUnderATurnedParent) {
  GameObject& parent = world_.CreateObject("parent");
  parent.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});
  GameObject& child = world_.CreateObject("child", &parent);
  DORotate(child.transform(), {-22.0f, 44.0f, -20.0f}, 2.0f);
  RunFor(2.0);
  // The angles are compared with the child's world rotation. If the tween took them as local, the
  // parent's 90 degrees would be added on top.
  const glm::quat expected = Transform::FromEuler({-22.0f, 44.0f, -20.0f});
  EXPECT_NEAR(std::abs(glm::dot(child.transform().rotation(), expected)), 1.0f, 1e-6f);
}

// --- punch and shake ---

TEST_F(TweenTest, APunchSwingsAroundTheStartScaleAndEndsExactlyOnIt) {
  GameObject& o = world_.CreateObject("block");
  o.transform().SetLocalScale(glm::vec3(1.0f));
  DOPunchScale(o.transform(), glm::vec3(0.2f), 0.5f, 10, 1.0f);
  float highest = 1.0f, lowest = 1.0f;
  // 32 frames of 1/64 s are exactly the punch's 0.5 s, so the last frame is the one that must
  // restore the scale.
  for (int i = 0; i < 32; ++i) {
    world_.Step();
    highest = std::max(highest, o.transform().localScale().x);
    lowest = std::min(lowest, o.transform().localScale().x);
  }
  EXPECT_GT(highest, 1.05f);
  EXPECT_LT(lowest, 0.97f) << "elasticity 1 swings back past the start";
  EXPECT_LE(highest, 1.2f);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, APunchWithoutElasticityNeverSwingsBelowTheStart) {
  GameObject& o = world_.CreateObject("mascot");
  o.transform().SetLocalScale(glm::vec3(0.7f));
  DOPunchScale(o.transform(), glm::vec3(0.1f), 1.0f, 5, 0.0f);
  for (int i = 0; i < 64; ++i) {
    world_.Step();
    // The small margin is for float rounding around 0.7, not for a swing.
    EXPECT_GE(o.transform().localScale().x, 0.7f - 1e-6f);
  }
  EXPECT_EQ(o.transform().localScale(), glm::vec3(0.7f));
}

TEST_F(TweenTest, APunchAskedForWhileOneIsPlayingStillEndsOnTheRestScale) {
  GameObject& o = world_.CreateObject("block");
  for (int tap = 0; tap < 3; ++tap) {
    // What a block does on each tap: back to unit scale, then punch.
    o.transform().SetLocalScale(glm::vec3(1.0f));
    DOPunchScale(o.transform(), glm::vec3(0.2f), 0.5f, 10, 1.0f);
    RunFor(0.125);
  }
  // The taps are 0.125 s apart and a punch lasts 0.5 s, so each later one arrives during the one
  // before. A single active tween means that the new punch took the old one's place.
  EXPECT_EQ(world_.Service<TweenRunner>().activeCount(), 1u);
  RunFor(1.0);
  EXPECT_EQ(o.transform().localScale(), glm::vec3(1.0f));
}

TEST_F(TweenTest, AShakeAskedForWhileOneIsPlayingStillEndsOnTheRestPosition) {
  GameObject& camera = world_.CreateObject("Main Camera");
  camera.transform().SetLocalPosition({0.0f, 1.0f, -10.0f});
  DOShakePosition(camera.transform(), 0.5f, 0.03f, 10, 90.0f, true);
  RunFor(0.2);
  // If the camera happened to be at rest here, the second shake would start from the right place
  // anyway and the test would prove nothing.
  ASSERT_NE(camera.transform().localPosition(), glm::vec3(0.0f, 1.0f, -10.0f));
  // The position is not put back first, unlike the scale in the punch test. The new shake must
  // return to the first one's rest position, not to the shaken one it finds.
  DOShakePosition(camera.transform(), 0.5f, 0.03f, 10, 90.0f, true);
  RunFor(1.0);
  EXPECT_EQ(camera.transform().localPosition(), glm::vec3(0.0f, 1.0f, -10.0f));
}

std::vector<glm::vec3> ShakePath(std::uint32_t seed) {
  HeadlessBackend backend(DT);
  World world(backend);
  // Seeded before the shake is made, so that any random number drawn at its creation also comes
  // from this seed. Each call has its own world, so two paths share nothing but the seed.
  world.Service<TweenRunner>().SeedRandom(seed);
  GameObject& camera = world.CreateObject("camera");
  camera.transform().SetLocalPosition({0.0f, 0.0f, -10.0f});
  DOShakePosition(camera.transform(), 0.5f, glm::vec3(0.03f), 10, 90.0f, true);
  std::vector<glm::vec3> path;
  // 40 frames are 0.625 s, eight more than the 32 of the shake, so the path ends with the camera
  // at rest.
  for (int i = 0; i < 40; ++i) {
    world.Step();
    path.push_back(camera.transform().localPosition());
  }
  return path;
}

TEST(TweenShake, AShakeStaysWithinItsStrengthAndEndsExactlyAtTheStart) {
  const auto path = ShakePath(7);
  bool moved = false;
  // Covers the first 32 entries, the frames of the shake itself. Adding 8 on the left avoids a
  // subtraction that could wrap below zero in an unsigned size.
  for (std::size_t i = 0; i + 8 < path.size(); ++i) {
    const glm::vec3 offset = path[i] - glm::vec3(0.0f, 0.0f, -10.0f);
    for (int a = 0; a < 3; ++a) EXPECT_LE(std::abs(offset[a]), 0.03f + 1e-6f);
    // Without this, a shake that never moved the camera would pass the limit above.
    moved = moved || glm::length(offset) > 0.005f;
  }
  EXPECT_TRUE(moved);
  EXPECT_EQ(path.back(), glm::vec3(0.0f, 0.0f, -10.0f));
}

TEST(TweenShake, TheSameSeedGivesTheSameShake) {
  EXPECT_EQ(ShakePath(3), ShakePath(3));
  EXPECT_NE(ShakePath(3), ShakePath(4));
}

// --- fades ---

TEST_F(TweenTest, AFadeMovesAlphaFromWhereItIsAndClampsItsEnd) {
  GameObject& screen = world_.CreateObject("GameOverScreen");
  Fader& fader = screen.AddComponent<Fader>();
  fader.alpha = 0.0f;
  DOFade(fader, 1.0f, 5.0f).SetEase(Ease::Linear);
  RunFor(2.5);
  EXPECT_FLOAT_EQ(fader.alpha, 0.5f);
  RunFor(2.5);
  EXPECT_EQ(fader.alpha, 1.0f);
  // Starts from the alpha of 1 left by the first fade and asks for -3, yet has to settle at 0.
  DOFade(fader, -3.0f, 0.25f);
  RunFor(0.5);
  EXPECT_EQ(fader.alpha, 0.0f);
}

// --- lifetimes ---

TEST_F(TweenTest, DestroyingTheTargetEndsItsTweenSilently) {
  GameObject& o = world_.CreateObject("block");
  bool completed = false;
  Tween t = DOScale(o.transform(), 2.0f, 1.0f).OnComplete([&] { completed = true; });
  RunFor(0.25);
  world_.Destroy(o);
  RunFor(2.0);
  EXPECT_FALSE(completed);
  // The handle outlives the tween's target and can still be asked about its state.
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(world_.Service<TweenRunner>().activeCount(), 0u);
}

TEST_F(TweenTest, ASequenceEndsSilentlyWhenTheTweenItPlaysLosesItsTarget) {
  GameObject& screen = world_.CreateObject("FadeScreen");
  Fader& fader = screen.AddComponent<Fader>();
  Sequence seq(world_);
  seq.AppendInterval(0.5f)
      .Append(DOFade(fader, 0.0f, 1.0f))
      .AppendCallback([&] { Mark("after fade"); })
      .OnComplete([&] { Mark("done"); });
  RunFor(0.75);
  // At 0.75 s the fade is 0.25 s into its run. The sequence has no link of its own; losing the
  // target of the tween it is playing is what ends it.
  world_.Destroy(screen);
  RunFor(2.0);
  EXPECT_TRUE(events_.empty());
  EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ALinkedSequenceEndsWithItsObjectBeforeItsStepsRun) {
  GameObject& owner = world_.CreateObject("Tutorial");
  Sequence seq(world_);
  // Intervals and callbacks have no target, so only SetLink ties this sequence to the owner.
  seq.AppendInterval(1.0f).AppendCallback([&] { Mark("step"); }).SetLink(owner);
  RunFor(0.5);
  world_.Destroy(owner);
  RunFor(1.0);
  EXPECT_TRUE(events_.empty());
}

TEST_F(TweenTest, DOKillEndsTheTweensOfOneObjectOnly) {
  GameObject& a = world_.CreateObject("a");
  GameObject& b = world_.CreateObject("b");
  bool aDone = false;
  DOScale(a.transform(), 2.0f, 1.0f).OnComplete([&] { aDone = true; });
  DOScale(b.transform(), 2.0f, 1.0f);
  RunFor(0.25);
  // The result is the number of tweens ended, here the one on a; the tween on b runs on to its
  // end.
  EXPECT_EQ(DOKill(a), 1);
  RunFor(1.0);
  EXPECT_FALSE(aDone);
  EXPECT_LT(a.transform().localScale().x, 2.0f);
  EXPECT_EQ(b.transform().localScale(), glm::vec3(2.0f));

  DOScale(a.transform(), 4.0f, 1.0f).OnComplete([&] { aDone = true; });
  // With true the tween is completed instead of dropped: its end value is set and its completion
  // runs, with no frame in between.
  EXPECT_EQ(DOKill(a, true), 1);
  EXPECT_EQ(a.transform().localScale(), glm::vec3(4.0f));
  EXPECT_TRUE(aDone);
}

TEST_F(TweenTest, AStepThatThrowsIsLoggedAndTheSequenceGoesOn) {
  TestSupport::LogCapture log;
  Sequence seq(world_);
  seq.AppendCallback([] { throw std::runtime_error("boom"); }).AppendCallback([&] { Mark("after"); });
  RunFor(0.25);
  // Both callbacks are due in the first frame, and the exception from the first must not keep the
  // second from running.
  EXPECT_EQ(events_.size(), 1u);
  EXPECT_TRUE(seq.IsComplete());
  EXPECT_TRUE(log.Contains("Sequence step failed: boom"));
}

TEST_F(TweenTest, ATweenJoinsOneSequenceOnlyAndOnlyBeforeItPlays) {
  TestSupport::LogCapture log;
  float value = 0.0f;
  Tween playing = DOFloat(world_, 0.0f, 1.0f, 1.0f, [&](float v) { value = v; });
  RunFor(0.25);
  Tween fresh = DOFloat(world_, 0.0f, 1.0f, 1.0f, [](float) {});
  Sequence first(world_), second(world_);
  first.Append(fresh);
  second.Append(fresh).Append(playing);
  // One error is for the tween that already belongs to the first sequence, the other for the one
  // that has already played for 0.25 s. Neither adds to the second sequence's length.
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_FLOAT_EQ(second.Duration(), 0.0f);
  RunFor(1.0);
  EXPECT_EQ(value, 1.0f) << "the refused tween plays on by itself";
}

TEST(TweenLifetime, ASequenceHoldingItsOwnHandleIsFreedWithTheWorld) {
  // Leaks show under the leak sanitizer.
  HeadlessBackend backend;
  auto world = std::make_unique<World>(backend);
  Sequence seq(*world);
  // The completion is stored with the sequence and holds a handle to that same sequence. Such a
  // cycle does not come apart by itself, so the end of the world has to break it.
  seq.AppendInterval(10.0f).OnComplete([seq] { (void)seq.IsActive(); });
  Tween t = DOFloat(*world, 0.0f, 1.0f, 10.0f, [](float) {});
  t.OnComplete([t] { (void)t.IsActive(); });
  world->Step();
  world.reset();
  // The outer handle is still usable after the world is gone, and being torn down does not count
  // as completing.
  EXPECT_FALSE(seq.IsComplete());
}

// --- time ---

TEST_F(TweenTest, TweensFollowTheTimeScaleUnlessSetToUnscaledTime) {
  float scaled = 0.0f, unscaled = 0.0f;
  DOFloat(world_, 0.0f, 1.0f, 1.0f, [&](float v) { scaled = v; }).SetEase(Ease::Linear);
  DOFloat(world_, 0.0f, 1.0f, 1.0f, [&](float v) { unscaled = v; }).SetEase(Ease::Linear).SetUpdate(true);
  // The scale changes how fast world time runs, not how many frames RunFor steps: 64 frames give 1
  // s unscaled and 0.5 s scaled.
  world_.SetTimeScale(0.5f);
  RunFor(1.0);
  EXPECT_FLOAT_EQ(scaled, 0.5f);
  EXPECT_EQ(unscaled, 1.0f);
  world_.SetTimeScale(0.0f);
  RunFor(1.0);
  // A scale of 0 holds the unfinished tween at its value.
  EXPECT_FLOAT_EQ(scaled, 0.5f);
}

TEST_F(TweenTest, DelayedCallsIgnoreTheTimeScale) {
  world_.SetTimeScale(0.0f);
  const double t0 = world_.time().unscaledTime;
  double calledAt = -1.0;
  Tween call = DelayedCall(world_, 1.0f, [&] { calledAt = world_.time().unscaledTime; });
  RunFor(2.0);
  // The call comes on time although the scaled clock stands still. The exact comparison works
  // because 64 steps of 1/64 s add up without rounding.
  EXPECT_DOUBLE_EQ(calledAt, t0 + 1.0);

  // Starts as true and is cleared only by the callback, so it stays true if the killed call never
  // runs.
  bool cancelled = true;
  Tween killed = DelayedCall(world_, 0.5f, [&] { cancelled = false; });
  killed.Kill();
  RunFor(1.0);
  EXPECT_TRUE(cancelled);
}

// A component whose Update asks for a call with no delay.
struct AsksInUpdate : Component {
  std::vector<std::string>* log = nullptr;
  bool asked = false;
  void Update() override {
    // Lets only the first Update ask for a call.
    if (asked) return;
    asked = true;
    log->push_back("update");
    // Copies the log pointer instead of capturing this, so the call does not depend on the
    // component still being there.
    DelayedCall(world(), 0.0f, [l = log] { l->push_back("call"); });
  }
  void LateUpdate() override { log->push_back("late"); }
};

TEST_F(TweenTest, ACallWithNoDelayRunsAtTheNextTweenUpdateOfTheSameFrame) {
  auto& c = world_.CreateObject("asker").AddComponent<AsksInUpdate>();
  c.log = &events_;
  world_.Step();
  // All three entries come from one Step, which fixes the order inside a frame: Update, then the
  // tweens, then LateUpdate.
  EXPECT_EQ(events_, (std::vector<std::string>{"update", "call", "late"}));
}

}  // namespace
}  // namespace Engine
