// The player's own stages: stage files the editor saves in the data folder, beside the
// preferences, under Stages/World_{USER_WORLD}/{name}.json. The stage lookup finds them like
// the shipped ones.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/StageDescription.h"

namespace Game::Scripts {

// The world number of the player's stages; no shipped world uses it.
constexpr int USER_WORLD = 100;
// The longest name a player may give a stage.
constexpr std::size_t MAX_USER_STAGE_NAME = 32;

// The name as it would be kept (surrounding spaces dropped), or nothing with *error telling
// the player why it is refused: empty, too long, or holding anything but the letters A to Z
// (either case), digits, spaces and dashes. Other letters would need a font and file names
// that every player's system can show.
std::optional<std::string> CheckUserStageName(const std::string& name, std::string* error);

// The folder of the player's stages; nothing with *error set while the preferences live in
// memory only.
std::optional<std::filesystem::path> UserStageFolder(std::string* error);

// The names of the player's stages, sorted; empty when there are none.
std::vector<std::string> ListUserStages();

// Reads one of the player's stages; nothing with *error naming the file and the problem.
std::optional<StageDescription> ReadUserStage(const std::string& name, std::string* error);

// Removes one of the player's stages; false with *error when there is none of that name or it
// cannot be removed.
bool DeleteUserStage(const std::string& name, std::string* error);

// Writes the stage file atomically (durable false: without the flushes, for benchmarks).
bool WriteUserStage(const std::string& name, const StageDescription& stage, std::string* error,
                    bool durable = true);

}  // namespace Game::Scripts
