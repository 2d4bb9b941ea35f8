// The save file of a stage left in play: its size, a fingerprint of its object, lives, time,
// counters and one mark per block. Read whole and checked before the stage changes a block.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace Game::Scripts {

// The folder, in the data folder, of the stages in progress: World_N/STAGE.json.
constexpr const char* PROGRESS_FOLDER = "progress";

struct StageProgressRecord {
  // The marks of `cells`, one per block, x, then y, then z innermost.
  static constexpr char STANDING = '.', BROKEN = 'x', PAINTED = 'p';
  static constexpr int VERSION = 1;
  static constexpr std::size_t MAX_BYTES = 256u * 1024u;  // 8000 cells and a few numbers
  // A time beyond a day is no stage's: it would only overflow the clock.
  static constexpr double MAX_SECONDS = 24.0 * 60.0 * 60.0;

  glm::ivec3 size{0};
  std::uint64_t object = 0;
  int lives = 0;
  double seconds = 0.0;
  int brokenBoxes = 0;
  bool zerosUsed = false;
  std::string cells;
};

// The object's cells (grid indices, in any order) as one number: a stage whose object changed
// no longer matches what was saved.
std::uint64_t ObjectFingerprint(const std::vector<std::size_t>& objectCells);

// Where a stage's progress is kept under the data folder.
std::filesystem::path StageProgressPath(const std::filesystem::path& dataFolder, int world, const std::string& stage);

std::string WriteStageProgress(const StageProgressRecord& record);

// The record in `text` if it was written for a stage of this size and object and every member
// holds a value it can have (lives 1..maxLives, known marks, one per block); otherwise empty,
// with *problem saying what does not fit. Whether a broken mark falls on the object is for the
// stage to check: only it knows the object.
std::optional<StageProgressRecord> ReadStageProgress(const std::string& text, glm::ivec3 size, std::uint64_t object,
                                                     int maxLives, std::string* problem);

}  // namespace Game::Scripts
