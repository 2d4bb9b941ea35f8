// Every label of every scene, laid out with the game's real font at both window shapes, has
// room for all its lines at the size it asks for: a label that wraps into more lines than its
// box holds comes out squeezed and spills over its neighbours. The help lists count too.
#include <algorithm>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/io/Preferences.h"
#include "shell/MenuChoice.h"
#include "app/support/GameWorld.h"
#include "platform/sdl/FontAtlas.h"
#include "platform/sdl/UiExtraction.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "support/LogCapture.h"

namespace {

using TestSupport::GameWorld;

// Gives the tests one font atlas, built on the first call, so that labels are measured with the
// same glyph widths and line heights throughout. Each test first checks that the atlas has a pixel
// size, then plays a short script in a game world and walks what is drawn. CrampedLabels compares
// the height a label asks for with its box, while DrawnText and Overlap work out where the glyphs
// land and whether an icon covers them.
const Engine::Sdl::FontAtlas& Font() {
  static const Engine::Sdl::FontAtlas atlas = [] {
    Engine::Sdl::FontAtlas a;
    std::string error;
    // EXPECT is used because ASSERT can't be used in a function that returns a value. On failure
    // the atlas comes back unbuilt, and the pixel size check at the start of each test stops it
    // there.
    auto file = Engine::Sdl::FontAtlas::FindFontFile(&error);
    EXPECT_TRUE(file) << error;
    if (file) {
      EXPECT_TRUE(a.Build(*file, 64, &error)) << error;
    }
    return a;
  }();
  return atlas;
}

// Where the glyphs of a label fall in window pixels (left, top, width, height), as the renderer
// places them in its rectangle.
glm::vec4 DrawnText(const Engine::Text& text, const glm::vec4& rect, float pixelsPerUnit) {
  const Engine::Sdl::FontAtlas& font = Font();
  // The layout wraps the text to the rectangle and gives the scale it is drawn at, so the width
  // and height below are those of the drawn text, not of the size asked for.
  const auto layout = Engine::Sdl::LayOutText(text.text, text.fontSize, text.wrap, pixelsPerUnit, rect, font);
  float width = 0.0f;
  for (const std::string& line : layout.lines)
    width = std::max(width, static_cast<float>(font.MeasureWidth(line)) * layout.scale);
  const float height = static_cast<float>(font.lineHeight() * layout.lines.size()) * layout.scale;
  // The alignment counts along rows of three: 5 gives column 5 % 3 = 2 and row 5 / 3 = 1, so the
  // text sits at the right edge and halfway down.
  const int a = static_cast<int>(text.alignment), column = a % 3, row = a / 3;
  // In a box at x = 100 that is 200 wide, a text 80 wide starts at 100, 160 or 220 for columns 0,
  // 1 and 2.
  const float x = column == 0 ? rect.x : column == 1 ? rect.x + (rect.z - width) * 0.5f : rect.x + rect.z - width;
  const float y = row == 0 ? rect.y : row == 1 ? rect.y + (rect.w - height) * 0.5f : rect.y + rect.w - height;
  return {x, y, width, height};
}

bool Overlap(const glm::vec4& a, const glm::vec4& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: a box from 0
  // to 10 and one starting at 10 fail on 10 < 10.
  return a.x < b.x + b.z && b.x < a.x + a.z && a.y < b.y + b.w && b.y < a.y + a.w;
}

// The labels shown after the scene has settled whose lines need more height than their box
// allows (the renderer squeezes up to 15 % over it without shrinking).
std::vector<std::string> CrampedLabels(GameWorld& game) {
  const Engine::Sdl::FontAtlas& font = Font();
  std::vector<std::string> cramped;
  Engine::UI::VisitDrawOrder(game.world(), [&](Engine::Graphic& graphic, const glm::vec4& rect, float alpha) {
    auto* text = dynamic_cast<Engine::Text*>(&graphic);
    // Graphics that are no labels, empty or fully transparent labels, and boxes without height
    // have nothing to squeeze.
    if (!text || text->text.empty() || alpha <= 0.0f || rect.w <= 0.0f) return;
    Engine::Canvas* canvas = Engine::UI::CanvasOf(graphic.gameObject());
    const float pixelsPerUnit = canvas ? canvas->scaleFactor() : 1.0f;
    const auto layout = Engine::Sdl::LayOutText(text->text, text->fontSize, text->wrap, pixelsPerUnit, rect, font);
    // The scale of the requested font size, not the one the layout settled on: a layout shrunk to
    // fit would hide the very squeeze looked for here.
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
      // The puzzle is given a stage to open; the other scenes are launched by name alone.
      if (name == "Puzzle") options.launch.stage = Game::App::LaunchStage{1, "Table"};
      GameWorld game(options);
      ASSERT_EQ(game.Play("wait 60\n"), 0) << log.Text();
      EXPECT_EQ(CrampedLabels(game), std::vector<std::string>{});
      if (name == "Puzzle" || name == "Editor") {
        // The help adds labels of its own, so the scene is measured a second time with it open.
        ASSERT_EQ(game.Play("key f1\nwait 60\n"), 0) << log.Text();
        EXPECT_EQ(CrampedLabels(game), std::vector<std::string>{}) << "with the help shown";
      }
    }
  }
}

// A finished world's check, its star and its figures stand beside the world's name, never on it.
TEST(LabelFit, NoIconOnAWorldCardCoversTheTextOfItsLabels) {
  ASSERT_GT(Font().pixelSize(), 0);
  TestSupport::LogCapture log;
  for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{540, 1170}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameWorld::Options options;
    options.screen = screen;
    GameWorld game(options);
    std::string won;
    // Builds the entries of the record list, with a comma before each but the first. Stages of
    // world 1 are recorded here under their bare names.
    for (const std::string& stage : Game::Scripts::ListStageAssets(1))
      won += std::string(won.empty() ? "" : ",") + R"({"Key":")" + stage + R"(","Value":30.0})";
    Engine::Preferences::SetString(Game::Scripts::PersistentState::COMPLETED_LEVELS, R"({"LevelProgress":[)" + won + "]}");
    // The records are written before the restart, so the restarted game finds world 1 fully won.
    game.Restart(options);
    ASSERT_EQ(game.Play("wait 20\ntap-ui PlayButton\nwait 40\n"), 0) << log.Text();
    Engine::GameObject* card = game.Find("World_1");
    ASSERT_NE(card, nullptr);
    // Without the mark, the overlap check would pass while missing the icon it is most about.
    ASSERT_NE(card->FindChild("MarkIcon"), nullptr) << "the world is marked finished";
    std::vector<std::pair<std::string, glm::vec4>> texts, icons;
    Engine::UI::VisitDrawOrder(game.world(), [&](Engine::Graphic& graphic, const glm::vec4& rect, float alpha) {
      if (alpha <= 0.0f) return;
      bool onCard = false;
      // Climbs from the graphic through its parents until it meets the card or runs out of them,
      // so graphics nested at any depth count as part of the card.
      for (Engine::Transform* t = &graphic.gameObject().transform(); t && !onCard; t = t->parent())
        onCard = &t->gameObject() == card;
      if (!onCard) return;
      const std::string& name = graphic.gameObject().name;
      if (auto* text = dynamic_cast<Engine::Text*>(&graphic)) {
        Engine::Canvas* canvas = Engine::UI::CanvasOf(graphic.gameObject());
        // A label counts with the area of its glyphs, since its box may reach under an icon while
        // the text stays clear of it. Icons below count with their whole rectangle.
        if (!text->text.empty()) texts.emplace_back(name + " \"" + text->text + "\"", DrawnText(*text, rect, canvas ? canvas->scaleFactor() : 1.0f));
      } else if (name.ends_with("Icon")) {
        icons.emplace_back(name, rect);
      }
    });
    // With either list empty, the loops below would compare nothing and the test would pass.
    ASSERT_FALSE(texts.empty());
    ASSERT_FALSE(icons.empty());
    for (const auto& [textName, textRect] : texts)
      for (const auto& [iconName, iconRect] : icons) EXPECT_FALSE(Overlap(textRect, iconRect)) << iconName << " covers " << textName << ": " << iconRect.x << "," << iconRect.z << " vs " << textRect.x << "," << textRect.z;
  }
}

