// The editor's solver work off the main thread: newest request wins, answers are dropped
// once they are out of date.
#include "stage/EditorChecks.h"

#include <gtest/gtest.h>

#include <thread>

#include "solver/HintSelection.h"

namespace Game::Scripts {
namespace {

// A diagonal whose depth no hint shows (two solutions), and the same with every hint.
StageDescription Diagonal(bool everyHint) {
  StageDescription s;
  s.StageSize = V3(2, 2, 1);
  s.BelongsToObject = {{0, 0, 0}, {1, 1, 0}};
  if (everyHint) {
    Solver::ShowAllHints(s);
  } else {
    s.Xhints = {{0, 0, 1}, {1, 0, 1}};
    s.Yhints = {{0, 0, 1}, {1, 0, 1}};
  }
  return s;
}

template <class Take>
auto WaitFor(Take take) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  auto got = take();
  while (!got && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    got = take();
  }
  return got;
}

TEST(EditorChecks, OnlyTheVerdictOfTheNewestRequestIsAnswered) {
  EditorChecks checks;
  for (int i = 1; i <= 20; ++i) checks.RequestVerdict(static_cast<std::uint64_t>(i), Diagonal(i % 2 == 1), {5, 5, 5});
  const auto verdict = WaitFor([&] { return checks.TakeVerdict(); });
  ASSERT_TRUE(verdict);
  EXPECT_EQ(verdict->version, 20u);
  EXPECT_EQ(verdict->uniqueness, Solver::Uniqueness::Multiple);
  // Where the two diagonals differ, in editor grid cells.
  EXPECT_EQ(verdict->differing.size(), 4u);
  for (glm::ivec3 c : verdict->differing) EXPECT_EQ(c.z, 5);
  while (checks.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(checks.TakeVerdict());  // no older answer comes after it
}

TEST(EditorChecks, ACancelledRequestIsNeverAnswered) {
  EditorChecks checks;
  checks.RequestVerdict(1, Diagonal(true), {0, 0, 0});
  checks.RequestPick(1, Diagonal(false), {0, 0, 0});
  checks.CancelAll();
  while (checks.busy()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_FALSE(checks.TakeVerdict());
  EXPECT_FALSE(checks.TakePick());
}

TEST(EditorChecks, PickedHintsMakeTheDiagonalLineSolvable) {
  EditorChecks checks;
  checks.RequestPick(3, Diagonal(false), {1, 2, 3});
  const auto picked = WaitFor([&] { return checks.TakePick(); });
  ASSERT_TRUE(picked);
  EXPECT_EQ(picked->version, 3u);
  EXPECT_TRUE(picked->lineSolvable);
  EXPECT_EQ(picked->offset, glm::ivec3(1, 2, 3));
  EXPECT_LT(picked->shown, picked->total);
  const EditorVerdict v = EditorChecks::Verdict(4, picked->stage, {0, 0, 0});
  EXPECT_TRUE(v.lineSolvable);
}

}  // namespace
}  // namespace Game::Scripts
