// The third tutorial: its lessons' stages as the solver sees them, and the whole tutorial
// played from the title through the tutorial world by input, lesson by lesson, to its end.
#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "TutorialFixture.h"
#include "platform/physics/Physics.h"
#include "platform/render/FaceDecals.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Slider.h"
#include "solver/Analysis.h"
#include "tutorial/Tutorial3.h"
#include "tutorial/Tutorial3Lessons.h"
#include "tutorial/TutorialBox.h"

namespace {

using Game::Scripts::Tutorial3;
using Game::Scripts::Tutorial3Lessons;
using Game::Scripts::TutorialBox;
using Game::Scripts::V3;
using TutorialTest::TutorialFixture;

TEST(Tutorial3Lessons, EachStageIsLineSolvableUniqueAndEveryBlockToBreakCanBeReached) {
  for (std::size_t i = 0; i < Tutorial3Lessons().size(); ++i) {
    SCOPED_TRACE("lesson " + std::to_string(i + 1));
    const auto& stage = Tutorial3Lessons()[i].stage;
    const auto analysis = Game::Solver::Analyse(Game::Solver::HintGrid::FromStage(stage));
    EXPECT_TRUE(analysis.lineSolvable);
    EXPECT_EQ(analysis.uniqueness, Game::Solver::Uniqueness::Unique);
    // Blocks are taken from the outside in: each one to break has a straight way out through
    // blocks that are broken too.
    std::set<std::tuple<int, int, int>> object;
    for (const V3& c : stage.BelongsToObject) object.insert({c.x, c.y, c.z});
    const glm::ivec3 size = stage.StageSize.toVector3Int();
    for (int x = 0; x < size.x; ++x)
      for (int y = 0; y < size.y; ++y)
        for (int z = 0; z < size.z; ++z) {
          if (object.contains({x, y, z})) continue;
          bool out = false;
          for (int axis = 0; axis < 3 && !out; ++axis)
            for (int dir : {-1, 1}) {
              glm::ivec3 c{x, y, z};
              bool clear = true;
              for (c[axis] += dir; c[axis] >= 0 && c[axis] < size[axis]; c[axis] += dir)
                if (object.contains({c.x, c.y, c.z})) clear = false;
              out = out || clear;
            }
          EXPECT_TRUE(out) << "(" << x << ", " << y << ", " << z << ") is walled in by the object";
        }
  }
}

class Tutorial3Test : public TutorialFixture {
 protected:
  Tutorial3& T3() { return *world->FindObjectOfType<Tutorial3>(true); }
  Game::Scripts::TutorialObject& Lesson() { return *T3().Lessons[static_cast<std::size_t>(T3().lesson)]; }
  bool InObject(glm::ivec3 c) {
    for (const V3& o : Lesson().StageData.BelongsToObject)
      if (o.x == c.x && o.y == c.y && o.z == c.z) return true;
    return false;
  }
  // A tap on a standing block of the lesson that a ray through the point really reaches, of the
  // object or not as asked; empty when none is in sight.
  std::string TapOn(bool object) {
    for (const auto& [cell, box] : Lesson().BoxMap) {
      if (!box->gameObject().activeInHierarchy() || InObject(cell) != object) continue;
      if (object && box->meshRenderer()->material == Lesson().PaintMaterial) continue;
      const glm::vec2 p = FacingPoint(box->gameObject());
      Engine::RaycastHit hit;
      if (!Engine::Physics::Raycast(*world, Engine::Camera::Main(*world)->ScreenPointToRay(p), 100.0f,
                                    Engine::ALL_LAYERS, &hit) ||
          hit.gameObject != &box->gameObject())
        continue;
      return "tap " + std::to_string(p.x) + " " + std::to_string(p.y) + "\nwait 3\n";
    }
    return "";
  }
  bool BarShown() { return T3().ProgressSlider->gameObject().activeInHierarchy(); }
  // Presses Next until the exercise of lesson n has begun (its bar shows).
  void ToExercise(int n) {
    for (int i = 0; i < 4000 && !(T3().lesson == n && BarShown()); ++i) {
      if (StepShown()) ASSERT_EQ(Play("tap-ui TutorialStepButton\nwait 1\n"), 0);
      else Frames(1);
    }
    ASSERT_TRUE(T3().lesson == n && BarShown()) << "the bubble says \"" << Line() << "\"";
  }
};

TEST_F(Tutorial3Test, PlayedFromTheTitleEveryLessonIsSolvedByHandAndItEndsInTheTutorialWorld) {
  StartGame();
  ASSERT_EQ(Play("tap-ui TutorialButton\nwait 40\ntap-ui Tutorial3Button\nwait 10\n"), 0);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "Tutorial3"; }));
  EXPECT_EQ(Count("tutorialStarted"), 1u);
  for (std::size_t n = 0; n < Tutorial3Lessons().size(); ++n) {
    SCOPED_TRACE("lesson " + std::to_string(n + 1));
    ToExercise(static_cast<int>(n));
    ASSERT_EQ(T3().lesson, static_cast<int>(n));
    EXPECT_EQ(T3().ProgressSlider->value(), 0.0f);
    if (n == 0) {
      // A block of the object is painted, not broken, and fills nothing.
      ASSERT_EQ(Play(TapOn(true)), 0);
      EXPECT_EQ(T3().ProgressSlider->value(), 0.0f);
      EXPECT_NE(T3().ExerciseLabel->text.find("belongs to the object"), std::string::npos);
    }
    if (Tutorial3Lessons()[n].clearZeros && n == 1) {
      ASSERT_EQ(Play("tap-ui ClearZerosButton\nwait 3\n"), 0);
      EXPECT_FALSE(BarShown() && T3().ProgressSlider->value() < 1.0f) << "Clear 0 left blocks of the 0 rows";
    }
    for (int tries = 0; tries < 200 && BarShown() && T3().ProgressSlider->value() < 1.0f; ++tries) {
      const std::string tap = TapOn(false);
      // Nothing to break in sight: turn the stage.
      ASSERT_EQ(Play(tap.empty() ? "drag 200 300 320 330 10\nwait 2\n" : tap), 0);
    }
    EXPECT_FLOAT_EQ(T3().ProgressSlider->value(), 1.0f);
    for (const auto& [cell, box] : Lesson().BoxMap)
      EXPECT_EQ(box->gameObject().activeSelf(), InObject(cell)) << "only the object stands";
  }
  ASSERT_TRUE(UntilStepShown());
  EXPECT_EQ(Line(), Tutorial3Lessons().back().praise);
  ASSERT_EQ(Play("tap-ui TutorialStepButton\nwait 1\n"), 0);
  ASSERT_TRUE(UntilStepShown());
  EXPECT_EQ(Line(), "That was the last tutorial. Have fun with the real puzzles!");
  ASSERT_EQ(Play("tap-ui TutorialStepButton\n"), 0);
  ASSERT_TRUE(RunUntil([&] { return ActiveScene() == "TutorialWorld"; }));
  EXPECT_EQ(Count("tutorialEnded"), 1u);
  EXPECT_EQ(PopupText(), "") << "nothing more is offered after the last tutorial";
}

TEST_F(Tutorial3Test, ARowIsGreyedOnceOnlyItsObjectBlocksStand) {
  OpenScene("Tutorial3");
  ToExercise(0);
  // The first lesson: the top row (y 1) shows 2 and holds two blocks to break.
  TutorialBox* kept = Lesson().Block({1, 1, 0});
  const auto live = kept->decals()->face(0).color;
  ASSERT_EQ(Play(TapOn(false)), 0);
  EXPECT_EQ(kept->decals()->face(0).color, live) << "one block too many still stands";
  ASSERT_EQ(Play(TapOn(false)), 0);
  EXPECT_NE(kept->decals()->face(0).color, live);
}

}  // namespace
