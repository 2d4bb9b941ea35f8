/*
 * Checks what a stage looks like right after it is built, before any move: grid geometry, object
 * cells, hints, lives and the screens that are shown or hidden. Each test describes a small stage
 * and hands it to a PuzzleWorld, whose constructor has already built the grid when it returns, so
 * most checks read it directly. Frames are run only for what changes later, such as the health
 * bar's value or the move to another scene. A LogCapture has to exist before the world, or
 * messages logged during construction would be missed.
 */
#include <gtest/gtest.h>

#include "platform/core/World.h"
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

void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-5f);
  EXPECT_NEAR(actual.y, expected.y, 1e-5f);
  EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// One grid and what must follow from its size; the second case has three different sides, so
// mixed-up axes show.
struct GridCase {
  V3 size;
  int objectCells;
  // Cells outside the object: 5 * 3 * 2 = 30, less 7, gives 23.
  int boxCount;
  // One divided by the longest side: 1 / 5 = 0.2.
  float scale;
  // The grid is centred on the origin, so the first block sits at -(size - 1) / 2 on each axis:
  // -2, -1 and -0.5 for 5 x 3 x 2.
  glm::vec3 firstBlock;
  glm::vec3 lastBlock;
  // One unit beyond the side in x and half a unit beyond it in z: 5 / 2 + 1 = 3.5 and 2 / 2 + 0.5
  // = 1.5. The z handle swaps the two distances and lies on the negative sides.
  glm::vec3 handlerX;
  glm::vec3 handlerZ;
};

TEST(StageSetup, BuildsACentredGridWithItsCountsScaleAndHandles) {
  const GridCase cases[] = {
      {{1, 1, 1}, 1, 0, 1.0f, {0, 0, 0}, {0, 0, 0}, {1.5f, 0, 1.0f}, {-1.0f, 0, -1.5f}},
      {{5, 3, 2}, 7, 23, 0.2f, {-2, -1, -0.5f}, {2, 1, 0.5f}, {3.5f, 0, 1.5f}, {-3.0f, 0, -2.0f}},
  };
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.size.ToString());
    std::vector<V3> cells;
    // Fills the layer z = 0 row by row: seven cells in a grid 5 wide are all of y = 0, then x = 0
    // and 1 of y = 1. A count above size.x * size.y would repeat cells.
    for (int i = 0; i < c.objectCells; ++i) cells.emplace_back(i % c.size.x, (i / c.size.x) % c.size.y, 0);
    PuzzleWorld p(MakeStage(c.size, cells));
    StageManager& s = p.stage();
    EXPECT_EQ(s.boxCount, c.boxCount);
    EXPECT_FLOAT_EQ(s.ObjectScale.x, c.scale);
    ExpectNear(s.ObjectBounds.size, glm::vec3(c.size.x, c.size.y, c.size.z));
    EXPECT_EQ(s.CurrentHideState, glm::ivec3(c.size.x, c.size.y, c.size.z));
    ExpectNear(p.Block(0, 0, 0).transform().localPosition(), c.firstBlock);
    PicBox& last = p.Block(c.size.x - 1, c.size.y - 1, c.size.z - 1);
    ExpectNear(last.transform().localPosition(), c.lastBlock);
    EXPECT_EQ(last.gameObject().name, "Block_" + std::to_string(c.size.x - 1) + "_" + std::to_string(c.size.y - 1) +
                                          "_" + std::to_string(c.size.z - 1));
    EXPECT_EQ(last.Position, glm::ivec3(c.size.x - 1, c.size.y - 1, c.size.z - 1));
    EXPECT_EQ(last.BoxCount, glm::ivec3(c.size.x, c.size.y, c.size.z));
    ExpectNear(p.input().HandlerX->transform().localPosition(), c.handlerX);
    ExpectNear(p.input().HandlerZ->transform().localPosition(), c.handlerZ);
    ExpectNear(p.input().HandlerX->transform().forward(), glm::vec3(1, 0, 0));
  }
}

TEST(StageSetup, MarksObjectCellsAndStartsWithFullLives) {
  PuzzleWorld p(MakeStage({3, 2, 2}, {{1, 0, 0}, {2, 1, 1}}));
  EXPECT_TRUE(p.Block(1, 0, 0).BelongsToObject);
  EXPECT_TRUE(p.Block(2, 1, 1).BelongsToObject);
  EXPECT_FALSE(p.Block(0, 0, 0).BelongsToObject);
  EXPECT_TRUE(p.Block(0, 0, 0).gameObject().activeSelf());
  EXPECT_EQ(p.stage().CurrentLives, 5);
  // The maximum is set while the stage is built, but the value is checked only after a frame has
  // run.
  EXPECT_FLOAT_EQ(p.stage().HealthBar->maxValue, 5.0f);
  p.Frames(1);
  EXPECT_FLOAT_EQ(p.stage().HealthBar->value(), 5.0f);
  // The screens that belong to the end of a stage are down.
  EXPECT_FALSE(p.Find("GameOverScreen")->activeSelf());
  EXPECT_FALSE(p.Find("FadeScreen")->activeSelf());
  EXPECT_FALSE(p.Find("InputBlocker")->activeSelf());
  EXPECT_FALSE(p.Find("EditModeToolBar")->activeSelf());
}

