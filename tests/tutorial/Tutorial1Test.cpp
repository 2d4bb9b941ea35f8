// The first tutorial: the seven presses from the title to the tutorial world, and the
// demonstration on the headless clock (a correct play of its own stage, its turns, its second
// break of one block, the swap to the finished model under full cover).
#include <cmath>
#include <map>
#include <set>
#include <tuple>

#include "TutorialFixture.h"
#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "platform/time/Animator.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/VoxelMesh.h"
#include "solver/Hints.h"
#include "tutorial/TutorialBox.h"

namespace {

using Game::Scripts::Tutorial1;
using Game::Scripts::TutorialBox;
using Game::Scripts::TutorialObject;
using Game::Scripts::V3;
using Kind = Tutorial1::DemonstrationStep::Kind;
using TutorialTest::TutorialFixture;

constexpr float FRAME = 1.0f / 60.0f;

struct CellLess {
  bool operator()(const glm::ivec3& a, const glm::ivec3& b) const {
    return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z);
  }
};
using Cells = std::set<glm::ivec3, CellLess>;

// The object of the shipped demonstration stage.
Cells ShippedObject(Game::Scripts::StageDescription* stage = nullptr) {
  auto read = Game::Scripts::ReadStageFile(std::string(HINTCUBE_ASSET_DIR) + "/Tutorial/TutorialDog.json");
  EXPECT_TRUE(read) << read.error;
  Cells cells;
  if (!read) return cells;
  for (const V3& c : read.stage->BelongsToObject) cells.insert(c.toVector3Int());
  if (stage) *stage = *read.stage;
  return cells;
}

class Tutorial1Test : public TutorialFixture {
 protected:
  TutorialObject& Dog() { return *world->FindObjectOfType<TutorialObject>(true); }
  Engine::GameObject& Done() { return *Find("TutorialDogDone"); }
  // Presses through the four introduction lines; the demonstration starts half a second later.
  void ToTheDemonstration() {
    OpenScene("Tutorial1");
    for (int i = 0; i < 4; ++i) PressStep();
  }
};

TEST_F(Tutorial1Test, SevenPressesFromTheTitleLeadToTheTutorialWorldWithTheStartAndTheEndReported) {
  StartGame();
  Tap(*Find("TutorialButton"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }));
  Frames(2);
  Tap(*Find("Tutorial1Button"));
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Tutorial1"; }));
  Frames(1);
  EXPECT_EQ(Count("tutorialStarted"), 1u);
  for (int press = 1; press <= 7; ++press) {
    SCOPED_TRACE("press " + std::to_string(press));
    PressStep();
    if (press < 7) {
      EXPECT_EQ(Count("tutorialEnded"), 0u);
    }
  }
  // The end is reported when the bubble has faded out, the scene changes once the overlay
  // covers the screen a second later.
  Frames(27);
  EXPECT_EQ(Count("tutorialEnded"), 0u);
  Frames(3);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
  EXPECT_EQ(ActiveScene(), "Tutorial1");
  Frames(55);
  EXPECT_EQ(ActiveScene(), "Tutorial1");
  EXPECT_GT(Tutorial().Fade->alpha, 0.9f);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }, 30));
  EXPECT_EQ(Count("tutorialStarted"), 1u);
  EXPECT_EQ(Count("tutorialEnded"), 1u);
  // Played to its end, it is marked done in the tutorial world; the other one is not.
  Frames(2);
  ASSERT_NE(Find("Tutorial1Card"), nullptr);
  EXPECT_NE(Find("Tutorial1Card")->FindChild("Mark"), nullptr);
  EXPECT_EQ(Find("Tutorial2Card")->FindChild("Mark"), nullptr);
}

