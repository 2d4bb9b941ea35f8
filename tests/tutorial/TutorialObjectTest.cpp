// The tutorial object: its grid of blocks, the hints on their faces, and the three commands.
#include <memory>

#include "TutorialFixture.h"
#include "model/PersistentState.h"
#include "platform/time/Animator.h"
#include "platform/render/FaceDecals.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "tutorial/TutorialBox.h"

namespace {

using Game::Scripts::StageDescription;
using Game::Scripts::TutorialBox;
using Game::Scripts::TutorialObject;
using Game::Scripts::V3;

// Each test calls Build to get a started object and then reads the result back: blocks through
// BoxMap and Block, hints through Face, sounds through the backend and failed lookups through the
// log.
class TutorialObjectTest : public ShellTest::ShellFixture {
 protected:
  // A scene holding one tutorial object for this stage, started.
  TutorialObject& Build(V3 size, std::vector<V3> xhints = {}) {
    NewWorld();
    StageDescription stage;
    stage.StageSize = size;
    stage.Xhints = std::move(xhints);
    // The stage is captured by copy, so the scene's builder does not hang on a local of Build.
    world->AddScene("Object", [this, stage](Engine::Scene& scene) {
      Engine::World& w = scene.world();
      auto state = Game::Scripts::PersistentState::Shared();
      auto t = std::make_shared<Engine::Template>();
      t->name = "Block";
      // Each block needs all three components: the tests reach the renderer and the decals through
      // the TutorialBox. It starts in the plain material, which is also what unpainting has to
      // bring back.
      t->build = [state, this](Engine::GameObject& root) {
        root.AddComponent<TutorialBox>().State = state;
        root.AddComponent<Engine::MeshRenderer>().material = plain;
        root.AddComponent<Engine::FaceDecals>();
      };
      Engine::GameObject& o = w.CreateObject("TutorialDog");
      // Turned about all three axes, so that blocks that ignored the object's rotation would show;
      // the checks on local positions are not affected.
      o.transform().SetEulerAngles({10.0f, 20.0f, 30.0f});
      auto& ob = o.AddComponent<TutorialObject>();
      ob.StageData = stage;
      ob.State = state;
      ob.BoxPrefab = t;
      ob.CubeMaterial = plain;
      ob.PaintMaterial = paint;
      ob.HighlightMaterial = shine;
      ob.BreakSound = Engine::LoadAudioClip("Audio/Break.wav");
      ob.PaintSound = Engine::LoadAudioClip("Audio/PaintOn.wav");
      // The effect is an object of its own beside the tutorial object, one for all blocks. Nothing
      // here switches it off, yet the break test expects it inactive after the first frame.
      ob.BreakingBox = &w.CreateObject("BreakingBox").AddComponent<Engine::Animator>();
    });
    world->LoadScene("Object");
    Frames(1);
    return *world->FindObjectOfType<TutorialObject>(true);
  }
  // Axis is 0 to 2 for x, y and z, and side 0 or 1 picks one of the two opposite faces. The result
  // refers into the block's own decals.
  static const Engine::FaceDecal& Face(TutorialBox& b, int axis, int side) {
    return b.decals()->face(Engine::FaceDecals::Face(axis, side));
  }

