// The title screen: the game's name over a small turning cube, and the way into everything
// else. Objects:
//   "Main Camera", "TitleCube"   the cube (IncrementRotation) drawn above the name
//   "Canvas"/"SafeArea"          "Title", "PlayButton" (world choice), "CreateButton" (the
//                                player's own stages), "TutorialButton"
//                                ("TutorialWorld"), "SettingsButton", "CreditsButton",
//                                "QuitButton" (asks through the popup, as the back key does),
//                                "TotalStars" (the stars earned in every world, label "Count")
#include <string>

#include <glm/glm.hpp>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "app/scenes/TutorialOffer.h"
#include "input/IncrementRotation.h"
#include "model/PersistentState.h"
#include "model/WorldProgress.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "shell/BackButton.h"
#include "shell/LoadSceneManager.h"
#include "shell/ComfortSettings.h"

namespace Game::App {
namespace {

// Canvas units per world unit: the camera follows the canvas's size, so that the cube keeps
// its place over the name on any screen shape.
constexpr float UNITS_PER_WORLD = 72.0f;
// The cube is drawn by the camera, under the interface, so the camera clears to the theme's
// background instead of a gradient panel that would cover it.
const Engine::Color TITLE_BACKGROUND = Theme::BACKGROUND_TOP;
const Engine::Color CUBE_COLOR{0.86f, 0.88f, 0.92f, 1.0f};

class FollowCanvasScale : public Engine::Component {
 public:
  Engine::Camera* Camera = nullptr;
  Engine::Canvas* Canvas = nullptr;

 protected:
  void Start() override { Fit(); }
  void Update() override { Fit(); }

 private:
  void Fit() {
    if (Camera && Canvas) Camera->orthographicSize = Canvas->size().y * 0.5f / UNITS_PER_WORLD;
  }
};

void AskToQuit(Scripts::BackButton& back) {
  if (PopupOpen(back.world())) return;
  ShowPopup(back.world(), "Quit Hintcube?", Engine::WhileAlive(back, &Scripts::BackButton::QuitApplication));
}

}  // namespace

void BuildTitleScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  AddMenuMusic(world);

  Engine::GameObject& cameraObject = world.CreateObject("Main Camera");
  cameraObject.tag = "MainCamera";
  cameraObject.transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, -10.0f));
  auto& camera = cameraObject.AddComponent<Engine::Camera>();
  camera.backgroundColor = TITLE_BACKGROUND;

  // Centre at 292 canvas units above the middle, about 80 units across, clear of the name.
  Engine::GameObject& cube = world.CreateObject("TitleCube");
  cube.transform().SetLocalPosition(glm::vec3(0.0f, 292.0f / UNITS_PER_WORLD, 0.0f));
  cube.transform().SetLocalScale(glm::vec3(0.95f));
  auto& renderer = cube.AddComponent<Engine::MeshRenderer>();
  renderer.mesh = Engine::Mesh::Cube;
  renderer.material = Engine::MakeMaterial("TitleCube", CUBE_COLOR);
  auto& spin = cube.AddComponent<Scripts::IncrementRotation>();
  spin.rotation = glm::vec3(-25.0f, 35.0f, 0.0f);
  spin.Speed = Scripts::ComfortSettings::ReduceMotion() ? glm::vec3(0.0f) : glm::vec3(0.0f, 30.0f, 0.0f);

  Theme::MakeBackdrop(world);
  Engine::GameObject& root = MakeMenuCanvas(world, /*background=*/false);
  auto& follow = cameraObject.AddComponent<FollowCanvasScale>();
  follow.Camera = &camera;
  follow.Canvas = root.parent()->GetComponent<Engine::Canvas>();

  Theme::MakeTitle(world, root, Theme::Centre({0.0f, 172.0f}, {900.0f, 150.0f}));

  struct Entry {
    const char* name;
    const char* label;
    const char* scene;  // nullptr: the quit question
    Theme::Icon icon;
  };
  const Entry entries[] = {
      {"PlayButton", "Play", "WorldChoice", Theme::Icon::Play},
      {"CreateButton", "Create", "MyStages", Theme::Icon::Edit},
      {"TutorialButton", "Tutorial", "TutorialWorld", Theme::Icon::Help},
      {"SettingsButton", "Settings", "Settings", Theme::Icon::Settings},
      {"CreditsButton", "Credits", "Credits", Theme::Icon::Info},
      {"QuitButton", "Quit", nullptr, Theme::Icon::Quit},
  };
  Scripts::BackButton& back = AddBackKey(world, nullptr);
  auto askToQuit = [weakBack = back.WeakSelf<Scripts::BackButton>()] {
    if (auto b = weakBack.lock()) AskToQuit(*b);
  };
  back.OnBackButton.push_back(askToQuit);

  float y = 52.0f;
  for (const Entry& e : entries) {
    const bool play = std::string(e.name) == "PlayButton";
    Engine::Button& button =
        Theme::MakeButton(world, root, e.name, e.label, Theme::Centre({0.0f, y}, {380.0f, 60.0f}),
                          play ? Theme::ButtonStyle::Primary : Theme::ButtonStyle::Secondary, e.icon);
    if (e.scene) {
      OpensScene(button, e.scene);
    } else {
      button.onClick.Subscribe(askToQuit);
    }
    y -= 68.0f;
  }
  // The stars earned so far, in the corner: what all the play adds up to.
  const std::string total = std::to_string(Scripts::TotalStars(*Scripts::PersistentState::Shared()));
  const float width = 84.0f + Theme::EstimateTextWidth(total, Theme::FONT_BUTTON);
  Engine::GameObject& stars = Theme::MakePanel(world, root, "TotalStars", Theme::TopRight({width, 68.0f}), false);
  Theme::MakeIcon(world, stars, "StarIcon", Theme::Icon::Star, Theme::At({0.0f, 0.5f}, {16.0f, 0.0f}, {40.0f, 40.0f}),
                  Theme::PRIMARY);
  Theme::MakeLabel(world, stars, "Count", total, Theme::FONT_BUTTON, Theme::At({0.0f, 0.5f}, {64.0f, 0.0f}, {width - 76.0f, 56.0f}),
                   Theme::TEXT, Engine::TextAnchor::MiddleLeft);
  AddTutorialOffer(world);
}

}  // namespace Game::App
