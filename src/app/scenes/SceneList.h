// The game's scene list: entry 0 is the start-up, entry 1 the title screen; the others are
// reached by name.
#pragma once

#include <optional>
#include <string>

#include "platform/Template.h"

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

void AddGameScenes(Engine::World& world, const std::optional<LaunchStage>& launchStage = std::nullopt);

void BuildStartupScene(Engine::Scene& scene, const std::optional<LaunchStage>& launchStage);
void BuildTitleScene(Engine::Scene& scene);
void BuildTutorialWorldScene(Engine::Scene& scene);
// The surviving scene-loading manager with its cover ("LoadingScreen").
Engine::TemplateRef LoadingScreenTemplate();

}  // namespace Game::App
