// The world choice, what Play opens: one button "World_{n}" per world found in the assets
// (the play order's worlds first), each with its progress ("5 / 8" stages won) as the label
// "Progress". A world button remembers the choice and opens the stage choice.
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/MenuPager.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/LoadSceneManager.h"
#include "shell/MenuChoice.h"

namespace Game::App {
namespace {

constexpr int WORLDS_PER_PAGE = 4;
constexpr float ROW_STEP = 104.0f;

}  // namespace

void BuildWorldChoiceScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);
  auto state = Scripts::PersistentState::Shared();
  state->TakeInStoredTables();  // wins another game on the folder saved meanwhile

  MakeHeading(world, root, "Choose a world");
  MakeBackButton(world, root, "TitleScreen");

  auto& pager = root.AddComponent<MenuPager>();
  pager.PerPage = WORLDS_PER_PAGE;
  const std::vector<int> worlds = Scripts::ListWorlds();
  if (worlds.empty())
    MakeMenuLabel(world, root, "NoWorlds", "No stages were found.", 32, {0.5f, 0.5f}, {0.0f, 0.0f}, {FitWidth(world, 800.0f), 60.0f});
  for (std::size_t i = 0; i < worlds.size(); ++i) {
    const int number = worlds[i];
    const std::vector<std::string> stages = Scripts::ListStageAssets(number);
    int won = 0;
    for (const std::string& stage : stages) won += state->CompletedLevels.contains(stage) ? 1 : 0;

    const float y = 150.0f - static_cast<float>(i % WORLDS_PER_PAGE) * ROW_STEP;
    const std::string name = "World_" + std::to_string(number);
    Engine::Button& button = MakeMenuButton(world, root, name, "World " + std::to_string(number), {0.5f, 0.5f},
                                            {0.0f, y}, {560.0f, 88.0f}, ButtonStyle::Secondary);
    Engine::GameObject& object = button.gameObject();
    object.GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
    if (auto* label = object.FindChild("Label")) {
      auto* rect = label->GetComponent<Engine::RectTransform>();
      rect->SetOffsetMin({28.0f, 0.0f});
      label->GetComponent<Engine::Text>()->alignment = Engine::TextAnchor::MiddleLeft;
    }
    Engine::Text& progress = MakeMenuLabel(world, object, "Progress",
                                           std::to_string(won) + " / " + std::to_string(stages.size()), 30,
                                           {1.0f, 0.5f}, {-28.0f, 0.0f}, {200.0f, 60.0f});
    progress.alignment = Engine::TextAnchor::MiddleRight;
    // How far the world is done, as a bar along the button's foot; a finished world is also
    // marked with a check, not by the bar's colour alone.
    const float done = stages.empty() ? 0.0f : static_cast<float>(won) / static_cast<float>(stages.size());
    Engine::GameObject& track = world.CreateObject("ProgressBar", &object);
    PlaceRect(track, {0.5f, 0.0f}, {0.0f, 10.0f}, {504.0f, 8.0f});
    auto& trackImage = track.AddComponent<Engine::Image>();
    trackImage.color = Theme::BACKGROUND_TOP;
    trackImage.cornerRadius = 4.0f;
    trackImage.raycastTarget = false;
    if (won > 0) {
      Engine::GameObject& fill = world.CreateObject("ProgressFill", &track);
      auto& fillRect = fill.AddComponent<Engine::RectTransform>();
      fillRect.Stretch();
      fillRect.anchorMax.x = done;
      auto& fillImage = fill.AddComponent<Engine::Image>();
      fillImage.color = Theme::SUCCESS;
      fillImage.cornerRadius = 4.0f;
      fillImage.raycastTarget = false;
    }
    if (!stages.empty() && won == static_cast<int>(stages.size())) {
      Theme::MakeBadge(world, object, "MarkIcon", Theme::Icon::Check, Theme::At({1.0f, 0.5f}, {-140.0f, 4.0f}, {44.0f, 44.0f}),
                       Theme::SUCCESS);
    }

    button.onClick.Subscribe([number] {
      Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
      Scripts::MenuChoice::ChooseWorld(number);
      Scripts::PersistentState::Shared()->World = number;
      Scripts::LoadSceneManager::LoadScene("StageChoice");
    });
    pager.Items.push_back(&object);
  }
  MakePageControls(world, root, pager, 40.0f);
}

}  // namespace Game::App
