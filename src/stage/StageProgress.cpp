// The stage in progress: when the player leaves a stage in play (by the menu, by quitting or
// by closing the window) its broken and painted blocks, lives and time are written beside the
// preferences, atomically, and the stage resumes from them when it is opened again. A stage
// won or lost starts fresh, and so does one whose file changed since (another size or object).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "platform/core/GameObject.h"
#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SafeFile.h"
#include "platform/core/World.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace fs = std::filesystem;

namespace {

constexpr int PROGRESS_VERSION = 1;
constexpr std::size_t MAX_PROGRESS_BYTES = 256u * 1024u;  // 8000 cells and a few numbers
constexpr char STANDING = '.', BROKEN = 'x', PAINTED = 'p';

std::string Hex(std::uint64_t v) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
  return text;
}

// What saves cut short by a crash left beside the file. Only old ones: another game sharing
// the folder may be writing one right now.
void ClearStaleTemporaries(const fs::path& file) {
  constexpr auto STALE = std::chrono::minutes(1);
  const std::string prefix = file.filename().string() + ".tmp-";
  std::error_code ec;
  for (auto it = fs::directory_iterator(file.parent_path(), ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (!it->path().filename().string().starts_with(prefix)) continue;
    std::error_code kind;
    if (!it->is_regular_file(kind) || it->is_symlink(kind)) continue;
    const auto written = fs::last_write_time(it->path(), kind);
    if (!kind && fs::file_time_type::clock::now() - written > STALE) fs::remove(it->path(), kind);
  }
}

}  // namespace

fs::path StageManager::ProgressFile() const {
  const fs::path folder = Engine::Preferences::Folder();
  // A try from the editor starts fresh each time and leaves nothing to resume.
  if (folder.empty() || !State || State->Stage.empty() || State->PlaysEditorStage()) return {};
  return folder / "progress" / ("World_" + std::to_string(State->World)) / (State->Stage + ".json");
}

// The object cells, in any order, as one number: a stage whose object changed no longer
// matches what was saved.
std::uint64_t StageManager::ObjectFingerprint() const {
  std::vector<std::size_t> cells;
  for (std::size_t i = 0; i < matrix.size(); ++i)
    if (matrix[i] && matrix[i]->BelongsToObject) cells.push_back(i);
  std::uint64_t h = 1469598103934665603ull;  // FNV-1a
  for (std::size_t c : cells)
    for (int byte = 0; byte < 4; ++byte) {
      h ^= (c >> (8 * byte)) & 0xffu;
      h *= 1099511628211ull;
    }
  return h;
}

std::string StageManager::ProgressText() const {
  std::string cells(matrix.size(), STANDING);
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    const PicBox* b = matrix[i];
    if (b->IsBroken) cells[i] = BROKEN;
    else if (b->painted()) cells[i] = PAINTED;
  }
  nlohmann::json j;
  j["version"] = PROGRESS_VERSION;
  j["size"] = {size_.x, size_.y, size_.z};
  j["object"] = Hex(ObjectFingerprint());
  j["lives"] = CurrentLives;
  j["seconds"] = TimeNow().TotalSeconds();
  j["brokenBoxes"] = brokenBoxes;
  j["zerosUsed"] = zerosUsed_;
  j["cells"] = std::move(cells);  // x, then y, then z innermost
  return j.dump() + "\n";
}

void StageManager::SaveProgress() {
  if (editMode_ || !stageSet || matrix.empty()) return;
  const fs::path file = ProgressFile();
  if (file.empty()) return;
  progressDirty_ = false;
  lastSaveTime_ = world().time().unscaledTime;
  bool touched = brokenBoxes > 0 || CurrentLives != MaxLives || zerosUsed_;
  for (std::size_t i = 0; i < matrix.size() && !touched; ++i) touched = matrix[i]->painted();
  // The flush to the device happens on the writer's thread, never in a frame.
  progressKept_ = !over() && touched;
  if (!progressKept_) Engine::FileWriter::Remove(file);
  else Engine::FileWriter::Write(file, ProgressText());
}

void StageManager::Update() {
  const double since = world().time().unscaledTime - lastSaveTime_;
  // A stage already kept also keeps its clock now and then, while the player thinks.
  if ((progressDirty_ && since >= AUTOSAVE_SECONDS) || (progressKept_ && since >= CLOCK_SAVE_SECONDS)) SaveProgress();
}

void StageManager::OnDestroy() {
  // Leaving the scene, quitting or closing the window: what is left of the stage is kept, on
  // disk before the game goes on (or ends).
  if (!won_) SaveProgress();
  Engine::FileWriter::Flush();
}

