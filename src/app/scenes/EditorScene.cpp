// The editor shares the puzzle scene whole: the stage switches its tools and rules by the mode.
#include "app/scenes/EditorScene.h"

#include "app/scenes/PuzzleScene.h"
#include "model/PersistentState.h"

namespace Game::App {

void BuildEditorScene(Engine::Scene& scene) {
  Game::Scripts::PersistentState::Shared()->EditMode = true;
  BuildPuzzleScene(scene);
}

}  // namespace Game::App
