/*
 * Plays a list of lessons in a loop: Explain loads the next stage, Task and Exercise open it to
 * the player, and LessonDone and Praise lead back to Explain until the list runs out. Loading
 * turns the stage into lookup sets of object cells and hints, against which taps are judged. Taps
 * and the zero button both end in Take, which records the broken cell, greys finished rows and
 * detects the end of the lesson. The subscription ids are set only while an exercise is open.
 */
#include "tutorial/Tutorial3.h"

#include <algorithm>

#include "input/GestureManager.h"
#include "model/StageDescription.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/input/Gestures.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/time/DelayedCall.h"
#include "platform/ui/Button.h"
#include "platform/ui/Fader.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UI.h"
#include "shell/AudioManager.h"
#include "shell/GameAnalytics.h"
#include "tutorial/Tutorial3Lessons.h"
#include "tutorial/TutorialBox.h"
#include "tutorial/TutorialObject.h"

namespace Game::Scripts {

namespace {

constexpr float PAUSE_SECONDS = 1.0f;
constexpr float END_FADE_SECONDS = 1.0f;
constexpr float TAP_REACH = 100.0f;
constexpr float PIXELS_PER_DEGREE = 3.0f;  // as in the puzzle
constexpr float MAX_TILT = 90.0f;

void Play(const Engine::AudioClipRef& clip) {
  if (clip) AudioManager::PlaySound(clip, 0.0f);
}

// glm vectors have no ordering of their own, so cells are turned into tuples to serve as keys in
// the sets. They compare by x, then y, then z.
std::tuple<int, int, int> Key(glm::ivec3 c) { return {c.x, c.y, c.z}; }

// The row along `axis` through a cell, named as a stage file names it.
std::tuple<int, int, int> RowOf(int axis, glm::ivec3 c) {
  // The cell's own coordinate on the axis is dropped, so all cells of a row share one key. Cell
  // (2, 1, 0) lies in the rows {0, 1, 0}, {1, 2, 0} and {2, 2, 1}.
  if (axis == 0) return {0, c.y, c.z};
  if (axis == 1) return {1, c.x, c.z};
  return {2, c.x, c.y};
}

}  // namespace

void Tutorial3::Start() {
  BaseStart();
  GameAnalytics::TutorialStarted();
  TutorialCanvasGroup->gameObject().SetActive(true);
  TutorialCanvasGroup->SetAlpha(0.0f);
  if (ProgressSlider) ProgressSlider->gameObject().SetActive(false);
  if (ZeroButton) ZeroButton->gameObject().SetActive(false);
  // All stages start hidden; Explain shows one at a time.
  for (TutorialObject* o : Lessons)
    if (o) o->gameObject().SetActive(false);
  Welcome();
}

// Null before the first lesson and after the last, when the index lies outside the list.
TutorialObject* Tutorial3::Current() const {
  return lesson >= 0 && lesson < static_cast<int>(Lessons.size()) ? Lessons[static_cast<std::size_t>(lesson)] : nullptr;
}

// --- the script ---

void Tutorial3::Welcome() {
  // The second line is started from the completion of the first. The weak reference is checked
  // before `this` is used, since the tutorial may be gone by then.
  SpeakAction("Welcome to the third part of the tutorial!", MascotVoice1, false, [this, self = WeakSelf<Tutorial3>()] {
    if (self.lock())
      SpeakAction("Now you will learn what the numbers on the blocks mean!", MascotVoice2, false, Then(&Tutorial3::Explain));
  });
}

void Tutorial3::Explain() {
  // The index starts at -1, so the first call opens lesson 0. It moves nowhere else, which lets
  // Task, Exercise and Praise all read the same lesson.
  ++lesson;
  const auto& lessons = Tutorial3Lessons();
  // The shorter of the two lists decides: a text without a stage, or a stage without a text, ends
  // the tutorial.
  if (lesson >= static_cast<int>(lessons.size()) || lesson >= static_cast<int>(Lessons.size())) {
    Farewell();
    return;
  }
  for (std::size_t i = 0; i < Lessons.size(); ++i)
    if (Lessons[i]) Lessons[i]->gameObject().SetActive(static_cast<int>(i) == lesson);
  // Each stage starts in the same three-quarter view.
  Rotation = glm::vec2(0.0f);
  // The node and Rotation must be reset together, because Turn rebuilds the node from Rotation and
  // the view would otherwise jump on the first drag.
  if (Blocks) Blocks->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  const Tutorial3Lesson& l = lessons[static_cast<std::size_t>(lesson)];
  object_.clear();
  for (const V3& c : l.stage.BelongsToObject) object_.insert({c.x, c.y, c.z});
  hints_.clear();
  // In a hint, x and y name the row and z holds its value. The key has the same form as the one
  // RowOf returns; rows without a hint have no entry.
  for (int axis = 0; axis < 3; ++axis)
    for (const V3& h : axis == 0 ? l.stage.Xhints : axis == 1 ? l.stage.Yhints : l.stage.Zhints)
      hints_[{axis, h.x, h.y}] = h.z;
  broken_.clear();
  const V3 size = l.stage.StageSize;
  // Counts the blocks that have to go: the first lesson's 4 x 2 x 1 stage has 6 object cells, so 2
  // are left to break. The set's size is used, so a cell listed twice counts once.
  toBreak_ = size.x * size.y * size.z - static_cast<int>(object_.size());
  SpeakAction(l.explain, MascotVoice3, false, Then(&Tutorial3::Task));
}

void Tutorial3::Task() {
  const Tutorial3Lesson& l = Tutorial3Lessons()[static_cast<std::size_t>(lesson)];
  SpeakAction(l.task, lesson % 2 ? MascotVoice2 : MascotVoice1, true, Then(&Tutorial3::Exercise));
}

void Tutorial3::Exercise() {
  const Tutorial3Lesson& l = Tutorial3Lessons()[static_cast<std::size_t>(lesson)];
  TutorialProgress = 0.0f;
  if (ProgressSlider) {
    ProgressSlider->gameObject().SetActive(true);
    ProgressSlider->SetValue(0.0f);
  }
  if (ExerciseLabel) ExerciseLabel->text = l.ask;
  // The button appears only in lessons that offer it, and anew in each of them, since ClearZeros
  // hides it after one use.
  if (ZeroButton && l.clearZeros) {
    ZeroButton->gameObject().SetActive(true);
    if (!zeroClickId_) zeroClickId_ = ZeroButton->onClick.Subscribe(Then(&Tutorial3::ClearZeros));
  }
  auto self = WeakSelf<Tutorial3>();
  if (Gestures && Gestures->DragGesture && !dragId_)
    dragId_ = Gestures->DragGesture->Changed.Subscribe([self](Engine::DragGesture& d) {
      if (auto me = self.lock()) me->Turn(d);
    });
  if (Gestures && Gestures->TapGesture && !tapId_)
    tapId_ = Gestures->TapGesture->Tapped.Subscribe([self](Engine::TapGesture& t) {
      if (auto me = self.lock()) me->Tapped(t);
    });
}

// Closes the exercise at once, before the pause, so that no tap or click reaches a finished stage.
// Resetting tapId_ also stops a ClearZeros loop that is still running.
void Tutorial3::LessonDone() {
  Play(Succes);
  if (dragId_ && Gestures && Gestures->DragGesture) Gestures->DragGesture->Changed.Unsubscribe(*dragId_);
  if (tapId_ && Gestures && Gestures->TapGesture) Gestures->TapGesture->Tapped.Unsubscribe(*tapId_);
  if (zeroClickId_ && ZeroButton) ZeroButton->onClick.Unsubscribe(*zeroClickId_);
  dragId_.reset();
  tapId_.reset();
  zeroClickId_.reset();
  if (ZeroButton) ZeroButton->gameObject().SetActive(false);
  Engine::DelayedCall(world(), PAUSE_SECONDS, Then(&Tutorial3::Praise)).SetLink(*this);
}

void Tutorial3::Praise() {
  if (ProgressSlider) ProgressSlider->gameObject().SetActive(false);
  const Tutorial3Lesson& l = Tutorial3Lessons()[static_cast<std::size_t>(lesson)];
  SpeakAction(l.praise, MascotVoice1, false, Then(&Tutorial3::Explain));
}

void Tutorial3::Farewell() {
  SpeakAction("That was the last tutorial. Have fun with the real puzzles!", MascotVoice2, true, Then(&Tutorial3::Leave));
}

void Tutorial3::Leave() { EndTutorial(END_FADE_SECONDS); }

// --- the exercise ---

void Tutorial3::Turn(Engine::DragGesture& drag) {
  if (inputTaken() || !Blocks) return;
  const glm::vec2 d = drag.DeltaPosition();
  // A drag of (30, 15) adds 5 degrees of tilt and takes 10 off the turn; only the tilt is limited.
  Rotation.x = std::clamp(Rotation.x + d.y / PIXELS_PER_DEGREE, -MAX_TILT, MAX_TILT);
  Rotation.y -= d.x / PIXELS_PER_DEGREE;
  Engine::Transform& t = Blocks->transform();
  // Rebuilt from identity each time, tilt first and then turn, so the result depends only on the
  // two angles and not on the path of the drags.
  t.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.Rotate(glm::vec3(1.0f, 0.0f, 0.0f), Rotation.x);
  t.Rotate(glm::vec3(0.0f, 1.0f, 0.0f), Rotation.y);
}

bool Tutorial3::CellOf(const TutorialBox* box, glm::ivec3* cell) const {
  const TutorialObject* o = Current();
  if (!o || !box) return false;
  // The map leads from cell to box, so the way back is a search by pointer. On failure `cell` is
  // left unwritten, and callers must not read it.
  for (const auto& [c, b] : o->BoxMap)
    if (b == box) {
      *cell = c;
      return true;
    }
  return false;
}

void Tutorial3::Tapped(Engine::TapGesture& tap) {
  // A tap on a control (or on the popup) belongs to it, not to a block behind it.
  if (inputTaken() || Engine::UI::IsPointerOverUI(world(), tap.ScreenPosition()) || !Camera) return;
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(world(), Camera->ScreenPointToRay(tap.ScreenPosition()), TAP_REACH, Engine::ALL_LAYERS,
                                &hit))
    return;
  glm::ivec3 cell;
  // An object without a TutorialBox, or a box from outside the current lesson, is ignored.
  if (!hit.gameObject || !CellOf(hit.gameObject->GetComponent<TutorialBox>(), &cell)) return;
  if (object_.contains(Key(cell))) {
    // As in the game the block is painted instead, so that it is not tried again; no life is
    // lost while learning.
    if (TutorialObject* o = Current()) o->PaintBlock(cell, true);
    // A refused tap does not enter broken_, so it leaves the progress as it was.
    Play(WrongSound);
    if (ExerciseLabel) ExerciseLabel->text = "That block belongs to the object: it stays, painted";
    return;
  }
  Take(cell);
}

