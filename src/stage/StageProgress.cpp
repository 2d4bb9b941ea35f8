// The stage in progress: when the player leaves a stage in play (by the menu, by quitting or
// by closing the window) its broken and painted blocks, lives and time are written beside the
// preferences, atomically, and the stage resumes from them when it is opened again. A stage
// won or lost starts fresh, and so does one whose file changed since (another size or object).
#include <chrono>
#include <string>
#include <vector>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "model/StageProgressFile.h"
#include "platform/core/GameObject.h"
#include "platform/io/DataFolder.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SafeFile.h"
#include "platform/core/World.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace fs = std::filesystem;

fs::path StageManager::ProgressFile() const {
  const fs::path folder = Engine::Preferences::Folder();
  // A try from the editor starts fresh each time and leaves nothing to resume.
  if (folder.empty() || !State || State->Stage.empty() || State->PlaysEditorStage()) return {};
  return StageProgressPath(folder, State->World, State->Stage);
}

std::uint64_t StageManager::ObjectFingerprint() const {
  std::vector<std::size_t> cells;
  for (std::size_t i = 0; i < matrix.size(); ++i)
    if (matrix[i] && matrix[i]->BelongsToObject) cells.push_back(i);
  return Game::Scripts::ObjectFingerprint(cells);
}

std::string StageManager::ProgressText() const {
  StageProgressRecord r;
  r.cells.assign(matrix.size(), StageProgressRecord::STANDING);
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    const PicBox* b = matrix[i];
    if (b->IsBroken) r.cells[i] = StageProgressRecord::BROKEN;
    else if (b->painted()) r.cells[i] = StageProgressRecord::PAINTED;
  }
  r.size = size_;
  r.object = ObjectFingerprint();
  r.lives = CurrentLives;
  r.seconds = TimeNow().TotalSeconds();
  r.brokenBoxes = brokenBoxes;
  r.zerosUsed = zerosUsed_;
  return WriteStageProgress(r);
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
  // Reached from the data folder without following links: a link planted below it never
  // steers the write or the removal elsewhere.
  const fs::path folder = Engine::Preferences::Folder();
  if (!progressKept_) Engine::FileWriter::RemoveBeneath(folder, file.lexically_relative(folder));
  else Engine::FileWriter::WriteBeneath(folder, file.lexically_relative(folder), ProgressText());
}

void StageManager::Update() {
  if (!editMode_ && !over()) PauseClock(PlayCovered && PlayCovered());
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
  const fs::path folder = Engine::Preferences::Folder();
  const fs::path relative = file.lexically_relative(folder);
  // Only old leftovers: another game sharing the folder may be writing one right now.
  Engine::RemoveLeftoverTemporariesBeneath(folder, relative.parent_path(), relative.filename().string() + ".tmp",
                                           std::chrono::minutes(1));
  const auto read = Engine::ReadFileBeneath(folder, relative, StageProgressRecord::MAX_BYTES);
  if (!read) {
    if (read.problem != Engine::RegularFileRead::Problem::Missing)
      Engine::Log::Error("Stage in progress: " + Engine::DescribeReadProblem(file, read, StageProgressRecord::MAX_BYTES) +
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
  // Kept for whoever wants to look at it, out of the way of the next save, never over an
  // older one.
  std::string error;
  if (!Engine::KeepAsideBeneath(folder, relative, ".unused", &error)) Engine::Log::Error("Stage in progress: " + error);
}

// Checks the whole text before it changes a single block: a file that does not fit leaves
// the fresh stage as it is.
bool StageManager::ApplyProgress(const std::string& text, std::string* problem) {
  const auto record = ReadStageProgress(text, size_, ObjectFingerprint(), MaxLives, problem);
  if (!record) return false;
  const std::string& cells = record->cells;
  int left = boxCount;
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    const char c = cells[i];
    if (c == StageProgressRecord::BROKEN && matrix[i]->BelongsToObject) {
      *problem = "member 'cells' breaks a block of the object";
      return false;
    }
    if (c == StageProgressRecord::BROKEN) --left;
  }
  if (left <= 0) {
    *problem = "the stage was already won";
    return false;
  }

  for (std::size_t i = 0; i < matrix.size(); ++i) {
    PicBox* b = matrix[i];
    if (cells[i] == StageProgressRecord::PAINTED) b->RestorePainted(true);
    if (cells[i] == StageProgressRecord::BROKEN) {
      b->IsBroken = true;
      b->gameObject().SetActive(false);
    }
  }
  boxCount = left;
  CurrentLives = record->lives;
  brokenBoxes = record->brokenBoxes;
  zerosUsed_ = record->zerosUsed;
  resumedSeconds_ = record->seconds;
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
