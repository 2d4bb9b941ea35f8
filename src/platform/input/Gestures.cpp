/*
 * Turns the frame's pointer events into drag, pinch and tap events. Recognisers join the
 * GestureSystem when enabled and leave it when disabled; before Update the system runs each
 * through BeginFrame, Feed and EndFrame. Each keeps its own FingerList, so one recogniser's state
 * does not disturb another's. Feed tracks presses and releases, while drag and pinch movement is
 * mostly gathered until EndFrame, which merges several moves into one report.
 */
#include "platform/input/Gestures.h"

#include <algorithm>

#include "platform/ui/UI.h"

namespace Engine {

// --- FingerList ---

void FingerList::Down(int finger, glm::vec2 p) {
  // Dropping an old entry first keeps one entry per finger and puts the finger last, as the
  // newest.
  Up(finger);
  fingers_.push_back({finger, p});
}

void FingerList::Move(int finger, glm::vec2 p) {
  for (Finger& f : fingers_)
    if (f.finger == finger) f.position = p;
}

bool FingerList::Up(int finger) {
  // The result lets recognisers ignore the release of a press they did not see, such as one made
  // before they were enabled.
  return std::erase_if(fingers_, [finger](const Finger& f) { return f.finger == finger; }) > 0;
}

glm::vec2 FingerList::PositionOf(int finger) const {
  for (const Finger& f : fingers_)
    if (f.finger == finger) return f.position;
  // An unknown finger gives the zero point, which is also a real position; ask Has first where the
  // difference matters.
  return glm::vec2(0.0f);
}

bool FingerList::Has(int finger) const {
  return std::any_of(fingers_.begin(), fingers_.end(), [finger](const Finger& f) { return f.finger == finger; });
}

// --- Gesture ---

float Gesture::slopPixels() const {
  // A backend that could not tell the density leaves it unset; one pixel per dp then.
  float dpi = world().screen().dpiScale;
  // At a scale of 2.5 the slop is 25 pixels.
  return TOUCH_SLOP_DP * (dpi > 0.0f ? dpi : 1.0f);
}

void Gesture::OnEnable() { world().Service<GestureSystem>().Add(*this); }

void Gesture::OnDisable() {
  if (auto* s = world().FindService<GestureSystem>()) s->Remove(*this);
  // Reset comes after the removal because it may raise Completed: handlers then run with this
  // recogniser already out of the system's list.
  Reset();
}

// --- DragGesture ---

void DragGesture::Feed(const PointerEvent& e, double now) {
  // A second press of a finger already down (its release was lost) starts that touch anew.
  if (e.phase == PointerPhase::Down && fingers_.Has(e.finger)) Feed({PointerPhase::Cancel, e.finger, fingers_.PositionOf(e.finger)}, now);
  switch (e.phase) {
    case PointerPhase::Down:
      fingers_.Down(e.finger, e.position);
      if (fingers_.count() == 1 && !blocked_) {
        finger_ = e.finger;
        start_ = position_ = lastReported_ = e.position;
      } else if (fingers_.count() >= 2) {
        // Stays set when one of two fingers lifts, so the finger left behind cannot turn into a
        // new drag.
        blocked_ = true;
        if (dragging_) End();
        finger_ = -1;
      }
      break;
    case PointerPhase::Move:
      if (!fingers_.Has(e.finger)) break;
      fingers_.Move(e.finger, e.position);
      if (e.finger != finger_) break;
      position_ = e.position;
      if (!dragging_ && glm::distance(position_, start_) > slopPixels()) {
        // The movement inside the slop is not reported: the object starts turning from
        // where the finger is when the drag is recognised, with no jump.
        dragging_ = true;
        lastReported_ = position_;
        // Raised in the middle of Feed with no delta of its own; the first Changed needs movement
        // beyond this point.
        Started.Raise(*this);
      }
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!fingers_.Up(e.finger)) break;
      if (e.finger == finger_) {
        position_ = e.position;
        if (dragging_) {
          // Delivers movement still waiting from this frame before Completed, since EndFrame will
          // find the drag over. A cancel or a second finger drops that movement instead.
          if (e.phase == PointerPhase::Up) ReportMove();
          End();
        }
        finger_ = -1;
      }
      if (fingers_.count() == 0) blocked_ = false;
      break;
  }
}

