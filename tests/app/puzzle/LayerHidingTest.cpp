#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::PicBox;
using TestSupport::StageManager;
using TestSupport::V3;

// Which slices along an axis are shown (bit i: slice i).
int ShownSlices(PuzzleWorld& p, int axis) {
  const glm::ivec3 s = p.stage().size();
  int mask = 0;
  for (int x = 0; x < s.x; ++x)
    for (int y = 0; y < s.y; ++y)
      for (int z = 0; z < s.z; ++z)
        if (p.Block(x, y, z).gameObject().activeSelf()) mask |= 1 << glm::ivec3(x, y, z)[axis];
  return mask;
}

TEST(LayerHiding, HandlePositionsGiveTheVisibleSlices) {
  struct Case {
    int axis;
    float handle;  // local x of HandlerX, or local z of HandlerZ
    int shown;
  };
  const Case cases[] = {
      {0, 3.5f, 0b11111}, {0, 2.5f, 0b11111}, {0, 1.5f, 0b01111}, {0, -1.5f, 0b00001},
      {2, -3.0f, 0b1111}, {2, -2.5f, 0b1110}, {2, 0.0f, 0b1000}, {2, 1.0f, 0b1000},
  };
  PuzzleWorld p(MakeStage({5, 2, 4}));
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.axis) + " at " + std::to_string(c.handle));
    // The input passes HandlerX's local x and HandlerZ's negated local z.
    if (c.axis == 0) p.stage().HideBlocks(c.handle, 0.0f, 3.0f);
    else p.stage().HideBlocks(3.5f, 0.0f, -c.handle);
    EXPECT_EQ(ShownSlices(p, c.axis), c.shown);
    EXPECT_EQ(ShownSlices(p, 1), 0b11);  // all layers along y stay
  }
}

TEST(LayerHiding, MovingWithinOneStepChangesNothingAndBrokenBlocksStayGone) {
  LogCapture log;
  PuzzleWorld p(MakeStage({3, 1, 1}, {{0, 0, 0}}));
  p.Block(2, 0, 0).Break();
  p.Block(1, 0, 0).Paint();
  p.stage().HideBlocks(-0.5f, 0.0f, 1.0f);
  EXPECT_TRUE(log.Contains("Changed!(1, 1, 1)"));
  EXPECT_EQ(p.stage().CurrentHideState, glm::ivec3(1, 1, 1));
  EXPECT_FALSE(p.Block(1, 0, 0).gameObject().activeSelf());
  log.Clear();
  p.stage().HideBlocks(-0.1f, 0.0f, 1.2f);
  EXPECT_FALSE(log.Contains("Changed!"));
  p.stage().HideBlocks(2.5f, 0.0f, 1.0f);
  EXPECT_TRUE(log.Contains("Changed!(4, 1, 1)"));
  EXPECT_TRUE(p.Block(1, 0, 0).gameObject().activeSelf());
  EXPECT_TRUE(p.Block(1, 0, 0).painted());  // hiding keeps the paint mark
  EXPECT_FALSE(p.Block(2, 0, 0).gameObject().activeSelf());
}

TEST(LayerHiding, AHiddenBlockStillStandsAndShowsItsRowSolvedWhenItComesBack) {
  // The row along x at y 1 holds one object block, at x 2; it is hidden while the two others
  // are broken, and must come back greyed like the rest of a solved row.
  auto stage = MakeStage({3, 2, 1}, {{2, 1, 0}});
  stage.Xhints = {{1, 0, 1}};
  PuzzleWorld p(stage);
  ASSERT_EQ(p.Play("wait 1\ndrag-handle x 1\nwait 1"), 0);
  PicBox& hidden = p.Block(2, 1, 0);
  ASSERT_FALSE(hidden.gameObject().activeSelf());
  ASSERT_EQ(p.Play("tap-block 0 1 0\ntap-block 1 1 0\nwait 1"), 0);
  EXPECT_EQ(hidden.BoxCount.x, 1) << "a hidden block is counted with its row";
  ASSERT_EQ(p.Play("drag-handle x -1\nwait 1"), 0);
  ASSERT_TRUE(hidden.gameObject().activeSelf());
  EXPECT_TRUE(hidden.hintsGreyed(0));
  EXPECT_EQ(PuzzleWorld::Face(hidden, 0).color, hidden.DisabledHintColor);
}

}  // namespace
