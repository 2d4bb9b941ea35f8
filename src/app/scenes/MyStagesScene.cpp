// "My stages": the stages the player made in the editor, each with Play and Edit, and a new
// one. Objects under "Canvas"/"SafeArea": "Title", "NewStageButton", per stage the row
// "MyStage_{name}" with the label "Name", "BestTime" once won, "Play_{name}" and "Edit_{name}";
// "NoStages" while there are none; "BackButton", "PreviousPageButton", "NextPageButton",
// "PageLabel".
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/MenuPager.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/UserStages.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {
namespace {

constexpr int STAGES_PER_PAGE = 5;
constexpr glm::vec2 ROW_SIZE{760.0f, 84.0f};
constexpr float ROW_STEP = 96.0f;

// The editor on a stage of the player's, or on a fresh grid when `stage` is empty.
void OpenEditor(const std::string& stage) {
  auto state = Scripts::PersistentState::Shared();
  state->Editor.reset();
  state->PlayStage.reset();
  state->EditMode = true;
  state->World = Scripts::USER_WORLD;
  state->Stage = stage;
  Scripts::LoadSceneManager::LoadScene("Editor");
}

void PlayStage(const std::string& stage) {
  auto state = Scripts::PersistentState::Shared();
  state->Editor.reset();
  state->PlayStage.reset();
  state->EditMode = false;
  state->World = Scripts::USER_WORLD;
  state->Stage = stage;
  Scripts::LoadSceneManager::LoadScene("Puzzle");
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
  OpensScene(Theme::MakeIconButton(world, root, "BackButton", Theme::Icon::Back), "TitleScreen");
  AddBackKey(world, [] { Scripts::LoadSceneManager::LoadScene("TitleScreen"); });
  Engine::Button& add = Theme::MakeButton(world, root, "NewStageButton", "New stage",
                                          Theme::TopRight({280.0f, Theme::ICON_BUTTON_SIZE.y}),
                                          Theme::ButtonStyle::Primary, Theme::Icon::AddBlock);
  Clicks(add, [] { OpenEditor(""); });

  const std::vector<std::string> stages = Scripts::ListUserStages();
  if (stages.empty())
    MakeMenuLabel(world, root, "NoStages", "Nothing here yet: make a stage with New stage.", Theme::FONT_BODY,
                  {0.5f, 0.5f}, {0.0f, 0.0f}, {900.0f, 60.0f});
  auto& pager = root.AddComponent<MenuPager>();
  pager.PerPage = STAGES_PER_PAGE;
  const float top = (STAGES_PER_PAGE - 1) * ROW_STEP * 0.5f - 40.0f;
  for (std::size_t i = 0; i < stages.size(); ++i) {
    const std::string& stage = stages[i];
    const float y = top - static_cast<float>(static_cast<int>(i) % STAGES_PER_PAGE) * ROW_STEP;
    Engine::GameObject& row = Theme::MakePanel(world, root, "MyStage_" + stage, Theme::Centre({0.0f, y}, ROW_SIZE), false);
    Theme::MakeLabel(world, row, "Name", stage, Theme::FONT_BODY, Theme::At({0.0f, 0.5f}, {24.0f, 0.0f}, {340.0f, 60.0f}),
                     Theme::TEXT, Engine::TextAnchor::MiddleLeft);
    if (const auto best = state->BestTime(Scripts::PersistentState::RecordKeyOf(Scripts::USER_WORLD, stage)))
      Theme::MakeLabel(world, row, "BestTime", "Best " + FormatStageTime(*best), Theme::FONT_SMALL,
                       Theme::At({0.0f, 0.5f}, {370.0f, 0.0f}, {130.0f, 60.0f}), Theme::SUCCESS,
                       Engine::TextAnchor::MiddleLeft);
    const glm::vec2 size{116.0f, 64.0f};
    Engine::Button& play = Theme::MakeButton(world, row, "Play_" + stage, "Play", Theme::At({1.0f, 0.5f}, {-144.0f, 0.0f}, size),
                                             Theme::ButtonStyle::Primary);
    Clicks(play, [stage] { PlayStage(stage); });
    Engine::Button& edit = Theme::MakeButton(world, row, "Edit_" + stage, "Edit", Theme::At({1.0f, 0.5f}, {-12.0f, 0.0f}, size),
                                             Theme::ButtonStyle::Secondary);
    Clicks(edit, [stage] { OpenEditor(stage); });
    pager.Items.push_back(&row);
  }
  pager.PreviousButton = &Theme::MakeIconButton(world, root, "PreviousPageButton", Theme::Icon::Back,
                                                 Theme::At({0.5f, 0.0f}, {-200.0f, 30.0f}, {96.0f, 64.0f}));
  pager.NextButton = &Theme::MakeIconButton(world, root, "NextPageButton", Theme::Icon::Next,
                                             Theme::At({0.5f, 0.0f}, {200.0f, 30.0f}, {96.0f, 64.0f}));
  for (Engine::Button* b : {pager.PreviousButton, pager.NextButton})
    b->gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.0f};
  pager.PageLabel = &MakeMenuLabel(world, root, "PageLabel", "", 28, {0.5f, 0.0f}, {0.0f, 30.0f}, {260.0f, 64.0f});
  pager.PageLabel->gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.0f};
}

}  // namespace Game::App