  Engine::MaterialRef plain = Engine::MakeMaterial("Plain");
  Engine::MaterialRef paint = Engine::MakeMaterial("Paint");
  Engine::MaterialRef shine = Engine::MakeMaterial("Shine");
};

TEST_F(TutorialObjectTest, AThreeByFiveByFiveStageGivesSeventyFiveNamedBlocksCentredOnTheObject) {
  // 3 * 5 * 5 gives the 75 blocks. A block stands at its cell less (size - 1) / 2 on each axis:
  // cell (0, 0, 0) at (-1, -2, -2) and cell (2, 4, 4) at (1, 2, 2).
  TutorialObject& ob = Build(V3(3, 5, 5));
  ASSERT_EQ(ob.BoxMap.size(), 75u);
  EXPECT_EQ(ob.Block({0, 0, 0})->gameObject().name, "Block_0_0_0");
  EXPECT_EQ(ob.Block({2, 4, 4})->gameObject().name, "Block_2_4_4");
  EXPECT_EQ(ob.Block({0, 0, 0})->transform().localPosition(), glm::vec3(-1.0f, -2.0f, -2.0f));
  EXPECT_EQ(ob.Block({2, 4, 4})->transform().localPosition(), glm::vec3(1.0f, 2.0f, 2.0f));
  EXPECT_EQ(ob.Block({1, 2, 3})->gameObject().parent(), &ob.gameObject());
  // Turned with the object, not on their own.
  EXPECT_GT(std::abs(glm::dot(ob.Block({1, 2, 3})->transform().rotation(), ob.transform().rotation())), 0.99999f);
  // x runs from 0 to 2, so 3 is the first cell past the grid, and asking for it gives null.
  EXPECT_EQ(ob.Block({3, 0, 0}), nullptr);
}

TEST_F(TutorialObjectTest, AnEvenSideStandsAtHalfUnitsAndAnEmptySideBuildsNothing) {
  TutorialObject& even = Build(V3(2, 1, 1));
  // With a side of 2 the offset is (2 - 1) / 2 = 0.5, so cells 0 and 1 land at -0.5 and 0.5; a
  // side of 1 stays at 0.
  EXPECT_EQ(even.Block({0, 0, 0})->transform().localPosition(), glm::vec3(-0.5f, 0.0f, 0.0f));
  EXPECT_EQ(even.Block({1, 0, 0})->transform().localPosition(), glm::vec3(0.5f, 0.0f, 0.0f));
  // One side of 0 leaves no blocks at all, and a hint for such a stage has to be survived as well.
  // Build starts a new world here, so the checks on the first object come before it.
  TutorialObject& none = Build(V3(3, 0, 5), {V3(0, 0, 2)});
  EXPECT_TRUE(none.BoxMap.empty());
}

TEST_F(TutorialObjectTest, ARowHintShowsOnBothFacesOfEveryBlockOfItsRowAndRowsOffTheGridAreSkipped) {
  // An x hint reads as (y, z, number): the first puts a 2 on the row y 1, z 3, which is the blocks
  // x 0 to 2. The second names y 5, one past the last y of 4.
  TutorialObject& ob = Build(V3(3, 5, 5), {V3(1, 3, 2), V3(5, 0, 2)});
  for (const auto& [cell, box] : ob.BoxMap) {
    const bool inRow = cell.y == 1 && cell.z == 3;
    for (int side = 0; side < 2; ++side) {
      EXPECT_EQ(Face(*box, 0, side).numberVisible, inRow) << cell.x << cell.y << cell.z;
      if (inRow) {
        EXPECT_EQ(Face(*box, 0, side).number, 2);
      }
      EXPECT_FALSE(Face(*box, 1, side).numberVisible);
      EXPECT_FALSE(Face(*box, 2, side).numberVisible);
    }
  }
  // A row past the upper end is dropped without a lookup being logged, unlike the negative one in
  // the next test.
  EXPECT_FALSE(log.Contains("Key: "));
}

TEST_F(TutorialObjectTest, ARowWithANegativeCoordinateFindsNoBlockAndSaysWhichItLookedFor) {
  // The row y -1, z 0 is looked up block by block along x, so the logged keys run from (0, -1, 0)
  // to (2, -1, 0); the two ends are checked.
  TutorialObject& ob = Build(V3(3, 5, 5), {V3(-1, 0, 4)});
  EXPECT_TRUE(log.Contains("Key: (0, -1, 0)"));
  EXPECT_TRUE(log.Contains("Key: (2, -1, 0)"));
  for (const auto& [cell, box] : ob.BoxMap) EXPECT_FALSE(Face(*box, 0, 0).numberVisible);
}

TEST_F(TutorialObjectTest, BreakingSwitchesTheBlockOffAndFiresTheSharedEffectAtItsPlace) {
  TutorialObject& ob = Build(V3(3, 5, 5));
  EXPECT_FALSE(ob.BreakingBox->gameObject().activeSelf());
  TutorialBox& block = *ob.Block({2, 1, 0});
  ob.BreakBlock({2, 1, 0});
  EXPECT_FALSE(block.gameObject().activeSelf());
  // A broken block stays in the map, only inactive, so its cell can still be looked up.
  EXPECT_EQ(ob.Block({2, 1, 0}), &block);
  EXPECT_TRUE(ob.BreakingBox->gameObject().activeSelf());
  // World positions are compared, with a tolerance, because the effect does not share the object's
  // turned local space.
  EXPECT_LT(glm::distance(ob.BreakingBox->transform().position(), block.transform().position()), 1e-5f);
  EXPECT_EQ(ob.BreakingBox->fireCount(), 1u);
  ASSERT_NE(ob.BreakingBox->last(), nullptr);
  EXPECT_EQ(ob.BreakingBox->last()->name, "Explode");
  Frames(1);
  EXPECT_EQ(backend.sound.playing(), std::vector<std::string>{"Break"});
}

TEST_F(TutorialObjectTest, PaintingAndHighlightingSwapTheMaterialAndPlayThePaintSoundEachTime) {
  TutorialObject& ob = Build(V3(3, 5, 5));
  TutorialBox& block = *ob.Block({1, 1, 1});
  struct Case {
    bool highlight;  // HighlightBlock rather than PaintBlock
    bool on;
    Engine::MaterialRef expected;
  };
  // Each command is switched on and then off, so both begin from the plain material and must
  // return to it.
  const Case cases[] = {{false, true, paint}, {false, false, plain}, {true, true, shine}, {true, false, plain}};
  std::size_t sounds = 0;
  for (const Case& c : cases) {
    if (c.highlight) ob.HighlightBlock({1, 1, 1}, c.on);
    else ob.PaintBlock({1, 1, 1}, c.on);
    EXPECT_EQ(block.meshRenderer()->material, c.expected);
    std::size_t plays = 0;
    // plays() keeps earlier starts too, so the expected count grows by one a pass, from 1 to 4:
    // switching off sounds as well.
    for (const auto& p : backend.sound.plays()) plays += p.clip == "PaintOn" ? 1 : 0;
    EXPECT_EQ(plays, ++sounds);
    Frames(20);  // a new frame, and the channel free again
  }
}

}  // namespace
