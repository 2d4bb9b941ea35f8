// The settings: the music and sound switches ("MusicToggle", "SoundToggle", each with its
// "State" label reading "On" or "Off") with their volume sliders ("MusicVolume",
// "SoundVolume", label "Value" reading e.g. "80%"), the switches "FullscreenToggle",
// "VsyncToggle", "ReduceMotionToggle" and "PaintPatternToggle" of the SettingsController, and
// "ResetButton", which asks through the popup before it clears the records. A wide screen has
// the sound in one column and the screen and comfort in another; a narrow one stacks them.
// "BackButton" and the back key return to the scene the player came from.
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
  // Rows of two columns side by side, or of one above the other on a narrow screen.
  constexpr glm::vec2 ROW{480.0f, 84.0f};
  constexpr float STEP = 96.0f;
  const bool wide = MenuCanvasSize(world).x >= 2.0f * ROW.x + 2.0f * Theme::SPACING + 2.0f * Theme::MARGIN;
  const int rowsPerColumn = wide ? 4 : 8;
  const float top = wide ? 168.0f : 0.5f * STEP * static_cast<float>(rowsPerColumn) - 0.5f * STEP + 60.0f;
  auto row = [&](int i) {
    const int column = i / rowsPerColumn;
    const float x = wide ? (column == 0 ? -1.0f : 1.0f) * (0.5f * ROW.x + Theme::SPACING) : 0.0f;
    return Theme::Centre({x, top - STEP * static_cast<float>(i % rowsPerColumn)}, ROW);
  };
  // Shown off (or empty) until the controller sets them from the stored settings as it starts.
  settings.MusicToggle = &Theme::MakeToggle(world, root, "MusicToggle", "Music", row(0), false);
  settings.MusicVolume = &Theme::MakeSlider(world, root, "MusicVolume", "Volume", row(1), 0.0f);
  settings.SoundToggle = &Theme::MakeToggle(world, root, "SoundToggle", "Sound", row(2), false);
  settings.SoundVolume = &Theme::MakeSlider(world, root, "SoundVolume", "Volume", row(3), 0.0f);
  settings.FullscreenToggle = &Theme::MakeToggle(world, root, "FullscreenToggle", "Full screen", row(4), false);
  settings.VsyncToggle = &Theme::MakeToggle(world, root, "VsyncToggle", "Vsync", row(5), false);
  settings.ReduceMotionToggle = &Theme::MakeToggle(world, root, "ReduceMotionToggle", "Reduce motion", row(6), false);
  settings.PaintPatternToggle = &Theme::MakeToggle(world, root, "PaintPatternToggle", "Paint pattern", row(7), false);

  const float resetY = top - STEP * static_cast<float>(rowsPerColumn) - 20.0f;
  Engine::Button& reset = Theme::MakeButton(world, root, "ResetButton", "Reset progress",
                                            Theme::Centre({0.0f, resetY}, {420.0f, 80.0f}), Theme::ButtonStyle::Danger,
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
