// The list of controls shown over the puzzle (F1, ?, or the help button), with a legend of
// the hint marks; over the editor, the editor's controls.
#pragma once

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Game::App {

// "HelpOverlay" over the whole canvas, hidden by the game until asked for; one click anywhere
// closes it. stripHeight: the strips along the top and bottom, in canvas units, that a wide
// list keeps clear of. editor: the editor's controls, without the legend.
Engine::GameObject& BuildHelpOverlay(Engine::World& world, Engine::GameObject& canvas, float stripHeight,
                                     bool editor = false);

}  // namespace Game::App
