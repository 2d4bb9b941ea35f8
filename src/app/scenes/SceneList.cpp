#include "app/scenes/SceneList.h"

#include "app/scenes/EditorScene.h"
#include "app/scenes/PuzzleScene.h"
#include "app/scenes/TutorialScenes.h"
#include "platform/core/World.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {
namespace {

struct SceneEntry {
  const char* name;
  void (*build)(Engine::Scene&);
};

// After the start-up (entry 0), in list order: entry 1 is what start-up opens.
constexpr SceneEntry SCENES[] = {
    {"TitleScreen", BuildTitleScene},
    {"WorldChoice", BuildWorldChoiceScene},
    {"StageChoice", BuildStageChoiceScene},
    {"Puzzle", BuildPuzzleScene},
    // The stage editor is the puzzle scene in edit mode, under a name of its own so that the
    // author can go from one to the other and back.
    {"Editor", BuildEditorScene},
    {"MyStages", BuildMyStagesScene},
    {"Settings", BuildSettingsScene},
    {"Credits", BuildCreditsScene},
    {"TutorialWorld", BuildTutorialWorldScene},
    {"Tutorial1", BuildTutorial1Scene},
    {"Tutorial2", BuildTutorial2Scene},
    {"Tutorial3", BuildTutorial3Scene},
};
constexpr const char* STARTUP_SCENE = "Startup";

}  // namespace

std::vector<std::string> GameSceneNames() {
  std::vector<std::string> names{STARTUP_SCENE};
  for (const SceneEntry& e : SCENES) names.emplace_back(e.name);
  return names;
}

void AddGameScenes(Engine::World& world, const std::optional<LaunchStage>& launchStage) {
  AddGameScenes(world, Launch{launchStage, ""});
}

void AddGameScenes(Engine::World& world, const Launch& launch) {
  Game::Scripts::LoadSceneManager::SetLoadingScreenTemplate(LoadingScreenTemplate());
  world.AddScene(STARTUP_SCENE, [launch](Engine::Scene& scene) { BuildStartupScene(scene, launch); });
  for (const SceneEntry& e : SCENES) world.AddScene(e.name, e.build);
}

}  // namespace Game::App
