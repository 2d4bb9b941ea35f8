// An empty puzzle scene until the stage and its input are built here.
#include "app/scenes/PuzzleScene.h"

namespace Game::App {

void BuildPuzzleScene(Engine::Scene&) {}

}  // namespace Game::App
