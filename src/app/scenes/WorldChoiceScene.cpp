// The world choice, what Play opens: one button "World_{n}" per world found in the assets
// (the play order's worlds first), each with its progress ("5 / 8" stages won) as the label
// "Progress" and its stars ("12 / 24") as "Stars". A world button remembers the choice and
// opens the stage choice; a locked world shows a lock and what opens it ("Rule") instead.
#include <string>
#include <vector>

#include "app/scenes/MenuKit.h"
#include "app/scenes/MenuPager.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "model/WorldProgress.h"
#include "platform/io/Log.h"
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

// Sets both the pager's page size and the row a button gets below, so the two must stay the same
// number.
constexpr int WORLDS_PER_PAGE = 4;
// Rows are 88 units high, so this step leaves a gap of 16 between them.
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
    const Scripts::WorldStanding standing = Scripts::StandingOf(number, *state);
    const int won = standing.won;
    const int count = standing.stages;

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
    if (!standing.open) {
      // Locked: dimmer, a lock where the progress would be, and what opens it.
      Theme::SetButtonStyle(button, Theme::ButtonStyle::Secondary);
      if (auto* shape = object.GetComponent<Engine::Image>()) shape->color = Theme::PANEL;
      // The lock goes before the world's name, which moves over for it.
      Theme::MakeIcon(world, object, "LockIcon", Theme::Icon::Lock, Theme::At({0.0f, 0.5f}, {24.0f, 0.0f}, {36.0f, 36.0f}),
                      Theme::MUTED_TEXT);
      if (auto* label = object.FindChild("Label")) label->GetComponent<Engine::RectTransform>()->SetOffsetMin({72.0f, 0.0f});
      Engine::Text& rule = MakeMenuLabel(world, object, "Rule", Scripts::UnlockRule(standing), Theme::FONT_SMALL - 2,
                                         {1.0f, 0.5f}, {-24.0f, 0.0f}, {310.0f, 60.0f});
      rule.alignment = Engine::TextAnchor::MiddleRight;
      rule.color = Theme::MUTED_TEXT;
      button.onClick.Subscribe([number, standing] {
        Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
        Engine::Log::Info("World " + std::to_string(number) + " is locked: " + Scripts::UnlockRule(standing));
      });
      pager.Items.push_back(&object);
      continue;
    }
    Engine::Text& progress = MakeMenuLabel(world, object, "Progress",
                                           std::to_string(won) + " / " + std::to_string(count), 30,
                                           {1.0f, 0.5f}, {-28.0f, 0.0f}, {120.0f, 60.0f});
    progress.alignment = Engine::TextAnchor::MiddleRight;
    // The stars beside it: a star and "earned / possible".
    Theme::MakeIcon(world, object, "StarIcon", Theme::Icon::Star, Theme::At({1.0f, 0.5f}, {-290.0f, 2.0f}, {34.0f, 34.0f}),
                    Theme::PRIMARY);
    Engine::Text& stars = MakeMenuLabel(world, object, "Stars",
                                        std::to_string(standing.stars) + " / " + std::to_string(standing.possibleStars),
                                        Theme::FONT_BODY, {1.0f, 0.5f}, {-168.0f, 0.0f}, {118.0f, 60.0f});
    stars.alignment = Engine::TextAnchor::MiddleLeft;
    // How far the world is done, as a bar along the button's foot; a finished world is also
    // marked with a check, not by the bar's colour alone.
    const float done = count == 0 ? 0.0f : static_cast<float>(won) / static_cast<float>(count);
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
    if (count > 0 && won == count) {
      Theme::MakeBadge(world, object, "MarkIcon", Theme::Icon::Check, Theme::At({0.0f, 0.5f}, {186.0f, 4.0f}, {40.0f, 40.0f}),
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
