// The puzzle scene: the stage, its input and its screen.
#pragma once

namespace Engine {
class Scene;
}

namespace Game::App {

void BuildPuzzleScene(Engine::Scene& scene);

}  // namespace Game::App
