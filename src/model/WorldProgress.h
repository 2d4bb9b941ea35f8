// How far the player has come in each world: stages won, stars, and whether the world is open.
// Worlds of the play order open in turn; a world folder outside it, and the player's own
// stages, are always open.
#pragma once

#include <string>

#include "model/PersistentState.h"

namespace Game::Scripts {

struct WorldStanding {
  int world = 0;
  int stages = 0;
  int won = 0;
  int stars = 0;
  int possibleStars = 0;
  bool open = true;
  int previousWorld = 0;  // the world whose wins open this one; 0 for none
  int winsNeeded = 0;     // stages of previousWorld to win
};

// Three stages in five of a world, rounded up, open the next one: 12 of 20.
int WinsToOpenNext(int stagesInWorld);

// A world opens once enough stages of the one before it in the play order are won, or once a
// stage of its own is won (a record from before worlds opened in turn, or from another game
// on the same data folder).
WorldStanding StandingOf(int world, const PersistentState& state);

// What a locked world asks for: "Win 12 stages of World 2".
std::string UnlockRule(const WorldStanding& standing);

// The stars earned over every world that has stages.
int TotalStars(const PersistentState& state);

}  // namespace Game::Scripts
