// The settings: the music and sound switches ("MusicToggle", "SoundToggle", each with its
// "State" label reading "On" or "Off") of the SettingsController, and "ResetButton", which
// asks through the popup before it clears the records. "BackButton" and the back key return
// to the scene the player came from.
#include <string>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Popup.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "model/PersistentState.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "shell/SettingsController.h"

namespace Game::App {

void BuildSettingsScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  // First, so the audio manager (and with it the stored switches) exists when the switches
  // are shown: a settings screen opened straight after start-up shows the truth too.
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);

  MakeHeading(world, root, "Settings");
  MakeBackButton(world, root);

  auto& settings = world.CreateObject("Settings").AddComponent<Scripts::SettingsController>();
  settings.ToggleOnClip = Engine::LoadAudioClip("Audio/ToggleOn.wav");
  settings.ToggleOffClip = Engine::LoadAudioClip("Audio/ToggleOff.wav");
  // Shown off until the controller sets them from the stored switches as it starts.
  settings.MusicToggle = &Theme::MakeToggle(world, root, "MusicToggle", "Music", Theme::Centre({0.0f, 120.0f}, Theme::TOGGLE_SIZE), false);
  settings.SoundToggle = &Theme::MakeToggle(world, root, "SoundToggle", "Sound", Theme::Centre({0.0f, 20.0f}, Theme::TOGGLE_SIZE), false);

  Engine::Button& reset = Theme::MakeButton(world, root, "ResetButton", "Reset progress",
                                            Theme::Centre({0.0f, -130.0f}, {420.0f, 80.0f}), Theme::ButtonStyle::Danger,
                                            Theme::Icon::Trash);
  Engine::World* w = &world;
  reset.onClick.Subscribe([w] {
    if (PopupOpen(*w)) return;
    ShowPopup(*w, "Reset progress? Every stage record is cleared.", [] {
      Scripts::PersistentState::Shared()->ClearRecords();
    });
  });
}

}  // namespace Game::App
