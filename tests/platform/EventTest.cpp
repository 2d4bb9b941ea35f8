// Multicast events: subscribe, unsubscribe, and changes made while raising.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Event.h"

using namespace Engine;

namespace {

TEST(EventTest, RaisingCallsEverySubscriberInOrderAndNothingWithoutThem) {
  Event<int> e;
  e.Raise(1);  // no handler: nothing happens
  std::vector<int> seen;
  e.Subscribe([&](int v) { seen.push_back(v); });
  auto id = e.Subscribe([&](int v) { seen.push_back(v * 10); });
  e.Raise(2);
  e.Unsubscribe(id);
  e.Raise(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 20, 3}));
  EXPECT_EQ(e.Count(), 1u);
}

TEST(EventTest, AHandlerMayUnsubscribeItselfAndOthersWhileRaised) {
  Event<> e;
  int a = 0, b = 0;
  Event<>::Id idA = 0, idB = 0;
  idA = e.Subscribe([&] {
    ++a;
    e.Unsubscribe(idA);
    e.Unsubscribe(idB);
  });
  idB = e.Subscribe([&] { ++b; });
  e.Raise();  // the change takes effect from the next raise
  e.Raise();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_TRUE(e.Empty());
}

}  // namespace
