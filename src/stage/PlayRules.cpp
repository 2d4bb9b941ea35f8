// What a block's report means for the stage: sounds, the break effect, the count of blocks
// still to break, greying of solved rows, lives, and clearing the rows whose hint is zero.
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "platform/time/Animator.h"
#include "platform/render/Camera.h"
#include "platform/ui/Fader.h"
#include "platform/io/Log.h"
#include "platform/time/Tween.h"
#include "platform/ui/Slider.h"
#include "shell/AudioManager.h"
#include "shell/GameAnalytics.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"
#include "shell/ComfortSettings.h"

namespace Game::Scripts {

namespace {
constexpr float SHAKE_DURATION = 0.5f;
constexpr glm::vec3 SHAKE_STRENGTH{0.03f, 0.03f, 0.03f};
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90.0f;
constexpr float GAME_OVER_FADE = 5.0f;
}  // namespace

Engine::TimeSpan StageManager::TimeNow() const { return (pausedAt_ ? *pausedAt_ : Engine::Clock::UtcNow()) - startTime; }

void StageManager::PauseClock(bool paused) {
  if (paused == pausedAt_.has_value()) return;
  if (paused) {
    pausedAt_ = Engine::Clock::UtcNow();
    return;
  }
  // The start moves on by the pause: the time so far is what it was when the play was covered.
  startTime = startTime + (Engine::Clock::UtcNow() - *pausedAt_);
  pausedAt_.reset();
}

bool StageManager::HasZeroRows() const {
  for (const PicBox* b : matrix)
    if (b && (b->hints.x == 0 || b->hints.y == 0 || b->hints.z == 0)) return true;
  return false;
}

void StageManager::OnBoxPainted(bool painted) {
  AudioManager::PlaySound(painted ? PaintOnAudio : PaintOffAudio, 0.0f);
}

void StageManager::OnBoxBroken(PicBox& box) {
  AudioManager::PlaySound(BreakAudio, 0.0f);
  if (BreakingBox) {
    auto& effect = BreakingBox->transform();
    const Engine::Transform& t = box.transform();
    // Placed through the grid node: the block's world matrix would be refreshed only to be
    // thrown away, thousands of times in one clear zeros.
    effect.SetPosition(box.gameObject().parent() == &gameObject() ? transform().TransformPoint(t.localPosition())
                                                                  : t.position());
    if (effect.localScale() != t.localScale()) effect.SetLocalScale(t.localScale());
    BreakingBox->SetTrigger(EXPLODE);
  }
  --boxCount;
  ++brokenBoxes;
  if (!undoing_) RecordBreak(box.Position);
  ProgressChanged();
  if (deferBoxHints_) deferredBreaks_.push_back(box.Position);
  else CheckBoxHint(box.Position);
  {
    char line[32] = "Box Count: ";
    constexpr std::size_t PREFIX = sizeof("Box Count: ") - 1;
    const auto end = std::to_chars(line + PREFIX, line + sizeof line, boxCount).ptr;
    Engine::Log::Info(std::string_view(line, static_cast<std::size_t>(end - line)));
  }
  if (boxCount > 0 || won_) return;
  AudioManager::PlaySound(FinishSound, 0.0f);
  AudioManager::PlayMusic(WinMusic);
  WinGameRoutine();
}

void StageManager::CheckBoxHint(glm::ivec3 p) {
  // A row is greyed once only its object blocks stand in it. The broken block is not counted;
  // a block hidden by a handle still stands, so its row count stays true while it is hidden
  // and it shows its row's greying when it comes back.
  for (int axis = 0; axis < 3; ++axis) {
    glm::ivec3 c = p;
    for (c[axis] = 0; c[axis] < size_[axis]; ++c[axis]) {
      PicBox* b = matrix[Index(c.x, c.y, c.z)];
      if (b->IsBroken) continue;
      if (--b->BoxCount[axis] == b->hints[axis] % HINT_BREAK) b->DisableHints(axis);
    }
  }
}

void StageManager::OnBoxHurt() {
  GameAnalytics::TakeDamage(TimeNow(), brokenBoxes, CurrentLives);
  AudioManager::PlaySound(HurtAudio, 0.0f);
  --CurrentLives;
  UpdateLifeHud();
  ProgressChanged();
  if (camera && !ComfortSettings::ReduceMotion())
    Engine::DOShakePosition(camera->transform(), SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true);
  if (CurrentLives != 0) return;
  finalTime_ = TimeNow();
  SaveProgress();  // a lost stage starts fresh
  GameAnalytics::CompletedLevel(State->Stage, *finalTime_, false);
  if (gameInput) gameInput->DisableHud();
  if (GameOverScreen) {
    GameOverScreen->gameObject().SetActive(true);
    GameOverScreen->alpha = 0.0f;
    Engine::DOFade(*GameOverScreen, 1.0f, GAME_OVER_FADE);
  }
}

void StageManager::UpdateLifeHud() {
  if (HealthBar) HealthBar->SetValue(static_cast<float>(CurrentLives));
}

void StageManager::ClearZeros() {
  // Every break runs the ordinary rules, and the loop goes on after a win on the way. Only
  // the counting of rows waits for the end of the loop (nothing in it reads the counts).
  deferredBreaks_.clear();
  deferBoxHints_ = true;
  zerosUsed_ = true;
  ProgressChanged();
  BeginStep();
  undoSteps_.back().clearZeros = true;
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    PicBox* b = matrix[i];
    // Hidden blocks are left alone: the player clears what they can see.
    if (!b || !b->gameObject().activeSelf()) continue;
    if (b->hints.x == 0 || b->hints.y == 0 || b->hints.z == 0) b->Break();
  }
  EndStep();
  deferBoxHints_ = false;
  CheckDeferredBoxHints();
}

