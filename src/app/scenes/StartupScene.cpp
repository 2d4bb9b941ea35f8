// The start-up scene: one object whose GameInitialization brings up analytics and moves on.
#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "platform/World.h"
#include "shell/GameInitialization.h"

namespace Game::App {

void BuildStartupScene(Engine::Scene& scene, const std::optional<LaunchStage>& launchStage) {
  Engine::GameObject& object = scene.world().CreateObject("GameInitialization");
  auto& init = object.AddComponent<Scripts::GameInitialization>();
  init.State = Scripts::PersistentState::Shared();
  if (launchStage)
    init.StartStage = Scripts::GameInitialization::LaunchStage{launchStage->world, launchStage->stage, launchStage->edit};
}

}  // namespace Game::App