TEST_F(Tutorial1Test, TheDemonstrationBreaksOnlyBlocksOutsideItsObjectAndPaintsOnlyBlocksInsideIt) {
  Game::Scripts::StageDescription stage;
  const Cells object = ShippedObject(&stage);
  ASSERT_EQ(object.size(), 33u);
  ToTheDemonstration();
  TutorialObject& dog = Dog();
  ASSERT_EQ(dog.BoxMap.size(), 75u);
  std::map<glm::ivec3, bool, CellLess> standing, painted;
  for (const auto& [cell, box] : dog.BoxMap) {
    standing[cell] = true;
    painted[cell] = false;
  }
  Cells everPainted;
  int frames = 0;
  while (!Done().activeSelf() && frames++ < 1200) {
    world->Step();
    for (const auto& [cell, box] : dog.BoxMap) {
      const bool up = box->gameObject().activeSelf();
      const bool paint = box->meshRenderer()->material == dog.PaintMaterial;
      if (standing[cell] && !up) {
        EXPECT_FALSE(object.count(cell)) << "broke an object block at frame " << frames;
      }
      if (!painted[cell] && paint) {
        EXPECT_TRUE(object.count(cell)) << "painted a block outside the object at frame " << frames;
        everPainted.insert(cell);
      }
      standing[cell] = up;
      painted[cell] = paint;
    }
  }
  ASSERT_TRUE(Done().activeSelf());
  // What is left is the object: its painted blocks are the two outer layers, its middle layer
  // stands unpainted.
  Cells left;
  for (const auto& [cell, up] : standing)
    if (up) left.insert(cell);
  EXPECT_EQ(left, object);
  EXPECT_EQ(everPainted.size(), 24u);
  for (const glm::ivec3& c : object) EXPECT_EQ(everPainted.count(c) == 1, c.x != 1) << c.x << c.y << c.z;

  // The finished model covers exactly the object's cells, in the file and in the scene.
  auto model = Game::Scripts::ReadVoxFile(std::string(HINTCUBE_ASSET_DIR) + "/" + stage.FinishedModel);
  ASSERT_TRUE(model) << model.error;
  Cells modelCells, shownCells;
  for (const auto& v : model.model->voxels) modelCells.insert(Game::Scripts::VoxToGrid(V3(v.x, v.y, v.z)).toVector3Int());
  EXPECT_EQ(modelCells, object);
  for (const auto& v : Done().GetComponent<Engine::VoxelMesh>()->voxels) shownCells.insert(glm::ivec3(v.x, v.y, v.z));
  EXPECT_EQ(shownCells, object);
}

TEST_F(Tutorial1Test, TheDemonstrationStagesHintsAreTheRowsOfItsObject) {
  Game::Scripts::StageDescription stage;
  const Cells object = ShippedObject(&stage);
  const glm::ivec3 size = stage.StageSize.toVector3Int();
  EXPECT_EQ(size, Tutorial1::DEMONSTRATION_SIZE);
  auto check = [&](const std::vector<V3>& hints, int axis) {
    const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;
    for (const V3& h : hints) {
      std::vector<bool> row;
      for (int i = 0; i < size[axis]; ++i) {
        glm::ivec3 c(0);
        c[axis] = i;
        c[a] = h.x;
        c[b] = h.y;
        row.push_back(object.count(c) == 1);
      }
      std::unique_ptr<bool[]> cells(new bool[row.size()]);
      for (std::size_t i = 0; i < row.size(); ++i) cells[i] = row[i];
      EXPECT_EQ(h.z, Game::Solver::RowHintValue(std::span<const bool>(cells.get(), row.size())))
          << "axis " << axis << " row " << h.x << "," << h.y;
      EXPECT_LT(h.z, Game::Scripts::HINT_BREAK) << "the tutorial object shows no run markers";
    }
  };
  check(stage.Xhints, 0);
  check(stage.Yhints, 1);
  check(stage.Zhints, 2);
  EXPECT_FALSE(stage.Xhints.empty() && stage.Yhints.empty() && stage.Zhints.empty());
}

// Frame by frame from the first frame in which the demonstration object turns.
class DemonstrationTimesTest : public Tutorial1Test {
 protected:
  struct Frame {
    float t;  // seconds into the demonstration
    glm::quat rotation;
    float fade;
    bool dogOn, doneOn;
    std::uint64_t fires;
    glm::vec3 effect;
    glm::vec3 block103;
    std::size_t breakSounds;
    std::size_t voices;
  };
  void Record(bool open = true) {
    if (open) ToTheDemonstration();
    TutorialObject& dog = Dog();
    const glm::quat shown = dog.transform().rotation();
    int guard = 0;
    while (dog.transform().rotation() == shown && guard++ < 200) world->Step();
    auto* effect = dog.BreakingBox;
    for (int f = 0; f < 60 * 18; ++f) {
      frames.push_back({(static_cast<float>(f) + 1.0f) * FRAME, dog.transform().rotation(), Tutorial().Fade->alpha,
                        dog.gameObject().activeSelf(), Done().activeSelf(), effect->fireCount(),
                        effect->transform().position(), dog.Block({1, 0, 3})->transform().position(),
                        Starts("Break").size(), VoicePlays()});
      world->Step();
    }
  }
  // The first recorded frame at or after t.
  const Frame& At(float t) {
    for (const Frame& f : frames)
      if (f.t >= t - 1e-4f) return f;
    return frames.back();
  }
  std::vector<Frame> frames;
};

