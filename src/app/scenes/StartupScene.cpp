// The start-up scene: one object whose GameInitialization brings up analytics and moves on.
#include "app/scenes/MenuKit.h"
#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "platform/core/World.h"
#include "shell/GameInitialization.h"
#include "shell/WindowSettings.h"

namespace Game::App {

void BuildStartupScene(Engine::Scene& scene, const Launch& launch) {
  Engine::GameObject& object = scene.world().CreateObject("GameInitialization");
  auto& init = object.AddComponent<Scripts::GameInitialization>();
  init.State = Scripts::PersistentState::Shared();
  if (launch.stage)
    init.StartStage =
        Scripts::GameInitialization::LaunchStage{launch.stage->world, launch.stage->stage, launch.stage->edit};
  init.StartScene = launch.scene;
  Scripts::WindowSettings::Install(scene.world());
  // The back key is reported here too; start-up has nothing to go back to.
  AddBackKey(scene.world(), nullptr);
}

}  // namespace Game::App
