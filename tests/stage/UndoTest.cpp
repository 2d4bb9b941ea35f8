// Undo through the engine: the button and Ctrl+Z take back breaks, paints and a whole clear
// zeros, restoring the grid exactly; a lost life stays lost.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FaceDecals.h"
#include "platform/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "stage/StageManager.h"
#include "support/PuzzleWorld.h"

namespace {

using TestSupport::MakeStage;
using TestSupport::PicBox;
using TestSupport::PuzzleWorld;
using TestSupport::StageDescription;
using TestSupport::V3;

// Everything a player can see or the rules count, block by block.
struct BlockState {
  bool active, broken, painted;
  glm::ivec3 counts, hints;
  std::vector<Engine::FaceDecal> faces;
  const void* material;
  bool operator==(const BlockState& o) const {
    if (active != o.active || broken != o.broken || painted != o.painted || hints != o.hints || material != o.material)
      return false;
    // A broken block's own counts are nobody's business until it stands again.
    if (!broken && counts != o.counts) return false;
    for (std::size_t i = 0; i < faces.size(); ++i)
      if (faces[i].color != o.faces[i].color || faces[i].numberVisible != o.faces[i].numberVisible ||
          faces[i].number != o.faces[i].number || faces[i].markerVisible != o.faces[i].markerVisible)
        return false;
    return true;
  }
};

struct GridState {
  std::vector<BlockState> blocks;
  int boxCount;
  bool zerosOffered;
  bool operator==(const GridState&) const = default;
};

GridState Snapshot(PuzzleWorld& p) {
  GridState g;
  const glm::ivec3 s = p.stage().size();
  for (int x = 0; x < s.x; ++x)
    for (int y = 0; y < s.y; ++y)
      for (int z = 0; z < s.z; ++z) {
        PicBox& b = p.Block(x, y, z);
        BlockState st{b.gameObject().activeSelf(), b.IsBroken, b.painted(), b.BoxCount, b.hints, {},
                      b.meshRenderer()->material.get()};
        for (int f = 0; f < Engine::FaceDecals::FACE_COUNT; ++f)
          st.faces.push_back(b.gameObject().GetComponent<Engine::FaceDecals>()->face(f));
        g.blocks.push_back(st);
      }
  g.boxCount = p.stage().boxCount;
  g.zerosOffered = p.Find("ClearZerosButton")->activeSelf();
  return g;
}

// A stage whose every row shows its hint, worked out from the object.
StageDescription HintedStage(V3 size, std::vector<V3> cells) {
  StageDescription s = MakeStage(size, cells);
  auto object = [&](int x, int y, int z) {
    for (const V3& c : cells)
      if (c.x == x && c.y == y && c.z == z) return true;
    return false;
  };
  bool row[20];
  for (int y = 0; y < size.y; ++y)
    for (int z = 0; z < size.z; ++z) {
      for (int x = 0; x < size.x; ++x) row[x] = object(x, y, z);
      s.Xhints.emplace_back(y, z, Game::Scripts::RowHintValue(row, size.x));
    }
  for (int x = 0; x < size.x; ++x)
    for (int z = 0; z < size.z; ++z) {
      for (int y = 0; y < size.y; ++y) row[y] = object(x, y, z);
      s.Yhints.emplace_back(x, z, Game::Scripts::RowHintValue(row, size.y));
    }
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y) {
      for (int z = 0; z < size.z; ++z) row[z] = object(x, y, z);
      s.Zhints.emplace_back(x, y, Game::Scripts::RowHintValue(row, size.z));
    }
  return s;
}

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

TEST(Undo, ABreakUndoneWhileItsSliceIsHiddenStaysHiddenAndCountsAgain) {
  PuzzleWorld p(HintedStage({3, 1, 2}, {{0, 0, 0}}));
  p.Frames(1);
  const GridState start = Snapshot(p);
  ASSERT_EQ(p.Play("tap-block 2 0 1\nkey ]\nwait 1"), 0);
  ASSERT_EQ(p.Play("key ctrl+z\nwait 1"), 0);
  EXPECT_FALSE(p.Block(2, 0, 1).IsBroken);
  EXPECT_FALSE(p.Block(2, 0, 1).gameObject().activeSelf()) << "its slice is still peeled off";
  ASSERT_EQ(p.Play("key [\nwait 1"), 0);
  EXPECT_TRUE(Snapshot(p) == start);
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
