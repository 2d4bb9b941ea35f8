// The stage editor's controls over the puzzle scene: tools, actions, verdict and notes.
#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Game::Scripts {
class EditorPanel;
class GameInput;
class StageManager;
}  // namespace Game::Scripts

namespace Game::App {

// The four tools in a column on the left with their keys (a row above the actions on a
// phone), save, pick hints and play along the bottom right, the verdict along the top, a line
// for notes; all under `toolBar`, which the stage shows only in edit mode.
Scripts::EditorPanel& BuildEditorToolBar(Engine::World& world, Engine::GameObject& toolBar, Scripts::StageManager& stage,
                                         Scripts::GameInput& input);

}  // namespace Game::App
