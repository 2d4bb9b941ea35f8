#include "shell/App.h"

namespace Game::Scripts {

void App::EnsureInitialized() {}
bool App::initialized() { return false; }

}  // namespace Game::Scripts
