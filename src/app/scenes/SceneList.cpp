#include "app/scenes/SceneList.h"

#include "app/scenes/PuzzleScene.h"
#include "model/PersistentState.h"
#include "platform/World.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {

void AddGameScenes(Engine::World& world, const std::optional<LaunchStage>& launchStage) {
  Game::Scripts::LoadSceneManager::SetLoadingScreenTemplate(LoadingScreenTemplate());
  world.AddScene("Startup", [launchStage](Engine::Scene& scene) { BuildStartupScene(scene, launchStage); });
  world.AddScene("TitleScreen", BuildTitleScene);
  world.AddScene("Puzzle", BuildPuzzleScene);
  // The stage editor is the puzzle scene in edit mode, under a name of its own so that the
  // author can go from one to the other and back.
  world.AddScene("Editor", [](Engine::Scene& scene) {
    Scripts::PersistentState::Shared()->EditMode = true;
    BuildPuzzleScene(scene);
  });
  world.AddScene("TutorialWorld", BuildTutorialWorldScene);
}

}  // namespace Game::App
