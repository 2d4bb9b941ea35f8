// The stage choice of the chosen world: one LoadStageButton "Stage_{name}" per stage in play
// order, labelled "Stage {n} - {name}" once won ("???" before), with the best time ("BestTime")
// and the mark ("Mark") of a won stage beside it; eight to a page.
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/MenuPager.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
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
constexpr glm::vec2 BUTTON_SIZE{540.0f, 96.0f};
constexpr float ROW_STEP = 108.0f;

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
    const std::optional<double> time = state->CompletedLevels.find(stage);

    Engine::Button& button = MakeMenuButton(world, root, "Stage_" + stage, "", {0.5f, 0.5f}, {x, y}, BUTTON_SIZE,
                                            ButtonStyle::Secondary);
    Engine::GameObject& object = button.gameObject();
    object.GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
    Engine::GameObject* labelObject = object.FindChild("Label");
    auto* label = labelObject->GetComponent<Engine::Text>();
    label->alignment = Engine::TextAnchor::MiddleLeft;
    labelObject->GetComponent<Engine::RectTransform>()->SetOffsetMin({24.0f, 0.0f});
    if (time) {
      // Won: the success colour, a check mark on a disc, the word and the best time beside it.
      Theme::SetButtonStyle(button, Theme::ButtonStyle::Success);
      Theme::MakeBadge(world, object, "MarkIcon", Theme::Icon::Check, Theme::At({1.0f, 0.5f}, {-22.0f, 0.0f}, {52.0f, 52.0f}));
      const std::optional<double> best = state->BestTime(stage);
      Engine::Text& bestLabel = MakeMenuLabel(world, object, "BestTime", "Best " + FormatStageTime(best ? *best : *time),
                                              Theme::FONT_SMALL, {1.0f, 0.0f}, {-88.0f, 10.0f}, {200.0f, 36.0f});
      bestLabel.alignment = Engine::TextAnchor::LowerRight;
      bestLabel.color = Theme::PRIMARY_TEXT;
      Engine::Text& mark = MakeMenuLabel(world, object, "Mark", "Done", Theme::FONT_SMALL, {1.0f, 1.0f}, {-88.0f, -10.0f},
                                         {200.0f, 36.0f});
      mark.alignment = Engine::TextAnchor::UpperRight;
      mark.color = Theme::PRIMARY_TEXT;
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
