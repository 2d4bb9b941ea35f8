// Every label of every scene, laid out with the game's real font at both window shapes, has
// room for all its lines at the size it asks for: a label that wraps into more lines than its
// box holds comes out squeezed and spills over its neighbours. The help lists count too.
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/scenes/SceneList.h"
#include "app/support/GameWorld.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/UiExtraction.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/LogCapture.h"

namespace {

using TestSupport::GameWorld;

const Engine::Sdl::FontAtlas& Font() {
  static const Engine::Sdl::FontAtlas atlas = [] {
    Engine::Sdl::FontAtlas a;
    std::string error;
    auto file = Engine::Sdl::FontAtlas::FindFontFile(&error);
    EXPECT_TRUE(file) << error;
    if (file) {
      EXPECT_TRUE(a.Build(*file, 64, &error)) << error;
    }
    return a;
  }();
  return atlas;
}

// The labels shown after the scene has settled whose lines need more height than their box
// allows (the renderer squeezes up to 15 % over it without shrinking).
std::vector<std::string> CrampedLabels(GameWorld& game) {
  const Engine::Sdl::FontAtlas& font = Font();
  std::vector<std::string> cramped;
  Engine::UI::VisitDrawOrder(game.world(), [&](Engine::Graphic& graphic, const glm::vec4& rect, float alpha) {
    auto* text = dynamic_cast<Engine::Text*>(&graphic);
    if (!text || text->text.empty() || alpha <= 0.0f || rect.w <= 0.0f) return;
    Engine::Canvas* canvas = Engine::UI::CanvasOf(graphic.gameObject());
    const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
    const auto layout = Engine::Sdl::LayOutText(text->text, text->fontSize, text->wrap, pixelsPerUnit, rect, font);
    const float asked = static_cast<float>(text->fontSize) * pixelsPerUnit / static_cast<float>(font.pixelSize());
    const float height = static_cast<float>(font.lineHeight() * layout.lines.size()) * asked;
    if (height > rect.w * 1.15f + 0.5f)
      cramped.push_back(graphic.gameObject().name + " \"" + text->text + "\" (" + std::to_string(layout.lines.size()) +
                        " lines)");
  });
  return cramped;
}

TEST(LabelFit, EveryLabelOfEverySceneHasRoomForItsLinesAtBothWindowShapes) {
  ASSERT_GT(Font().pixelSize(), 0);
  TestSupport::LogCapture log;
  for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{540, 1170}}) {
    for (const std::string& name : Game::App::GameSceneNames()) {
      SCOPED_TRACE(name + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
      GameWorld::Options options;
      options.screen = screen;
      options.launch.scene = name;
      if (name == "Puzzle") options.launch.stage = Game::App::LaunchStage{1, "Table"};
      GameWorld game(options);
      ASSERT_EQ(game.Play("wait 60\n"), 0) << log.Text();
      EXPECT_EQ(CrampedLabels(game), std::vector<std::string>{});
      if (name == "Puzzle" || name == "Editor") {
        ASSERT_EQ(game.Play("key f1\nwait 60\n"), 0) << log.Text();
        EXPECT_EQ(CrampedLabels(game), std::vector<std::string>{}) << "with the help shown";
      }
    }
  }
}

}  // namespace
