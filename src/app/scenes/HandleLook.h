// A layer handle's look, authored like the rest of the puzzle scene: its rail beside the
// grid, the arrow that shows which way peels slices, its plain and lit colours, and the
// HandleRail that keeps them placed and sized.
#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Game::Scripts {
class GameInput;
class HandleRail;
}  // namespace Game::Scripts

namespace Game::App {

// handle: a handle made under pivot, sliding along grid axis (0 x, 1 y, 2 z); dragging it
// toward peelSign along the axis hides slices.
Game::Scripts::HandleRail& DressHandle(Engine::World& w, Engine::GameObject& pivot, Engine::GameObject& handle,
                                       int axis, float peelSign, Game::Scripts::GameInput& input);

}  // namespace Game::App
