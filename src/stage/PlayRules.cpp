// What a block's report means for the stage: sounds, the break effect, the count of blocks
// still to break, greying of solved rows, lives, and clearing the rows whose hint is zero.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "platform/Animator.h"
#include "platform/Camera.h"
#include "platform/Fader.h"
#include "platform/Log.h"
#include "platform/Tween.h"
#include "platform/ui/Slider.h"
#include "shell/AudioManager.h"
#include "shell/GameAnalytics.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
constexpr float SHAKE_DURATION = 0.5f;
constexpr glm::vec3 SHAKE_STRENGTH{0.03f, 0.03f, 0.03f};
constexpr int SHAKE_VIBRATO = 10;
constexpr float SHAKE_RANDOMNESS = 90.0f;
constexpr float GAME_OVER_FADE = 5.0f;
}  // namespace

Engine::TimeSpan StageManager::TimeNow() const { return Engine::Clock::UtcNow() - startTime; }

void StageManager::OnBoxPainted(bool painted) {
  AudioManager::PlaySound(painted ? PaintOnAudio : PaintOffAudio, 0.0f);
}

void StageManager::OnBoxBroken(PicBox& box) {
  AudioManager::PlaySound(BreakAudio, 0.0f);
  if (BreakingBox) {
    auto& effect = BreakingBox->transform();
    effect.SetPosition(box.transform().position());
    effect.SetLocalScale(box.transform().localScale());
    BreakingBox->SetTrigger(EXPLODE);
  }
  --boxCount;
  ++brokenBoxes;
  if (deferBoxHints_) deferredBreaks_.push_back(box.Position);
  else CheckBoxHint(box.Position);
  Engine::Log::Info("Box Count: " + std::to_string(boxCount));
  if (boxCount > 0 || won_) return;
  AudioManager::PlaySound(FinishSound, 0.0f);
  AudioManager::PlayMusic(WinMusic);
  WinGameRoutine();
}

void StageManager::CheckBoxHint(glm::ivec3 p) {
  // A row is greyed once only its object blocks stand in it. The broken block is already
  // inactive, and hidden blocks are not present, so neither is counted.
  for (int x = 0; x < size_.x; ++x) {
    PicBox* b = matrix[Index(x, p.y, p.z)];
    if (!b->gameObject().activeSelf()) continue;
    if (--b->BoxCount.x == b->hints.x % HINT_BREAK) b->DisableHintsX();
  }
  for (int y = 0; y < size_.y; ++y) {
    PicBox* b = matrix[Index(p.x, y, p.z)];
    if (!b->gameObject().activeSelf()) continue;
    if (--b->BoxCount.y == b->hints.y % HINT_BREAK) b->DisableHintsY();
  }
  for (int z = 0; z < size_.z; ++z) {
    PicBox* b = matrix[Index(p.x, p.y, z)];
    if (!b->gameObject().activeSelf()) continue;
    if (--b->BoxCount.z == b->hints.z % HINT_BREAK) b->DisableHintsZ();
  }
}

void StageManager::OnBoxHurt() {
  GameAnalytics::TakeDamage(TimeNow(), brokenBoxes, CurrentLives);
  AudioManager::PlaySound(HurtAudio, 0.0f);
  --CurrentLives;
  UpdateLifeHud();
  if (camera)
    Engine::DOShakePosition(camera->transform(), SHAKE_DURATION, SHAKE_STRENGTH, SHAKE_VIBRATO, SHAKE_RANDOMNESS, true);
  if (CurrentLives != 0) return;
  GameAnalytics::CompletedLevel(State->Stage, Engine::Clock::UtcNow() - startTime, false);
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
  for (std::size_t i = 0; i < matrix.size(); ++i) {
    PicBox* b = matrix[i];
    if (!b || !b->gameObject().activeSelf()) continue;
    if (b->hints.x == 0 || b->hints.y == 0 || b->hints.z == 0) b->Break();
  }
  deferBoxHints_ = false;
  CheckDeferredBoxHints();
}

// CheckBoxHint for each break of clear zeros, in order, on a compact copy of the blocks'
// counts: thousands of breaks times sixty blocks each, read from a few arrays instead of
// from the blocks spread over the heap. At a break, a block broken by clear zeros stood if
// it was broken later; any other block if it stands now.
void StageManager::CheckDeferredBoxHints() {
  std::vector<glm::ivec3> breaks;
  breaks.swap(deferredBreaks_);
  if (breaks.empty() || matrix.empty()) return;
  constexpr int NOT_BROKEN = std::numeric_limits<int>::max();
  const std::size_t cells = matrix.size();
  std::vector<int> brokenAt(cells, NOT_BROKEN);
  for (std::size_t k = 0; k < breaks.size(); ++k) brokenAt[Index(breaks[k].x, breaks[k].y, breaks[k].z)] = static_cast<int>(k);
  std::vector<glm::ivec3> count(cells), target(cells);
  std::vector<std::uint8_t> standing(cells), greyed(cells, 0);
  for (std::size_t i = 0; i < cells; ++i) {
    const PicBox* b = matrix[i];
    if (!b) continue;
    standing[i] = b->gameObject().activeSelf();
    count[i] = b->BoxCount;
    target[i] = glm::ivec3(b->hints.x % HINT_BREAK, b->hints.y % HINT_BREAK, b->hints.z % HINT_BREAK);
  }
  auto visit = [&](std::size_t m, int k, int axis) {
    const bool stood = brokenAt[m] == NOT_BROKEN ? standing[m] != 0 : brokenAt[m] > k;
    if (!matrix[m] || !stood) return;
    if (--count[m][axis] == target[m][axis]) greyed[m] |= static_cast<std::uint8_t>(1 << axis);
  };
  for (std::size_t k = 0; k < breaks.size(); ++k) {
    const glm::ivec3 p = breaks[k];
    const int at = static_cast<int>(k);
    for (int x = 0; x < size_.x; ++x) visit(Index(x, p.y, p.z), at, 0);
    for (int y = 0; y < size_.y; ++y) visit(Index(p.x, y, p.z), at, 1);
    for (int z = 0; z < size_.z; ++z) visit(Index(p.x, p.y, z), at, 2);
  }
  for (std::size_t i = 0; i < cells; ++i) {
    PicBox* b = matrix[i];
    if (!b) continue;
    b->BoxCount = count[i];
    if (greyed[i] & 1) b->DisableHintsX();
    if (greyed[i] & 2) b->DisableHintsY();
    if (greyed[i] & 4) b->DisableHintsZ();
  }
}

}  // namespace Game::Scripts
