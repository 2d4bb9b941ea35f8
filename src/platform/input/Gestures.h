// Touch gestures: one-finger drag, two-finger pinch and tap. Each recogniser is a component;
// while it is enabled a world system feeds it the frame's pointer events (before any Update),
// and it raises its events once per frame at most. A scene may own several sets of them.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/input/Input.h"
#include "platform/core/World.h"

namespace Engine {

// Why these numbers: a fingertip wobbles by a few pixels even when the player means to hold
// still, and more so on a dense screen, so distances are in density-independent pixels. 10 dp
// is between the 8 dp slop of Android scrolling and the ~10 pt of iOS: a careful tap on a
// small block still counts as a tap, and a drag has barely begun when the object starts to
// turn. A tap is a quick touch: 300 ms lets a deliberate tap through (most last 80–200 ms)
// while a finger resting to think is not taken for a tap when it lifts.
constexpr float TOUCH_SLOP_DP = 10.0f;
constexpr double TAP_MAX_SECONDS = 0.3;

// The base of the recognisers: the system calls BeginFrame, then Feed for each pointer event
// of the frame in order, then EndFrame, all during the BeforeUpdate phase.
class Gesture : public Component {
 public:
  // Pixels a finger may move before it is no longer still (TOUCH_SLOP_DP on this screen).
  float slopPixels() const;

  // The buttons whose events this recogniser follows; touches are always Primary. Set in the
  // scene: a second tap recogniser on the right button paints, a drag on the others pans.
  static constexpr unsigned ButtonBit(PointerButton b) { return 1u << static_cast<unsigned>(b); }
  unsigned Buttons = ButtonBit(PointerButton::Primary);
  bool Follows(const PointerEvent& e) const { return (Buttons & ButtonBit(e.button)) != 0; }

 protected:
  friend class GestureSystem;
  void OnEnable() override;
  void OnDisable() override;

  virtual void BeginFrame() {}
  virtual void Feed(const PointerEvent& e, double now) = 0;
  virtual void EndFrame() {}
  // Forget every finger: the recogniser was switched off in the middle of a gesture.
  virtual void Reset() = 0;
};

// One-finger drag. Starts once the finger has moved past the slop; a second finger cancels
// it (Completed is raised, so listeners always see a drag end).
// The fingers a recogniser has seen go down, in the order they went down.
class FingerList {
 public:
  void Down(int finger, glm::vec2 p);
  void Move(int finger, glm::vec2 p);
  bool Up(int finger);  // false for a finger that was never seen going down
  bool Has(int finger) const;
  glm::vec2 PositionOf(int finger) const;  // where it was last seen
  int count() const { return static_cast<int>(fingers_.size()); }
  int FingerAt(int i) const { return fingers_[i].finger; }
  glm::vec2 PositionAt(int i) const { return fingers_[i].position; }
  void Clear() { fingers_.clear(); }

 private:
  struct Finger {
    int finger;
    glm::vec2 position;
  };
  std::vector<Finger> fingers_;
};

// One-finger drag. Starts once the finger has moved past the slop; a second finger ends it
// (Completed is raised, so listeners always see a drag end). A new drag needs every finger up.
class DragGesture : public Gesture {
 public:
  Event<DragGesture&> Started;
  Event<DragGesture&> Changed;    // once per frame in which the finger moved
  Event<DragGesture&> Completed;  // finger lifted, cancelled, or a second finger came down

  bool isDragging() const { return dragging_; }
  glm::vec2 ScreenPosition() const { return position_; }  // window pixels, top-left origin
  glm::vec2 DeltaPosition() const { return delta_; }      // pixels since the last Changed, y up

 protected:
  void Feed(const PointerEvent& e, double now) override;
  void EndFrame() override;
  void Reset() override;

 private:
  void ReportMove();
  void End();
  FingerList fingers_;
  int finger_ = -1;        // the finger followed, -1 when none
  bool blocked_ = false;   // two fingers were down: no drag until all are up
  bool dragging_ = false;
  glm::vec2 start_{0.0f};
  glm::vec2 position_{0.0f};
  glm::vec2 lastReported_{0.0f};
  glm::vec2 delta_{0.0f};
};

// Two-finger pinch. The factor of an update is the fingers' distance now over their distance
// at the previous update; it starts once the distance has changed by more than the slop, so
// two resting fingers do not zoom. Lifting either finger ends it.
class PinchGesture : public Gesture {
 public:
  Event<PinchGesture&> Started;
  Event<PinchGesture&> Changed;  // once per frame in which the distance changed
  Event<PinchGesture&> Completed;

  // Both fingers moving together: raised once per frame in which their midpoint moved, once it
  // has left the slop, whether or not their distance changes.
  Event<PinchGesture&> Moved;

  bool isPinching() const { return pinching_; }
  float DeltaScale() const { return deltaScale_; }  // 1 when no pinch is under way
  glm::vec2 ScreenPosition() const;                 // midpoint of the two fingers
  glm::vec2 DeltaPosition() const { return deltaMid_; }  // midpoint pixels since the last Moved, y up

 protected:
  void BeginFrame() override;
  void Feed(const PointerEvent& e, double now) override;
  void EndFrame() override;
  void Reset() override;

 private:
  float Distance() const;
  FingerList fingers_;
  bool paired_ = false;   // the first two fingers down are being watched
  bool blocked_ = false;  // a pinch finger lifted: wait until fewer than two are down
  bool pinching_ = false;
  float startDistance_ = 0.0f;
  float lastDistance_ = 0.0f;
  float deltaScale_ = 1.0f;
  bool moving_ = false;  // the midpoint has left the slop
  glm::vec2 startMid_{0.0f};
  glm::vec2 lastMid_{0.0f};
  glm::vec2 deltaMid_{0.0f};
};

// A quick touch of one finger that stays within the slop. A second finger spoils it. A mouse
// press is a tap however long it is held: people hold a click while they aim.
class TapGesture : public Gesture {
 public:
  Event<TapGesture&> Tapped;

  glm::vec2 ScreenPosition() const { return position_; }  // where the finger lifted

 protected:
  void Feed(const PointerEvent& e, double now) override;
  void Reset() override;

 private:
  FingerList fingers_;
  int finger_ = -1;
  bool failed_ = false;
  glm::vec2 start_{0.0f};
  glm::vec2 position_{0.0f};
  double startTime_ = 0.0;
};

// Feeds the enabled recognisers of a world (a world service, made by the first recogniser).
class GestureSystem : public System {
 public:
  explicit GestureSystem(World& world);
  void OnFrame(World& world, FramePhase phase) override;

  void Add(Gesture& g);
  void Remove(Gesture& g);

 private:
  std::vector<Gesture*> gestures_;
};

}  // namespace Engine
