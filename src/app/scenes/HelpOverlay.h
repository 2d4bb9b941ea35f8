// The list of controls shown over the puzzle (F1, ?, or the help button).
#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Game::App {

// "HelpOverlay" over the whole canvas, hidden by the game until asked for; one click anywhere
// closes it. stripHeight: the strips along the top and bottom, in canvas units, that a wide
// list keeps clear of.
Engine::GameObject& BuildHelpOverlay(Engine::World& world, Engine::GameObject& canvas, float stripHeight);

}  // namespace Game::App
