// "My stages": the stages the player made in the editor, each with Play and Edit, and a new
// one. Objects under "Canvas"/"SafeArea": "Title", "NewStageButton", per stage the row
// "MyStage_{name}" with the label "Name", "BestTime" once won, "Play_{name}", "Edit_{name}" and
// "Delete_{name}" (asks first); "NoStages" while there are none; "BackButton", "PreviousPageButton", "NextPageButton",
// "PageLabel".
#include <algorithm>
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/MenuPager.h"
#include "app/scenes/Popup.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/UserStages.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {
namespace {

constexpr glm::vec2 ROW_SIZE{840.0f, 84.0f};
constexpr float ROW_STEP = 96.0f;

// One of the player's stages in the editor (a fresh grid when `stage` is empty) or in play.
void OpenOwnStage(const std::string& stage, bool edit) {
  auto state = Scripts::PersistentState::Shared();
  state->Editor.reset();
  state->PlayStage.reset();
  state->EditMode = edit;
  state->World = Scripts::USER_WORLD;
  state->Stage = stage;
  Scripts::LoadSceneManager::LoadScene(edit ? "Editor" : "Puzzle");
}

void Clicks(Engine::Button& button, std::function<void()> action) {
  button.onClick.Subscribe([action = std::move(action)] {
    Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
    action();
  });
}

}  // namespace

void BuildMyStagesScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);
  auto state = Scripts::PersistentState::Shared();

  MakeMenuLabel(world, root, "Title", "My stages", Theme::FONT_HEADING, {0.5f, 1.0f}, {0.0f, -50.0f}, {800.0f, 90.0f});
  MakeBackButton(world, root, "TitleScreen");
  // Wide: New stage in the top right corner, the rows below the title. Narrow (a phone held
  // upright): New stage as a band under the title, the rows below it, as many as fit.
  const glm::vec2 canvas = MenuCanvasSize(world);
  const bool wide = canvas.x >= 1000.0f;
  const glm::vec2 rowSize{std::min(ROW_SIZE.x, canvas.x - 2.0f * Theme::MARGIN), ROW_SIZE.y};
  const float firstRow = wide ? 190.0f : 310.0f;  // from the top to the first row's centre
  const int perPage = std::clamp(static_cast<int>((canvas.y - firstRow - 110.0f) / ROW_STEP) + 1, 3, 8);
  Engine::Button& add = Theme::MakeButton(
      world, root, "NewStageButton", "New stage",
      wide ? Theme::TopRight({280.0f, Theme::ICON_BUTTON_SIZE.y}) : Theme::At({0.5f, 1.0f}, {0.0f, -150.0f}, rowSize),
      Theme::ButtonStyle::Primary, Theme::Icon::AddBlock);
  Clicks(add, [] { OpenOwnStage("", true); });

  const std::vector<std::string> stages = Scripts::ListUserStages();
  Engine::Text& none = Theme::MakeLabel(world, root, "NoStages", "Nothing here yet: make a stage with New stage.",
                                        Theme::FONT_BODY, Theme::Band(0.5f, 0.0f, 90.0f));
  none.gameObject().SetActive(stages.empty());
  auto& pager = root.AddComponent<MenuPager>();
  pager.PerPage = perPage;
  auto rowY = [firstRow, perPage](std::size_t i) {
    return -firstRow - static_cast<float>(static_cast<int>(i) % perPage) * ROW_STEP;
  };
  // A deleted stage's row goes; the rows after it move up.
  auto remove = [&world, pagerRef = pager.WeakSelf<MenuPager>(), noneRef = none.WeakSelf<Engine::Text>(),
                 rowY](Engine::GameObject* row) {
    auto p = pagerRef.lock();
    if (!p) return;
    std::erase(p->Items, row);
    world.Destroy(*row);
    for (std::size_t i = 0; i < p->Items.size(); ++i)
      p->Items[i]->GetComponent<Engine::RectTransform>()->anchoredPosition.y = rowY(i);
    p->ShowPage(p->page);
    if (auto n = noneRef.lock(); n && p->Items.empty()) n->gameObject().SetActive(true);
  };
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const std::string& stage = stages[i];
    Engine::GameObject& row = Theme::MakePanel(world, root, "MyStage_" + stage, Theme::At({0.5f, 1.0f}, {0.0f, rowY(i)}, rowSize), false);
    // Placed by its centre, so that moving a row up only changes its height.
    row.GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
    const auto best = state->BestTime(Scripts::PersistentState::RecordKeyOf(Scripts::USER_WORLD, stage));
    // The name takes what the buttons (and the best time) leave.
    const float nameWidth = std::max(120.0f, rowSize.x - 400.0f - (best ? 140.0f : 0.0f));
    Theme::MakeLabel(world, row, "Name", stage, Theme::FONT_BODY, Theme::At({0.0f, 0.5f}, {24.0f, 0.0f}, {nameWidth, 60.0f}),
                     Theme::TEXT, Engine::TextAnchor::MiddleLeft);
    if (best)
      Theme::MakeLabel(world, row, "BestTime", "Best " + FormatStageTime(*best), Theme::FONT_SMALL,
                       Theme::At({1.0f, 0.5f}, {-356.0f, 0.0f}, {130.0f, 60.0f}), Theme::SUCCESS,
                       Engine::TextAnchor::MiddleLeft);
    const glm::vec2 size{116.0f, 64.0f};
    Engine::Button& play = Theme::MakeButton(world, row, "Play_" + stage, "Play", Theme::At({1.0f, 0.5f}, {-224.0f, 0.0f}, size),
                                             Theme::ButtonStyle::Primary);
    Clicks(play, [stage] { OpenOwnStage(stage, false); });
    Engine::Button& edit = Theme::MakeButton(world, row, "Edit_" + stage, "Edit", Theme::At({1.0f, 0.5f}, {-92.0f, 0.0f}, size),
                                             Theme::ButtonStyle::Secondary);
    Clicks(edit, [stage] { OpenOwnStage(stage, true); });
    Engine::Button& trash = Theme::MakeIconButton(world, row, "Delete_" + stage, Theme::Icon::Trash,
                                                  Theme::At({1.0f, 0.5f}, {-12.0f, 0.0f}, {68.0f, 64.0f}));
    Engine::GameObject* rowObject = &row;
    trash.onClick.Subscribe([&world, stage, rowObject, remove] {
      ShowPopup(world, "Delete \"" + stage + "\"?\nIt cannot be brought back.", [stage, rowObject, remove] {
        std::string error;
        if (Scripts::DeleteUserStage(stage, &error)) remove(rowObject);
        else Engine::Log::Error(error);
      });
    });
    pager.Items.push_back(&row);
  }
  MakePageControls(world, root, pager, 30.0f);
}

}  // namespace Game::App
