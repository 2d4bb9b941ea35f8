// The stage editor: the puzzle scene in edit mode.
#pragma once

namespace Engine {
class Scene;
}

namespace Game::App {

// Builds the scene registered as "Editor".
void BuildEditorScene(Engine::Scene& scene);

}  // namespace Game::App
