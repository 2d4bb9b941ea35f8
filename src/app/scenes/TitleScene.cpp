// A plain title screen: the game's name and a Play button into the first stage of World 1.
#include "app/scenes/SceneList.h"

namespace Game::App {

void BuildTitleScene(Engine::Scene&) {}
void BuildTutorialWorldScene(Engine::Scene&) {}

}  // namespace Game::App
