// A press on a block dragged along its row, as a player makes it: the row's blocks are
// outlined while the finger moves, taken in order when it lifts, and given back by one undo.
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/support/GridState.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::GridState;
using TestSupport::HintedStage;
using TestSupport::PuzzleWorld;
using TestSupport::Snapshot;

// The middle of the face of a block that looks at the camera at the start angle.
glm::vec2 FacePixel(PuzzleWorld& p, int x, int y, int z) {
  return p.ScreenPoint(p.Block(x, y, z).gameObject(), glm::vec3(0.0f, 0.0f, -0.5f));
}

std::string Drag(glm::vec2 a, glm::vec2 b, int frames = 30) {
  std::ostringstream s;
  s << "drag " << a.x << " " << a.y << " " << b.x << " " << b.y << " " << frames << "\nwait 2";
  return s.str();
}

std::vector<glm::ivec3> Broken(PuzzleWorld& p) {
  std::vector<glm::ivec3> cells;
  const glm::ivec3 n = p.stage().size();
  for (int x = 0; x < n.x; ++x)
    for (int y = 0; y < n.y; ++y)
      for (int z = 0; z < n.z; ++z)
        if (p.Block(x, y, z).IsBroken) cells.emplace_back(x, y, z);
  return cells;
}

TEST(RowStroke, ADragFromABlockBreaksTheRowItFollowsAndOneUndoBringsItBack) {
  struct Case {
    const char* what;
    glm::ivec3 from, to;
    std::vector<glm::ivec3> broken;
  };
  const Case cases[] = {
      {"along x", {0, 1, 0}, {3, 1, 0}, {{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {3, 1, 0}}},
      {"along y, downwards", {2, 3, 0}, {2, 1, 0}, {{2, 1, 0}, {2, 2, 0}, {2, 3, 0}}},
      {"back along x", {3, 2, 0}, {1, 2, 0}, {{1, 2, 0}, {2, 2, 0}, {3, 2, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // One object block in a corner no case's row runs through, so no stroke wins the stage.
    PuzzleWorld p(HintedStage({4, 4, 1}, {{0, 0, 0}}));
    p.Frames(2);
    const GridState start = Snapshot(p);
    const glm::vec2 turn = p.input().Rotation;
    ASSERT_EQ(p.Play(Drag(FacePixel(p, c.from.x, c.from.y, c.from.z), FacePixel(p, c.to.x, c.to.y, c.to.z))), 0);
    EXPECT_EQ(Broken(p), c.broken);
    EXPECT_EQ(p.input().Rotation, turn) << "a stroke does not turn the box";
    EXPECT_EQ(p.stage().CurrentLives, 5);
    ASSERT_EQ(p.Play("key ctrl+z\nwait 40"), 0);
    EXPECT_TRUE(Snapshot(p) == start);
    EXPECT_FALSE(p.stage().CanUndo());
  }
}

TEST(RowStroke, WhileTheFingerMovesTheBlocksItWillTakeAreOutlinedAndNothingIsBrokenYet) {
  PuzzleWorld p(HintedStage({4, 4, 1}, {{0, 0, 0}}));
  p.Frames(2);
  // Stopped two thirds of the way, with the button still down.
  ASSERT_EQ(p.Play(Drag(FacePixel(p, 0, 2, 0), FacePixel(p, 3, 2, 0), 60), 45), -2);
  EXPECT_TRUE(p.input().stroking());
  const std::vector<glm::ivec3> planned{{0, 2, 0}, {1, 2, 0}, {2, 2, 0}};
  EXPECT_EQ(p.input().outlined(), planned);
  EXPECT_TRUE(Broken(p).empty());
  p.Frames(30);
  // A script's drag that holds the button at its end leaves the stroke under way.
  PuzzleWorld q(HintedStage({4, 4, 1}, {{0, 0, 0}}));
  q.Frames(2);
  std::ostringstream held;
  const glm::vec2 from = FacePixel(q, 0, 3, 0), to = FacePixel(q, 2, 3, 0);
  held << "drag " << from.x << " " << from.y << " " << to.x << " " << to.y << " 20 hold\nwait 5";
  ASSERT_EQ(q.Play(held.str()), 0);
  EXPECT_TRUE(q.input().stroking());
  EXPECT_EQ(q.input().outlined(), (std::vector<glm::ivec3>{{0, 3, 0}, {1, 3, 0}, {2, 3, 0}}));
  EXPECT_TRUE(Broken(q).empty());
  EXPECT_FALSE(p.input().stroking());
  EXPECT_EQ(Broken(p).size(), 4u);
  EXPECT_TRUE(p.input().outlined().empty() || p.input().outlined().size() == 1u) << "only the hover outline is left";
}

TEST(RowStroke, AWrongBreakStopsTheStrokeAndUndoLeavesTheLifeLost) {
  PuzzleWorld p(HintedStage({4, 4, 1}, {{2, 1, 0}, {0, 0, 0}}));
  p.Frames(2);
  const GridState start = Snapshot(p);
  ASSERT_EQ(p.Play(Drag(FacePixel(p, 0, 1, 0), FacePixel(p, 3, 1, 0))), 0);
  EXPECT_EQ(Broken(p), (std::vector<glm::ivec3>{{0, 1, 0}, {1, 1, 0}}));
  EXPECT_TRUE(p.Block(2, 1, 0).painted());
  EXPECT_FALSE(p.Block(3, 1, 0).IsBroken) << "the stroke went on past the wrong break";
  EXPECT_EQ(p.stage().CurrentLives, 4);
  ASSERT_EQ(p.Play("key ctrl+z\nwait 40"), 0);
  EXPECT_EQ(p.stage().CurrentLives, 4);
  EXPECT_TRUE(Snapshot(p) == start);
}

TEST(RowStroke, TheBrushSetsEveryBlockAsItSetThePressedOneAndPaintStopsTheHammer) {
  PuzzleWorld p(HintedStage({4, 4, 1}, {{0, 0, 0}}));
  p.Frames(2);
  ASSERT_EQ(p.Play("tap-block 2 3 0 right\nwait 2\ntap-ui BreakButton\nwait 2"), 0);  // one already painted
  ASSERT_EQ(p.Play(Drag(FacePixel(p, 0, 3, 0), FacePixel(p, 3, 3, 0))), 0);
  for (int x = 0; x < 4; ++x) EXPECT_TRUE(p.Block(x, 3, 0).painted()) << x;
  // Started on a painted block, the brush takes the paint off.
  ASSERT_EQ(p.Play(Drag(FacePixel(p, 3, 3, 0), FacePixel(p, 2, 3, 0))), 0);
  EXPECT_FALSE(p.Block(3, 3, 0).painted());
  EXPECT_FALSE(p.Block(2, 3, 0).painted());
  EXPECT_TRUE(p.Block(1, 3, 0).painted());
  // The hammer's stroke across the painted row breaks only the unpainted blocks.
  ASSERT_EQ(p.Play("tap-ui PaintButton\nwait 2\n" + Drag(FacePixel(p, 0, 3, 0), FacePixel(p, 3, 3, 0))), 0);
  EXPECT_EQ(Broken(p), (std::vector<glm::ivec3>{{2, 3, 0}, {3, 3, 0}}));
  EXPECT_EQ(p.stage().CurrentLives, 5);
}

TEST(RowStroke, ADragFromEmptySpaceStillTurnsTheBoxAndBreaksNothing) {
  PuzzleWorld p(HintedStage({4, 4, 1}, {{0, 0, 0}}));
  p.Frames(2);
  const glm::vec2 turn = p.input().Rotation;
  ASSERT_EQ(p.Play("drag 200 360 500 360 20\nwait 2"), 0);
  EXPECT_NE(p.input().Rotation, turn);
  EXPECT_TRUE(Broken(p).empty());
}

TEST(RowStroke, TheBlockUnderTheMouseIsOutlinedAndNothingOverEmptySpace) {
  PuzzleWorld p(HintedStage({4, 4, 1}, {{0, 0, 0}}));
  p.Frames(2);
  const glm::vec2 at = FacePixel(p, 1, 2, 0);
  std::ostringstream move;
  move << "wheel 0 " << at.x << " " << at.y << "\nwait 2";
  ASSERT_EQ(p.Play(move.str()), 0);
  EXPECT_EQ(p.input().outlined(), (std::vector<glm::ivec3>{{1, 2, 0}}));
  ASSERT_EQ(p.Play("tap-block 1 2 0\nwait 2"), 0);
  EXPECT_TRUE(p.input().outlined().empty() || p.input().outlined().front() != glm::ivec3(1, 2, 0))
      << "a broken block keeps no outline";
  ASSERT_EQ(p.Play("wheel 0 20 360\nwait 2"), 0);
  EXPECT_TRUE(p.input().outlined().empty());
}

}  // namespace
