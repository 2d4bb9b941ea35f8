// After the last wrong block: record the time, lock the input, turn the grid to its
// presentation angle and, behind a short fade, put the finished model in its place.
#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "platform/physics/BoxCollider.h"
#include "platform/ui/Fader.h"
#include "platform/io/Log.h"
#include "platform/time/Tween.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"
#include "solver/ParTime.h"
#include "shell/GameAnalytics.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
constexpr glm::vec3 PRESENTATION_ANGLES{-22.0f, 44.0f, -20.0f};
constexpr float TURN_DURATION = 2.0f;
constexpr float FADE_DURATION = 0.5f;
}  // namespace

void StageManager::WinGameRoutine() {
  won_ = true;
  // One elapsed value for both the report and the record.
  const Engine::TimeSpan elapsed = TimeNow();
  wonSeconds_ = elapsed.TotalSeconds();
  GameAnalytics::CompletedLevel(State->Stage, elapsed, true);
  parSeconds_ = stage ? Solver::ParTimeOf(*stage) : 0;
  wonStars_ = PersistentState::STAR_WON | (CurrentLives >= MaxLives ? PersistentState::STAR_NO_LIFE_LOST : 0) |
              (wonSeconds_ <= parSeconds_ ? PersistentState::STAR_WITHIN_PAR : 0);
  // A stage tried from the editor before it has a name keeps no record.
  if (const std::string key = State->RecordKey(); !key.empty()) {
    starsBefore_ = State->Stars(key);
    State->SetLevelRecord(key, elapsed.TotalSeconds());
    State->KeepStars(key, wonStars_);
  }
  finalTime_ = elapsed;
  SaveProgress();  // a won stage starts fresh

  if (InputBlocker) InputBlocker->SetActive(true);
  if (gameInput) {
    if (gameInput->HandlerX) gameInput->HandlerX->SetActive(false);
    if (gameInput->HandlerZ) gameInput->HandlerZ->SetActive(false);
    if (gameInput->HandlerY) gameInput->HandlerY->SetActive(false);
  }

  auto self = WeakSelf<StageManager>();
  Engine::Sequence sequence(world());
  sequence.Append(Engine::DORotate(transform(), PRESENTATION_ANGLES, TURN_DURATION));
  sequence.AppendCallback([self] {
    auto me = self.lock();
    if (!me || !me->FadeScreen) return;
    me->FadeScreen->gameObject().SetActive(true);
    me->FadeScreen->alpha = 0.0f;
  });
  if (FadeScreen) sequence.Append(Engine::DOFade(*FadeScreen, 1.0f, FADE_DURATION));
  sequence.AppendCallback(Engine::WhileAlive(*this, &StageManager::ReplaceBlocksByFinishedModel));
  if (FadeScreen) sequence.Append(Engine::DOFade(*FadeScreen, 0.0f, FADE_DURATION));
  sequence.AppendCallback([self] {
    auto me = self.lock();
    if (!me) return;
    if (me->FadeScreen) me->FadeScreen->gameObject().SetActive(false);
    if (me->InputBlocker) me->InputBlocker->SetActive(false);
    AudioManager::PlaySound(me->WinSound, 0.0f);
    me->WonSequenceEnded.Raise();
  });
  sequence.SetEase(Engine::Ease::Linear).SetSpeedBased(true).SetLink(gameObject());
}

void StageManager::ReplaceBlocksByFinishedModel() {
  if (finishedModelTemplate_) {
    for (const auto& child : gameObject().children()) world().Destroy(*child);
    matrix.clear();
    finishedModel_ = &world().Instantiate(*finishedModelTemplate_, &gameObject());
  } else {
    // Without a model the object stays as blocks: the standing ones, all shown again since
    // the handles that could bring hidden slices back are gone. Like the model they take no
    // taps: the stage is over, and a hammer on them would cost lives after the win.
    if (!stage || !stage->FinishedModel.empty())
      Engine::Log::Error("No finished model for stage " + State->Stage + ": the object stays as blocks");
    for (PicBox* b : matrix) {
      if (!b || b->IsBroken) continue;
      b->gameObject().SetActive(true);
      if (auto* collider = b->gameObject().GetComponent<Engine::BoxCollider>()) collider->SetEnabled(false);
    }
  }
  if (gameInput) gameInput->GameFinished();
}

}  // namespace Game::Scripts