void DragGesture::EndFrame() {
  if (dragging_) ReportMove();
}

void DragGesture::ReportMove() {
  // A finger that moves and returns within one frame reports nothing.
  if (position_ == lastReported_) return;
  // Screen pixels grow downwards; listeners get y upwards.
  delta_ = glm::vec2(position_.x - lastReported_.x, lastReported_.y - position_.y);
  // The next delta counts from here. Going from (100, 200) to (103, 190) gave (3, 10).
  lastReported_ = position_;
  Changed.Raise(*this);
}

void DragGesture::End() {
  // Cleared before the event, so a handler that disables this recogniser does not make Reset raise
  // Completed a second time.
  dragging_ = false;
  Completed.Raise(*this);
}

void DragGesture::Reset() {
  // Remembered because the state is cleared before listeners are told; they see an idle
  // recogniser.
  bool wasDragging = dragging_;
  fingers_.Clear();
  finger_ = -1;
  blocked_ = false;
  dragging_ = false;
  delta_ = glm::vec2(0.0f);
  if (wasDragging) Completed.Raise(*this);
}

// --- PinchGesture ---

glm::vec2 PinchGesture::ScreenPosition() const {
  if (fingers_.count() < 2) return fingers_.count() == 1 ? fingers_.PositionAt(0) : glm::vec2(0.0f);
  return (fingers_.PositionAt(0) + fingers_.PositionAt(1)) * 0.5f;
}

float PinchGesture::Distance() const { return glm::distance(fingers_.PositionAt(0), fingers_.PositionAt(1)); }

// A frame without a change of distance thus reads as a factor of 1 and not as the previous frame's
// factor.
void PinchGesture::BeginFrame() { deltaScale_ = 1.0f; }

void PinchGesture::Feed(const PointerEvent& e, double now) {
  // A second press of a finger already down (its release was lost) starts that touch anew.
  if (e.phase == PointerPhase::Down && fingers_.Has(e.finger)) Feed({PointerPhase::Cancel, e.finger, fingers_.PositionOf(e.finger)}, now);
  switch (e.phase) {
    case PointerPhase::Down:
      fingers_.Down(e.finger, e.position);
      // Only the step from one finger to two makes a pair; a third finger is listed but does not
      // alter what is measured.
      if (fingers_.count() == 2 && !blocked_ && !paired_) {
        paired_ = true;
        moving_ = false;
        startDistance_ = lastDistance_ = Distance();
        startMid_ = lastMid_ = ScreenPosition();
      }
      break;
    case PointerPhase::Move:
      // Nothing is measured yet: the two fingers' moves come as separate events, and a parallel
      // move would look like a change of distance after the first of them.
      fingers_.Move(e.finger, e.position);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel: {
      // Must be read before Up, which shifts the list. With fingers 0, 1 and 2 down, lifting 2
      // leaves the pair alone, while lifting 0 ends it.
      bool pairFinger = paired_ && fingers_.count() >= 2 &&
                        (fingers_.FingerAt(0) == e.finger || fingers_.FingerAt(1) == e.finger);
      if (!fingers_.Up(e.finger)) break;
      if (pairFinger) {
        paired_ = false;
        // Matters when a third finger is down: the two that remain do not become a new pair. With
        // just two down, the check below lifts the block at once.
        blocked_ = true;
        if (pinching_) {
          pinching_ = false;
          deltaScale_ = 1.0f;
          Completed.Raise(*this);
        }
      }
      if (fingers_.count() < 2) blocked_ = false;
      break;
    }
  }
}

void PinchGesture::EndFrame() {
  if (!paired_) return;
  const glm::vec2 mid = ScreenPosition();
  if (!moving_ && glm::distance(mid, startMid_) > slopPixels()) {
    moving_ = true;
    // The frame that leaves the slop only sets the base, so Moved first comes with later movement
    // and carries no jump.
    lastMid_ = mid;
  } else if (moving_ && mid != lastMid_) {
    deltaMid_ = glm::vec2(mid.x - lastMid_.x, lastMid_.y - mid.y);
    lastMid_ = mid;
    Moved.Raise(*this);
  }
  float d = Distance();
  if (!pinching_) {
    // The absolute difference lets a pinch start by closing as well as by spreading.
    if (std::abs(d - startDistance_) <= slopPixels()) return;
    pinching_ = true;
    // Distance covered before recognition is left out of the zoom: recognised at 220 pixels, a
    // next frame at 242 gives 242 / 220 = 1.1.
    lastDistance_ = d;
    Started.Raise(*this);
    return;
  }
  // Two fingers on one spot give no usable ratio; wait until they part.
  if (d == lastDistance_ || lastDistance_ < 1.0f) {
    // Stored even when no factor is reported, or the fingers could part and still be compared with
    // the unusable distance.
    lastDistance_ = d;
    return;
  }
  deltaScale_ = d / lastDistance_;
  lastDistance_ = d;
  Changed.Raise(*this);
}

