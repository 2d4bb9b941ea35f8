/*
 * Reads and writes one integer preference; until a world is chosen, the default of 1 is returned.
 */
#include "shell/MenuChoice.h"

#include "platform/io/Preferences.h"

namespace Game::Scripts {

int MenuChoice::ChosenWorld() { return Engine::Preferences::GetInt(CHOSEN_WORLD_KEY, DEFAULT_WORLD); }

void MenuChoice::ChooseWorld(int world) { Engine::Preferences::SetInt(CHOSEN_WORLD_KEY, world); }

}  // namespace Game::Scripts
