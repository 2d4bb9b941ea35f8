// The three tutorial scenes, authored in code ("Tutorial1", "Tutorial2", "Tutorial3").
#pragma once

namespace Engine {
class Scene;
}

namespace Game::App {

void BuildTutorial1Scene(Engine::Scene& scene);
void BuildTutorial2Scene(Engine::Scene& scene);
void BuildTutorial3Scene(Engine::Scene& scene);

}  // namespace Game::App
