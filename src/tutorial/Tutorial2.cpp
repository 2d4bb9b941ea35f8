/*
 * Runs a scripted lesson as a chain of steps: each step speaks a line, starts a tween or opens an
 * exercise, and names the next step as its completion. An exercise has no fixed end; its gesture
 * handler adds to TutorialProgress, and the event that fills the bar unsubscribes the handlers and
 * schedules the next line. The optional ids record which handlers are live, so they also tell
 * which phase the script is in. Rotation outlasts the phases, so the blocks keep their attitude
 * from one exercise to the next.
 */
#include "tutorial/Tutorial2.h"

#include <algorithm>
#include <cmath>

#include "input/GestureManager.h"
#include "platform/time/Animator.h"
#include "platform/render/Camera.h"
#include "platform/time/DelayedCall.h"
#include "platform/ui/Fader.h"
#include "platform/input/Gestures.h"
#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/core/Transform.h"
#include "platform/time/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "shell/AudioManager.h"
#include "shell/GameAnalytics.h"
#include "tutorial/TutorialBox.h"

namespace Game::Scripts {

const int Tutorial2::explode = Engine::Animator::StringToHash("Explode");

namespace {

constexpr float GROW_SECONDS = 1.0f;
constexpr float PAUSE_SECONDS = 1.0f;  // after an exercise, and after the tool switch
constexpr float END_FADE_SECONDS = 1.0f;
// Length of the ray cast from the camera through a tap; a block further away than this cannot be
// hit.
constexpr float TAP_REACH = 100.0f;
constexpr float PIXELS_PER_DEGREE = 3.0f;
constexpr float MAX_TILT = 90.0f;
// A place far from the scene where the break effect waits until the first block is broken.
const glm::vec3 HIDDEN_EFFECT{100000.0f, 100000.0f, 100000.0f};

// An unset clip is skipped, so a scene may leave a sound out.
void Play(const Engine::AudioClipRef& clip) {
  if (clip) AudioManager::PlaySound(clip, 0.0f);
}

}  // namespace

// Sets the state the script builds on before the first line is spoken. The blocks stay active but
// at scale zero, which is where the tween in GrowBlocks starts from.
void Tutorial2::Start() {
  BaseStart();
  GameAnalytics::TutorialStarted();
  TutorialCanvasGroup->gameObject().SetActive(true);
  TutorialCanvasGroup->SetAlpha(0.0f);
  Blocks->transform().SetLocalScale(glm::vec3(0.0f));
  ProgressSlider->gameObject().SetActive(false);
  if (ToolArrow) ToolArrow->SetActive(false);
  // Out of sight, not switched off.
  if (BreakAnimation) BreakAnimation->transform().SetPosition(HIDDEN_EFFECT);
  Line1();
}

void Tutorial2::Update() {
  TutorialBase::Update();
  const Engine::Input& input = world().input();
  // breakClickId_ is set only between ToolSwitch and ToolSwitched, so it serves as the sign that
  // the script is waiting for the switch. At other times the keys do nothing here.
  if (!breakClickId_ || inputTaken()) return;
  if (!input.GetKeyDown(Engine::Key::Space) && !input.GetKeyDown(Engine::Key::Tab)) return;
  // Goes through the button's own click instead of calling ToolSwitched, so key and pointer share
  // one path.
  if (BreakButton && BreakButton->gameObject().activeInHierarchy()) BreakButton->Click();
}

// --- the script ---

void Tutorial2::Line1() {
  SpeakAction("Hello and welcome to the second part of the tutorial!", MascotVoice1, false, Then(&Tutorial2::Line2));
}

void Tutorial2::Line2() {
  SpeakAction("Here we will learn the basic game controls!", MascotVoice2, true, Then(&Tutorial2::GrowBlocks));
}

void Tutorial2::GrowBlocks() {
  Engine::DOScale(Blocks->transform(), 1.0f, GROW_SECONDS).SetLink(*this).OnComplete(Then(&Tutorial2::Line4));
}

void Tutorial2::Line4() {
  SpeakAction("Slide the screen in order to turn the object around!", MascotVoice1, true,
              Then(&Tutorial2::RotateExercise));
}

void Tutorial2::RotateExercise() {
  TutorialProgress = 0.0f;
  ProgressSlider->gameObject().SetActive(true);
  ProgressSlider->SetValue(0.0f);
  Ask("Drag to turn the blocks");
  // No tap handler is subscribed yet, so blocks cannot be broken while the player practises
  // turning.
  SubscribeDrag(rotateTutorialId_, &Tutorial2::RotateTutorial);
}

void Tutorial2::Line6() {
  ProgressSlider->gameObject().SetActive(false);
  SpeakAction("Nice!", MascotVoice1, false, Then(&Tutorial2::Line7));
}

void Tutorial2::Line7() {
  SpeakAction("Now we are going to break some blocks. Tap the blocks to break them all!", MascotVoice3, true,
              Then(&Tutorial2::BreakExercise));
}

void Tutorial2::BreakExercise() {
  ProgressSlider->gameObject().SetActive(true);
  TutorialProgress = 0.0f;
  ProgressSlider->SetValue(0.0f);
  Ask("Tap blocks to break them");
  // Turning stays possible while breaking, because blocks at the back have to be brought round to
  // be tapped. This uses the faster handler, which does not touch the progress bar.
  SubscribeDrag(rotateNormalId_, &Tutorial2::RotateNormal);
  SubscribeTap(tapBreakId_, &Tutorial2::TapBreakTutorial);
}

void Tutorial2::Line9() {
  ProgressSlider->gameObject().SetActive(false);
  SpeakAction("Good! Breaking boxes is what makes you solve the puzzles!", MascotVoice3, false,
              Then(&Tutorial2::Line10));
}

void Tutorial2::Line10() {
  // Breaking only switched the boxes off, so the ones in this list can be brought back here for
  // the paint exercise.
  for (TutorialBox* box : TutorialBoxes1)
    if (box) box->gameObject().SetActive(true);
  SpeakAction("Now click the button on the lower part of the screen to switch the current tool.", MascotVoice3, true,
              Then(&Tutorial2::ToolSwitch));
}

void Tutorial2::ToolSwitch() {
  // TapBreakTutorial dropped this handler when its bar was full; it is taken up again so the
  // player can turn the blocks while looking for the button.
  SubscribeDrag(rotateNormalId_, &Tutorial2::RotateNormal);
  BreakButton->gameObject().SetActive(true);
  if (ToolArrow) ToolArrow->SetActive(true);
  if (!breakClickId_) breakClickId_ = BreakButton->onClick.Subscribe(Then(&Tutorial2::ToolSwitched));
}

void Tutorial2::ToolSwitched() {
  // Clearing the id as well as unsubscribing matters: Update tests it, and ToolSwitch would not
  // subscribe again while it is set.
  if (breakClickId_) BreakButton->onClick.Unsubscribe(*breakClickId_);
  breakClickId_.reset();
  if (ToolArrow) ToolArrow->SetActive(false);
  if (Background) Background->material = PaintBackground;
  BreakButton->gameObject().SetActive(false);
  PaintButton->gameObject().SetActive(true);
  // Turning rests during the pause and the next line; PaintExercise subscribes it again.
  UnsubscribeDrag(rotateNormalId_);
  After(PAUSE_SECONDS, &Tutorial2::Line13);
}

void Tutorial2::Line13() {
  SpeakAction("Noticed how the background changed? Now click the blocks to paint them.", MascotVoice3, true,
              Then(&Tutorial2::PaintExercise));
}

void Tutorial2::PaintExercise() {
  SubscribeDrag(rotateNormalId_, &Tutorial2::RotateNormal);
  ProgressSlider->gameObject().SetActive(true);
  TutorialProgress = 0.0f;
  ProgressSlider->SetValue(0.0f);
  Ask("Tap blocks to paint them");
  SubscribeTap(tapPaintId_, &Tutorial2::TapPaintTutorial);
}

void Tutorial2::Line15() {
  ProgressSlider->gameObject().SetActive(false);
  SpeakAction("Yay! Painted blocks are protected from breaking tool.", MascotVoice3, false, Then(&Tutorial2::Line16));
}

// The line ended in a stray "s" after the exclamation mark; the mascot says it without.
void Tutorial2::Line16() {
  SpeakAction("And that concludes the basic controls tutorial. See you next time!", MascotVoice2, true,
              Then(&Tutorial2::Leave));
}

void Tutorial2::Leave() { EndTutorial(END_FADE_SECONDS); }

// --- the exercises ---

void Tutorial2::RotateObject(Engine::Transform& obj, glm::vec2 movement) {
  Rotation.x += movement.y / PIXELS_PER_DEGREE;
  Rotation.y -= movement.x / PIXELS_PER_DEGREE;
  Rotation.x = std::clamp(Rotation.x, -MAX_TILT, MAX_TILT);
  // The rotation is rebuilt from identity out of the two stored angles on each call, so small
  // errors do not pile up and no roll creeps in. Tilt is applied before turn; swapping them would
  // give a different attitude.
  obj.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  obj.Rotate(glm::vec3(1.0f, 0.0f, 0.0f), Rotation.x);
  obj.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), Rotation.y);
}

