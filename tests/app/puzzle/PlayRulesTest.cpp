#include <gtest/gtest.h>

#include "solver/Hints.h"
#include "platform/time/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Fader.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/ui/Slider.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::PicBox;
using TestSupport::StageManager;
using TestSupport::V3;

bool Greyed(PicBox& b, int axis) { return PuzzleWorld::Face(b, axis).color == b.DisabledHintColor; }

TEST(PlayRules, ARowIsGreyedOnceOnlyItsObjectBlocksStand) {
  LogCapture log;
  // Row of five along X with object blocks at 1 and 3: hint 2 in two runs.
  auto stage = MakeStage({5, 2, 1}, {{1, 0, 0}, {3, 0, 0}});
  stage.Xhints = {{0, 0, 102}};
  stage.Yhints = {{0, 0, 0}};
  PuzzleWorld p(stage);
  p.Block(0, 0, 0).Break();
  p.Block(2, 0, 0).Break();
  EXPECT_FALSE(Greyed(p.Block(1, 0, 0), 0));
  EXPECT_EQ(p.Block(1, 0, 0).BoxCount.x, 3);
  p.Block(4, 0, 0).Break();
  for (int x : {1, 3}) EXPECT_TRUE(Greyed(p.Block(x, 0, 0), 0));
  // The rows that cross it count only their own broken blocks; a zero row never greys.
  EXPECT_EQ(p.Block(0, 1, 0).BoxCount.y, 1);
  EXPECT_EQ(p.Block(1, 1, 0).BoxCount.y, 2);
  EXPECT_FALSE(Greyed(p.Block(0, 1, 0), 1));
  EXPECT_FALSE(Greyed(p.Block(0, 1, 0), 0));  // row y = 1 has no hint
  EXPECT_EQ(p.stage().brokenBoxes, 3);
  EXPECT_EQ(p.stage().boxCount, 5);
  EXPECT_TRUE(log.Contains("Box Count: 5"));
}

// One row of five along each axis, its hint plain, in two runs and in three: the row greys
// when its last empty block is broken, and not before, whatever its axis and marker.
TEST(PlayRules, ARowGreysOnEveryAxisWithOrWithoutARunMarker) {
  const struct {
    int axis;
    const char* row;  // '#': an object block
    int hint;
  } cases[] = {
      {0, ".##..", 2}, {0, ".#.#.", 102}, {0, "#.#.#", 203},
      {1, ".##..", 2}, {1, ".#.#.", 102}, {1, "#.#.#", 203},
      {2, ".##..", 2}, {2, ".#.#.", 102}, {2, "#.#.#", 203},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("axis ") + "XYZ"[c.axis] + ", row " + c.row);
    auto at = [&](int i) {
      glm::ivec3 v{0};
      v[c.axis] = i;
      return v;
    };
    glm::ivec3 size{1};
    size[c.axis] = 5;
    std::vector<V3> cells;
    std::vector<glm::ivec3> empty;
    for (int i = 0; i < 5; ++i) {
      if (c.row[i] == '#') cells.push_back({at(i).x, at(i).y, at(i).z});
      else empty.push_back(at(i));
    }
    auto stage = MakeStage({size.x, size.y, size.z}, cells);
    (c.axis == 0 ? stage.Xhints : c.axis == 1 ? stage.Yhints : stage.Zhints) = {{0, 0, c.hint}};
    PuzzleWorld p(stage);
    p.Frames(1);
    auto tap = [&](glm::ivec3 b) {
      return p.Play("tap-block " + std::to_string(b.x) + " " + std::to_string(b.y) + " " + std::to_string(b.z) +
                    "\nwait 1");
    };
    const glm::ivec3 object = cells.empty() ? glm::ivec3(0) : glm::ivec3(cells[0].x, cells[0].y, cells[0].z);
    for (std::size_t i = 0; i + 1 < empty.size(); ++i) ASSERT_EQ(tap(empty[i]), 0);
    EXPECT_FALSE(Greyed(p.Block(object.x, object.y, object.z), c.axis)) << "an empty block still stands";
    ASSERT_EQ(tap(empty.back()), 0);
    for (const V3& o : cells) EXPECT_TRUE(Greyed(p.Block(o.x, o.y, o.z), c.axis));
  }
}

TEST(PlayRules, AWrongBreakCostsALifeAndShakesTheCamera) {
  PuzzleWorld p(MakeStage({2, 1, 1}, {{0, 0, 0}}));
  p.Frames(1);
  Engine::Camera& camera = *p.stage().camera;
  const glm::vec3 home = camera.transform().localPosition();
  p.Block(0, 0, 0).Break();
  EXPECT_EQ(p.stage().CurrentLives, 4);
  EXPECT_FLOAT_EQ(p.stage().HealthBar->value(), 4.0f);
  EXPECT_TRUE(p.Block(0, 0, 0).painted());
  p.Frames(5);
  EXPECT_NE(camera.transform().localPosition(), home);
  EXPECT_LT(glm::length(camera.transform().localPosition() - home), 0.031f * 1.8f);
  p.Seconds(0.6f);
  EXPECT_EQ(camera.transform().localPosition(), home);
  EXPECT_FALSE(p.Find("GameOverScreen")->activeSelf());
}

