/*
 * Turns the state of a stage in play into one line of JSON and back. WriteStageProgress stores the
 * record as it is given, while ReadStageProgress also gets the size and object fingerprint of the
 * present stage and refuses text saved for another. Both sides spell the fingerprint through Hex,
 * so the saved and the present value are compared as text.
 */
#include "model/StageProgressFile.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/io/Json.h"

namespace Game::Scripts {

namespace {

std::string Hex(std::uint64_t v) {
  // Sixteen digits and the closing zero. The leading zeros give each value one spelling: 255
  // becomes 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

std::uint64_t ObjectFingerprint(const std::vector<std::size_t>& objectCells) {
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  // Each index feeds in its low four bytes, lowest first, whatever the width of size_t. An empty
  // list returns the starting value.
  for (std::size_t c : objectCells)
    for (int byte = 0; byte < 4; ++byte) {
      h ^= (c >> (8 * byte)) & 0xffu;
      h *= 1099511628211ull;
    }
  return h;
}

std::filesystem::path StageProgressPath(const std::filesystem::path& dataFolder, int world, const std::string& stage) {
  return dataFolder / PROGRESS_FOLDER / ("World_" + std::to_string(world)) / (stage + ".json");
}

std::string WriteStageProgress(const StageProgressRecord& r) {
  nlohmann::json j;
  j["version"] = StageProgressRecord::VERSION;
  j["size"] = {r.size.x, r.size.y, r.size.z};
  j["object"] = Hex(r.object);
  j["lives"] = r.lives;
  j["seconds"] = r.seconds;
  j["brokenBoxes"] = r.brokenBoxes;
  j["zerosUsed"] = r.zerosUsed;
  j["cells"] = r.cells;
  return j.dump() + "\n";
}

std::optional<StageProgressRecord> ReadStageProgress(const std::string& text, glm::ivec3 size, std::uint64_t object,
                                                     int maxLives, std::string* problem) {
  const auto parsed = Engine::Json::ParseUntrusted(text, "the file");
  if (!parsed) {
    *problem = parsed.error;
    return std::nullopt;
  }
  const nlohmann::json& j = parsed.value;
  const auto version = Engine::Json::GetInt(j, "version", 1, 1000, problem);
  if (!version) return std::nullopt;
  if (*version != StageProgressRecord::VERSION) {
    *problem = "written by another version of the game (" + std::to_string(*version) + ")";
    return std::nullopt;
  }
  const nlohmann::json* sizeMember = Engine::Json::Member(j, "size", problem);
  if (!sizeMember) return std::nullopt;
  // A missing or non-text "object" reads as "", which can't equal sixteen digits, so it ends in
  // the same message as a wrong one.
  if (!sizeMember->is_array() || sizeMember->size() != 3 || *sizeMember != nlohmann::json{size.x, size.y, size.z} ||
      Engine::Json::GetText(j, "object", problem).value_or("") != Hex(object)) {
    problem->clear();
    *problem = "the stage has changed since (another size or object)";
    return std::nullopt;
  }
  // Each read runs only if the one before it succeeded, so *problem keeps the first failure.
  // Testing cells alone then covers all five, and zeros is known to be non-null below.
  const auto lives = Engine::Json::GetInt(j, "lives", 1, maxLives, problem);
  const auto seconds = lives ? Engine::Json::GetNumber(j, "seconds", problem) : std::nullopt;
  const auto broken = seconds ? Engine::Json::GetInt(j, "brokenBoxes", 0, 1 << 30, problem) : std::nullopt;
  const nlohmann::json* zeros = broken ? Engine::Json::Member(j, "zerosUsed", problem) : nullptr;
  const auto cells = zeros ? Engine::Json::GetText(j, "cells", problem) : std::nullopt;
  if (!cells) return std::nullopt;
  if (!zeros->is_boolean()) {
    *problem = "member 'zerosUsed' must be true or false";
    return std::nullopt;
  }
  // NaN is neither below 0 nor above the maximum, so only the finite test stops it.
  if (!std::isfinite(*seconds) || *seconds < 0.0 || *seconds > StageProgressRecord::MAX_SECONDS) {
    *problem = "member 'seconds' must be a time from 0 to 86400 seconds";
    return std::nullopt;
  }
  // The cast comes first so that the whole product is computed in size_t. A 3 x 2 x 4 stage needs
  // 24 marks.
  if (cells->size() != static_cast<std::size_t>(size.x) * size.y * size.z) {
    *problem = "member 'cells' must hold one mark per block";
    return std::nullopt;
  }
  for (char c : *cells)
    if (c != StageProgressRecord::STANDING && c != StageProgressRecord::BROKEN && c != StageProgressRecord::PAINTED) {
      *problem = "member 'cells' holds an unknown mark '" + std::string(1, c) + "'";
      return std::nullopt;
    }
  return StageProgressRecord{size,
                             object,
                             static_cast<int>(*lives),
                             *seconds,
                             static_cast<int>(*broken),
                             zeros->get<bool>(),
                             *cells};
}

}  // namespace Game::Scripts
