// What the interface hands to the GPU, checked without a window: shapes carry their rounding
// and shadow in pixels, icons are known by name, and text keeps inside its rectangle.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/render/IconAtlas.h"
#include "platform/ui/Fader.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/UiExtraction.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace Engine::Sdl {
namespace {

class UiFrame : public ::testing::Test {
 protected:
  UiFrame() {
    // A phone-shaped window at twice the reference size: every canvas unit is two pixels.
    world.screen().width = 1080;
    world.screen().height = 2340;
    canvas = &world.CreateObject("Canvas");
    canvas->AddComponent<CanvasScaler>().referenceResolution = {540, 1170};
    canvas->AddComponent<Canvas>();
  }

  GameObject& Box(const std::string& name, glm::vec2 size) {
    GameObject& o = world.CreateObject(name, canvas);
    o.AddComponent<RectTransform>().sizeDelta = size;
    return o;
  }

  std::vector<UiQuad> Extract() {
    std::vector<UiQuad> quads;
    ExtractInterface(world, font, 1.0f, quads);
    return quads;
  }

  static const FontAtlas& Font() {
    static const FontAtlas atlas = [] {
      FontAtlas a;
      std::string error;
      auto file = FontAtlas::FindFontFile(&error);
      EXPECT_TRUE(file) << error;
      if (file) {
        EXPECT_TRUE(a.Build(*file, 64, &error)) << error;
      }
      return a;
    }();
    return atlas;
  }

  HeadlessBackend backend;
  World world{backend};
  GameObject* canvas = nullptr;
  const FontAtlas& font = Font();
};

TEST_F(UiFrame, ARoundedPanelComesWithItsShadowBeneathItInPixels) {
  auto& panel = Box("Panel", {200, 100}).AddComponent<Image>();
  panel.cornerRadius = 12;
  panel.shadow = 10;
  panel.outline = 1.5f;
  panel.color = {0.2f, 0.3f, 0.4f, 1.0f};
  panel.gradientBottom = Color{0.1f, 0.1f, 0.2f, 1.0f};
  std::vector<UiQuad> quads = Extract();
  ASSERT_EQ(quads.size(), 2u);
  const UiQuad& shadow = quads[0];
  const UiQuad& shape = quads[1];
  EXPECT_EQ(shape.kind, static_cast<std::uint32_t>(UiKind::Shape));
  EXPECT_FLOAT_EQ(shape.rect.z, 400.0f);
  EXPECT_FLOAT_EQ(shape.shape.x, 24.0f);  // radius, in pixels
  EXPECT_FLOAT_EQ(shape.shape.z, 3.0f);   // border width
  EXPECT_EQ(shape.color, glm::vec4(0.2f, 0.3f, 0.4f, 1.0f));
  EXPECT_EQ(shape.color2, glm::vec4(0.1f, 0.1f, 0.2f, 1.0f));
  // The shadow leaves room for its blur all round and sits a little lower than the panel.
  EXPECT_FLOAT_EQ(shadow.rect.z, 400.0f + 2 * 20.0f);
  EXPECT_FLOAT_EQ(shadow.shape.w, 20.0f);
  EXPECT_GT(shadow.rect.y + shadow.rect.w / 2, shape.rect.y + shape.rect.w / 2);
  EXPECT_LT(shadow.color.w, 1.0f);
}

TEST_F(UiFrame, AFadedPanelFadesItsShadowAndGradientToo) {
  GameObject& o = Box("Panel", {200, 100});
  auto& panel = o.AddComponent<Image>();
  panel.shadow = 10;
  panel.gradientBottom = Color{0.1f, 0.1f, 0.2f, 1.0f};
  o.AddComponent<Fader>().alpha = 0.5f;
  std::vector<UiQuad> quads = Extract();
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_FLOAT_EQ(quads[1].color.w, 0.5f);
  EXPECT_FLOAT_EQ(quads[1].color2.w, 0.5f);
  EXPECT_LT(quads[0].color.w, 0.5f);
}

TEST_F(UiFrame, IconsAreDrawnFromTheirAtlasCellInASquareAndUnknownNamesAsPlainRectangles) {
  IconAtlas::Clear();
  IconAtlas::Register("Dot", [](glm::vec2 p) { return glm::length(p) - 0.3f; });
  IconAtlas::Register("Bar", [](glm::vec2 p) { return std::abs(p.y) - 0.1f; });
  const IconCells cells = IconAtlas::Bake().cells;
  auto& icon = Box("Icon", {80, 40}).AddComponent<Image>();
  icon.sprite = std::make_shared<const Sprite>(Sprite{"Bar", ""});
  std::vector<UiQuad> quads;
  ExtractInterface(world, font, 1.0f, quads, nullptr, nullptr, cells);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].kind, static_cast<std::uint32_t>(UiKind::Icon));
  EXPECT_EQ(quads[0].uv, cells[1]);
  EXPECT_FLOAT_EQ(quads[0].rect.z, quads[0].rect.w);
  EXPECT_FLOAT_EQ(quads[0].rect.w, 80.0f);
  icon.sprite = std::make_shared<const Sprite>(Sprite{"NoSuchIcon", ""});
  quads.clear();
  ExtractInterface(world, font, 1.0f, quads, nullptr, nullptr, cells);
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].kind, static_cast<std::uint32_t>(UiKind::Flat));
  EXPECT_FLOAT_EQ(quads[0].rect.z, 160.0f);
  IconAtlas::Clear();
}

