// The stage choice of the chosen world: one card, a LoadStageButton "Stage_{name}", per stage
// in play order, eight to a page. A card is labelled "Stage {n} - {name}" once won ("???"
// before) and shows a picture of the finished model once won ("Picture"; a "?" tile before),
// the stage's size and par time ("Details": "7 x 5 x 5   Par 1:50"), its stars ("Stars"), and
// for a won stage the best time ("BestTime") and the mark ("Mark": "Done"); a stage left in
// play is marked "In play" ("InPlay").
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/MenuPager.h"
#include "app/scenes/StageFigures.h"
#include "app/scenes/StarRow.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "model/StageProgressFile.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/LoadStageButton.h"
#include "shell/MenuChoice.h"

namespace Game::App {
namespace {

constexpr int STAGES_PER_PAGE = 8;
constexpr glm::vec2 BUTTON_SIZE{560.0f, 104.0f};
constexpr float ROW_STEP = 114.0f;
constexpr float PICTURE_SIZE = 84.0f;
constexpr float TEXT_LEFT = 110.0f;  // where a card's words start, right of the picture

// The finished model's picture on the card's left, as a tile of coloured cells (each row's runs
// of one colour drawn as one rectangle), or, before the stage is won, a "?" tile.
void MakeStagePicture(Engine::World& world, Engine::GameObject& card, const ModelPicture* picture) {
  Engine::GameObject& tile = world.CreateObject("Picture", &card);
  PlaceRect(tile, {0.0f, 0.5f}, {12.0f, 0.0f}, {PICTURE_SIZE, PICTURE_SIZE});
  auto& back = tile.AddComponent<Engine::Image>();
  back.color = Theme::BACKGROUND_TOP;
  back.cornerRadius = 10.0f;
  back.raycastTarget = false;
  if (!picture) {
    Theme::MakeLabel(world, tile, "Unknown", "?", Theme::FONT_HEADING, Theme::Fill(), Theme::MUTED_TEXT);
    return;
  }
  const float inner = PICTURE_SIZE - 12.0f;
  const float cell = inner / static_cast<float>(std::max(picture->width, picture->height));
  const glm::vec2 origin{(PICTURE_SIZE - cell * static_cast<float>(picture->width)) * 0.5f,
                         -(PICTURE_SIZE - cell * static_cast<float>(picture->height)) * 0.5f};
  for (int y = 0; y < picture->height; ++y)
    for (int x = 0; x < picture->width;) {
      const Engine::Color c = picture->At(x, y);
      int run = 1;
      while (x + run < picture->width && picture->At(x + run, y) == c) ++run;
      if (c.a > 0.0f) {
        Engine::GameObject& piece = world.CreateObject("Cell", &tile);
        PlaceRect(piece, {0.0f, 1.0f}, origin + glm::vec2(cell * static_cast<float>(x), -cell * static_cast<float>(y)),
                  {cell * static_cast<float>(run), cell});
        piece.GetComponent<Engine::RectTransform>()->pivot = {0.0f, 1.0f};
        auto& image = piece.AddComponent<Engine::Image>();
        image.color = c;
        image.raycastTarget = false;
      }
      x += run;
    }
}

}  // namespace

void BuildStageChoiceScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);
  auto state = Scripts::PersistentState::Shared();
  state->TakeInStoredTables();  // wins another game on the folder saved meanwhile
  const int worldNumber = Scripts::MenuChoice::ChosenWorld();

  MakeHeading(world, root, "World " + std::to_string(worldNumber));
  MakeBackButton(world, root, "WorldChoice");

  // Two columns when the screen is wide enough, else one; eight buttons a page either way.
  const glm::vec2 canvas = MenuCanvasSize(world);
  const int columns = canvas.x >= 2.0f * BUTTON_SIZE.x + 120.0f ? 2 : 1;
  const int rows = STAGES_PER_PAGE / columns;
  const float top = static_cast<float>(rows - 1) * ROW_STEP * 0.5f - 10.0f;

  auto& pager = root.AddComponent<MenuPager>();
  pager.PerPage = STAGES_PER_PAGE;
  const std::vector<std::string> stages = Scripts::ListStageAssets(worldNumber);
  if (stages.empty())
    MakeMenuLabel(world, root, "NoStages", "This world has no stages.", 32, {0.5f, 0.5f}, {0.0f, 0.0f},
                  {FitWidth(world, 800.0f), 60.0f});
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const std::string& stage = stages[i];
    const int slot = static_cast<int>(i) % STAGES_PER_PAGE;
    const int column = columns == 2 ? slot % 2 : 0;
    const int row = columns == 2 ? slot / 2 : slot;
    const float x = columns == 2 ? (column == 0 ? -1.0f : 1.0f) * (BUTTON_SIZE.x * 0.5f + 15.0f) : 0.0f;
    const float y = top - static_cast<float>(row) * ROW_STEP;
    const std::string key = Scripts::PersistentState::RecordKeyOf(worldNumber, stage);
    const std::optional<double> time = state->CompletedLevels.find(key);
    const StageFigures& figures = FiguresOf(worldNumber, stage);

    Engine::Button& button = MakeMenuButton(world, root, "Stage_" + stage, "", {0.5f, 0.5f}, {x, y}, BUTTON_SIZE,
                                            ButtonStyle::Secondary);
    Engine::GameObject& object = button.gameObject();
    object.GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
    Engine::GameObject* labelObject = object.FindChild("Label");
    auto* label = labelObject->GetComponent<Engine::Text>();
    label->alignment = Engine::TextAnchor::LowerLeft;
    label->fontSize = Theme::FONT_BODY;
    auto* labelRect = labelObject->GetComponent<Engine::RectTransform>();
    labelRect->anchorMin = {0.0f, 0.5f};
    labelRect->SetOffsetMin({TEXT_LEFT, 2.0f});
    labelRect->SetOffsetMax({-118.0f, 0.0f});

    MakeStagePicture(world, object, time ? figures.picture.get() : nullptr);
    MakeStarRow(world, object, "Stars", Theme::At({1.0f, 1.0f}, {-14.0f, -14.0f}), state->Stars(key), 26.0f, 4.0f,
                time ? Theme::SUCCESS : Theme::SECONDARY);
    std::string details;
    if (figures.read) {
      details = std::to_string(figures.size.x) + " x " + std::to_string(figures.size.y) + " x " +
                std::to_string(figures.size.z) + "   Par " + FormatStageTime(figures.parSeconds);
    }
    Engine::Text& detailLabel = MakeMenuLabel(world, object, "Details", details, Theme::FONT_SMALL, {0.0f, 0.0f},
                                              {TEXT_LEFT, 12.0f}, {260.0f, 32.0f});
    detailLabel.alignment = Engine::TextAnchor::MiddleLeft;
    detailLabel.wrap = false;  // a large size and par shrink a little rather than break "Par" from its time
    detailLabel.color = Theme::MUTED_TEXT;

    const std::filesystem::path folder = Engine::Preferences::Folder();
    const bool inPlay = !folder.empty() && std::filesystem::exists(Scripts::StageProgressPath(folder, worldNumber, stage));
    if (time) {
      // Won: the success colour, a check mark on the picture's corner, the word and the best time.
      Theme::SetButtonStyle(button, Theme::ButtonStyle::Success);
      Theme::MakeBadge(world, object, "MarkIcon", Theme::Icon::Check, Theme::At({0.0f, 0.0f}, {70.0f, 4.0f}, {30.0f, 30.0f}));
      const std::optional<double> best = state->BestTime(key);
      Engine::Text& bestLabel = MakeMenuLabel(world, object, "BestTime", "Best " + FormatStageTime(best ? *best : *time),
                                              Theme::FONT_SMALL, {1.0f, 0.0f}, {-14.0f, 10.0f}, {150.0f, 32.0f});
      bestLabel.alignment = Engine::TextAnchor::MiddleRight;
      bestLabel.color = Theme::PRIMARY_TEXT;
      detailLabel.color = Theme::PRIMARY_TEXT;
      Engine::Text& mark = MakeMenuLabel(world, object, "Mark", inPlay ? "Done, in play" : "Done", Theme::FONT_SMALL,
                                         {1.0f, 0.0f}, {-14.0f, 40.0f}, {150.0f, 28.0f});
      mark.alignment = Engine::TextAnchor::MiddleRight;
      mark.color = Theme::PRIMARY_TEXT;
    }
    if (inPlay) {
      // Left in play: a play mark on the picture, and the word.
      Theme::MakeBadge(world, object, "InPlayIcon", Theme::Icon::Play, Theme::At({0.0f, 1.0f}, {70.0f, -4.0f}, {30.0f, 30.0f}),
                       Theme::PRIMARY);
      if (!time) {
        Engine::Text& mark = MakeMenuLabel(world, object, "InPlay", "In play", Theme::FONT_SMALL, {1.0f, 0.0f},
                                           {-14.0f, 12.0f}, {150.0f, 32.0f});
        mark.alignment = Engine::TextAnchor::MiddleRight;
        mark.color = Theme::PRIMARY;
      }
    }

    auto& stageButton = object.AddComponent<Scripts::LoadStageButton>();
    stageButton.WorldNumber = worldNumber;
    stageButton.StageNumber = static_cast<int>(i) + 1;
    stageButton.StageName = stage;
    stageButton.State = state;
    stageButton.Text = label;
    pager.Items.push_back(&object);
  }
  // Open on the page of the stage last played in this world.
  if (state->World == worldNumber)
    for (std::size_t i = 0; i < stages.size(); ++i)
      if (stages[i] == state->Stage) pager.page = pager.PageOf(static_cast<int>(i));

  MakePageControls(world, root, pager, 30.0f);
}

}  // namespace Game::App
