// Taking back the player's last steps. A step is a break, a paint or unpaint, or one whole
// clear zeros. Undoing restores the blocks, their row counts and greying exactly, in reverse
// order; lives lost stay lost, so undo is for slips of the hand, not for guessing.
#include <string>

#include "input/GameInput.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "shell/AudioManager.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

void StageManager::RecordBreak(glm::ivec3 cell) {
  if (grouping_ && !undoSteps_.empty()) undoSteps_.back().broken.push_back(cell);
  else undoSteps_.push_back(UndoStep{{cell}, {}, false});
}

void StageManager::BeginStep() {
  grouping_ = true;
  undoSteps_.push_back(UndoStep{});
}

void StageManager::EndStep() {
  grouping_ = false;
  // A step that changed nothing (every block protected or hidden) is not one to take back.
  if (!undoSteps_.empty() && undoSteps_.back().broken.empty() && undoSteps_.back().painted.empty())
    undoSteps_.pop_back();
}

void StageManager::OnBoxPaintChanged(PicBox& box) {
  if (editMode_) return;
  ProgressChanged();
  if (undoing_) return;
  if (grouping_ && !undoSteps_.empty()) undoSteps_.back().painted.push_back(box.Position);
  else undoSteps_.push_back(UndoStep{{}, {box.Position}, false});
}

bool StageManager::CanUndo() const { return !undoSteps_.empty() && !editMode_ && !won_ && CurrentLives > 0; }

bool StageManager::Undo() {
  if (!CanUndo()) return false;
  UndoStep step = std::move(undoSteps_.back());
  undoSteps_.pop_back();
  undoing_ = true;
  for (auto it = step.painted.rbegin(); it != step.painted.rend(); ++it)
    if (PicBox* b = Block(*it)) b->Paint();
  for (auto it = step.broken.rbegin(); it != step.broken.rend(); ++it) Unbreak(*it);
  undoing_ = false;
  if (!step.broken.empty()) AudioManager::PlaySound(PaintOffAudio, 0.0f);
  if (step.clearZeros) {
    zerosUsed_ = false;
    if (gameInput) gameInput->OfferClearZeros();
  }
  ProgressChanged();
  Engine::Log::Info("Undo: " + std::to_string(undoSteps_.size()) + " steps left");
  return true;
}

// The break of one cell taken back: it stands again (shown unless a handle hides its slice),
// and each row through it counts one more standing block. Breaks are undone in reverse order,
// so the block's own counts are still those it had when it broke.
void StageManager::Unbreak(glm::ivec3 c) {
  PicBox* box = Block(c);
  if (!box || !box->IsBroken) return;
  box->IsBroken = false;
  const bool visible = c.x < CurrentHideState.x && c.y < CurrentHideState.y && (size_.z - 1 - c.z) < CurrentHideState.z;
  box->gameObject().SetActive(visible);
  ++boxCount;
  for (int axis = 0; axis < 3; ++axis) {
    glm::ivec3 p = c;
    for (int n = 0; n < size_[axis]; ++n) {
      p[axis] = n;
      PicBox* b = matrix[Index(p.x, p.y, p.z)];
      if (b->IsBroken) continue;
      if (b != box) ++b->BoxCount[axis];
      // A row is greyed exactly while only its object blocks stand.
      if (b->BoxCount[axis] == b->hints[axis] % HINT_BREAK) b->DisableHints(axis);
      else b->EnableHints(axis);
    }
  }
}

}  // namespace Game::Scripts