// What CheckBoxHint would have done for each break of clear zeros, in order, worked out row
// by row: a block stepped its count down once for each break in its row while it stood, and
// its row greyed if one of those steps landed on the hint. At a break, a block broken by
// clear zeros stood if it was broken later; any other block if it stands now. One pass over
// the rows instead of thousands of breaks times sixty blocks spread over the heap.
void StageManager::CheckDeferredBoxHints() {
  std::vector<glm::ivec3> breaks;
  breaks.swap(deferredBreaks_);
  if (breaks.empty() || matrix.empty()) return;
  constexpr int NOT_BROKEN = std::numeric_limits<int>::max();
  std::vector<int> brokenAt(matrix.size(), NOT_BROKEN);
  for (std::size_t k = 0; k < breaks.size(); ++k)
    brokenAt[Index(breaks[k].x, breaks[k].y, breaks[k].z)] = static_cast<int>(k);
  for (int axis = 0; axis < 3; ++axis) {
    const int length = size_[axis];
    const int a = axis == 0 ? 1 : 0, b = axis == 2 ? 1 : 2;  // the two axes naming a row
    for (int i = 0; i < size_[a]; ++i)
      for (int j = 0; j < size_[b]; ++j) {
        glm::ivec3 c{0};
        c[a] = i;
        c[b] = j;
        int orders[MAX_STAGE_SIZE];
        int broken = 0;
        for (int n = 0; n < length && n < MAX_STAGE_SIZE; ++n) {
          c[axis] = n;
          if (const int at = brokenAt[Index(c.x, c.y, c.z)]; at != NOT_BROKEN) orders[broken++] = at;
        }
        if (broken == 0) continue;
        for (int n = 0; n < length && n < MAX_STAGE_SIZE; ++n) {
          c[axis] = n;
          PicBox* box = matrix[Index(c.x, c.y, c.z)];
          if (!box) continue;
          const int at = brokenAt[Index(c.x, c.y, c.z)];
          int steps = 0;
          if (at == NOT_BROKEN) {
            if (box->IsBroken) continue;  // broken before; a hidden block still stands
            steps = broken;
          } else {
            for (int k = 0; k < broken; ++k) steps += orders[k] < at;
          }
          if (steps == 0) continue;
          int& count = box->BoxCount[axis];
          const int hint = box->hints[axis] % HINT_BREAK;
          const bool greys = hint < count && hint >= count - steps;
          count -= steps;
          if (!greys) continue;
          box->DisableHints(axis);
        }
      }
  }
}

}  // namespace Game::Scripts
