// "TutorialWorld", where both tutorials end: either tutorial again, or on to World 1; the back
// button returns to the title screen.
//   "Tutorial1Button", "Tutorial2Button"  open "Tutorial1" and "Tutorial2"
//   "World1Button"                         the first stage of World 1 not won yet
//   "BackButton"                           the title screen (also the back key)
#include <memory>
#include <string>
#include <vector>

#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/AudioClip.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"
#include "shell/PlayMusic.h"

namespace Game::App {

using Engine::GameObject;

namespace {

constexpr int FIRST_WORLD = 1;

// A tutorial's card: its name, what it teaches, and the button that opens it.
void TutorialCard(Engine::World& w, GameObject& canvas, const std::string& scene, const std::string& title,
                  const std::string& about, float x) {
  GameObject& card = Theme::MakePanel(w, canvas, scene + "Card", Theme::Centre({x, 30.0f}, {420.0f, 280.0f}));
  Theme::MakeLabel(w, card, "Title", title, Theme::FONT_HEADING - 14, Theme::At({0.5f, 1.0f}, {0.0f, -26.0f}, {380.0f, 60.0f}));
  Theme::MakeLabel(w, card, "About", about, Theme::FONT_BODY, Theme::At({0.5f, 1.0f}, {0.0f, -96.0f}, {380.0f, 70.0f}),
                   Theme::MUTED_TEXT);
  Theme::MakeButton(w, card, scene + "Button", "Start", Theme::At({0.5f, 0.0f}, {0.0f, 28.0f}, Theme::SMALL_BUTTON_SIZE),
                    Theme::ButtonStyle::Primary, Theme::Icon::Play)
      .onClick.Subscribe([scene] { Scripts::LoadSceneManager::LoadScene(scene); });
}

// The first stage of the first world that has no record yet (the first one when all have).
void OpenFirstWorld() {
  auto state = Scripts::PersistentState::Shared();
  const std::vector<std::string> stages = Scripts::ListStageAssets(FIRST_WORLD);
  if (stages.empty()) {
    Engine::Log::Error("No stages found under Stages/World_" + std::to_string(FIRST_WORLD));
    return;
  }
  std::string stage = stages.front();
  for (const std::string& s : stages)
    if (!state->CompletedLevels.contains(s)) {
      stage = s;
      break;
    }
  state->EditMode = false;
  state->World = FIRST_WORLD;
  state->Stage = stage;
  Scripts::LoadSceneManager::LoadScene("Puzzle");
}

// The back key leaves for the title screen, as the back button does.
class BackToTitle : public Engine::Component {
 protected:
  void Update() override {
    if (!world().input().GetKeyDown(Engine::Key::Escape)) return;
    Scripts::GameAnalytics::BackKeyPressed();
    Scripts::LoadSceneManager::LoadScene("TitleScreen");
  }
};

}  // namespace

void BuildTutorialWorldScene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  w.CreateObject("Music").AddComponent<Scripts::PlayMusic>().musicClip = Engine::LoadAudioClip("Audio/MusicMenu.wav");
  GameObject& canvas = Theme::MakeCanvas(w);
  canvas.AddComponent<BackToTitle>();
  Theme::MakeBackground(w, canvas);
  Theme::MakeLabel(w, canvas, "Title", "Tutorials", Theme::FONT_HEADING, Theme::At({0.5f, 1.0f}, {0.0f, -40.0f}, {900.0f, 90.0f}));

  TutorialCard(w, canvas, "Tutorial1", "1. The idea", "Watch a whole stage played", -230.0f);
  TutorialCard(w, canvas, "Tutorial2", "2. The controls", "Turn, break and paint", 230.0f);

  Theme::MakeButton(w, canvas, "World1Button", "On to World 1", Theme::At({0.5f, 0.0f}, {0.0f, 50.0f}),
                    Theme::ButtonStyle::Primary, Theme::Icon::Next)
      .onClick.Subscribe(OpenFirstWorld);
  Theme::MakeIconButton(w, canvas, "BackButton", Theme::Icon::Back)
      .onClick.Subscribe([] { Scripts::LoadSceneManager::LoadScene("TitleScreen"); });
}

}  // namespace Game::App
