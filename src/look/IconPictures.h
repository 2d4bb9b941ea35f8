// The game's icons (tools, menus, hearts, run markers) as distance pictures, for the
// engine's icon atlas.
#pragma once

#include <string>

#include <glm/glm.hpp>

namespace Game::Look {

// Puts every icon into the icon atlas under the sprite names the scenes use.
void RegisterIconPictures();
// The distance from p (unit square centred on 0, y up) to the named icon's outline, negative
// inside; 1 for a name that is no icon.
float IconDistance(const std::string& spriteName, glm::vec2 p);

}  // namespace Game::Look
