// A stage's three stars in a row, "Star_1" to "Star_3" under the given object: an earned one
// is a full amber star (child "Earned"), one still to earn an outline (child "Empty"), so the
// shape tells them apart, not the colour alone.
#pragma once

#include <string>

#include "app/scenes/Theme.h"

namespace Game::App {

// `stars` are PersistentState's star bits; `size` is one star's square, `gap` between them;
// `behind` the colour the row stands on, which shows through an outline.
Engine::GameObject& MakeStarRow(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                                const Theme::Place& place, int stars, float size, float gap,
                                Engine::Color behind = Theme::PANEL);

}  // namespace Game::App
