/*
 * Checks a single block in a small stage: what its faces show for a hint value, how it answers the
 * break and paint tools, and how its scale animation ends. Hints are set straight on the block and
 * read back from its two faces on that axis. Tool calls are judged by the events they raise
 * together with the state and material they leave behind.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "support/LogCapture.h"
#include "app/support/PuzzleWorld.h"

namespace {

using TestSupport::LogCapture;
using TestSupport::MakeStage;
using TestSupport::PuzzleWorld;
using TestSupport::PicBox;
using TestSupport::StageManager;
using TestSupport::V3;

// Records a block's events in order, as text.
struct EventLog {
  std::vector<std::string> events;
  // Handlers capture this object's address, so the log must not be copied or moved and must
  // outlive whatever the block still fires. Events raised before construction are not recorded.
  explicit EventLog(PicBox& b) {
    b.Broken.Subscribe([this](PicBox&) { events.push_back("Broken"); });
    b.Hurt.Subscribe([this] { events.push_back("Hurt"); });
    b.Painted.Subscribe([this](bool p) { events.push_back(p ? "Painted(true)" : "Painted(false)"); });
  }
};

TEST(PicBox, ShowsTheCountOfAHintAndTheMarkerOfItsRuns) {
  struct Case {
    int value;
    int shown;
    bool marker;
    int markerIndex;
  };
  // The last two digits are the count and the hundreds select the marker: 212 shows 12 with marker
  // 2. Zero is a real hint and shows its number; -1 means no hint.
  const Case cases[] = {{0, 0, false, 0}, {7, 7, false, 0}, {105, 5, true, 1}, {212, 12, true, 2}};
  PuzzleWorld p(MakeStage({4, 1, 1}));
  for (int i = 0; i < 4; ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.value);
    PicBox& b = p.Block(i, 0, 0);
    b.SetHintZ(true, c.value);
    EXPECT_EQ(b.hints.z, c.value);
    for (int side = 0; side < 2; ++side) {
      const auto& face = PuzzleWorld::Face(b, 2, side);
      EXPECT_TRUE(face.numberVisible);
      EXPECT_EQ(face.number, c.shown);
      EXPECT_EQ(face.markerVisible, c.marker);
      if (c.marker) {
        EXPECT_EQ(face.marker, c.markerIndex);
      }
    }
  }
}

TEST(PicBox, AMarkerGoesWhenItsRowFallsToOneRunOrLosesItsHint) {
  LogCapture log;
  PuzzleWorld p(MakeStage({1, 1, 1}));
  PicBox& b = p.Block(0, 0, 0);
  b.SetHintY(true, 103);
  EXPECT_TRUE(log.Contains("Break hint: 1"));
  EXPECT_TRUE(PuzzleWorld::Face(b, 1).markerVisible);
  // The count stays 3 and only the hundreds go, so a marker left over from 103 would show here.
  b.SetHintY(true, 3);
  EXPECT_EQ(PuzzleWorld::Face(b, 1).number, 3);
  EXPECT_FALSE(PuzzleWorld::Face(b, 1, 0).markerVisible);
  EXPECT_FALSE(PuzzleWorld::Face(b, 1, 1).markerVisible);
  b.SetHintY(true, 204);
  EXPECT_EQ(PuzzleWorld::Face(b, 1).marker, 2);
  b.SetHintY(false, -1);
  EXPECT_EQ(b.hints.y, -1);
  for (int side = 0; side < 2; ++side) {
    EXPECT_FALSE(PuzzleWorld::Face(b, 1, side).numberVisible);
    EXPECT_FALSE(PuzzleWorld::Face(b, 1, side).markerVisible);
  }
}

TEST(PicBox, GreyingAnAxisChangesItsColourOnly) {
  PuzzleWorld p(MakeStage({1, 1, 1}));
  PicBox& b = p.Block(0, 0, 0);
  // A known grey is set before the calls, so the comparisons below do not depend on the default
  // colour.
  b.DisabledHintColor = Engine::Color{0.5f, 0.5f, 0.5f, 1.0f};
  b.SetHintX(true, 1);
  b.DisableHintsX();
  b.DisableHintsZ();  // an axis without a hint greys all the same
  EXPECT_EQ(PuzzleWorld::Face(b, 0, 0).color, b.DisabledHintColor);
  EXPECT_EQ(PuzzleWorld::Face(b, 0, 1).color, b.DisabledHintColor);
  EXPECT_EQ(PuzzleWorld::Face(b, 2).color, b.DisabledHintColor);
  EXPECT_NE(PuzzleWorld::Face(b, 1).color, b.DisabledHintColor);
  EXPECT_TRUE(PuzzleWorld::Face(b, 0).numberVisible);
  EXPECT_FALSE(PuzzleWorld::Face(b, 2).numberVisible);
}

TEST(PicBox, AnswersEachToolByItsState) {
  struct Case {
    const char* name;
    bool object;
    bool paintedFirst;
    const char* tool;
    std::vector<std::string> events;
    bool standing;
    bool paintedAfter;
  };
  // Paint protects a block: breaking a painted one raises neither Broken nor Hurt, even on an
  // object block. An unpainted object block costs a Hurt first and is then painted.
  const Case cases[] = {
      {"break outside the object", false, false, "break", {"Broken"}, false, false},
      {"break an object block", true, false, "break", {"Hurt", "Painted(true)"}, true, true},
      {"break a painted block", false, true, "break", {"Painted(true)"}, true, true},
      {"break a painted object block", true, true, "break", {"Painted(true)"}, true, true},
      {"paint", false, false, "paint", {"Painted(true)"}, true, true},
      {"paint a painted block", false, true, "paint", {"Painted(false)"}, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The second block is never part of the object, so breaking the first one cannot finish the
    // stage.
    PuzzleWorld p(MakeStage({2, 1, 1}, c.object ? std::vector<V3>{{0, 0, 0}} : std::vector<V3>{}));
    PicBox& b = p.Block(0, 0, 0);
    // Painting comes before the log subscribes, which keeps its own Painted(true) out of the
    // expected events.
    if (c.paintedFirst) b.Paint();
    EventLog events(b);
    if (std::string(c.tool) == "break") b.Break();
    else b.Paint();
    EXPECT_EQ(events.events, c.events);
    EXPECT_EQ(b.gameObject().activeSelf(), c.standing);
    EXPECT_EQ(b.IsBroken, !c.standing);
    EXPECT_EQ(b.painted(), c.paintedAfter);
    auto* renderer = b.gameObject().GetComponent<Engine::MeshRenderer>();
    EXPECT_EQ(renderer->material, c.paintedAfter ? b.MaterialPainted : b.MaterialDefault);
  }
}

TEST(PicBox, APunchSwingsTheScaleAndEndsOnOne) {
  PuzzleWorld p(MakeStage({1, 1, 1}));
  PicBox& b = p.Block(0, 0, 0);
  b.Paint();
  // Eight frames land in the middle of the punch, so the break below interrupts it while the scale
  // is off one.
  p.Frames(8);
  EXPECT_NE(b.transform().localScale(), glm::vec3(1.0f));
  b.Break();  // painted: another punch, started afresh
  p.Seconds(0.6f);
  // Compared exactly: a second punch that took the swung scale as its base would settle on
  // something other than one.
  EXPECT_EQ(b.transform().localScale(), glm::vec3(1.0f));
  EXPECT_TRUE(b.painted());
}

}  // namespace
