// What the menus remember across runs: the world last chosen, so the stage choice (and a
// restarted game) opens on it.
#pragma once

namespace Game::Scripts {

struct MenuChoice {
  static constexpr const char* CHOSEN_WORLD_KEY = "CHOSEN_WORLD";
  static constexpr int DEFAULT_WORLD = 1;

  static int ChosenWorld();
  static void ChooseWorld(int world);
};

}  // namespace Game::Scripts
