// The settings screen: the music and sound switches (mute) and their volumes, full screen,
// vsync, reduce motion and the paint pattern. Shows the stored state, then reports, stores
// and applies each change with a click sound.
#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "shell/AudioManager.h"

namespace Engine {
class Slider;
class Toggle;
}

namespace Game::Scripts {

class SettingsController : public Engine::Component {
 public:
  AudioClipRef ToggleOnClip;
  AudioClipRef ToggleOffClip;
  Engine::Toggle* SoundToggle = nullptr;
  Engine::Toggle* MusicToggle = nullptr;
  Engine::Slider* MusicVolume = nullptr;
  Engine::Slider* SoundVolume = nullptr;
  Engine::Toggle* FullscreenToggle = nullptr;
  Engine::Toggle* VsyncToggle = nullptr;
  Engine::Toggle* ReduceMotionToggle = nullptr;
  Engine::Toggle* PaintPatternToggle = nullptr;

  void ToggleSound(bool enabled);
  void ToggleMusic(bool enabled);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Click(bool on);
  void StoreVolumes();
  // A volume is heard while its slider moves and stored once the finger lets go, not once a
  // frame.
  std::optional<int> musicPending_;
  std::optional<int> soundPending_;
};

}  // namespace Game::Scripts