TEST_F(UiFrame, TextKeepsInsideItsRectangle) {
  ASSERT_GT(font.pixelSize(), 0);
  const glm::vec4 button{0, 0, 200, 60};
  // One line too long for its box shrinks to the box's width.
  TextLayout shrunk = LayOutText("Stage 12 - Butterfly", 40, false, 1.0f, button, font);
  ASSERT_EQ(shrunk.lines.size(), 1u);
  EXPECT_LE(static_cast<float>(font.MeasureWidth(shrunk.lines[0])) * shrunk.scale, 200.0f + 0.01f);
  EXPECT_LT(shrunk.scale, 40.0f / static_cast<float>(font.pixelSize()));
  // Text that fits stays at its size.
  TextLayout fits = LayOutText("OK", 40, false, 1.0f, button, font);
  EXPECT_FLOAT_EQ(fits.scale, 40.0f / static_cast<float>(font.pixelSize()));
  // Wrapping text breaks at spaces into lines that each fit, keeping every word.
  const glm::vec4 bubble{0, 0, 300, 400};
  TextLayout wrapped = LayOutText("Tap a block to break it when its row says so", 30, true, 1.0f, bubble, font);
  EXPECT_GT(wrapped.lines.size(), 1u);
  std::string joined;
  for (const std::string& line : wrapped.lines) {
    EXPECT_LE(static_cast<float>(font.MeasureWidth(line)) * wrapped.scale, 300.0f + 0.01f) << line;
    joined += (joined.empty() ? "" : " ") + line;
  }
  EXPECT_EQ(joined, "Tap a block to break it when its row says so");
}

TEST_F(UiFrame, APrefixOfALineBeingTypedBreaksWhereTheWholeLineBreaks) {
  ASSERT_GT(font.pixelSize(), 0);
  const glm::vec4 bubble{0, 0, 300, 400};
  const std::string whole = "Tap a block to break it when its row says so";
  const TextLayout all = LayOutText(whole, 30, true, 1.0f, bubble, font);
  ASSERT_GT(all.lines.size(), 2u);
  for (std::size_t n = 1; n <= whole.size(); ++n) {
    SCOPED_TRACE(n);
    const TextLayout part = LayOutText(whole.substr(0, n), 30, true, 1.0f, bubble, font, whole);
    EXPECT_FLOAT_EQ(part.scale, all.scale);
    // Every line but the last is the whole's line; the last is a beginning of the whole's.
    ASSERT_LE(part.lines.size(), all.lines.size());
    ASSERT_FALSE(part.lines.empty());
    for (std::size_t i = 0; i + 1 < part.lines.size(); ++i) EXPECT_EQ(part.lines[i], all.lines[i]);
    const std::string& last = part.lines.back();
    EXPECT_EQ(all.lines[part.lines.size() - 1].compare(0, last.size(), last), 0) << last;
  }
  // Not a beginning of it: laid out on its own.
  EXPECT_EQ(LayOutText("Something else", 30, true, 1.0f, bubble, font, whole).lines.front(), "Something else");
}