void Tutorial2::RotateTutorial(Engine::DragGesture& drag) {
  if (inputTaken()) return;
  const glm::vec2 d = drag.DeltaPosition();
  RotateObject(Blocks->transform(), d);
  // Both directions add up and moving back counts too: a delta of (30, -20) adds 50 / 5000 = 0.01.
  TutorialProgress += (std::abs(d.x) + std::abs(d.y)) / ROTATE_PIXELS;
  ShowProgress();
  // The handler is removed before the pause starts; otherwise a drag during that second would
  // schedule Line6 again.
  if (TutorialProgress > 1.0f) {
    Play(Succes);
    UnsubscribeDrag(rotateTutorialId_);
    After(PAUSE_SECONDS, &Tutorial2::Line6);
  }
}

// Three times as far per pixel as in the rotate exercise, the tilt clamped after each turn.
void Tutorial2::RotateNormal(Engine::DragGesture& drag) {
  if (inputTaken()) return;
  const glm::vec2 d = drag.DeltaPosition();
  // With the tilt at 80 and a vertical delta of 15, the three passes give 85, 90 and 90.
  for (int i = 0; i < 3; ++i) RotateObject(Blocks->transform(), d);
}

TutorialBox* Tutorial2::TappedBox(Engine::TapGesture& tap) {
  Engine::Log::Info("Tapped");
  // A tap on a control (or on the popup) belongs to it, not to a block behind it.
  if (inputTaken() || Engine::UI::IsPointerOverUI(world(), tap.ScreenPosition())) return nullptr;
  Engine::RaycastHit hit;
  // Only the nearest hit counts, on whatever layer it lies: something without a TutorialBox in
  // front of a block makes the tap miss.
  if (!Camera || !Engine::Physics::Raycast(world(), Camera->ScreenPointToRay(tap.ScreenPosition()), TAP_REACH,
                                           Engine::ALL_LAYERS, &hit))
    return nullptr;
  Engine::Log::Info("Hit something");
  auto* box = hit.gameObject ? hit.gameObject->GetComponent<TutorialBox>() : nullptr;
  if (!box) return nullptr;
  Engine::Log::Info("It was a TutorialBox");
  return box;
}