TEST(PlayRules, RunningOutOfLivesFadesInTheGameOverScreenAndHidesTheTools) {
  std::vector<V3> cells;
  for (int x = 0; x < 6; ++x) cells.emplace_back(x, 0, 0);
  PuzzleWorld p(MakeStage({7, 1, 1}, cells));
  p.Frames(1);
  for (int x = 0; x < 4; ++x) p.Block(x, 0, 0).Break();
  EXPECT_FALSE(p.Find("GameOverScreen")->activeSelf());
  p.Block(4, 0, 0).Break();
  EXPECT_EQ(p.stage().CurrentLives, 0);
  Engine::GameObject& screen = *p.Find("GameOverScreen");
  EXPECT_TRUE(screen.activeSelf());
  auto& fader = *screen.GetComponent<Engine::Fader>();
  EXPECT_FLOAT_EQ(fader.alpha, 0.0f);
  for (const char* button : {"BreakButton", "PaintButton", "ClearZerosButton"})
    EXPECT_FALSE(p.Find(button)->activeSelf()) << button;
  p.Seconds(2.5f);
  EXPECT_GT(fader.alpha, 0.1f);
  EXPECT_LT(fader.alpha, 1.0f);
  p.Seconds(2.6f);
  EXPECT_FLOAT_EQ(fader.alpha, 1.0f);
  // A further hurt lowers the lives below zero but starts no second ending.
  p.Block(5, 0, 0).Break();
  EXPECT_EQ(p.stage().CurrentLives, -1);
  EXPECT_FLOAT_EQ(fader.alpha, 1.0f);
}

TEST(PlayRules, ClearZerosBreaksZeroRowsButSparesPaintedAndHiddenBlocks) {
  // 4 x 2 x 1, object block (0, 0, 0). Row y = 1 along X shows 0; column x = 3 along Y too.
  auto stage = MakeStage({4, 2, 1}, {{0, 0, 0}});
  stage.Xhints = {{1, 0, 0}, {0, 0, 1}};
  stage.Yhints = {{3, 0, 0}};
  PuzzleWorld p(stage);
  p.Block(1, 1, 0).Paint();
  p.stage().HideBlocks(0.5f, 0.0f, 1.0f);  // hides slices x = 2 and 3
  ASSERT_FALSE(p.Block(2, 1, 0).gameObject().activeSelf());
  p.stage().ClearZeros();
  EXPECT_TRUE(p.Block(0, 1, 0).IsBroken);
  EXPECT_FALSE(p.Block(1, 1, 0).IsBroken);  // painted
  EXPECT_FALSE(p.Block(2, 1, 0).IsBroken);  // hidden
  EXPECT_FALSE(p.Block(3, 0, 0).IsBroken);
  EXPECT_FALSE(p.Block(1, 0, 0).IsBroken);  // its rows show no zero
  EXPECT_EQ(p.stage().boxCount, 6);
  p.stage().HideBlocks(3.0f, 0.0f, 1.0f);
  p.stage().ClearZeros();
  EXPECT_TRUE(p.Block(2, 1, 0).IsBroken);
  EXPECT_TRUE(p.Block(3, 0, 0).IsBroken);
  EXPECT_TRUE(p.Block(3, 1, 0).IsBroken);
  EXPECT_FALSE(p.Block(1, 1, 0).IsBroken);
  EXPECT_EQ(p.stage().boxCount, 3);
}