TEST(StageSetup, ShowsStoredHintsOnEveryBlockOfTheirRowAndSkipsRowsOutsideTheGrid) {
  // The stage has no object cells, so the numbers checked below can come only from the stored
  // hints.
  auto stage = MakeStage({5, 3, 2});
  // An x hint is {y, z, value}: the first one belongs to the row y = 0, z = 0.
  stage.Xhints = {{0, 0, 3}, {3, 0, 4}};  // the second names row y = 3 of a 3-high grid
  // A y hint is {x, z, value}. The hundreds of the value are the marker and the rest is the
  // number: 102 shows 2 with marker 1.
  stage.Yhints = {{4, 1, 102}};
  stage.Zhints = {{1, 2, 201}};
  PuzzleWorld p(stage);
  for (int x = 0; x < 5; ++x) {
    EXPECT_EQ(p.Block(x, 0, 0).hints.x, 3);
    EXPECT_TRUE(PuzzleWorld::Face(p.Block(x, 0, 0), 0, 0).numberVisible);
    EXPECT_TRUE(PuzzleWorld::Face(p.Block(x, 0, 0), 0, 1).numberVisible);
    EXPECT_EQ(PuzzleWorld::Face(p.Block(x, 0, 0), 0).number, 3);
    // -1 stands for a row without a hint, and its faces show no number.
    EXPECT_EQ(p.Block(x, 0, 1).hints.x, -1);
    EXPECT_FALSE(PuzzleWorld::Face(p.Block(x, 0, 1), 0).numberVisible);
  }
  for (int y = 0; y < 3; ++y) {
    EXPECT_EQ(p.Block(4, y, 1).hints.y, 102);
    EXPECT_EQ(PuzzleWorld::Face(p.Block(4, y, 1), 1).number, 2);
    EXPECT_EQ(PuzzleWorld::Face(p.Block(4, y, 1), 1).marker, 1);
    EXPECT_TRUE(PuzzleWorld::Face(p.Block(4, y, 1), 1).markerVisible);
  }
  for (int z = 0; z < 2; ++z) {
    // Zhints (1, 2, ...) is row x = 1, y = 2.
    EXPECT_EQ(p.Block(1, 2, z).hints.z, 201);
    EXPECT_EQ(PuzzleWorld::Face(p.Block(1, 2, z), 2).marker, 2);
  }
}

TEST(StageSetup, AMissingStageGoesBackToTheTitleScreen) {
  LogCapture log;
  PuzzleWorld::Options options;
  options.writeStage = false;
  PuzzleWorld p(MakeStage({2, 2, 2}), options);
  EXPECT_TRUE(log.Contains("Stages/World_1/Test"));
  // No grid is built, so asking for a block gives null.
  EXPECT_EQ(p.stage().Block(0, 0, 0), nullptr);
  EXPECT_FALSE(p.stage().stageSet);
  // The title screen does not come at once; the frames give the scene change time to happen.
  p.Frames(120);
  EXPECT_EQ(p.world().activeScene().name(), "TitleScreen");
}

TEST(StageSetup, EditModeMakesTheFullEditorGridWithOneBlockShown) {
  LogCapture log;
  PuzzleWorld::Options options;
  options.editMode = true;
  options.writeStage = false;  // the editor needs no asset
  PuzzleWorld p(MakeStage({2, 2, 2}), options);
  StageManager& s = p.stage();
  EXPECT_TRUE(log.Contains("EDIT MODE AWAKE"));
  ASSERT_EQ(s.size(), glm::ivec3(20, 20, 20));
  ASSERT_TRUE(s.stage.has_value());
  EXPECT_EQ(s.stage->StageSize, V3(20, 20, 20));
  int shown = 0;
  for (int x = 0; x < 20; ++x)
    for (int y = 0; y < 20; ++y)
      for (int z = 0; z < 20; ++z)
        if (s.Block(x, y, z)->gameObject().activeSelf()) ++shown;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(s.Block(5, 5, 5)->gameObject().activeSelf());
  EXPECT_FALSE(s.Block(5, 5, 5)->IsBroken);
  // Hidden cells of the editor grid count as broken, not as missing: all 8000 blocks exist.
  EXPECT_TRUE(s.Block(0, 0, 0)->IsBroken);
  EXPECT_EQ(s.BelongsMap.size(), 1u);
  EXPECT_TRUE(s.BelongsMap.count(glm::ivec3(5, 5, 5)));
  // 20 * 20 * 20 = 8000 cells, less the single object cell at (5, 5, 5).
  EXPECT_EQ(s.boxCount, 7999);
  EXPECT_FALSE(p.Find("HealthBar")->activeSelf());
  EXPECT_TRUE(p.Find("EditModeToolBar")->activeSelf());
  EXPECT_FALSE(p.Find("BreakButton")->activeSelf());
  EXPECT_FALSE(p.Find("PaintButton")->activeSelf());
  p.Frames(1);
  // In play, one frame fills the bar to 5.
  EXPECT_FLOAT_EQ(s.HealthBar->value(), 0.0f);  // left alone in the editor
}

}  // namespace
