// The frame drawn round a block the pointer would hit, or that a stroke will take.
#pragma once

#include <vector>

namespace Engine {
class GameObject;
class World;
}  // namespace Engine

namespace Game::App {

// `count` hidden outline frames under the turning node, one block across.
std::vector<Engine::GameObject*> MakeBlockOutlines(Engine::World& w, Engine::GameObject& pivot, int count);

}  // namespace Game::App
