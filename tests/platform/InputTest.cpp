// Pointer, wheel and key input as the backend feeds it and the frame reads it.
#include <gtest/gtest.h>

#include "platform/input/Input.h"

using namespace Engine;

namespace {

TEST(InputTest, TouchesFollowTheFingersDownMovedAndUp) {
  Input input;
  input.Push({PointerPhase::Down, 0, {10, 20}});
  input.Push({PointerPhase::Down, 1, {50, 60}});
  input.Push({PointerPhase::Move, 0, {15, 25}});
  ASSERT_EQ(input.touchCount(), 2);
  EXPECT_EQ(input.touches()[0].finger, 0);
  EXPECT_EQ(input.touches()[0].position, glm::vec2(15, 25));
  EXPECT_EQ(input.touches()[0].startPosition, glm::vec2(10, 20));
  EXPECT_EQ(input.mousePosition(), glm::vec2(15, 25));

  input.Push({PointerPhase::Up, 0, {15, 25}});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].finger, 1);
  input.Push({PointerPhase::Cancel, 1, {50, 60}});
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.events().size(), 5u);

  // A move or an up for a finger that is not down changes nothing but is still an event.
  input.Push({PointerPhase::Move, 3, {1, 1}});
  input.Push({PointerPhase::Up, 3, {1, 1}});
  EXPECT_EQ(input.touchCount(), 0);
  EXPECT_EQ(input.events().size(), 7u);
}

TEST(InputTest, ASecondDownForTheSameFingerRestartsItsTouch) {
  Input input;
  input.Push({PointerPhase::Down, 0, {1, 1}});
  input.Push({PointerPhase::Down, 0, {9, 9}});
  ASSERT_EQ(input.touchCount(), 1);
  EXPECT_EQ(input.touches()[0].startPosition, glm::vec2(9, 9));
}

TEST(InputTest, EndFrameForgetsEventsWheelAndKeysButNotFingersDown) {
  Input input;
  input.Push({PointerPhase::Down, 0, {1, 1}});
  input.AddWheel(1);
  input.AddWheel(0.5f);
  input.PressKey(Key::Escape);
  EXPECT_FLOAT_EQ(input.wheelDelta(), 1.5f);
  EXPECT_TRUE(input.GetKeyDown(Key::Escape));
  input.EndFrame();
  EXPECT_TRUE(input.events().empty());
  EXPECT_FLOAT_EQ(input.wheelDelta(), 0.0f);
  EXPECT_FALSE(input.GetKeyDown(Key::Escape));
  EXPECT_EQ(input.touchCount(), 1);
}

}  // namespace
