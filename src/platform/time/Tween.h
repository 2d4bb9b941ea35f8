// Tweens: values driven over time toward an end (rotation, scale, position, a fader's alpha),
// and sequences of tweens, pauses and call steps. Everything is stepped once per frame on the
// main thread by the world's TweenRunner (after Update).
//
// Safety rules:
//  - A tween holds weak handles to what it changes. When that object (or the fader's
//    component) is destroyed, the tween ends silently: no further change, no completion.
//    A sequence ends silently when the tween it is playing has lost its target.
//  - Call steps and completions may capture anything; SetLink ties a tween or sequence to an
//    object or component, so that it ends silently with it (do this when a step captures
//    `this`).
//  - A tween starts from the values its target has when the tween first plays, so tweens
//    appended one after another in a sequence chain naturally.
//  - A new tween plays at once: it makes no change in the frame it was made, and advances by
//    each frame's time after that. Appending a tween to a sequence hands it to the sequence.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "platform/time/Ease.h"
#include "platform/core/World.h"

namespace Engine {

class Component;
class Fader;
class GameObject;
class Transform;

namespace detail {
struct TweenCore;
}

// A handle to a tween, a sequence or a delayed call. Copies share the same tween; an empty
// handle, or one whose tween has ended, ignores every call.
class Tween {
 public:
  Tween() = default;
  explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(std::move(core)) {}

  // Playing (or about to): neither completed nor killed.
  bool IsActive() const;
  // Reached its end, naturally or through Complete().
  bool IsComplete() const;
  // Ends it where it stands; the completion is not called.
  void Kill();
  // Jumps to the end: end values applied, a sequence's remaining call steps run in order,
  // then the completion. Ignored on a tween inside a sequence (the sequence drives it).
  void Complete();

  float Duration() const;  // seconds
  float Elapsed() const;   // seconds played, 0..Duration()

  Tween& SetEase(Ease ease);
  Tween& OnComplete(std::function<void()> onComplete);
  // true: unscaled time (keeps running while the game's time scale is 0).
  Tween& SetUpdate(bool ignoreTimeScale);
  Tween& SetLink(GameObject& object);
  Tween& SetLink(Component& component);

  explicit operator bool() const { return core_ != nullptr; }
  friend bool operator==(const Tween& a, const Tween& b) { return a.core_ == b.core_; }

  const std::shared_ptr<detail::TweenCore>& core() const { return core_; }

 protected:
  std::shared_ptr<detail::TweenCore> core_;
};

// A timeline of tweens, pauses and call steps. Its own ease warps the whole timeline and is
// Linear unless set, so steps happen at the times they were appended at; the tweens inside
// keep their own eases.
class Sequence : public Tween {
 public:
  Sequence() = default;  // an empty handle
  explicit Sequence(World& world);

  // At the end of the timeline.
  Sequence& Append(const Tween& tween);
  // At the start of the tween appended (or inserted) last: plays alongside it.
  Sequence& Join(const Tween& tween);
  // At a time of its own; the timeline grows to fit.
  Sequence& Insert(float atSeconds, const Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Moves everything already in the timeline later.
  Sequence& PrependInterval(float seconds);
  // A step of no length that calls f when the timeline reaches it.
  Sequence& AppendCallback(std::function<void()> f);
  Sequence& InsertCallback(float atSeconds, std::function<void()> f);

  Sequence& SetEase(Ease ease);
  Sequence& OnComplete(std::function<void()> onComplete);
  Sequence& SetUpdate(bool ignoreTimeScale);
  Sequence& SetLink(GameObject& object);
  Sequence& SetLink(Component& component);
  // Speed-based timing has no meaning for a timeline; kept so authored calls read as written.
  Sequence& SetSpeedBased(bool) { return *this; }
};

// --- the tweens the game uses ---

// Turns to the world orientation given by Euler angles (degrees, z then x then y) by the
// shortest way (never more than half a turn).
Tween DORotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween DOLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration);
Tween DOScale(Transform& transform, const glm::vec3& endScale, float duration);
Tween DOScale(Transform& transform, float endScale, float duration);
Tween DOMove(Transform& transform, const glm::vec3& endWorld, float duration);
Tween DOLocalMove(Transform& transform, const glm::vec3& endLocal, float duration);
// A springy oscillation of the local scale around its start value, ending exactly on it. A
// new punch on an object still punching replaces the old one around the old one's start, so
// quick taps never leave it off its scale; shakes do the same with position.
// vibrato: swings per second; elasticity 0..1 (higher values count as 1): how far the back
// swings go compared with the forward ones.
Tween DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                   float elasticity = 1.0f);
// Shakes the local position around its start value, ending exactly on it. vibrato: shakes
// per second; randomness 0..180: how far each shake's direction may turn from the last;
// fadeOut: shakes shrink to nothing by the end. Directions come from the runner's seeded
// random source.
Tween DOShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato = 10,
                      float randomness = 90.0f, bool fadeOut = true);
// The fader's alpha to alpha (clamped to 0..1).
Tween DOFade(Fader& fader, float alpha, float duration);
// Any float: set(value) each frame from `from` to `to`. Link it if set captures an object.
Tween DOFloat(World& world, float from, float to, float duration, std::function<void(float)> set);

// Kills the tweens that change (or are linked to) this object; with complete, they jump to
// their end first. Returns how many were ended. Tweens inside sequences are not touched.
int DOKill(GameObject& target, bool complete = false);
int DOKill(Transform& target, bool complete = false);

// The world's tween runner: reached through world.Service<TweenRunner>().
class TweenRunner final : public System {
 public:
  explicit TweenRunner(World& world);
  ~TweenRunner() override;
  void OnFrame(World& world, FramePhase phase) override;

  World& world() { return world_; }
  // Tweens, sequences and delayed calls still playing (not counting those inside sequences).
  std::size_t activeCount() const;
  int Kill(const GameObject& target, bool complete);
  void KillAll();

  // The random source of shakes; seeded with a fixed value so that runs repeat.
  void SeedRandom(std::uint32_t seed) { random_.seed(seed); }
  std::mt19937& random() { return random_; }

  // Used by the tween factories.
  void Add(const std::shared_ptr<detail::TweenCore>& core);
  // The punch (kind 1) or shake (kind 2) playing on a target, so that a new one takes over.
  std::weak_ptr<detail::TweenCore>& AroundSlot(const GameObject* target, int kind);

 private:
  World& world_;
  std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
  struct TargetKind {
    const GameObject* target;
    int kind;
    friend bool operator==(const TargetKind&, const TargetKind&) = default;
  };
  struct TargetKindHash {
    std::size_t operator()(const TargetKind& k) const {
      return std::hash<const void*>()(k.target) ^ (static_cast<std::size_t>(k.kind) << 1);
    }
  };
  std::unordered_map<TargetKind, std::weak_ptr<detail::TweenCore>, TargetKindHash> around_;
  std::mt19937 random_{0x48696e74u};
  bool updating_ = false;
};

}  // namespace Engine
