// The loading screen template: the scene-loading manager and the cover it shows during a load.
#include "app/scenes/SceneList.h"

#include <memory>

namespace Game::App {

Engine::TemplateRef LoadingScreenTemplate() {
  return std::make_shared<const Engine::Template>(Engine::Template{"LoadingScreen", [](Engine::GameObject&) {}});
}

}  // namespace Game::App
