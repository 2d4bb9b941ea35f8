// The application class of old: its one-time set-up loads scene entry 0 at once when the game
// has not been initialised yet. The start-up and the scene flow do not use it.
#pragma once

namespace Game::Scripts {

class App {
 public:
  App() = delete;
  // Runs the one-time set-up if it has not run in this world.
  static void EnsureInitialized();
  static bool initialized();
};

}  // namespace Game::Scripts
