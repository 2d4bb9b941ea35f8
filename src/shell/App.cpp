/*
 * Loads scene entry 0 on the first call that finds a current world, then does nothing until that
 * world's shutdown hook clears the flag.
 */
#include "shell/App.h"

#include "platform/core/World.h"

namespace Game::Scripts {
namespace {

bool initializedFlag = false;

}  // namespace

void App::EnsureInitialized() {
  if (initializedFlag) return;
  Engine::World* world = Engine::World::Current();
  if (!world) return;
  world->LoadScene(0);
  initializedFlag = true;
  world->AddShutdownHook([] { initializedFlag = false; });
}

bool App::initialized() { return initializedFlag; }

}  // namespace Game::Scripts