void Tutorial3::ClearZeros() {
  TutorialObject* o = Current();
  if (!o) return;
  // The cells are gathered first and broken afterwards, so BoxMap is not being walked while
  // BreakBlock works on the object.
  std::vector<glm::ivec3> zeros;
  for (const auto& [c, box] : o->BoxMap) {
    if (broken_.contains(Key(c))) continue;
    // One 0 row through the cell is enough. Stopping there keeps a cell that lies in two such rows
    // from being listed twice.
    for (int axis = 0; axis < 3; ++axis)
      if (auto it = hints_.find(RowOf(axis, c)); it != hints_.end() && it->second == 0) {
        zeros.push_back(c);
        break;
      }
  }
  // Gives a fixed breaking order that does not depend on how BoxMap is ordered.
  std::sort(zeros.begin(), zeros.end(), [](glm::ivec3 a, glm::ivec3 b) { return Key(a) < Key(b); });
  if (ZeroButton) ZeroButton->gameObject().SetActive(false);
  // In the second lesson the two 0 rows hold all 8 blocks to break, so the last Take finishes the
  // lesson. LessonDone then clears tapId_, and anything still listed is left alone.
  for (glm::ivec3 c : zeros)
    if (lesson >= 0 && tapId_) Take(c);
}

void Tutorial3::Take(glm::ivec3 cell) {
  TutorialObject* o = Current();
  // insert reports whether the cell is new, so a block already broken is not counted twice.
  // Callers must pass only cells outside the object; this is not checked again here.
  if (!o || !broken_.insert(Key(cell)).second) return;
  o->BreakBlock(cell);
  // Needs the cell to be in broken_ already, as it counts the blocks that still stand.
  GreyDoneRows(cell);
  // With 2 blocks to break, the first moves the bar to 0.5. A stage with nothing to break counts
  // as full, which also avoids dividing by zero.
  TutorialProgress = toBreak_ > 0 ? static_cast<float>(broken_.size()) / static_cast<float>(toBreak_) : 1.0f;
  if (ProgressSlider) ProgressSlider->SetValue(TutorialProgress);
  if (static_cast<int>(broken_.size()) >= toBreak_) LessonDone();
}