TEST_F(DemonstrationTimesTest, EachTurnEndsAtItsOwnAbsoluteAngles) {
  Record();
  float t = 0.0f;
  int turns = 0;
  for (const auto& step : Tutorial1::Demonstration()) {
    if (step.kind == Kind::Turn) {
      const glm::quat target = Engine::Transform::FromEuler(step.value);
      // In the pause after the turn.
      const glm::quat got = At(t + step.seconds + 2.0f * FRAME).rotation;
      EXPECT_GT(std::abs(glm::dot(got, target)), 0.99999f) << "turn " << turns << " to " << step.value.x << ", "
                                                           << step.value.y << ", " << step.value.z;
      ++turns;
      t += step.seconds;
    }
    t += step.pause;
  }
  EXPECT_EQ(turns, 7);
  EXPECT_NEAR(t, 15.1f, 1e-4f);  // where the fade begins
}

TEST_F(DemonstrationTimesTest, TheSecondBreakOfABrokenBlockOnlyPlaysTheEffectAndTheSoundAgain) {
  Record();
  std::vector<float> atBlock;
  for (std::size_t i = 1; i < frames.size(); ++i)
    if (frames[i].fires > frames[i - 1].fires && glm::distance(frames[i].effect, frames[i].block103) < 1e-4f)
      atBlock.push_back(frames[i].t);
  ASSERT_EQ(atBlock.size(), 2u);
  EXPECT_NEAR(atBlock[0], 3.8f, 1.5f * FRAME);
  EXPECT_NEAR(atBlock[1], 5.3f, 1.5f * FRAME);
  const Frame& second = At(atBlock[1]);
  const Frame& before = At(atBlock[1] - FRAME);
  EXPECT_GT(second.breakSounds, before.breakSounds);
  EXPECT_FALSE(Dog().Block({1, 0, 3})->gameObject().activeSelf());
  EXPECT_EQ(frames.back().fires, 43u);
}

// Notes the overlay's alpha at the moment its object is switched on.
class CoverAtSwitchOn : public Engine::Component {
 public:
  Engine::Fader* Cover = nullptr;
  float seen = -1.0f;

 protected:
  void OnEnable() override { seen = Cover->alpha; }
};

TEST_F(DemonstrationTimesTest, TheFinishedModelTakesTheBlocksPlaceUnderFullCover) {
  ToTheDemonstration();
  auto& witness = Done().AddComponent<CoverAtSwitchOn>();
  witness.Cover = Tutorial().Fade;
  frames.clear();
  Record(false);
  EXPECT_FLOAT_EQ(witness.seen, 1.0f);
  std::size_t swap = 0;
  while (swap < frames.size() && !frames[swap].doneOn) ++swap;
  ASSERT_LT(swap, frames.size());
  ASSERT_GT(swap, 0u);
  EXPECT_NEAR(frames[swap].t, 15.6f, 1.5f * FRAME);
  // Drawn a moment after the swap, the overlay has begun to clear.
  EXPECT_GT(frames[swap].fade, 0.9f);
  EXPECT_FALSE(frames[swap].dogOn);
  EXPECT_TRUE(frames[swap - 1].dogOn);
  EXPECT_GT(frames[swap - 1].fade, 0.9f);
  EXPECT_FLOAT_EQ(At(15.1f).fade, 0.0f);
  // Half a second later the overlay is clear again; the mascot speaks once the model has been
  // shown for a second.
  EXPECT_GT(At(16.05f).fade, 0.0f);
  EXPECT_FLOAT_EQ(At(16.1f + FRAME).fade, 0.0f);
  const std::size_t spoken = frames.front().voices;
  EXPECT_EQ(At(17.6f - 2.0f * FRAME).voices, spoken);
  EXPECT_EQ(At(17.6f + 2.0f * FRAME).voices, spoken + 1);
}

}  // namespace