void PinchGesture::Reset() {
  bool was = pinching_;
  fingers_.Clear();
  paired_ = blocked_ = pinching_ = moving_ = false;
  deltaScale_ = 1.0f;
  if (was) Completed.Raise(*this);
}

// --- TapGesture ---

void TapGesture::Feed(const PointerEvent& e, double now) {
  // A second press of a finger already down (its release was lost) starts that touch anew.
  if (e.phase == PointerPhase::Down && fingers_.Has(e.finger)) Feed({PointerPhase::Cancel, e.finger, fingers_.PositionOf(e.finger)}, now);
  switch (e.phase) {
    case PointerPhase::Down:
      fingers_.Down(e.finger, e.position);
      if (fingers_.count() == 1) {
        finger_ = e.finger;
        start_ = e.position;
        startTime_ = now;
        // Clears a failure left by the previous touch.
        failed_ = false;
      } else {
        failed_ = true;
      }
      break;
    case PointerPhase::Move:
      if (!fingers_.Has(e.finger)) break;
      fingers_.Move(e.finger, e.position);
      // The failure sticks, so a finger that wanders off and comes back is no tap.
      if (e.finger == finger_ && glm::distance(e.position, start_) > slopPixels()) failed_ = true;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (!fingers_.Up(e.finger)) break;
      if (e.finger != finger_) break;
      finger_ = -1;
      if (e.phase == PointerPhase::Cancel || failed_) break;
      // The release may carry a position that no Move event reported, so the distance is checked
      // once more.
      if (glm::distance(e.position, start_) > slopPixels()) break;
      // Both times are frame times: a press and release handled in one frame count as zero
      // seconds, and exactly 0.3 still passes.
      if (!e.mouse && now - startTime_ > TAP_MAX_SECONDS) break;
      position_ = e.position;
      Tapped.Raise(*this);
      break;
  }
}

// Taps have no start event, so an unfinished one is dropped without telling listeners.
void TapGesture::Reset() {
  fingers_.Clear();
  finger_ = -1;
  failed_ = false;
}

// --- GestureSystem ---

GestureSystem::GestureSystem(World& world) {
  // Presses on the UI are delivered first, whichever of the two was asked for first.
  world.Service<UiSystem>();
}

void GestureSystem::Add(Gesture& g) {
  // A recogniser listed twice would be fed each event twice.
  if (std::find(gestures_.begin(), gestures_.end(), &g) == gestures_.end()) gestures_.push_back(&g);
}

void GestureSystem::Remove(Gesture& g) { std::erase(gestures_, &g); }

void GestureSystem::OnFrame(World& world, FramePhase phase) {
  if (phase != FramePhase::BeforeUpdate || gestures_.empty()) return;
  const std::vector<PointerEvent>& events = world.input().events();
  double now = world.time().unscaledTime;
  // A handler may switch recognisers off (or on) while they are being fed.
  std::vector<Gesture*> snapshot = gestures_;
  // Looks in the current list and compares addresses only, so a removed recogniser is not touched
  // through its pointer. One added during the walk waits for the next frame.
  auto live = [&](Gesture* g) { return std::find(gestures_.begin(), gestures_.end(), g) != gestures_.end(); };
  for (Gesture* g : snapshot) {
    if (!live(g)) continue;
    g->BeginFrame();
    for (const PointerEvent& e : events) {
      // Asked again before each event, because the previous Feed may have run a handler that
      // disabled this recogniser.
      if (!live(g)) break;
      if (g->Follows(e)) g->Feed(e, now);
    }
    if (live(g)) g->EndFrame();
  }
}

}  // namespace Engine
