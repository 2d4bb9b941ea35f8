#include "shell/GameInitialization.h"

namespace Game::Scripts {

void GameInitialization::Start() {}

}  // namespace Game::Scripts
