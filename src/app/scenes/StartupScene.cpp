// The start-up scene: one object whose GameInitialization brings up analytics and moves on.
#include "app/scenes/SceneList.h"

namespace Game::App {

void BuildStartupScene(Engine::Scene&, const std::optional<LaunchStage>&) {}

}  // namespace Game::App