// Only the three rows through the broken cell can have changed, so only those are looked at.
void Tutorial3::GreyDoneRows(glm::ivec3 cell) {
  TutorialObject* o = Current();
  const Tutorial3Lesson& l = Tutorial3Lessons()[static_cast<std::size_t>(lesson)];
  const glm::ivec3 size = l.stage.StageSize.toVector3Int();
  for (int axis = 0; axis < 3; ++axis) {
    auto it = hints_.find(RowOf(axis, cell));
    if (it == hints_.end()) continue;
    // As in the game: a row is done once only its object blocks stand.
    int standing = 0;
    glm::ivec3 c = cell;
    for (int i = 0; i < size[axis]; ++i) {
      c[axis] = i;
      standing += broken_.contains(Key(c)) ? 0 : 1;
    }
    // The remainder leaves the plain block count of a hint that also carries a group mark. In a
    // row of three with its middle free, breaking the middle leaves 2 standing, which matches a
    // count of 2.
    if (standing != it->second % HINT_BREAK) continue;
    for (int i = 0; i < size[axis]; ++i) {
      c[axis] = i;
      if (TutorialBox* b = o->Block(c)) {
        // Only the finished axis is changed on each block, because the other rows through it may
        // still be open.
        if (axis == 0) b->SetXHint(false);
        else if (axis == 1) b->SetYHint(false);
        else b->SetZHint(false);
      }
    }
  }
}

}  // namespace Game::Scripts
