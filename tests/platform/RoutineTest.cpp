/*
 * Checks when coroutine routines run, wait, stop and are freed. StartRoutine ties a routine to a
 * component and runs it up to its first wait; after that World::Step resumes it, at the end of the
 * frame or between Update and LateUpdate, depending on the wait. The tests read the order from a
 * log shared by the component's frame calls and its routines, and learn that a coroutine frame is
 * gone from a flag set by a destructor inside it. RoutineRunner, a service of the world, gives the
 * count of those still running.
 */
#include "platform/time/Routine.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/LogCapture.h"

namespace Engine {
namespace {

using Log = std::vector<std::string>;

// Sets a flag when the coroutine frame holding it is freed.
struct FreedFlag {
  std::shared_ptr<bool> freed;
  explicit FreedFlag(std::shared_ptr<bool> f) : freed(std::move(f)) {}
  // Leaves the source with a null pointer, so destroying the moved-from object does not set the
  // flag early.
  FreedFlag(FreedFlag&& o) noexcept : freed(std::move(o.freed)) {}
  ~FreedFlag() {
    if (freed) *freed = true;
  }
};

// Writes its frame calls next to what its routines write, so the order shows.
struct Typist : Component {
  Log* log = nullptr;
  std::string text;
  std::string shown;

  void Update() override { log->push_back("update"); }
  void LateUpdate() override { log->push_back("late"); }

