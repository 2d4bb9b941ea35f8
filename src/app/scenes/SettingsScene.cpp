// The settings: the music and sound switches ("MusicToggle", "SoundToggle", each with its
// "State" label reading "On" or "Off") of the SettingsController, and "ResetButton", which
// asks through the popup before it clears the records. "BackButton" and the back key return
// to the scene the player came from.
#include <string>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/LoadSceneManager.h"
#include "shell/PreviousSceneButton.h"
#include "shell/SettingsController.h"

namespace Game::App {
namespace {

const Engine::Color ON_COLOR{0.36f, 0.78f, 0.63f, 1.0f};
const Engine::Color OFF_COLOR{0.23f, 0.29f, 0.48f, 1.0f};

// Keeps a switch's word and colour in step with its state; the word says it, not the colour.
class ToggleLook : public Engine::Component {
 public:
  Engine::Toggle* Toggle = nullptr;
  Engine::Image* Box = nullptr;
  Engine::Text* State = nullptr;

 protected:
  void Update() override {
    if (!Toggle) return;
    if (Box) Box->color = Toggle->isOn() ? ON_COLOR : OFF_COLOR;
    if (State) State->text = Toggle->isOn() ? "On" : "Off";
  }
};

Engine::Toggle& MakeSwitch(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                           const std::string& label, float y) {
  MakeMenuLabel(world, parent, name + "Label", label, 36, {0.5f, 0.5f}, {-120.0f, y}, {300.0f, 72.0f})
      .alignment = Engine::TextAnchor::MiddleLeft;
  Engine::GameObject& object = world.CreateObject(name, &parent);
  PlaceRect(object, {0.5f, 0.5f}, {150.0f, y}, {160.0f, 64.0f});
  auto& box = object.AddComponent<Engine::Image>();
  auto& toggle = object.AddComponent<Engine::Toggle>();
  Engine::Text& state = MakeMenuLabel(world, object, "State", "", 32, {0.5f, 0.5f}, {0.0f, 0.0f}, {160.0f, 64.0f});
  auto& look = object.AddComponent<ToggleLook>();
  look.Toggle = &toggle;
  look.Box = &box;
  look.State = &state;
  return toggle;
}

}  // namespace

void BuildSettingsScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  // First, so the audio manager (and with it the stored switches) exists when the switches
  // are shown: a settings screen opened straight after start-up shows the truth too.
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);

  MakeMenuLabel(world, root, "Title", "Settings", 56, {0.5f, 1.0f}, {0.0f, -40.0f}, {800.0f, 90.0f});
  Engine::Button& back = MakeMenuButton(world, root, "BackButton", "Back", {0.0f, 1.0f}, {30.0f, -30.0f}, {160.0f, 64.0f});
  OpensPreviousScene(back);
  auto weakBack = back.gameObject().GetComponent<Scripts::PreviousSceneButton>()->WeakSelf<Scripts::PreviousSceneButton>();
  AddBackKey(world, [weakBack] {
    if (auto b = weakBack.lock()) b->ButtonClicked();
  });

  auto& settings = world.CreateObject("Settings").AddComponent<Scripts::SettingsController>();
  settings.ToggleOnClip = Engine::LoadAudioClip("Audio/ToggleOn.wav");
  settings.ToggleOffClip = Engine::LoadAudioClip("Audio/ToggleOff.wav");
  settings.MusicToggle = &MakeSwitch(world, root, "MusicToggle", "Music", 110.0f);
  settings.SoundToggle = &MakeSwitch(world, root, "SoundToggle", "Sound", 20.0f);

  Engine::Button& reset = MakeMenuButton(world, root, "ResetButton", "Reset progress", {0.5f, 0.5f}, {0.0f, -120.0f},
                                         {380.0f, 64.0f});
  reset.gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
  Engine::World* w = &world;
  reset.onClick.Subscribe([w] {
    if (PopupOpen(*w)) return;
    ShowPopup(*w, "Reset progress? Every stage record is cleared.", [] {
      Scripts::PersistentState::Shared()->ClearRecords();
    });
  });
}

}  // namespace Game::App
