// The mascot, built from lit cubes: a round-cornered orange cube with eyes, cheeks, a smile,
// two feet and a sprout on top. It stands in a rectangle of the interface (ScreenAnchor).
#pragma once

namespace Engine {
class Camera;
class GameObject;
class World;
}  // namespace Engine

namespace Game::App {

// Builds "MascotSpot" (placed over the interface object `spot`) holding "Mascot", the object
// that bobs and is punched when a line starts. Returns "Mascot".
Engine::GameObject& BuildMascot(Engine::World& world, Engine::Camera& camera, Engine::GameObject& spot);

}  // namespace Game::App
