#include "app/scenes/SceneList.h"

#include "app/scenes/PuzzleScene.h"
#include "app/scenes/TutorialScenes.h"
#include "platform/World.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {

void AddGameScenes(Engine::World& world, const std::optional<LaunchStage>& launchStage) {
  Game::Scripts::LoadSceneManager::SetLoadingScreenTemplate(LoadingScreenTemplate());
  world.AddScene("Startup", [launchStage](Engine::Scene& scene) { BuildStartupScene(scene, launchStage); });
  world.AddScene("TitleScreen", BuildTitleScene);
  world.AddScene("Puzzle", BuildPuzzleScene);
  world.AddScene("TutorialWorld", BuildTutorialWorldScene);
  world.AddScene("Tutorial1", BuildTutorial1Scene);
  world.AddScene("Tutorial2", BuildTutorial2Scene);
}

}  // namespace Game::App