// Clear zeros counts the rows of its breaks at the end; each block must end as if its
// blocks had been tapped one by one in the same order, hidden and painted ones included.
TEST(PlayRules, ClearZerosCountsAndGreysRowsAsBreakingEachBlockInTurnWould) {
  const V3 size{4, 3, 3};
  std::vector<V3> cells = {{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {0, 1, 1}, {2, 2, 2}, {1, 1, 0}};
  auto stage = MakeStage(size, cells);
  auto isCell = [&](int x, int y, int z) {
    for (const V3& c : cells)
      if (c == V3{x, y, z}) return true;
    return false;
  };
  // Every row hinted, as the editor would compute it.
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) {
      bool row[4];
      for (int i = 0; i < 4; ++i) row[i] = isCell(i, a, b);
      stage.Xhints.emplace_back(a, b, Game::Solver::RowHintValue(std::span<const bool>(row, 4)));
    }
  for (int a = 0; a < 4; ++a)
    for (int b = 0; b < 3; ++b) {
      bool row[3];
      for (int i = 0; i < 3; ++i) row[i] = isCell(a, i, b);
      stage.Yhints.emplace_back(a, b, Game::Solver::RowHintValue(std::span<const bool>(row, 3)));
      for (int i = 0; i < 3; ++i) row[i] = isCell(a, b, i);
      stage.Zhints.emplace_back(a, b, Game::Solver::RowHintValue(std::span<const bool>(row, 3)));
    }
  struct End {
    bool broken;
    glm::ivec3 count;
    Engine::Color colour[3];
  };
  auto play = [&](bool clearZeros) {
    PuzzleWorld p(stage);
    p.Block(2, 0, 1).Break();
    p.Block(2, 1, 2).Paint();
    p.stage().HideBlocks(1.5f, 0.0f, 2.0f);  // hides slice x = 3
    if (clearZeros) {
      p.stage().ClearZeros();
    } else {
      for (int x = 0; x < size.x; ++x)
        for (int y = 0; y < size.y; ++y)
          for (int z = 0; z < size.z; ++z) {
            PicBox& b = p.Block(x, y, z);
            if (b.gameObject().activeSelf() && (b.hints.x == 0 || b.hints.y == 0 || b.hints.z == 0)) b.Break();
          }
    }
    std::vector<End> ends;
    for (int x = 0; x < size.x; ++x)
      for (int y = 0; y < size.y; ++y)
        for (int z = 0; z < size.z; ++z) {
          PicBox& b = p.Block(x, y, z);
          ends.push_back({b.IsBroken, b.BoxCount, {PuzzleWorld::Face(b, 0).color, PuzzleWorld::Face(b, 1).color,
                                                   PuzzleWorld::Face(b, 2).color}});
        }
    return std::make_pair(ends, p.stage().boxCount);
  };
  const auto [tapped, tappedCount] = play(false);
  const auto [cleared, clearedCount] = play(true);
  EXPECT_EQ(clearedCount, tappedCount);
  ASSERT_EQ(cleared.size(), tapped.size());
  int greyed = 0, broken = 0;
  for (std::size_t i = 0; i < tapped.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cleared[i].broken, tapped[i].broken);
    EXPECT_EQ(cleared[i].count, tapped[i].count);
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_EQ(cleared[i].colour[axis], tapped[i].colour[axis]);
      greyed += !(tapped[i].colour[axis] == tapped.front().colour[0]);
    }
    broken += tapped[i].broken;
  }
  // The case is worth something only if it breaks several blocks and greys some rows, not all.
  EXPECT_GT(broken, 5);
  EXPECT_GT(greyed, 0);
  EXPECT_LT(greyed, static_cast<int>(3 * tapped.size()));
}

// Each break of clear zeros fires the break effect where its block stood, but thousands of
// breaks in one frame make one break sound, not a wall of identical voices.
TEST(PlayRules, ClearZerosSoundsOneBreakAndLeavesTheEffectOnItsLastBlock) {
  // 4 x 2 x 1, object block (0, 0, 0): row y = 1 along X shows 0.
  auto stage = MakeStage({4, 2, 1}, {{0, 0, 0}});
  stage.Xhints = {{0, 0, 1}, {1, 0, 0}};
  PuzzleWorld p(stage);
  ASSERT_EQ(p.Play("wait 2\ndrag 200 500 420 380 20\nwait 2\n"), 0);  // turn the grid
  ASSERT_GT(std::abs(p.input().Rotation.y), 1.0f);
  auto& audio = static_cast<Engine::HeadlessAudio&>(p.backend().audio());
  audio.ClearPlays();
  Engine::Animator& effect = *p.stage().BreakingBox;
  const std::uint64_t fired = effect.fireCount();
  auto expectEffectOn = [&](PicBox& b) {
    const glm::vec3 at = effect.transform().position(), block = b.transform().position();
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(at[i], block[i], 1e-4f) << i;
  };

  p.stage().ClearZeros();
  for (int x = 0; x < 4; ++x) ASSERT_TRUE(p.Block(x, 1, 0).IsBroken) << x;
  EXPECT_EQ(effect.fireCount(), fired + 4);
  expectEffectOn(p.Block(3, 1, 0));
  ASSERT_EQ(audio.plays().size(), 1u);
  EXPECT_EQ(audio.plays()[0].clip, "Break");

  p.Frames(1);  // the next tap sounds again
  p.Block(2, 0, 0).Break();
  EXPECT_EQ(effect.fireCount(), fired + 5);
  expectEffectOn(p.Block(2, 0, 0));
  ASSERT_EQ(audio.plays().size(), 2u);
  EXPECT_EQ(audio.plays()[1].clip, "Break");

  // The grid node turned within the puzzle object, as the won sequence turns it.
  p.stage().transform().SetLocalRotation(Engine::Transform::FromEuler({10.0f, 50.0f, -20.0f}));
  p.Frames(1);
  p.Block(1, 0, 0).Break();
  expectEffectOn(p.Block(1, 0, 0));
}

TEST(PlayRules, BreakingTheLastWrongBlockWinsEvenInTheMiddleOfClearZeros) {
  LogCapture log;
  auto stage = MakeStage({3, 1, 1}, {{0, 0, 0}});
  stage.Yhints = {{1, 0, 0}, {2, 0, 0}};
  PuzzleWorld p(stage);
  p.stage().ClearZeros();
  EXPECT_TRUE(log.Contains("Box Count: 0"));
  EXPECT_TRUE(p.stage().won());
  EXPECT_TRUE(p.Find("InputBlocker")->activeSelf());
  EXPECT_FALSE(p.Find("HandlerX")->activeSelf());
  EXPECT_FALSE(p.Find("HandlerZ")->activeSelf());
}

}  // namespace
