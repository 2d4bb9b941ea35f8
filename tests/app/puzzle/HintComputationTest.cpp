/*
 * Runs the stage manager in edit mode to check that a row's hint appears only on request, follows
 * the cells added to it, and ends up in the stage description. Each test hints a row through one
 * cell, changes or exports the grid, then compares the hint maps with the blocks' own values.
 */
#include <gtest/gtest.h>

#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::PicBox;
using TestSupport::StageManager;
using TestSupport::V3;

PuzzleWorld::Options EditMode() {
  PuzzleWorld::Options o;
  o.editMode = true;
  o.writeStage = false;
  return o;
}

// Makes a cell of the editor grid an object cell, as the editor's add-block does.
void AddCell(StageManager& s, glm::ivec3 c) {
  // The recount comes last, so that it already finds the new cell standing and listed in the map.
  PicBox& b = *s.Block(c);
  b.IsBroken = false;
  b.gameObject().SetActive(true);
  s.BelongsMap.insert(c);
  s.UpdateHints(b);
}

TEST(HintComputation, AnEditorHintIsComputedSentToTheWholeRowAndKeptUpToDate) {
  PuzzleWorld p(MakeStage({1, 1, 1}), EditMode());
  StageManager& s = p.stage();
  s.SetHintOnXAxis({0, 5, 5}, true);
  // The grid starts with one object cell at (5, 5, 5). The row is keyed by y and z, so the x of 0
  // passed above only selects it.
  EXPECT_EQ(s.HintsMapX.at({5, 5}), 1);
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(s.Block(x, 5, 5)->hints.x, 1);
    EXPECT_TRUE(PuzzleWorld::Face(*s.Block(x, 5, 5), 0).numberVisible);  // hidden blocks too
  }
  AddCell(s, {7, 5, 5});
  // Cells 5 and 7 leave a gap at 6: two blocks, plus 100 for the second run.
  EXPECT_EQ(s.HintsMapX.at({5, 5}), 102);
  EXPECT_TRUE(s.HintsMapY.empty());  // a row gets a hint only when the author adds it
  EXPECT_EQ(s.Block(7, 5, 5)->hints.y, -1);

  s.SetHintOnXAxis({3, 5, 5}, false);
  EXPECT_TRUE(s.HintsMapX.empty());
  for (int x = 0; x < 20; ++x) {
    EXPECT_EQ(s.Block(x, 5, 5)->hints.x, -1);
    EXPECT_FALSE(PuzzleWorld::Face(*s.Block(x, 5, 5), 0).numberVisible);
  }
  s.SetHintOnZAxis({1, 1, 1}, false);  // never added: nothing to remove
  EXPECT_TRUE(s.HintsMapZ.empty());
  EXPECT_EQ(s.Block(1, 1, 19)->hints.z, -1);
}

TEST(HintComputation, UpdateHintsRecomputesOnlyTheAxesThatShowAHint) {
  PuzzleWorld p(MakeStage({1, 1, 1}), EditMode());
  StageManager& s = p.stage();
  s.SetHintOnYAxis({5, 0, 5}, true);
  EXPECT_EQ(s.HintsMapY.at({5, 5}), 1);
  AddCell(s, {5, 6, 5});
  // Cells 5 and 6 touch, so this is one run and a plain 2.
  EXPECT_EQ(s.HintsMapY.at({5, 5}), 2);
  EXPECT_EQ(s.Block(5, 6, 5)->hints, glm::ivec3(-1, 2, -1));
  EXPECT_TRUE(s.HintsMapX.empty());
  EXPECT_TRUE(s.HintsMapZ.empty());
}

TEST(HintComputation, CalculateHintsWritesTheEditedStage) {
  PuzzleWorld p(MakeStage({1, 1, 1}), EditMode());
  StageManager& s = p.stage();
  s.SetHintOnXAxis({5, 5, 5}, true);
  s.CalculateHints();
  ASSERT_TRUE(s.stage.has_value());
  EXPECT_EQ(s.stage->BelongsToObject, (std::vector<V3>{{5, 5, 5}}));
  EXPECT_EQ(s.stage->Xhints, (std::vector<V3>{{5, 5, 1}}));
  EXPECT_TRUE(s.stage->Yhints.empty());
  EXPECT_TRUE(s.stage->Zhints.empty());
}

}  // namespace
