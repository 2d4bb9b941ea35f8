// The game's scene list: entry 0 is the start-up, entry 1 the title screen; the others are
// reached by name.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Template.h"

namespace Engine {
class Scene;
class World;
}  // namespace Engine

namespace Game::App {

// A stage to open right after start-up instead of the title screen (--stage W/NAME).
struct LaunchStage {
  int world = 1;
  std::string stage;  // empty with edit: a fresh editor grid
  bool edit = false;  // open it in the stage editor (--edit)
};

// What start-up opens instead of the title screen: a stage (--stage W/NAME) or a scene by
// name (--scene NAME); nothing set means the title screen.
struct Launch {
  std::optional<LaunchStage> stage;
  std::string scene;
};

void AddGameScenes(Engine::World& world, const std::optional<LaunchStage>& launchStage = std::nullopt);
void AddGameScenes(Engine::World& world, const Launch& launch);
// The names of the game's scenes, in scene-list order.
std::vector<std::string> GameSceneNames();

void BuildStartupScene(Engine::Scene& scene, const Launch& launch);
void BuildTitleScene(Engine::Scene& scene);
void BuildWorldChoiceScene(Engine::Scene& scene);
void BuildStageChoiceScene(Engine::Scene& scene);
void BuildSettingsScene(Engine::Scene& scene);
void BuildCreditsScene(Engine::Scene& scene);
void BuildMyStagesScene(Engine::Scene& scene);
void BuildTutorialWorldScene(Engine::Scene& scene);
// The surviving scene-loading manager with its cover ("LoadingScreen").
Engine::TemplateRef LoadingScreenTemplate();

}  // namespace Game::App
