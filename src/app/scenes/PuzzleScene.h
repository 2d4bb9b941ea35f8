// The puzzle scene, authored in code: camera, turning node, stage, block template, handles,
// tool buttons, life bar, screens and clips.
#pragma once

namespace Engine {
class Scene;
}

namespace Game::App {

// Builds the scene registered as "Puzzle".
void BuildPuzzleScene(Engine::Scene& scene);

}  // namespace Game::App