// Won stages show the most on their cards (picture, stars, figures, mark, best time): every
// page of every world, all won, at both window shapes.
TEST(LabelFit, EveryStageCardOfEveryWorldHasRoomForItsLinesOnceWon) {
  ASSERT_GT(Font().pixelSize(), 0);
  TestSupport::LogCapture log;
  std::string won;
  // Worlds are numbered from 1 without a gap, and the first one without stages ends the loop.
  // RecordKeyOf makes the key from world and stage, so the records cover all these worlds at once.
  for (int world = 1; !Game::Scripts::ListStageAssets(world).empty(); ++world)
    for (const std::string& stage : Game::Scripts::ListStageAssets(world))
      won += std::string(won.empty() ? "" : ",") + R"({"Key":")" +
             Game::Scripts::PersistentState::RecordKeyOf(world, stage) + R"(","Value":754.0})";
  for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{540, 1170}}) {
    GameWorld::Options options;
    options.screen = screen;
    GameWorld game(options);
    for (int world = 1; !Game::Scripts::ListStageAssets(world).empty(); ++world) {
      SCOPED_TRACE("World " + std::to_string(world) + " at " + std::to_string(screen.x) + "x" + std::to_string(screen.y));
      Engine::Preferences::SetString(Game::Scripts::PersistentState::COMPLETED_LEVELS, R"({"LevelProgress":[)" + won + "]}");
      // Selects the world whose cards the stage choice shows, so it must be written before the
      // restart.
      Engine::Preferences::SetInt(Game::Scripts::MenuChoice::CHOSEN_WORLD_KEY, world);
      options.launch.scene = "StageChoice";
      game.Restart(options);
      ASSERT_EQ(game.Play("wait 30\n"), 0) << log.Text();
      for (int page = 1;; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        EXPECT_EQ(CrampedLabels(game), std::vector<std::string>{});
        Engine::GameObject* next = game.Find("NextPageButton");
        // The last page is the one whose next button is missing or hidden; the loop has no other
        // regular end.
        if (!next || !Engine::UI::IsVisible(*next)) break;
        ASSERT_EQ(game.Play("tap-ui NextPageButton\nwait 20\n"), 0) << log.Text();
      }
    }
  }
}

// A name the editor refuses says why in the name popup, legibly.
TEST(LabelFit, TheReasonARefusedStageNameIsGivenHasRoomForItsLines) {
  ASSERT_GT(Font().pixelSize(), 0);
  TestSupport::LogCapture log;
  for (const glm::ivec2 screen : {glm::ivec2{1280, 720}, glm::ivec2{540, 1170}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameWorld::Options options;
    options.screen = screen;
    GameWorld game(options);
    // Opens the editor on a new stage, asks to save it and confirms the name "a/b!", which is
    // refused.
    ASSERT_EQ(game.Play("wait 20\ntap-ui CreateButton\nwait 20\ntap-ui NewStageButton\nwait 30\ntap-ui SaveButton\n"
                        "wait 30\ntype \"a/b!\"\ntap-ui PopupOk\nwait 40\n"),
              0)
        << log.Text();
    // The name field still being there proves the refusal; otherwise the labels measured below
    // would not include the reason.
    ASSERT_NE(game.Find("StageNameField"), nullptr) << "the popup asks again";
    EXPECT_EQ(CrampedLabels(game), std::vector<std::string>{});
  }
}

}  // namespace
