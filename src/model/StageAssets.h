// Finding the packaged stages: "Stages/World_{world}/{stage}.json" under the asset root.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "model/StageDescription.h"

namespace Game::Scripts {

// The resource path of a stage, or nothing with *error set when the name could steer the path
// (empty, or holding '/', '\\' or "..").
std::optional<std::string> StageAssetPath(int world, const std::string& stage, std::string* error);

// The stage of that world and name, or nothing with *error naming the path and the problem
// (refused name, missing asset, unreadable or invalid file). The player's own world
// (USER_WORLD) is read from the data folder.
std::optional<StageDescription> FindStageAsset(int world, const std::string& stage, std::string* error);

// The play order of the stages, "Stages/Worlds.json":
//   {"Worlds": [{"World": 1, "Stages": ["Table", "Heart", ...]}, ...]}
constexpr const char* PLAY_ORDER_PATH = "Stages/Worlds.json";

// The stage names of a world (file names without ".json") in play order: first those the play
// order lists for the world, as listed, then the others sorted by name. A missing or malformed
// play order, or a listed stage without a file, is logged as a warning and the list falls back
// to name order for what is unknown. Empty when the world has no folder.
std::vector<std::string> ListStageAssets(int world);

// The worlds the play order lists, in its order; empty when it is missing or malformed.
std::vector<int> ListPlayOrderWorlds();

// The worlds that have a folder "Stages/World_{n}" holding at least one stage: first those the
// play order lists, in its order, then the others by number.
std::vector<int> ListWorlds();

}  // namespace Game::Scripts