TEST_F(UiFrame, LargeTextComesFromTheLargeRasterAndSmallTextFromTheSmallOne) {
  static const FontAtlas large = [] {
    FontAtlas a;
    std::string error;
    if (auto file = FontAtlas::FindFontFile(&error)) {
      EXPECT_TRUE(a.Build(*file, 160, &error)) << error;
    }
    return a;
  }();
  GameObject& title = Box("Title", {500, 120});
  auto& big = title.AddComponent<Text>();
  big.text = "H";
  big.fontSize = 66;  // 132 pixels here: past the small raster's 64
  GameObject& label = Box("Label", {500, 60});
  auto& small = label.AddComponent<Text>();
  small.text = "H";
  small.fontSize = 14;  // 28 pixels
  std::vector<UiQuad> quads;
  ExtractInterface(world, font, 1.0f, quads, &large);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_EQ(quads[0].kind, static_cast<std::uint32_t>(UiKind::GlyphLarge));
  EXPECT_EQ(quads[1].kind, static_cast<std::uint32_t>(UiKind::Glyph));
  // Either way the letter is drawn at the size asked for: its height in pixels is the
  // glyph's raster height scaled from the raster's size to the text's.
  EXPECT_NEAR(quads[0].rect.w, static_cast<float>(large.Find('H').height) * 132.0f / 160.0f, 0.01f);
  EXPECT_NEAR(quads[1].rect.w, static_cast<float>(font.Find('H').height) * 28.0f / 64.0f, 0.01f);
  // Without the large raster, big text still draws, from the small one.
  quads.clear();
  ExtractInterface(world, font, 1.0f, quads);
  EXPECT_EQ(quads[0].kind, static_cast<std::uint32_t>(UiKind::Glyph));
}

TEST_F(UiFrame, ACanvasBelowZeroIsDrawnBehindTheSceneAndTheRestInFront) {
  Box("Button", {100, 50}).AddComponent<Image>();
  GameObject& backdrop = world.CreateObject("Backdrop");
  backdrop.AddComponent<CanvasScaler>().referenceResolution = {540, 1170};
  backdrop.AddComponent<Canvas>().sortingOrder = -100;
  GameObject& gradient = world.CreateObject("Background", &backdrop);
  gradient.AddComponent<RectTransform>().Stretch();
  gradient.AddComponent<Image>().gradientBottom = Color{0, 0, 0, 1};
  std::vector<UiQuad> front, behind;
  ExtractInterface(world, font, 1.0f, front, nullptr, &behind);
  ASSERT_EQ(behind.size(), 1u);
  EXPECT_FLOAT_EQ(behind[0].rect.z, 1080.0f);  // the whole screen
  ASSERT_EQ(front.size(), 1u);
  EXPECT_FLOAT_EQ(front[0].rect.z, 200.0f);
  // Asked for one list only, everything goes in it, in draw order.
  front.clear();
  ExtractInterface(world, font, 1.0f, front);
  ASSERT_EQ(front.size(), 2u);
  EXPECT_FLOAT_EQ(front[0].rect.z, 1080.0f);
}

TEST_F(UiFrame, GlyphsOfALabelStartOnWholePixels) {
  GameObject& o = Box("Label", {301, 61});
  auto& text = o.AddComponent<Text>();
  text.text = "Hintcube";
  text.fontSize = 23;
  std::vector<UiQuad> quads = Extract();
  ASSERT_FALSE(quads.empty());
  const UiQuad& first = quads[0];
  const Glyph& h = font.Find('H');
  float scale = 46.0f / static_cast<float>(font.pixelSize());
  EXPECT_FLOAT_EQ(first.rect.x - static_cast<float>(h.offsetX) * scale,
                  std::round(first.rect.x - static_cast<float>(h.offsetX) * scale));
}

}  // namespace
}  // namespace Engine::Sdl
