#include "model/StageAssets.h"

#include <algorithm>

#include "platform/Resources.h"

namespace Game::Scripts {
namespace {

std::string WorldFolder(int world) { return "Stages/World_" + std::to_string(world); }

constexpr std::string_view EXTENSION = ".json";

}  // namespace

std::optional<std::string> StageAssetPath(int world, const std::string& stage, std::string* error) {
  // The name comes from data (buttons, the command line); it picks a file, never a folder.
  if (stage.empty() || stage.find('/') != std::string::npos || stage.find('\\') != std::string::npos ||
      stage.find("..") != std::string::npos || stage.find('\0') != std::string::npos) {
    if (error) *error = "stage name '" + stage + "' of world " + std::to_string(world) + " is not a plain name";
    return std::nullopt;
  }
  return WorldFolder(world) + "/" + stage + std::string(EXTENSION);
}

std::optional<StageDescription> FindStageAsset(int world, const std::string& stage, std::string* error) {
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
  std::vector<std::string> stages;
  auto files = Engine::Resources::ListFiles(WorldFolder(world), nullptr);
  if (!files) return stages;
  for (const std::string& name : *files) {
    if (name.size() > EXTENSION.size() && name.ends_with(EXTENSION)) {
      stages.push_back(name.substr(0, name.size() - EXTENSION.size()));
    }
  }
  // Sorted again: "a-b.json" comes before "a.json", but "a" before "a-b".
  std::sort(stages.begin(), stages.end());
  return stages;
}

}  // namespace Game::Scripts
