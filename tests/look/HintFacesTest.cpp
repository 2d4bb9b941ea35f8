// How a hint reads on a block face: the value's number and run marker, and where its digits
// sit, checked with the game's real font and without a window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "look/HintFaces.h"
#include "platform/sdl/DigitField.h"
#include "platform/sdl/FontAtlas.h"

namespace Game::Look {
namespace {

using namespace HintGeometry;

TEST(HintLabel, ShowsTheCountAndTheRunMarkerOfEachEncodedValue) {
  struct Case {
    int value;
    int number;
    RunMarker marker;
  };
  const Case cases[] = {
      {0, 0, RunMarker::None},      {7, 7, RunMarker::None},     {20, 20, RunMarker::None},
      {102, 2, RunMarker::Circle},  {119, 19, RunMarker::Circle}, {203, 3, RunMarker::Square},
      {218, 18, RunMarker::Square},
  };
  for (const Case& c : cases) {
    HintLabel label = LabelForHint(c.value);
    EXPECT_EQ(label.number, c.number) << c.value;
    EXPECT_EQ(label.marker, c.marker) << c.value;
  }
}

TEST(HintLabel, NoHintShowsNothing) {
  EXPECT_EQ(LabelForHint(-1).marker, RunMarker::None);
}

class Digits : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string error;
    auto file = Engine::Sdl::FontAtlas::FindFontFile(&error);
    ASSERT_TRUE(file) << error;
    field_ = new Engine::Sdl::DigitField;
    ASSERT_TRUE(field_->Build(*file, 64, &error)) << error;
  }
  static void TearDownTestSuite() {
    delete field_;
    field_ = nullptr;
  }
  static const Engine::Sdl::DigitField& field() { return *field_; }

 private:
  static Engine::Sdl::DigitField* field_;
};
Engine::Sdl::DigitField* Digits::field_ = nullptr;

float Width(const glm::vec4& b) { return b.z - b.x; }
float Height(const glm::vec4& b) { return b.w - b.y; }

TEST_F(Digits, EveryNumberFitsItsFaceWithRoomBetweenItsDigits) {
  const auto shapes = field().shapes();
  for (int marked = 0; marked < 2; ++marked)
    for (int n = 0; n < 100; ++n) {
      const HintLayout layout = LayoutHint(n, marked != 0, shapes);
      const std::string what = std::to_string(n) + (marked ? " marked" : "");
      ASSERT_EQ(layout.count, n < 10 ? 1 : 2) << what;
      for (int i = 0; i < layout.count; ++i) {
        const glm::vec4 b = layout.glyphs[static_cast<std::size_t>(i)].box;
        EXPECT_GE(b.x, FACE_MARGIN - 1e-4f) << what;
        EXPECT_LE(b.z, 1.0f - FACE_MARGIN + 1e-4f) << what;
        EXPECT_GE(b.y, FACE_MARGIN - 1e-4f) << what;
        EXPECT_LE(b.w, 1.0f - FACE_MARGIN + 1e-4f) << what;
        // Readable: no digit is squeezed into a sliver.
        EXPECT_GE(Height(b), 0.42f) << what;
        EXPECT_GT(Width(b), 0.12f) << what;
        if (marked) {
          // Clear of the ring's stroke (the tighter marker) at all four corners.
          for (float x : {b.x, b.z})
            for (float y : {b.y, b.w})
              EXPECT_LE(std::hypot(x - 0.5f, y - 0.5f), RING_RADIUS - MARKER_HALF_STROKE) << what;
        }
      }
      if (layout.count == 2) {
        const glm::vec4 a = layout.glyphs[0].box, b = layout.glyphs[1].box;
        EXPECT_EQ(layout.glyphs[0].digit, n / 10) << what;
        EXPECT_EQ(layout.glyphs[1].digit, n % 10) << what;
        // A visible gap, so that two digits read as one number and not as two touching.
        EXPECT_GE(b.x - a.z, 0.05f) << what;
        EXPECT_NEAR(Height(a), Height(b), 0.03f) << what;
      }
    }
}

TEST_F(Digits, ANumberIsCentredOnItsFace) {
  const auto shapes = field().shapes();
  for (int n : {7, 10, 18, 88}) {
    const HintLayout layout = LayoutHint(n, false, shapes);
    const float left = layout.glyphs[0].box.x;
    const float right = layout.glyphs[static_cast<std::size_t>(layout.count - 1)].box.z;
    EXPECT_NEAR(left + right, 1.0f, 1e-4f) << n;
    EXPECT_NEAR(layout.glyphs[0].box.y + layout.glyphs[0].box.w, 1.0f, 0.06f) << n;
  }
}

TEST_F(Digits, NumbersOutsideTheHintRangeShowNothing) {
  const auto shapes = field().shapes();
  EXPECT_EQ(LayoutHint(-1, false, shapes).count, 0);
  EXPECT_EQ(LayoutHint(100, true, shapes).count, 0);
  // The shader's table keeps an unused second glyph off the face.
  const std::vector<float> table = Engine::FaceLabels::LayoutTable(HintFaceStyle(), shapes);
  ASSERT_EQ(table.size(), static_cast<std::size_t>(Engine::FaceLabels::LAYOUT_ROWS) * 8);
  const float* seven = &table[7 * 8 + 4];
  EXPECT_LT(seven[2], 0.0f);
  EXPECT_LT(seven[3], 0.0f);
}

}  // namespace
}  // namespace Game::Look
