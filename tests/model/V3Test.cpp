/*
 * Checks the integer vector's text form, arithmetic, conversion and hashing by comparing small
 * worked values, including the two ends of the int range.
 */
#include "model/V3.h"

#include <gtest/gtest.h>

#include <climits>
#include <unordered_set>

namespace Game::Scripts {
namespace {

TEST(V3, TextFormWritesPlainDecimals) {
  EXPECT_EQ(V3(-1, 0, 20).ToString(), "V3(x:-1, y:0, z:20)");
  EXPECT_EQ(V3(12345, -678, 0).ToString(), "V3(x:12345, y:-678, z:0)");
}

TEST(V3, AddingOneMakesANewValueAndLeavesOneAlone) {
  V3 zero{0, 0, 0};
  V3 sum = zero + V3::One;
  EXPECT_EQ(sum, V3(1, 1, 1));
  EXPECT_EQ(zero, V3(0, 0, 0));
  EXPECT_EQ(V3::One, V3(1, 1, 1));
}

TEST(V3, SubtractingItselfGivesZero) {
  V3 a{2, 3, 4};
  EXPECT_EQ(a - V3(2, 3, 4), V3(0, 0, 0));
  EXPECT_EQ(V3(1, 2, 3) - V3(5, 5, 5), V3(-4, -3, -2));
}

// Plain int overflow is undefined in C++, so wrapping has to be done on purpose: INT_MAX + 1 gives
// INT_MIN.
TEST(V3, ArithmeticOnExtremeValuesWrapsInsteadOfOverflowing) {
  EXPECT_EQ(V3(INT_MAX, 0, 0) + V3::One, V3(INT_MIN, 1, 1));
  EXPECT_EQ(V3(INT_MIN, 0, 0) - V3::One, V3(INT_MAX, -1, -1));
}

TEST(V3, ConvertsToTheGridVectorAndHashesByValue) {
  EXPECT_EQ(V3(-1, 2, 3).toVector3Int(), glm::ivec3(-1, 2, 3));
  // Two of the three values are equal, so the set keeps 2.
  std::unordered_set<V3> set{V3(1, 2, 3), V3(1, 2, 3), V3(3, 2, 1)};
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.count(V3(3, 2, 1)));
}

}  // namespace
}  // namespace Game::Scripts