  // The parameters are taken by value because the coroutine frame keeps its own copies across
  // waits; a reference could dangle after the first one. guard lives in the frame too, so it
  // reports both a normal end and a frame destroyed halfway. The loop includes i == line.size():
  // "ab" shows "", "a" and "ab", waits three times and then logs "typed".
  Routine Type(std::string line, std::shared_ptr<bool> freed) {
    FreedFlag guard(std::move(freed));
    WaitForEndOfFrame wait;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      shown = line.substr(0, i);
      log->push_back("shown " + shown);
      co_await wait;
    }
    log->push_back("typed");
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  RoutineTest() : backend_(0.25f), world_(backend_) {
    typist_ = &world_.CreateObject("Mascot").AddComponent<Typist>();
    typist_->log = &log_;
  }
  HeadlessBackend backend_;
  World world_;
  // Destroyed before world_, so nothing a Typist or its routines do while the world is torn down
  // may write to the log.
  Log log_;
  Typist* typist_ = nullptr;
  std::shared_ptr<bool> freed_ = std::make_shared<bool>(false);
};

TEST_F(RoutineTest, ARoutineRunsAtOnceThenResumesAtTheEndOfEachFrame) {
  StartRoutine(*typist_, typist_->Type("ab", freed_));
  EXPECT_EQ(log_, Log{"shown "}) << "the first part runs inside StartRoutine";
  world_.Step();
  world_.Step();
  world_.Step();
  // "shown " comes from StartRoutine itself. The three frame ends then give "shown a", "shown ab"
  // and "typed", each after that frame's LateUpdate.
  const Log expected = {"shown ", "update", "late", "shown a", "update", "late", "shown ab", "update", "late", "typed"};
  EXPECT_EQ(log_, expected);
  EXPECT_TRUE(*freed_);
  EXPECT_EQ(world_.Service<RoutineRunner>().runningCount(), 0u);
}

TEST_F(RoutineTest, ARoutineStartedDuringAFrameResumesAtThatFramesEnd) {
  // Then once per frame: a wait made in the end-of-frame phase is for the next frame.
  struct Starter : Component {
    Typist* typist = nullptr;
    std::shared_ptr<bool> freed;
    // The empty text is shown here, inside the frame, and "x" at the end of that same frame. The
    // routine belongs to typist, not to this component.
    void Start() override { StartRoutine(*typist, typist->Type("xyz", freed)); }
  };
  auto& s = world_.CreateObject("starter").AddComponent<Starter>();
  s.typist = typist_;
  s.freed = freed_;
  world_.Step();
  EXPECT_EQ(typist_->shown, "x");
  world_.Step();
  EXPECT_EQ(typist_->shown, "xy");
}

TEST_F(RoutineTest, WaitUntilIsCheckedOncePerFrameFromTheNextFrameOn) {
  int checks = 0;
  bool ready = false;
  // A coroutine lambda reads its captures through the lambda object, so it is kept in a local that
  // outlives the routine; a temporary would leave the captures dangling.
  auto waiter = [&](Typist& t) -> Routine {
    t.log->push_back("waiting");
    co_await WaitUntil{[&] {
      ++checks;
      return ready;
    }};
    t.log->push_back("ready");
  };
  StartRoutine(*typist_, waiter(*typist_));
  // Starting the wait does not test the condition; the first check comes in the next Step. Two
  // steps make 2 checks, the one that finds ready makes 3, and the count stays there.
  EXPECT_EQ(checks, 0);
  world_.Step();
  world_.Step();
  EXPECT_EQ(checks, 2);
  ready = true;
  world_.Step();
  EXPECT_EQ(checks, 3);
  world_.Step();
  EXPECT_EQ(checks, 3);
  const Log expected = {"waiting", "update", "late", "update", "late", "update", "ready", "late", "update", "late"};
  EXPECT_EQ(log_, expected) << "resumes after Update, before LateUpdate";
}

TEST_F(RoutineTest, AConditionThatOwnsItsCapturesIsFreedOnce) {
  // Captures too big for std::function's inline room live on the heap: freeing them twice
  // (or reading them freed) shows under the address sanitizer.
  auto ready = std::make_shared<bool>(false);
  auto waiter = [](Typist& t, std::shared_ptr<bool> flag) -> Routine {
    std::string big(64, 'x');
    auto isReady = [flag, big, more = big] { return *flag && !big.empty() && !more.empty(); };
    // isReady is a named object, so the wait gets its own copy, with its own strings and its own
    // share of the flag.
    co_await WaitUntil{isReady};
    t.log->push_back("ready");
  };
  StartRoutine(*typist_, waiter(*typist_, ready));
  world_.Step();
  *ready = true;
  world_.Step();
  EXPECT_EQ(log_.back(), "late");
  // Second to last, because the routine resumes after Update and LateUpdate still follows in that
  // frame.
  EXPECT_EQ(log_[log_.size() - 2], "ready");
}

TEST_F(RoutineTest, WaitForSecondsFollowsScaledTime) {
  double resumedAt = -1.0;
  auto sleeper = [&]() -> Routine {
    co_await WaitForSeconds{1.0f};
    // Stored at the moment of resuming, so the frames left in the loop below cannot change it. If
    // the routine did not resume, the -1 would remain and fail the check.
    resumedAt = world_.time().time;
  };
  const double t0 = world_.time().time;
  StartRoutine(*typist_, sleeper());
  for (int i = 0; i < 8; ++i) world_.Step();
  EXPECT_DOUBLE_EQ(resumedAt, t0 + 1.0);
}

TEST_F(RoutineTest, DestroyingTheObjectStopsItsRoutinesAndFreesThem) {
  // The line has 11 characters and would need 12 frame ends to finish; just three frames run here,
  // so the flag can only come from the frame being destroyed with its object.
  StartRoutine(*typist_, typist_->Type("a long line", freed_));
  world_.Step();
  world_.Destroy(typist_->gameObject());
  world_.Step();
  world_.Step();
  EXPECT_TRUE(*freed_);
  EXPECT_EQ(world_.Service<RoutineRunner>().runningCount(), 0u);
  for (const std::string& line : log_) EXPECT_NE(line, "typed");
}

TEST_F(RoutineTest, StopAllRoutinesAndHandlesStopWithoutResuming) {
  auto freed2 = std::make_shared<bool>(false);
  RoutineHandle one = StartRoutine(*typist_, typist_->Type("first", freed_));
  StartRoutine(*typist_, typist_->Type("second", freed2));
  EXPECT_TRUE(one.IsRunning());
  // Frees the frame at once, without waiting for a Step. The second routine's handle was dropped,
  // which does not stop a routine, so StopAllRoutines has to reach it through its owner.
  one.Stop();
  EXPECT_FALSE(one.IsRunning());
  EXPECT_TRUE(*freed_);
  StopAllRoutines(*typist_);
  EXPECT_TRUE(*freed2);
  log_.clear();
  world_.Step();
  EXPECT_EQ(log_, (Log{"update", "late"}));
}

TEST_F(RoutineTest, ARoutineMayStopItselfWhileRunning) {
  auto selfStopping = [&](Typist& t, std::shared_ptr<bool> freed) -> Routine {
    FreedFlag guard(std::move(freed));
    co_await WaitForEndOfFrame{};
    // The frame cannot be freed while its own code is running, so this step goes on to the next
    // wait; the routine is not resumed from there and its frame is freed.
    StopAllRoutines(t);
    t.log->push_back("still in the step that stopped it");
    co_await WaitForEndOfFrame{};
    t.log->push_back("never");
  };
  StartRoutine(*typist_, selfStopping(*typist_, freed_));
  world_.Step();
  world_.Step();
  EXPECT_TRUE(*freed_);
  for (const std::string& line : log_) EXPECT_NE(line, "never");
}

TEST_F(RoutineTest, ARoutineNeverStartedIsFreedUnrun) {
  // The unrun frame holds only its copy of the argument.
  {
    Routine r = typist_->Type("unused", freed_);
    // One count is the fixture's and one the parameter copy in the coroutine frame. The body has
    // not begun, as the empty log below shows, and dropping the Routine frees the frame.
    EXPECT_EQ(freed_.use_count(), 2);
  }
  EXPECT_EQ(freed_.use_count(), 1);
  EXPECT_TRUE(log_.empty());
}

TEST_F(RoutineTest, AnExceptionEndsTheRoutineWithAnError) {
  TestSupport::LogCapture capture;
  auto thrower = [&]() -> Routine {
    co_await WaitForEndOfFrame{};
    throw std::runtime_error("lost the bubble");
  };
  StartRoutine(*typist_, thrower());
  world_.Step();
  // One more frame after the failure, to show that the world goes on and the routine is not
  // resumed.
  world_.Step();
  EXPECT_TRUE(capture.Contains("Routine failed: lost the bubble"));
  EXPECT_EQ(world_.Service<RoutineRunner>().runningCount(), 0u);
}

TEST(RoutineWorld, RoutinesStillWaitingWhenTheWorldEndsAreFreed) {
  auto freed = std::make_shared<bool>(false);
  {
    HeadlessBackend backend;
    World world(backend);
    Log log;
    auto& t = world.CreateObject("Mascot").AddComponent<Typist>();
    t.log = &log;
    StartRoutine(t, t.Type("never finished", freed));
    world.Step();
  }
  EXPECT_TRUE(*freed);
}

}  // namespace
}  // namespace Engine