void StageManager::RestoreProgress() {
  const fs::path file = ProgressFile();
  if (file.empty()) return;
  Engine::FileWriter::Flush();  // a save of this stage may still be on its way
  ClearStaleTemporaries(file);
  const auto read = Engine::ReadRegularFile(file, MAX_PROGRESS_BYTES);
  if (!read) {
    if (read.problem != Engine::RegularFileRead::Problem::Missing)
      Engine::Log::Error("Stage in progress: " + Engine::DescribeReadProblem(file, read, MAX_PROGRESS_BYTES) +
                         "; starting the stage fresh");
    return;
  }
  std::string problem;
  if (ApplyProgress(*read.data, &problem)) {
    Engine::Log::Info("Resumed " + file.filename().stem().string() + ": " + std::to_string(brokenBoxes) +
                      " broken, " + std::to_string(CurrentLives) + " lives, " +
                      std::to_string(static_cast<long long>(resumedSeconds_)) + " s");
    return;
  }
  Engine::Log::Warning("Stage in progress " + file.string() + ": " + problem + "; starting the stage fresh");
  // Kept for whoever wants to look at it, out of the way of the next save.
  std::error_code ec;
  fs::path aside = file;
  aside += ".unused";
  fs::rename(file, aside, ec);
}

// Checks the whole text before it changes a single block: a file that does not fit leaves
// the fresh stage as it is.
bool StageManager::ApplyProgress(const std::string& text, std::string* problem) {
  const auto parsed = Engine::Json::ParseUntrusted(text, "the file");
  if (!parsed) {
    *problem = parsed.error;
    return false;
  }
  const nlohmann::json& j = parsed.value;
  const auto version = Engine::Json::GetInt(j, "version", 1, 1000, problem);
  if (!version) return false;
  if (*version != PROGRESS_VERSION) {
    *problem = "written by another version of the game (" + std::to_string(*version) + ")";
    return false;
  }
  const nlohmann::json* size = Engine::Json::Member(j, "size", problem);
  if (!size) return false;
  if (!size->is_array() || size->size() != 3 || *size != nlohmann::json{size_.x, size_.y, size_.z} ||
      Engine::Json::GetText(j, "object", problem).value_or("") != Hex(ObjectFingerprint())) {
    problem->clear();
    *problem = "the stage has changed since (another size or object)";
    return false;
  }
  const auto lives = Engine::Json::GetInt(j, "lives", 1, MaxLives, problem);
  const auto seconds = lives ? Engine::Json::GetNumber(j, "seconds", problem) : std::nullopt;
  const auto broken = seconds ? Engine::Json::GetInt(j, "brokenBoxes", 0, 1 << 30, problem) : std::nullopt;
  const nlohmann::json* zeros = broken ? Engine::Json::Member(j, "zerosUsed", problem) : nullptr;
  const auto cells = zeros ? Engine::Json::GetText(j, "cells", problem) : std::nullopt;
  if (!cells) return false;
  if (!zeros->is_boolean()) {
    *problem = "member 'zerosUsed' must be true or false";
    return false;
  }
  if (!std::isfinite(*seconds) || *seconds < 0.0) {
    *problem = "member 'seconds' must be a time of 0 or more";
    return false;
  }
  if (cells->size() != matrix.size()) {
    *problem = "member 'cells' must hold one mark per block";
    return false;
  }
  int left = boxCount;
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    const char c = (*cells)[i];
    if (c != STANDING && c != BROKEN && c != PAINTED) {
      *problem = "member 'cells' holds an unknown mark '" + std::string(1, c) + "'";
      return false;
    }
    if (c == BROKEN && matrix[i]->BelongsToObject) {
      *problem = "member 'cells' breaks a block of the object";
      return false;
    }
    if (c == BROKEN) --left;
  }
  if (left <= 0) {
    *problem = "the stage was already won";
    return false;
  }

  for (std::size_t i = 0; i < matrix.size(); ++i) {
    PicBox* b = matrix[i];
    if ((*cells)[i] == PAINTED) b->RestorePainted(true);
    if ((*cells)[i] == BROKEN) {
      b->IsBroken = true;
      b->gameObject().SetActive(false);
    }
  }
  boxCount = left;
  CurrentLives = static_cast<int>(*lives);
  brokenBoxes = static_cast<int>(*broken);
  zerosUsed_ = zeros->get<bool>();
  resumedSeconds_ = *seconds;
  progressKept_ = true;
  RecountRows();
  return true;
}

// Every standing block's row counts from the grid as it stands, and the greying they give.
void StageManager::RecountRows() {
  for (int axis = 0; axis < 3; ++axis) {
    const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;  // the two axes naming a row
    for (int i = 0; i < size_[a]; ++i)
      for (int k = 0; k < size_[b]; ++k) {
        glm::ivec3 c{0};
        c[a] = i;
        c[b] = k;
        int standing = 0;
        for (int n = 0; n < size_[axis]; ++n) {
          c[axis] = n;
          standing += !matrix[Index(c.x, c.y, c.z)]->IsBroken;
        }
        for (int n = 0; n < size_[axis]; ++n) {
          c[axis] = n;
          PicBox* box = matrix[Index(c.x, c.y, c.z)];
          if (box->IsBroken) continue;
          box->BoxCount[axis] = standing;
          if (standing == box->hints[axis] % HINT_BREAK) box->DisableHints(axis);
        }
      }
  }
}

}  // namespace Game::Scripts
