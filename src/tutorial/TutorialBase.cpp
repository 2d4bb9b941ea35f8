#include "tutorial/TutorialBase.h"

#include <utility>

#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/io/Preferences.h"
#include "platform/core/Transform.h"
#include "platform/time/Tween.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"
#include "model/PersistentState.h"
#include "tutorial/TutorialObject.h"
#include "shell/ComfortSettings.h"

namespace Game::Scripts {

namespace {

constexpr glm::vec3 MASCOT_PUNCH{0.1f, 0.1f, 0.1f};
constexpr float MASCOT_PUNCH_SECONDS = 1.0f;
constexpr int MASCOT_PUNCH_VIBRATO = 5;
constexpr float MASCOT_PUNCH_ELASTICITY = 2.0f;  // counts as 1

void PlayVoice(const Engine::AudioClipRef& clip, float start) {
  if (clip) AudioManager::PlaySound(clip, start);
}

}  // namespace

void TutorialBase::BaseStart() {
  if (TutorialText) TutorialText->text.clear();
  if (TutorialCanvasGroup) TutorialCanvasGroup->gameObject().SetActive(false);
  if (TutorialStepButton) {
    TutorialStepButton->onClick.Subscribe(Engine::WhileAlive(*this, &TutorialBase::ButtonAction));
    TutorialStepButton->gameObject().SetActive(false);
  }
  if (BubbleButton) BubbleButton->onClick.Subscribe(Engine::WhileAlive(*this, &TutorialBase::Hurry));
  if (SkipButton) SkipButton->onClick.Subscribe(Engine::WhileAlive(*this, &TutorialBase::RequestSkip));
}

void TutorialBase::Update() {
  const Engine::Input& input = world().input();
  if (!input.GetKeyDown(Engine::Key::Space) && !input.GetKeyDown(Engine::Key::Return)) return;
  if (inputTaken()) return;
  // One press does one thing: while a line is typing it completes the line, and a later press
  // advances the tutorial.
  if (typing()) {
    Hurry();
  } else if (buttonAction && TutorialStepButton && TutorialStepButton->gameObject().activeInHierarchy()) {
    TutorialStepButton->Click();
  }
}

void TutorialBase::SpeakAction(const std::string& message, const Engine::AudioClipRef& voice, bool stop,
                               std::function<void()> next) {
  auto speech = std::make_shared<Speech>(Speech{message, voice, stop, std::move(next)});
  if (previousText) {
    // Straight into the open bubble; the first frame of typing shows the empty line.
    SpeakStep(speech);
    return;
  }
  if (TutorialText) TutorialText->text.clear();
  auto self = WeakSelf<TutorialBase>();
  Engine::DOFade(*TutorialCanvasGroup, 1.0f, FadeDuration).SetLink(*this).OnComplete([self, speech] {
    if (auto me = self.lock()) me->SpeakStep(speech);
  });
  // At once, not when the fade ends: a second line asked for during the fade types into it.
  previousText = true;
}

void TutorialBase::SpeakStep(const std::shared_ptr<Speech>& speech) {
  PlayVoice(speech->voice, VoiceStart);
  auto self = WeakSelf<TutorialBase>();
  typingRoutine = Engine::StartRoutine(*this, WriteText(speech->message, [self, speech] {
                                         if (auto me = self.lock())
                                           me->SetButtonAction([self, speech] {
                                             if (auto me2 = self.lock()) me2->CloseStep(speech);
                                           });
                                       }));
}

// Without stop, the next step runs with the bubble still open. With stop, previousText is reset
// first, so a later SpeakAction fades the bubble in again, and the next step waits for the
// fade-out.
void TutorialBase::CloseStep(const std::shared_ptr<Speech>& speech) {
  if (!speech->stop) {
    if (speech->next) speech->next();
    return;
  }
  previousText = false;
  Engine::DOFade(*TutorialCanvasGroup, 0.0f, FadeDuration).SetLink(*this).OnComplete([speech] {
    if (speech->next) speech->next();
  });
}

void TutorialBase::SetButtonAction(std::function<void()> action) {
  Engine::Button* button = TutorialStepButton;
  buttonAction = [button, action = std::move(action)] {
    // Hidden before the action runs, so the button is not left showing while the next line types.
    if (button) button->gameObject().SetActive(false);
    if (action) action();
  };
  if (button) button->gameObject().SetActive(true);
}

void TutorialBase::ButtonAction() {
  // Taken out before it runs, so that a step it starts may store the next one.
  std::function<void()> action = std::move(buttonAction);
  // A moved-from std::function has an unspecified value, and Update tests buttonAction, so it is
  // emptied explicitly.
  buttonAction = nullptr;
  if (action) action();
}

void TutorialBase::Hurry() {
  // Only sets a flag, which WriteText reads after its next end-of-frame wait.
  if (typing()) hurry_ = true;
}

// Our end-of-frame wait comes before the frame is drawn, so a prefix set when the wait ends
// is what that frame shows: prefix 0 is shown in the frame the typing starts, prefix i in the
// i-th frame after it, and the end callback runs in the frame that first shows the whole line.
Engine::Routine TutorialBase::WriteText(std::string text, std::function<void()> endCallback) {
  if (Mascot && !ComfortSettings::ReduceMotion())
    Engine::DOPunchScale(Mascot->transform(), MASCOT_PUNCH, MASCOT_PUNCH_SECONDS, MASCOT_PUNCH_VIBRATO,
                         MASCOT_PUNCH_ELASTICITY);
  hurry_ = false;
  const Engine::WaitForEndOfFrame endOfFrame;
  // The label reads the line as written; where it breaks is the layout's business, decided
  // for the whole line from the first character on.
  if (TutorialText) {
    TutorialText->text.clear();
    TutorialText->wrapAs = text;
  }
  co_await endOfFrame;
  for (std::size_t i = 1; i <= text.size(); ++i) {
    co_await endOfFrame;
    if (hurry_) i = text.size();
    if (TutorialText) TutorialText->text.assign(text, 0, i);
  }
  hurry_ = false;
  if (endCallback) endCallback();
}

void TutorialBase::RequestSkip() {
  if (ended_) return;
  if (!ConfirmSkip) {
    Skip();
    return;
  }
  ConfirmSkip(Engine::WhileAlive(*this, &TutorialBase::Skip));
}

void TutorialBase::Skip() {
  // Tested again here because the tutorial may have ended while the confirmation was open.
  if (ended_) return;
  ended_ = true;
  GameAnalytics::TutorialEnded();
  LoadSceneManager::LoadScene(END_SCENE);
}

void TutorialBase::EndTutorial(float seconds) {
  if (ended_) return;
  ended_ = true;
  GameAnalytics::TutorialEnded();
  // Played to its end, not skipped: the tutorial world marks it done.
  Engine::Preferences::SetInt(DoneKey(world().activeScene().name()), 1);
  if (auto state = PersistentState::Shared()) state->FinishedTutorial = world().activeScene().name();
  Engine::DOFade(*Fade, 1.0f, seconds).SetLink(*this).OnComplete([] { LoadSceneManager::LoadScene(END_SCENE); });
}

// Queues the break followed by its pause. The block is copied into the callback, and the weak
// reference lets the sequence pass over an object that is gone.
void TutorialBase::Break(Engine::Sequence& sequence, TutorialObject& ob, int x, int y, int z, float interval) {
  const glm::ivec3 block{x, y, z};
  auto target = ob.WeakSelf<TutorialObject>();
  sequence.AppendCallback([target, block] {
    if (auto o = target.lock()) o->BreakBlock(block);
  });
  sequence.AppendInterval(interval);
}

void TutorialBase::Paint(Engine::Sequence& sequence, TutorialObject& ob, int x, int y, int z, float interval) {
  const glm::ivec3 block{x, y, z};
  auto target = ob.WeakSelf<TutorialObject>();
  sequence.AppendCallback([target, block] {
    if (auto o = target.lock()) o->PaintBlock(block, true);
  });
  sequence.AppendInterval(interval);
}

void TutorialBase::Rotate(Engine::Sequence& sequence, Engine::Transform& tr, float x, float y, float z, float t,
                          float interval) {
  sequence.Append(Engine::DORotate(tr, glm::vec3(x, y, z), t));
  // The pause follows the turn, so a turn of 0.6 with an interval of 0.3 takes 0.9 seconds in the
  // sequence.
  sequence.AppendInterval(interval);
}

}  // namespace Game::Scripts
