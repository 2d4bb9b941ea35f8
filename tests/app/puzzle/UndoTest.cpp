// Undo through the engine: the button and Ctrl+Z take back breaks, paints and a whole clear
// zeros, restoring the grid exactly; a lost life stays lost.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/FaceDecals.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "stage/StageManager.h"
#include "app/support/GridState.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;

using TestSupport::GridState;
using TestSupport::HintedStage;
using TestSupport::Snapshot;

TEST(Undo, EveryStepTakenBackRestoresTheWholeGridExactly) {
  // The object is a cross around the centre block, which no zero row runs through: clear
  // zeros leaves it, and the stage is not won on the way.
  PuzzleWorld p(HintedStage({3, 3, 3}, {{0, 1, 1}, {2, 1, 1}, {1, 0, 1}, {1, 2, 1}, {1, 1, 0}, {1, 1, 2}}));
  p.Frames(1);
  std::vector<GridState> before;
  const std::vector<std::string> steps = {
      "tap-block 0 1 0",
      "tap-block 2 1 0",        // only the object block is left in its x row: greyed
      "tap-block 1 1 0 right",  // a paint
      "tap-block 0 0 0",
      "tap-block 1 1 0 right",  // and its unpaint
      "tap-ui ClearZerosButton",
  };
  for (const std::string& step : steps) {
    SCOPED_TRACE(step);
    before.push_back(Snapshot(p));
    ASSERT_EQ(p.Play(step + "\nwait 40"), 0);
    ASSERT_FALSE(Snapshot(p) == before.back()) << "the step changed nothing";
  }
  ASSERT_FALSE(p.stage().won());
  // One undo per step, newest first, half by the button and half by Ctrl+Z.
  for (std::size_t i = steps.size(); i-- > 0;) {
    SCOPED_TRACE("undoing " + steps[i]);
    ASSERT_EQ(p.Play(std::string(i % 2 ? "tap-ui UndoButton" : "key ctrl+z") + "\nwait 40"), 0);
    EXPECT_TRUE(Snapshot(p) == before[i]);
  }
  EXPECT_FALSE(p.stage().CanUndo());
  ASSERT_EQ(p.Play("key ctrl+z\nwait 1"), 0);  // nothing left: nothing happens
  EXPECT_TRUE(Snapshot(p) == before.front());
}

// Each handle peels its slices from its own side: the side one the high x, the front one the
// low z, the top one the high y. A block broken there and undone while hidden stays hidden.
TEST(Undo, ABreakUndoneWhileItsSliceIsHiddenStaysHiddenAndCountsAgain) {
  const struct {
    const char* handle;
    glm::ivec3 block;  // in the first slice that handle hides
    const char* hide;
    const char* show;
  } cases[] = {
      {"side", {2, 0, 1}, "key ]", "key ["},
      {"front", {1, 0, 0}, "key .", "key ,"},
      {"top", {1, 1, 1}, "drag-handle y 1", "drag-handle y -1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.handle);
    PuzzleWorld p(HintedStage({3, 2, 2}, {{0, 0, 0}}));
    p.Frames(1);
    const GridState start = Snapshot(p);
    const std::string block = std::to_string(c.block.x) + " " + std::to_string(c.block.y) + " " + std::to_string(c.block.z);
    ASSERT_EQ(p.Play("tap-block " + block + "\n" + c.hide + "\nwait 1"), 0);
    ASSERT_EQ(p.Play("key ctrl+z\nwait 1"), 0);
    EXPECT_FALSE(p.Block(c.block.x, c.block.y, c.block.z).IsBroken);
    EXPECT_FALSE(p.Block(c.block.x, c.block.y, c.block.z).gameObject().activeSelf()) << "its slice is still peeled off";
    ASSERT_EQ(p.Play(std::string(c.show) + "\nwait 1"), 0);
    EXPECT_TRUE(Snapshot(p) == start);
  }
}

TEST(Undo, ALostLifeIsNotGivenBack) {
  PuzzleWorld p(MakeStage({3, 1, 1}, {{0, 0, 0}}));
  p.Frames(1);
  ASSERT_EQ(p.Play("tap-block 0 0 0\nwait 1"), 0);
  ASSERT_EQ(p.stage().CurrentLives, 4);
  ASSERT_TRUE(p.Block(0, 0, 0).painted());
  ASSERT_EQ(p.Play("key ctrl+z\nwait 1"), 0);
  EXPECT_FALSE(p.Block(0, 0, 0).painted()) << "the paint that came with the hurt is taken back";
  EXPECT_EQ(p.stage().CurrentLives, 4);
}

TEST(Undo, TheButtonIsOnlyUsableWhileThereIsSomethingToUndo) {
  PuzzleWorld p(MakeStage({3, 1, 1}, {{0, 0, 0}}));
  p.Frames(1);
  auto* button = p.Find("UndoButton")->GetComponent<Engine::Button>();
  EXPECT_FALSE(button->interactable);
  ASSERT_EQ(p.Play("tap-block 1 0 0\nwait 1"), 0);
  EXPECT_TRUE(button->interactable);
  ASSERT_EQ(p.Play("tap-block 2 0 0\nwait 1"), 0);  // the last wrong block: won
  ASSERT_TRUE(p.stage().won());
  EXPECT_FALSE(p.stage().Undo()) << "a won stage is over";
}

}  // namespace
