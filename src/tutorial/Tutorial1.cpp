/*
 * Runs the first tutorial as a chain of callbacks: each method speaks a line or starts an
 * animation and hands the next method to Then, so control returns to the engine between the links.
 * Opening lines lead to the demonstration object growing into view, two more lines introduce the
 * playthrough, and a single tween sequence plays it and swaps in the finished model. Closing lines
 * then end the tutorial. A link that never completes stops everything behind it.
 */
#include "tutorial/Tutorial1.h"

#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Tween.h"
#include "shell/GameAnalytics.h"
#include "tutorial/TutorialObject.h"

namespace Game::Scripts {

namespace {

using Step = Tutorial1::DemonstrationStep;
using Kind = Step::Kind;

Step Turn(float x, float y, float z, float seconds, float pause) { return {Kind::Turn, {x, y, z}, seconds, pause}; }
// A break or paint step keeps its cell in the same vector that holds a turn's angles, and its
// seconds are zero because only the Turn case uses them.
Step B(int x, int y, int z, float pause) { return {Kind::Break, glm::vec3(x, y, z), 0.0f, pause}; }
Step P(int x, int y, int z, float pause) { return {Kind::Paint, glm::vec3(x, y, z), 0.0f, pause}; }

const glm::vec3 SHOWN_ANGLES{-22.521f, 44.095f, -20.361f};
constexpr float GROW_SECONDS = 1.0f;
constexpr float END_FADE_SECONDS = 1.0f;

}  // namespace

// The scripted playthrough, built on the first call and shared afterwards. Its order matters: the
// steps are played exactly as listed, and the turns between them set the angle from which the
// following blocks are seen. Cells run from 0 to 2 in x and from 0 to 4 in y and z, so a different
// demonstration object needs a new list. The last turn ends within three degrees of SHOWN_ANGLES
// on each axis.
const std::vector<Step>& Tutorial1::Demonstration() {
  static const std::vector<Step> steps = {
      Turn(0.677f, 81.724f, -20.9f, 0.6f, 0.3f),
      B(2, 4, 1, 0.2f), B(1, 4, 1, 0.2f), B(0, 4, 1, 0.2f),
      Turn(7.248f, 60.868f, 16.606f, 0.5f, 0.3f),
      B(2, 0, 0, 0.1f), B(1, 0, 0, 0.1f), B(0, 0, 0, 0.1f), B(2, 1, 0, 0.1f), B(1, 1, 0, 0.1f), B(0, 1, 0, 0.1f),
      Turn(6.402f, 80.066f, 36.743f, 0.5f, 0.3f),
      B(2, 0, 3, 0.1f), B(1, 0, 3, 0.1f), B(0, 0, 3, 0.1f),
      Turn(4.258f, 181.228f, 0.634f, 0.5f, 0.3f),
      B(1, 4, 4, 0.1f), B(1, 4, 3, 0.1f), B(1, 4, 2, 0.1f), B(1, 4, 0, 0.1f),
      B(1, 0, 4, 0.1f), B(1, 0, 3, 0.1f), B(1, 0, 2, 0.1f), B(1, 0, 1, 0.1f),
      Turn(-0.571f, 91.127f, -28.159f, 0.5f, 0.3f),
      P(2, 4, 2, 0.2f), P(2, 3, 2, 0.2f), P(2, 2, 2, 0.2f), P(2, 1, 2, 0.2f), P(2, 0, 2, 0.4f),
      B(2, 4, 0, 0.1f), B(2, 4, 3, 0.1f), B(2, 4, 4, 0.3f), B(2, 3, 0, 0.1f), B(2, 3, 4, 0.4f),
      P(2, 2, 0, 0.1f), P(2, 2, 1, 0.1f), P(2, 2, 2, 0.3f), B(2, 2, 4, 0.1f), B(2, 2, 3, 0.4f),
      P(2, 0, 4, 0.1f), P(2, 1, 4, 0.1f), P(2, 1, 3, 0.1f), B(2, 1, 1, 0.1f), P(2, 0, 1, 0.1f),
      P(2, 3, 1, 0.1f), B(2, 3, 3, 0.1f),
      Turn(13.54f, 245.463f, 24.933f, 0.6f, 0.3f),
      P(0, 3, 2, 0.1f), B(0, 3, 4, 0.1f), B(0, 3, 0, 0.1f), B(0, 4, 4, 0.1f), P(0, 1, 4, 0.1f),
      P(0, 1, 3, 0.1f), P(0, 1, 2, 0.1f), B(0, 1, 1, 0.1f), P(0, 0, 1, 0.1f), P(0, 2, 1, 0.1f),
      P(0, 3, 1, 0.3f), B(0, 2, 4, 0.1f), P(0, 0, 4, 0.1f), B(0, 4, 3, 0.1f), B(0, 3, 3, 0.1f),
      B(0, 2, 3, 0.1f), P(0, 2, 2, 0.1f), P(0, 2, 0, 0.1f), B(0, 4, 0, 0.1f), P(0, 4, 2, 0.1f),
      P(0, 0, 2, 0.1f), B(1, 3, 4, 0.1f), B(1, 1, 1, 0.1f), B(1, 3, 3, 0.1f), B(1, 2, 3, 0.1f),
      B(1, 3, 0, 0.1f),
      Turn(-20.786f, 47.042f, -19.443f, 0.6f, 0.5f),
  };
  return steps;
}

// The grid and the finished model both start hidden; ShowDemonstrationObject and the swap in
// TutorialStep2 bring them out. The canvas group is made active but fully transparent before the
// first line is spoken.
void Tutorial1::Start() {
  BaseStart();
  GameAnalytics::TutorialStarted();
  if (TutorialDog) TutorialDog->gameObject().SetActive(false);
  if (TutorialDogDone) TutorialDogDone->SetActive(false);
  TutorialCanvasGroup->gameObject().SetActive(true);
  TutorialCanvasGroup->SetAlpha(0.0f);
  TutorialStep1();
}

void Tutorial1::TutorialStep1() {
  // The flag is false here because another line follows directly. It is true on the last line of
  // each run, before an animation or the end: Line2, Line6 and Line10.
  SpeakAction("Hello, and welcome to Hintcube!", MascotVoice1, false, Then(&Tutorial1::Line2));
}

void Tutorial1::Line2() {
  SpeakAction("This is a game about breaking cubes to reveal objects!", MascotVoice1, true,
              Then(&Tutorial1::WaitAfterBubble));
}

// The bubble is already closed: this fade only waits as long as one.
void Tutorial1::WaitAfterBubble() {
  Engine::DOFade(*TutorialCanvasGroup, 0.0f, 0.5f).SetLink(*this).OnComplete(Then(&Tutorial1::ShowDemonstrationObject));
}

void Tutorial1::ShowDemonstrationObject() {
  Engine::Transform& dog = TutorialDog->transform();
  TutorialDog->gameObject().SetActive(true);
  dog.SetEulerAngles(SHOWN_ANGLES);
  // Zero scale is set before the tween starts, so the object grows from nothing to SHOWN_SCALE
  // instead of appearing at its full size.
  dog.SetLocalScale(glm::vec3(0.0f));
  Engine::DOScale(dog, SHOWN_SCALE, GROW_SECONDS).SetLink(*this).OnComplete(Then(&Tutorial1::Line5));
}

void Tutorial1::Line5() {
  SpeakAction(
      "Use the numbers on the faces to determine which blocks are NOT part of the object and remove them by tapping.",
      MascotVoice3, false, Then(&Tutorial1::Line6));
}

void Tutorial1::Line6() {
  SpeakAction("Here, I will demonstrate a complete playthrough!", MascotVoice3, true, Then(&Tutorial1::TutorialStep2));
}

// Queues the whole playthrough before any of it is played: the loop only appends to the sequence,
// and the fade, the swap and the pause are appended behind the last step. Line8 follows when all
// of it has completed.
void Tutorial1::TutorialStep2() {
  Engine::Sequence sequence(world());
  TutorialObject& dog = *TutorialDog;
  for (const Step& s : Demonstration()) {
    switch (s.kind) {
      case Kind::Turn: Rotate(sequence, dog.transform(), s.value.x, s.value.y, s.value.z, s.seconds, s.pause); break;
      case Kind::Break: Break(sequence, dog, s.block().x, s.block().y, s.block().z, s.pause); break;
      case Kind::Paint: Paint(sequence, dog, s.block().x, s.block().y, s.block().z, s.pause); break;
    }
  }
  Engine::Fader& fade = *Fade;
  // The callbacks run long after this method has returned, so they hold weak references and skip
  // an object that has been destroyed by then.
  auto fadeRef = fade.WeakSelf<Engine::Fader>();
  sequence.AppendCallback([fadeRef] {
    if (auto f = fadeRef.lock()) {
      // The fader is switched on only when the playthrough is over, and at alpha 0, so the cover
      // builds up from clear.
      f->gameObject().SetActive(true);
      f->SetAlpha(0.0f);
    }
  });
  sequence.Append(Engine::DOFade(fade, 1.0f, SWAP_FADE_SECONDS));
  // Under full cover: the blocks go, the finished model takes their place.
  auto dogObject = dog.gameObject().WeakSelf();
  auto done = TutorialDogDone->WeakSelf();
  sequence.AppendCallback([dogObject, done] {
    if (auto d = dogObject.lock()) d->SetActive(false);
    if (auto m = done.lock()) m->SetActive(true);
  });
  sequence.Append(Engine::DOFade(fade, 0.0f, SWAP_FADE_SECONDS));
  // Holds the uncovered model on view for a while before the mascot speaks again.
  sequence.AppendInterval(MODEL_SHOWN_SECONDS);
  sequence.SetLink(*this).OnComplete(Then(&Tutorial1::Line8));
}

void Tutorial1::Line8() { SpeakAction("Aaaand that's the idea!", MascotVoice1, false, Then(&Tutorial1::Line9)); }

void Tutorial1::Line9() {
  SpeakAction("When you have removed all the correct blocks, a cute 3D model will show up!", MascotVoice2, false,
              Then(&Tutorial1::Line10));
}

void Tutorial1::Line10() {
  SpeakAction("On the next tutorial I will explain the controls and how to use the number hints! See you next time!",
              MascotVoice3, true, Then(&Tutorial1::Leave));
}

// The end of the chain: no further step is queued here, and EndTutorial takes over with a
// one-second fade.
void Tutorial1::Leave() { EndTutorial(END_FADE_SECONDS); }

}  // namespace Game::Scripts
