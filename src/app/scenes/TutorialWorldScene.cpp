// "TutorialWorld", where the tutorials end: any tutorial again, or on to World 1; the back
// button (and the back key) return to the title screen. The mascot stands beside the title.
// Coming back from the second tutorial, a popup offers the third.
//   "Tutorial1Button", "Tutorial2Button", "Tutorial3Button"  open "Tutorial1" ... "Tutorial3";
//                                         the card of one played to its end has the mark "Mark"
//                                         ("Done")
//   "World1Button"                         the stage choice of World 1
//   "BackButton"                           the title screen
#include <string>

#include "app/scenes/Mascot.h"
#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/io/Preferences.h"
#include "platform/ui/Button.h"
#include "shell/AudioManager.h"
#include "shell/LoadSceneManager.h"
#include "shell/MenuChoice.h"
#include "tutorial/TutorialBase.h"

namespace Game::App {

using Engine::GameObject;

namespace {

constexpr int FIRST_WORLD = 1;

// A tutorial's card: its name, what it teaches, and the button that opens it.
constexpr glm::vec2 CARD{380.0f, 250.0f};

void TutorialCard(Engine::World& w, GameObject& root, const std::string& scene, const std::string& title,
                  const std::string& about, glm::vec2 at) {
  GameObject& card = Theme::MakePanel(w, root, scene + "Card", Theme::Centre(at, CARD));
  Theme::MakeLabel(w, card, "Title", title, Theme::FONT_BUTTON,
                   Theme::At({0.5f, 1.0f}, {0.0f, -22.0f}, {CARD.x - 40.0f, 60.0f}));
  Theme::MakeLabel(w, card, "About", about, Theme::FONT_SMALL,
                   Theme::At({0.5f, 1.0f}, {0.0f, -86.0f}, {CARD.x - 40.0f, 60.0f}), Theme::MUTED_TEXT);
  OpensScene(Theme::MakeButton(w, card, scene + "Button", "Start",
                               Theme::At({0.5f, 0.0f}, {0.0f, 28.0f}, Theme::SMALL_BUTTON_SIZE),
                               Theme::ButtonStyle::Primary, Theme::Icon::Play),
             scene);
  if (Engine::Preferences::GetInt(Scripts::TutorialBase::DoneKey(scene)) == 1) {
    // Played to its end: a check and the word, in the card's corner.
    Theme::MakeBadge(w, card, "MarkIcon", Theme::Icon::Check, Theme::At({1.0f, 1.0f}, {-16.0f, -16.0f}, {40.0f, 40.0f}),
                     Theme::SUCCESS);
    Theme::MakeLabel(w, card, "Mark", "Done", Theme::FONT_SMALL, Theme::At({1.0f, 1.0f}, {-62.0f, -22.0f}, {80.0f, 28.0f}),
                     Theme::SUCCESS, Engine::TextAnchor::MiddleRight);
  }
}

}  // namespace

void BuildTutorialWorldScene(Engine::Scene& scene) {
  Engine::World& w = scene.world();
  AddMenuMusic(w);
  // The mascot is drawn by the camera, under the interface, so the camera clears to the
  // background instead of a panel that would cover it (as on the title).
  GameObject& cameraObject = w.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -10.0f));
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.backgroundColor = Theme::BACKGROUND_TOP;

  Theme::MakeBackdrop(w);
  GameObject& root = MakeMenuCanvas(w, /*background=*/false);
  // Side by side on a wide screen; on a phone the cards stack and the mascot stands under the
  // heading, clear of the back button.
  const glm::vec2 canvas = Theme::CanvasSize(w);
  const bool wide = canvas.x >= 3.0f * CARD.x + 2.0f * 20.0f + 2.0f * Theme::MARGIN;
  MakeMenuLabel(w, root, "Title", "Tutorials", Theme::FONT_HEADING, {0.5f, 1.0f}, {0.0f, -50.0f}, {900.0f, 100.0f});
  GameObject& spot = w.CreateObject("MascotCorner", &root);
  PlaceRect(spot, {0.5f, 1.0f}, wide ? glm::vec2(-250.0f, -40.0f) : glm::vec2(0.0f, -150.0f), {120.0f, 120.0f});
  BuildMascot(w, camera, spot);

  const float step = wide ? CARD.x + 20.0f : CARD.y + 20.0f;
  auto at = [&](int i) { return wide ? glm::vec2(step * static_cast<float>(i - 1), 30.0f) : glm::vec2(0.0f, 240.0f - step * static_cast<float>(i)); };
  TutorialCard(w, root, "Tutorial1", "1. The idea", "Watch a stage solved", at(0));
  TutorialCard(w, root, "Tutorial2", "2. The controls", "Turn, break and paint", at(1));
  TutorialCard(w, root, "Tutorial3", "3. The numbers", "Circles, squares and 0", at(2));

  Theme::MakeButton(w, root, "World1Button", "On to World 1", Theme::At({0.5f, 0.0f}, {0.0f, 50.0f}),
                    Theme::ButtonStyle::Primary, Theme::Icon::Next)
      .onClick.Subscribe([] {
        Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
        Scripts::MenuChoice::ChooseWorld(FIRST_WORLD);
        Scripts::PersistentState::Shared()->World = FIRST_WORLD;
        Scripts::LoadSceneManager::LoadScene("StageChoice");
      });
  MakeBackButton(w, root, "TitleScreen");

  // The second tutorial, played to its end, leads on to the third.
  auto state = Scripts::PersistentState::Shared();
  const bool offer = state->FinishedTutorial == "Tutorial2";
  state->FinishedTutorial.clear();
  if (offer)
    ShowPopup(w, "On to the third tutorial, about the numbers?",
              [] { Scripts::LoadSceneManager::LoadScene("Tutorial3"); });
}

}  // namespace Game::App
