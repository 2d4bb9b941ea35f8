// The window a desktop player expects: full screen on or off (the settings switch, F11 or
// Alt+Enter in every scene), vsync, and the window's place and size kept from one run to the
// next. Stored in the preferences under keys of their own; absent keys mean a centred window
// of the default size, out of full screen, with vsync.
#pragma once

#include <optional>

#include "platform/core/Backend.h"
#include "platform/core/Component.h"

namespace Engine {
class World;
}

namespace Game::Scripts {

class WindowSettings : public Engine::Component {
 public:
  static constexpr const char* FULLSCREEN_KEY = "FULLSCREEN";
  static constexpr const char* VSYNC_KEY = "VSYNC";
  static constexpr const char* WINDOW_X_KEY = "WINDOW_X";
  static constexpr const char* WINDOW_Y_KEY = "WINDOW_Y";
  static constexpr const char* WINDOW_WIDTH_KEY = "WINDOW_WIDTH";
  static constexpr const char* WINDOW_HEIGHT_KEY = "WINDOW_HEIGHT";
  static constexpr const char* OBJECT_NAME = "Window Settings";
  // A stored size outside these bounds (a damaged file, a screen since replaced) is not used.
  static constexpr int MIN_WINDOW_SIDE = 200;
  static constexpr int MAX_WINDOW_SIDE = 16384;

  // The surviving object whose keys switch full screen in every scene; made once per world.
  static void Install(Engine::World& world);

  static bool StoredFullscreen();
  static bool StoredVsync();
  // Store the choice and apply it to the current world's window.
  static void SetFullscreen(bool on);
  static void SetVsync(bool on);
  // Whether the current world's window is in full screen now.
  static bool Fullscreen();

  // The window's place and size from the last run, when all four are stored and sound.
  static std::optional<Engine::WindowPlacement> StoredPlacement();
  // Keeps the window's place and size out of full screen for the next run (writes only what
  // changed; nothing for a backend without a window).
  static void RememberPlacement(const Engine::Backend& backend);

 protected:
  void Update() override;
};

}  // namespace Game::Scripts