void Tutorial2::TapBreakTutorial(Engine::TapGesture& tap) {
  TutorialBox* box = TappedBox(tap);
  if (!box) return;
  // Switched off, not destroyed, because Line10 may show the box again.
  box->gameObject().SetActive(false);
  if (BreakAnimation) {
    // The effect is moved to the broken block before it is triggered, so that it plays there and
    // not where it last stood.
    BreakAnimation->transform().SetPosition(box->transform().position());
    BreakAnimation->SetTrigger(explode);
  }
  Play(BreakSound);
  TutorialProgress += STEP_PROGRESS;
  ShowProgress();
  // 0.125 is exact in binary, so eight steps add up to exactly 1.0 and this test needs no
  // tolerance.
  if (TutorialProgress >= 1.0f) {
    Play(Succes);
    UnsubscribeDrag(rotateNormalId_);
    UnsubscribeTap(tapBreakId_);
    After(PAUSE_SECONDS, &Tutorial2::Line9);
  }
}

void Tutorial2::TapPaintTutorial(Engine::TapGesture& tap) {
  TutorialBox* box = TappedBox(tap);
  if (!box) return;
  // A second tap takes the paint off again.
  box->Painted = !box->Painted;
  Play(PaintSound);
  box->SetMaterial(box->Painted ? PaintMaterial : NormalMaterial);
  // Unpainting takes its step back, so the bar shows how many blocks are painted now, not how many
  // taps were made: three painted and one undone leave 0.25. Eight must be painted at the same
  // time to finish.
  TutorialProgress += box->Painted ? STEP_PROGRESS : -STEP_PROGRESS;
  ShowProgress();
  if (TutorialProgress >= 1.0f) {
    Play(Succes);
    UnsubscribeDrag(rotateNormalId_);
    UnsubscribeTap(tapPaintId_);
    After(PAUSE_SECONDS, &Tutorial2::Line15);
  }
}

