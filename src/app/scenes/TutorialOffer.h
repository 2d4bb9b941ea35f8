// The first run's offer of the first tutorial, on the title screen.
#pragma once

namespace Engine {
class World;
}

namespace Game::App {

// Preference key: 1 once the offer has been answered either way; it is never made again.
constexpr const char* TUTORIAL_OFFERED_KEY = "TUTORIAL_OFFERED";

// On the game's very first run (no session before this one) the title asks once, through the
// popup, whether to play the first tutorial; OK opens it.
void AddTutorialOffer(Engine::World& world);

}  // namespace Game::App
