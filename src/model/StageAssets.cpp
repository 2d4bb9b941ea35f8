/*
 * Finds, reads and orders the stages kept as JSON files in the folders Stages/World_N.
 * FindStageAsset turns a world and a name into a checked path, reads the text and parses it.
 * ListStageAssets and ListWorlds let the folders decide what exists and the play order only in
 * which sequence it appears, so a missing or malformed play order costs the sequence but no stage.
 * USER_WORLD branches off to the user stage functions before a path is built. No state is kept
 * here between calls; the play order is read again whenever a listing needs it.
 */
#include "model/StageAssets.h"

#include "model/UserStages.h"

#include <algorithm>
#include <charconv>
#include <filesystem>
#include <cstdint>
#include <set>

#include "platform/io/FileNames.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Resources.h"

namespace Game::Scripts {
namespace {

std::string WorldFolder(int world) { return "Stages/World_" + std::to_string(world); }

constexpr std::string_view EXTENSION = ".json";
constexpr std::size_t MAX_PLAY_ORDER_BYTES = 256u * 1024u;

// The play order's "Worlds" array, or nothing with *error naming the file and the problem.
std::optional<nlohmann::json> ReadPlayOrderWorlds(std::string* error) {
  namespace Json = Engine::Json;
  std::string problem;
  auto text = Engine::Resources::ReadText(PLAY_ORDER_PATH, &problem, MAX_PLAY_ORDER_BYTES);
  if (!text) {
    *error = problem;
    return std::nullopt;
  }
  auto parsed = Json::ParseUntrusted(*text, PLAY_ORDER_PATH);
  if (!parsed) {
    *error = parsed.error;
    return std::nullopt;
  }
  const nlohmann::json* worlds = Json::Member(parsed.value, "Worlds", &problem);
  if (!worlds || !Json::IsArray(*worlds, "member 'Worlds'", &problem)) {
    *error = std::string(PLAY_ORDER_PATH) + ": " + problem;
    return std::nullopt;
  }
  return std::move(*worlds);
}

// The names the play order lists for `world` (every world's entry is checked, so a mistake
// anywhere in the file is found), or nothing with *error naming the file and the problem.
std::optional<std::vector<std::string>> ReadPlayOrder(int world, std::string* error) {
  namespace Json = Engine::Json;
  const auto worlds = ReadPlayOrderWorlds(error);
  if (!worlds) return std::nullopt;
  std::string problem;
  // Returns nullopt, which converts to the optional this function returns, so a caller can fill
  // *error and leave in one statement.
  const auto fail = [&](const std::string& message) {
    *error = std::string(PLAY_ORDER_PATH) + ": " + message;
    return std::nullopt;
  };
  std::vector<std::string> names;
  for (std::size_t i = 0; i < worlds->size(); ++i) {
    const nlohmann::json& entry = (*worlds)[i];
    const std::string where = "Worlds[" + std::to_string(i) + "]";
    // The bounds keep the number within an int, so the comparison with world below compares the
    // full value.
    const auto number = Json::GetInt(entry, "World", INT32_MIN, INT32_MAX, &problem);
    if (!number) return fail(where + ": " + problem);
    const nlohmann::json* stages = Json::Member(entry, "Stages", &problem);
    if (!stages || !Json::IsArray(*stages, "member 'Stages'", &problem)) return fail(where + ": " + problem);
    for (std::size_t j = 0; j < stages->size(); ++j) {
      auto name = Json::ToText((*stages)[j], where + ".Stages[" + std::to_string(j) + "]", &problem);
      if (!name) return fail(problem);
      // Entries that repeat a world are joined in file order, and a repeated name stays in the
      // list; ListStageAssets drops the repeat.
      if (*number == world) names.push_back(std::move(*name));
    }
  }
  return names;
}

// The world numbers of the play order, in its order (nothing when it is missing or malformed;
// ListStageAssets already warns about that).
std::optional<std::vector<int>> ReadWorldOrder(std::string* error) {
  namespace Json = Engine::Json;
  const auto worlds = ReadPlayOrderWorlds(error);
  if (!worlds) return std::nullopt;
  std::string problem;
  std::vector<int> numbers;
  for (const nlohmann::json& entry : *worlds) {
    const auto number = Json::GetInt(entry, "World", INT32_MIN, INT32_MAX, &problem);
    if (!number) {
      *error = problem;
      return std::nullopt;
    }
    numbers.push_back(static_cast<int>(*number));
  }
  return numbers;
}

}  // namespace

// Builds the path without looking whether the file exists: world 1 and "Table" give
// "Stages/World_1/Table.json". The error pointer may be null.
std::optional<std::string> StageAssetPath(int world, const std::string& stage, std::string* error) {
  // The name comes from data (buttons, the command line); it picks a file, never a folder.
  if (stage.empty() || stage.find('/') != std::string::npos || stage.find('\\') != std::string::npos ||
      stage.find("..") != std::string::npos || stage.find('\0') != std::string::npos || !Engine::IsUtf8(stage)) {
    if (error) *error = "stage name '" + Engine::ShowBytes(stage) + "' of world " + std::to_string(world) + " is not a plain name";
    return std::nullopt;
  }
  return WorldFolder(world) + "/" + stage + std::string(EXTENSION);
}

std::optional<StageDescription> FindStageAsset(int world, const std::string& stage, std::string* error) {
  if (world == USER_WORLD) return ReadUserStage(stage, error);
  // The helpers below get a local text because the caller's error pointer may be null.
  std::string problem;
  auto path = StageAssetPath(world, stage, &problem);
  if (!path) {
    if (error) *error = problem;
    return std::nullopt;
  }
  auto text = Engine::Resources::ReadText(*path, &problem, MAX_STAGE_TEXT_BYTES);
  if (!text) {
    if (error) *error = problem;
    return std::nullopt;
  }
  auto result = ParseStageFile(*text, *path);
  if (!result) {
    if (error) *error = result.error;
    return std::nullopt;
  }
  return std::move(result.stage);
}

std::vector<std::string> ListStageAssets(int world) {
  if (world == USER_WORLD) return ListUserStages();
  std::vector<std::string> files;
  auto listed = Engine::Resources::ListFiles(WorldFolder(world), nullptr);
  if (!listed) return files;
  for (const std::string& name : *listed) {
    // The strict size comparison leaves out a file named just ".json", whose stage name would be
    // empty and refused by StageAssetPath.
    if (name.size() > EXTENSION.size() && name.ends_with(EXTENSION)) {
      files.push_back(name.substr(0, name.size() - EXTENSION.size()));
    }
  }
  // Sorted again: "a-b.json" comes before "a.json", but "a" before "a-b".
  std::sort(files.begin(), files.end());
  // Leaving before the play order is read means a world without stages logs no warning about it.
  if (files.empty()) return files;

  std::string error;
  const auto order = ReadPlayOrder(world, &error);
  if (!order) {
    Engine::Log::Warning(error + "; the stages of world " + std::to_string(world) + " are listed by name");
    return files;
  }
  // With files a, b, c and the order c, x, a, c, the result is c, a, b: x is warned about and left
  // out, the second c is ignored, and the unlisted b follows.
  const std::set<std::string> present(files.begin(), files.end());
  std::set<std::string> placed;
  std::vector<std::string> stages;
  for (const std::string& name : *order) {
    if (!present.contains(name)) {
      Engine::Log::Warning(std::string(PLAY_ORDER_PATH) + " lists '" + name + "' in world " + std::to_string(world) +
                           ", but there is no " + WorldFolder(world) + "/" + name + std::string(EXTENSION) +
                           "; it is left out");
      continue;
    }
    if (placed.insert(name).second) stages.push_back(name);
  }
  // Stages the play order doesn't name still appear, after the listed ones and sorted by name,
  // because files is sorted.
  for (const std::string& name : files)
    if (!placed.contains(name)) stages.push_back(name);
  return stages;
}

// The numbers come as the file lists them, so they can repeat or name a world without a folder,
// which ListWorlds filters out. A failed read gives an empty list and the error text is dropped.
std::vector<int> ListPlayOrderWorlds() {
  std::string error;
  return ReadWorldOrder(&error).value_or(std::vector<int>{});
}

std::vector<int> ListWorlds() {
  std::set<int> folders;
  std::string problem;
  if (auto root = Engine::Resources::Resolve("Stages", &problem)) {
    std::error_code ec;
    constexpr std::string_view PREFIX = "World_";
    // The error_code overloads report a failure through ec instead of throwing; an error ends the
    // loop and the worlds found so far are kept.
    for (std::filesystem::directory_iterator it(*root, ec), end; !ec && it != end; it.increment(ec)) {
      const std::string name = it->path().filename().string();
      if (!name.starts_with(PREFIX)) continue;
      int number = 0;
      const char* first = name.data() + PREFIX.size();
      const char* last = name.data() + name.size();
      // A bare "World_" fails with an error, while "World_2x" stops at the x, so ptr differs from
      // last; both are skipped below.
      auto [ptr, err] = std::from_chars(first, last, number);
      // "World_01" would name the folder of world 1 twice over; only the plain form counts.
      if (err != std::errc() || ptr != last || std::to_string(number) != std::string(first, last)) continue;
      // A folder counts as a world only when it holds at least one stage.
      if (!ListStageAssets(number).empty()) folders.insert(number);
    }
  }

  std::vector<int> worlds;
  std::string error;
  if (auto order = ReadWorldOrder(&error)) {
    // Folders 1, 2, 3 with the order 3, 9, 3, 1 give 3, 1, 2: 9 has no folder, the second 3 is a
    // repeat, and 2 is added by the loop after this one, in ascending order since the set is
    // sorted.
    for (int w : *order)
      if (folders.contains(w) && std::find(worlds.begin(), worlds.end(), w) == worlds.end()) worlds.push_back(w);
  }
  for (int w : folders)
    if (std::find(worlds.begin(), worlds.end(), w) == worlds.end()) worlds.push_back(w);
  return worlds;
}

}  // namespace Game::Scripts