void Tutorial2::ShowProgress() { ProgressSlider->SetValue(TutorialProgress); }

void Tutorial2::Ask(const char* task) {
  if (ExerciseLabel) ExerciseLabel->text = task;
}

// Linked to this object, so that the pending step does not outlive the tutorial.
void Tutorial2::After(float seconds, void (Tutorial2::*step)()) {
  Engine::DelayedCall(world(), seconds, Then(step)).SetLink(*this);
}

// --- subscriptions ---

void Tutorial2::SubscribeDrag(std::optional<int>& id, void (Tutorial2::*handler)(Engine::DragGesture&)) {
  // A set id means the handler is already subscribed, so a repeated call changes nothing. Without
  // a recognizer the id stays empty.
  if (id || !Gestures || !Gestures->DragGesture) return;
  // The callback holds a weak reference, so the subscription neither keeps the tutorial alive nor
  // calls into it once it is gone.
  auto self = WeakSelf<Tutorial2>();
  id = Gestures->DragGesture->Changed.Subscribe([self, handler](Engine::DragGesture& drag) {
    if (auto me = self.lock()) ((*me).*handler)(drag);
  });
}

void Tutorial2::SubscribeTap(std::optional<int>& id, void (Tutorial2::*handler)(Engine::TapGesture&)) {
  if (id || !Gestures || !Gestures->TapGesture) return;
  auto self = WeakSelf<Tutorial2>();
  id = Gestures->TapGesture->Tapped.Subscribe([self, handler](Engine::TapGesture& tap) {
    if (auto me = self.lock()) ((*me).*handler)(tap);
  });
}

void Tutorial2::UnsubscribeDrag(std::optional<int>& id) {
  if (id && Gestures && Gestures->DragGesture) Gestures->DragGesture->Changed.Unsubscribe(*id);
  // Cleared even when there is no recognizer left to unsubscribe from; a stale id would block the
  // next subscription through the same variable.
  id.reset();
}

void Tutorial2::UnsubscribeTap(std::optional<int>& id) {
  if (id && Gestures && Gestures->TapGesture) Gestures->TapGesture->Tapped.Unsubscribe(*id);
  id.reset();
}

}  // namespace Game::Scripts
