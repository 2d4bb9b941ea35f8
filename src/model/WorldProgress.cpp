/*
 * Works out from the stage lists and the saved records how a world stands: stages won, stars, and
 * whether enough wins before it open it. StandingOf does the counting, UnlockRule puts its result
 * into words and TotalStars adds it up over the worlds. Nothing is cached, so each call sees the
 * present state.
 */
#include "model/WorldProgress.h"

#include <algorithm>
#include <vector>

#include "model/StageAssets.h"
#include "model/UserStages.h"

namespace Game::Scripts {
namespace {

// Goes by the listed stages, so a record of a stage that is not in the list doesn't count.
int WonIn(int world, const std::vector<std::string>& stages, const PersistentState& state) {
  return static_cast<int>(std::count_if(stages.begin(), stages.end(), [&](const std::string& stage) {
    return state.CompletedLevels.contains(PersistentState::RecordKeyOf(world, stage));
  }));
}

}  // namespace

// Three fifths, rounded up: 5 stages need 3 wins, 4 need 16 / 5 = 3, 1 needs 1.
int WinsToOpenNext(int stagesInWorld) { return (std::max(0, stagesInWorld) * 3 + 4) / 5; }

WorldStanding StandingOf(int world, const PersistentState& state) {
  WorldStanding standing;
  standing.world = world;
  const std::vector<std::string> stages = ListStageAssets(world);
  standing.stages = static_cast<int>(stages.size());
  standing.possibleStars = standing.stages * PersistentState::MAX_STARS;
  for (const std::string& stage : stages) {
    const std::string key = PersistentState::RecordKeyOf(world, stage);
    if (state.CompletedLevels.contains(key)) ++standing.won;
    standing.stars += PersistentState::CountStars(state.Stars(key));
  }
  // One win in the world itself is enough to skip the test against the world before it.
  if (world == USER_WORLD || standing.won > 0) return standing;

  // The nearest world before this one in the play order that has stages.
  const std::vector<int> order = ListPlayOrderWorlds();
  auto at = std::find(order.begin(), order.end(), world);
  if (at == order.end()) return standing;
  for (auto before = at; before != order.begin();) {
    --before;
    const std::vector<std::string> previous = ListStageAssets(*before);
    if (previous.empty()) continue;
    standing.previousWorld = *before;
    standing.winsNeeded = WinsToOpenNext(static_cast<int>(previous.size()));
    standing.open = WonIn(*before, previous, state) >= standing.winsNeeded;
    break;
  }
  return standing;
}

std::string UnlockRule(const WorldStanding& standing) {
  return "Win " + std::to_string(standing.winsNeeded) + (standing.winsNeeded == 1 ? " stage" : " stages") +
         " of World " + std::to_string(standing.previousWorld);
}

int TotalStars(const PersistentState& state) {
  int total = 0;
  for (int world : ListWorlds()) total += StandingOf(world, state).stars;
  return total;
}

}  // namespace Game::Scripts
