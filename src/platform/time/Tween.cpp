/*
 * Changes values over time and runs callbacks at set moments, with one shared core per tween or
 * sequence. A factory builds a core, fills it in and registers it with the world's runner; the
 * handle it returns points at that same core. After each Update the runner turns the time since
 * the core's birth into a local time and passes it to Goto, which takes start values on the first
 * call and then applies the eased value. A sequence's Goto passes local times on to the tweens it
 * holds. Ending a tween mostly just changes its state; the runner releases and drops ended cores
 * after its pass.
 */
#include "platform/time/Tween.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <numbers>
#include <string>

#include <glm/gtc/quaternion.hpp>

#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/core/Transform.h"

namespace Engine {
namespace detail {

// One tween, sequence or delayed call. Leaf tweens override Startup and Apply; a sequence
// overrides Goto to drive what it holds.
struct TweenCore {
  enum class State { Playing, Completed, Killed };

  virtual ~TweenCore() = default;

  World* world = nullptr;
  State state = State::Playing;
  float duration = 0.0f;
  Ease ease = DEFAULT_EASE;
  bool unscaled = false;
  bool nested = false;   // inside a sequence, which drives it
  bool started = false;  // start values taken
  // Birth times on both clocks are recorded because SetUpdate may choose the clock after the tween
  // is made.
  double bornScaled = 0.0;
  double bornUnscaled = 0.0;
  float elapsed = 0.0f;
  std::function<void()> onComplete;

  // What it changes, and what it lives with: both end it silently when they go.
  std::weak_ptr<GameObject> target;
  std::weak_ptr<Component> targetComponent;
  // Used only as an identity to compare or look up, not to reach the object; the weak handles
  // answer whether it still exists.
  const GameObject* targetKey = nullptr;
  std::weak_ptr<GameObject> linkObject;
  std::weak_ptr<Component> linkComponent;
  const GameObject* linkKey = nullptr;
  // An expired weak handle and one that was never set both lock to null. These flags tell them
  // apart, so a tween without a target does not count as having lost it.
  bool hasTarget = false, hasTargetComponent = false, hasLinkObject = false, hasLinkComponent = false;

  // A destroyed object can still be held by shared pointers, so a successful lock alone is not
  // enough.
  static bool Alive(const std::weak_ptr<GameObject>& o) {
    auto p = o.lock();
    return p && !p->isDestroyed();
  }
  static bool Alive(const std::weak_ptr<Component>& c) {
    auto p = c.lock();
    return p && !p->isDestroyed();
  }
  bool TargetAlive() const {
    return (!hasTarget || Alive(target)) && (!hasTargetComponent || Alive(targetComponent));
  }
  bool LinkAlive() const {
    return (!hasLinkObject || Alive(linkObject)) && (!hasLinkComponent || Alive(linkComponent));
  }

  // Takes the start values; called when the tween first plays.
  virtual void Startup() {}
  // Sets the value at eased progress e (atEnd: the exact end value).
  virtual void Apply(float /*e*/, bool /*atEnd*/) {}
  // Moves to local time t (0..duration). Returns false when it found its target gone.
  virtual bool Goto(float t) {
    // Must come before Startup and Apply: the subclasses use raw pointers that are valid only
    // while the target lives.
    if (!TargetAlive() || !LinkAlive()) return false;
    if (!started) {
      started = true;
      Startup();
    }
    // With duration 2 and t 0.5, p is 0.25 and goes through the ease. A zero duration is at its
    // end at t 0, so the division is avoided and the end value is applied at once.
    const bool atEnd = t >= duration;
    const float p = duration > 0.0f ? t / duration : 1.0f;
    Apply(atEnd ? 1.0f : Evaluate(ease, p), atEnd);
    return true;
  }
  // Drops everything it captured (breaks handle cycles through callbacks).
  virtual void Release() { onComplete = nullptr; }
};

// Logs what f throws instead of passing it on. An exception escaping through OnFrame would leave
// updating_ set, and later frames would then skip their pass. An empty f is ignored.
void RunGuarded(const std::function<void()>& f, const char* what) {
  if (!f) return;
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " failed: " + e.what());
  } catch (...) {
    Log::Error(std::string(what) + " failed with an unknown exception");
  }
}

// Marks a tween complete and calls its completion once.
void Finish(TweenCore& core) {
  if (core.state != TweenCore::State::Playing) return;
  // The state changes before the callback runs, so a Kill or Complete made from inside it finds
  // the tween already ended and does nothing.
  core.state = TweenCore::State::Completed;
  core.elapsed = core.duration;
  // Run from a local copy, so the callback may set a new completion on the same tween without
  // destroying the function being executed. Its captures go when this function returns.
  auto onComplete = std::move(core.onComplete);
  core.onComplete = nullptr;
  RunGuarded(onComplete, "Tween completion");
}

struct SequenceCore final : TweenCore {
  struct Item {
    float at = 0.0f;
    std::shared_ptr<TweenCore> tween;  // or a call step
    std::function<void()> call;
    bool done = false;
  };
  std::vector<Item> items;  // by start time, then in the order added
  float lastAt = 0.0f;      // where Join puts the next tween

  // Keeps items sorted by start. upper_bound places an equal start after the existing ones: with
  // items at 0, 1 and 1, another at 1 goes last. A held tween's duration is read here, so a
  // sequence lengthened after being added does not lengthen the outer one.
  void Add(float at, std::shared_ptr<TweenCore> tween, std::function<void()> call) {
    auto pos = std::upper_bound(items.begin(), items.end(), at, [](float a, const Item& i) { return a < i.at; });
    // Taken before tween is moved from in the next statement.
    const float end = at + (tween ? tween->duration : 0.0f);
    items.insert(pos, Item{at, std::move(tween), std::move(call), false});
    // Call steps move this too, so a Join after AppendCallback starts at the step's time.
    lastAt = at;
    duration = std::max(duration, end);
  }

  // Walks the items in start order and brings each one that is due up to time t. A long frame can
  // pass several items; each reaches its exact end before later ones are looked at, so chained
  // tweens start from the right values.
  bool Goto(float t) override {
    if (!LinkAlive()) return false;
    started = true;
    // The sequence's own ease warps its clock; the ends stay exact.
    if (ease != Ease::Linear && duration > 0.0f && t < duration) t = duration * Evaluate(ease, t / duration);
    // Index loop: a call step may append to the sequence or kill it.
    for (std::size_t i = 0; i < items.size() && state == State::Playing; ++i) {
      Item& item = items[i];
      if (item.done) continue;
      // Items are sorted by start, so nothing after this one is due either.
      if (t < item.at) break;
      if (!item.tween) {
        // Marked before the call, so a step that completes its own sequence, and so enters Goto
        // again, is not run twice.
        item.done = true;
        // A copy, because the step may add items and reallocate the vector that holds the
        // original.
        auto call = item.call;
        RunGuarded(call, "Sequence step");
        continue;
      }
      // Refers to the core itself, which stays put when the vector grows, unlike item.
      TweenCore& tween = *item.tween;
      if (tween.state != State::Playing) {
        item.done = true;
        continue;
      }
      // For a tween of length 1 starting at 2, t 2.5 gives 0.5, and t 5 gives 1, its end.
      const float local = std::min(t - item.at, tween.duration);
      // One lost target ends the whole timeline: the caller marks the sequence killed, and later
      // steps do not run.
      if (!tween.Goto(local)) return false;
      tween.elapsed = local;
      if (local >= tween.duration) {
        items[i].done = true;  // re-read: a step inside may have added to the timeline
        Finish(tween);
      }
    }
    // Also reached when a step ended the sequence early, so callers check the state before
    // finishing it.
    return true;
  }

  // The runner has dropped the nested tweens from its own list, so their captures have to be
  // released from here.
  void Release() override {
    TweenCore::Release();
    for (Item& item : items)
      if (item.tween) item.tween->Release();
    items.clear();
  }
};

}  // namespace detail

using detail::TweenCore;

namespace {

TweenRunner& RunnerOf(World& world) { return world.Service<TweenRunner>(); }

// Registers the core at once, so it plays even if the caller discards the handle. Callers fill in
// the remaining fields afterwards, which works because cores are stepped only from OnFrame or by
// Complete. Negative durations become 0.
template <class Core>
std::shared_ptr<Core> Make(World& world, float duration) {
  auto core = std::make_shared<Core>();
  core->world = &world;
  core->duration = std::max(0.0f, duration);
  core->bornScaled = world.time().time;
  core->bornUnscaled = world.time().unscaledTime;
  RunnerOf(world).Add(core);
  return core;
}

template <class Core>
std::shared_ptr<Core> MakeOn(Transform& t, float duration) {
  GameObject& object = t.gameObject();
  auto core = Make<Core>(object.world(), duration);
  core->target = object.WeakSelf();
  core->hasTarget = true;
  core->targetKey = &object;
  core->transform = &t;
  return core;
}

struct TransformTween : TweenCore {
  Transform* transform = nullptr;  // valid while target is alive (the object owns it)
};

// Keeps two copies of the end: to may be negated so that slerp takes the short arc, while exact is
// what gets written at the end.
struct RotateTween final : TransformTween {
  glm::quat from{1, 0, 0, 0}, to{1, 0, 0, 0}, exact{1, 0, 0, 0};
  bool worldSpace = true;
  void Startup() override {
    from = worldSpace ? transform->rotation() : transform->localRotation();
    to = exact;
    // The shortest way: q and -q are the same orientation.
    if (glm::dot(from, to) < 0.0f) to = -to;
  }
  void Apply(float e, bool atEnd) override {
    // Normalizing removes the drift in length that rounding and slerp's linear fallback for
    // near-equal orientations bring in.
    const glm::quat q = atEnd ? exact : glm::normalize(glm::slerp(from, to, e));
    if (worldSpace)
      transform->SetRotation(q);
    else
      transform->SetLocalRotation(q);
  }
};

struct ScaleTween final : TransformTween {
  glm::vec3 from{1.0f}, to{1.0f};
  void Startup() override { from = transform->localScale(); }
  // e is not clamped, so an ease that goes beyond 1 carries the scale past its end before the
  // final exact write.
  void Apply(float e, bool atEnd) override { transform->SetLocalScale(atEnd ? to : from * (1.0f - e) + to * e); }
};

struct MoveTween final : TransformTween {
  glm::vec3 from{0.0f}, to{0.0f};
  bool worldSpace = true;
  void Startup() override { from = worldSpace ? transform->position() : transform->localPosition(); }
  void Apply(float e, bool atEnd) override {
    const glm::vec3 p = atEnd ? to : from * (1.0f - e) + to * e;
    if (worldSpace)
      transform->SetPosition(p);
    else
      transform->SetLocalPosition(p);
  }
};

// A punch or shake swings around a rest value, taken when it starts unless it took over the
// rest of an earlier one (TakeOver).
struct AroundTween : TransformTween {
  // The value swung around, fixed at Startup: either rest, when hasRest is set, or what the
  // transform holds then.
  glm::vec3 from{0.0f};
  glm::vec3 rest{0.0f};
  bool hasRest = false;
};

struct PunchScaleTween final : AroundTween {
  // Names the runner's slot for this type. It has to differ from the other kinds, because TakeOver
  // casts a slot's content to the type by this number alone.
  static constexpr int KIND = 1;
  glm::vec3 punch{0.0f};
  float swings = 1.0f;
  float elasticity = 1.0f;
  void Startup() override { from = hasRest ? rest : transform->localScale(); }
  // A sine with shrinking height. With swings 2 and elasticity 0.5, p 0.25 gives a wave of 1 and
  // an offset of 0.75 times punch; p 0.75 gives -1, halved to -0.5, and an offset of -0.125 times
  // punch.
  void Apply(float e, bool atEnd) override {
    // Beyond 1 the factor 1 - p would turn negative and flip the swing.
    const float p = std::clamp(e, 0.0f, 1.0f);
    if (atEnd || p >= 1.0f) {
      transform->SetLocalScale(from);
      return;
    }
    // Each unit of swings is one half wave, so a whole number brings the wave back to zero at the
    // end.
    float wave = std::sin(std::numbers::pi_v<float> * swings * p);
    if (wave < 0.0f) wave *= elasticity;
    transform->SetLocalScale(from + punch * ((1.0f - p) * wave));
  }
};

struct ShakeTween final : AroundTween {
  static constexpr int KIND = 2;
  glm::vec3 strength{0.0f};
  int vibrato = 10;
  float randomness = 90.0f;
  bool fadeOut = true;
  std::vector<glm::vec3> points;  // offsets at evenly spaced times; first and last are zero

  // Draws the whole path in advance, so Apply only interpolates and the random source is used once
  // per shake, in the order shakes start.
  void Startup() override {
    from = hasRest ? rest : transform->localPosition();
    std::mt19937& rng = RunnerOf(*TweenCore::world).random();
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> spread(0.0f, glm::radians(std::clamp(randomness, 0.0f, 180.0f)));
    // Vibrato 10 over 0.5 seconds gives 5 segments, so 6 points. At least 2 are needed to have one
    // offset between the zero ends.
    const int segments = std::max(2, static_cast<int>(std::lround(vibrato * duration)));
    // Draws from a cube and rejects what falls outside the unit sphere, which would otherwise
    // favour the corners. Very short vectors are rejected too, as they scale up badly.
    auto randomDirection = [&] {
      for (;;) {
        glm::vec3 v(unit(rng), unit(rng), unit(rng));
        const float l = glm::length(v);
        if (l > 0.05f && l <= 1.0f) return v / l;
      }
    };
    glm::vec3 dir = randomDirection();
    points.assign(static_cast<std::size_t>(segments) + 1, glm::vec3(0.0f));
    for (int i = 1; i < segments; ++i) {
      // Each shake swings back past the centre, turned by up to `randomness` degrees.
      glm::vec3 axis = glm::cross(dir, randomDirection());
      // A random direction nearly parallel to dir gives almost no cross product, and normalizing a
      // zero vector yields NaN.
      if (glm::length(axis) < 1e-4f) axis = glm::cross(dir, glm::vec3(0.3f, 1.0f, 0.2f));
      // The axis is perpendicular to dir, so the turn away from straight back is exactly the drawn
      // angle. With randomness 0 the shake runs along one line.
      dir = glm::normalize(glm::angleAxis(spread(rng), glm::normalize(axis)) * -dir);
      // With 5 segments the factors for points 1 to 4 are 0.8, 0.6, 0.4 and 0.2.
      const float fade = fadeOut ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
      points[static_cast<std::size_t>(i)] = dir * strength * fade;
    }
  }
  void Apply(float e, bool atEnd) override {
    const float p = std::clamp(e, 0.0f, 1.0f);
    if (atEnd || p >= 1.0f) {
      transform->SetLocalPosition(from);
      return;
    }
    // With 6 points, p 0.5 gives f 2.5: halfway between points 2 and 3. p is below 1 here, which
    // keeps i + 1 inside the vector.
    const float f = p * static_cast<float>(points.size() - 1);
    const auto i = static_cast<std::size_t>(f);
    const float k = f - static_cast<float>(i);
    transform->SetLocalPosition(from + points[i] * (1.0f - k) + points[i + 1] * k);
  }
};

struct FadeTween final : TweenCore {
  Fader* fader = nullptr;  // valid while targetComponent is alive
  float from = 1.0f, to = 1.0f;
  void Startup() override { from = fader->alpha; }
  void Apply(float e, bool atEnd) override { fader->SetAlpha(atEnd ? to : from * (1.0f - e) + to * e); }
};

// Has no target and a given start value, so only a link can end it silently.
struct FloatTween final : TweenCore {
  float from = 0.0f, to = 0.0f;
  std::function<void(float)> set;
  void Apply(float e, bool atEnd) override {
    if (set) set(atEnd ? to : from * (1.0f - e) + to * e);
  }
  void Release() override {
    TweenCore::Release();
    set = nullptr;
  }
};

// A new punch (or shake) on an object that is still punching (shaking) ends the old one and
// keeps its rest value, so that quick taps or hits never leave the object off its rest.
template <class T>
void TakeOver(TweenRunner& runner, const std::shared_ptr<T>& fresh) {
  std::weak_ptr<TweenCore>& slot = runner.AroundSlot(fresh->targetKey, T::KIND);
  // TargetAlive: a new object may sit where a destroyed one was.
  if (auto other = slot.lock();
      other && !other->nested && other->state == TweenCore::State::Playing && other->TargetAlive()) {
    auto* old = static_cast<T*>(other.get());
    // An old tween that neither started nor inherited a rest has moved nothing, so the new one can
    // read its own. One that inherited but has not started passes its rest on, which covers
    // several taps within one frame.
    if (old->started || old->hasRest) {
      fresh->rest = old->started ? old->from : old->rest;
      fresh->hasRest = true;
    }
    // Ended without its completion; the runner releases it in its next sweep.
    old->state = TweenCore::State::Killed;
  }
  slot = fresh;
}

// An object link and a component link can both be set, and then both must stay alive; linkKey
// follows the latest.
void Link(TweenCore& core, GameObject& object) {
  core.linkObject = object.WeakSelf();
  core.hasLinkObject = true;
  core.linkKey = &object;
}

void Link(TweenCore& core, Component& component) {
  core.linkComponent = component.WeakSelf();
  core.hasLinkComponent = true;
  core.linkKey = &component.gameObject();
}

// Runs one top-level tween for this frame.
void Step(TweenCore& core) {
  const FrameTime& time = core.world->time();
  const double now = core.unscaled ? time.unscaledTime : time.time;
  const double born = core.unscaled ? core.bornUnscaled : core.bornScaled;
  // Subtracts in double and narrows afterwards, since float would lose fine steps once the world's
  // clock is large.
  const float t = static_cast<float>(std::clamp(now - born, 0.0, static_cast<double>(core.duration)));
  core.elapsed = t;
  if (!core.Goto(t)) {
    core.state = TweenCore::State::Killed;
    return;
  }
  // The state is checked again because a callback inside Goto may have killed or completed the
  // tween.
  if (core.state == TweenCore::State::Playing && t >= core.duration) detail::Finish(core);
}

}  // namespace

// --- Tween ---

bool Tween::IsActive() const { return core_ && core_->state == TweenCore::State::Playing; }
bool Tween::IsComplete() const { return core_ && core_->state == TweenCore::State::Completed; }

// Only marks the core, so it can be called from a callback while the runner is going through its
// list. Captures are held until the runner's sweep.
void Tween::Kill() {
  if (core_ && !core_->nested && core_->state == TweenCore::State::Playing) core_->state = TweenCore::State::Killed;
}

// Acts immediately, not on the next frame. A tween that has not played yet takes its start values
// first; one whose target is gone is killed without its completion.
void Tween::Complete() {
  if (!core_ || core_->nested || core_->state != TweenCore::State::Playing) return;
  if (!core_->Goto(core_->duration)) {
    core_->state = TweenCore::State::Killed;
    return;
  }
  detail::Finish(*core_);
}

float Tween::Duration() const { return core_ ? core_->duration : 0.0f; }
float Tween::Elapsed() const { return core_ ? core_->elapsed : 0.0f; }

Tween& Tween::SetEase(Ease ease) {
  if (core_) core_->ease = ease;
  return *this;
}
Tween& Tween::OnComplete(std::function<void()> onComplete) {
  if (core_) core_->onComplete = std::move(onComplete);
  return *this;
}
// Switching in mid-play also switches the birth time, so progress becomes the time since creation
// on the other clock.
Tween& Tween::SetUpdate(bool ignoreTimeScale) {
  if (core_) core_->unscaled = ignoreTimeScale;
  return *this;
}
Tween& Tween::SetLink(GameObject& object) {
  if (core_) Link(*core_, object);
  return *this;
}
Tween& Tween::SetLink(Component& component) {
  if (core_) Link(*core_, component);
  return *this;
}

// --- Sequence ---

Sequence::Sequence(World& world) {
  // The clock starts now, not when the first item is added. A sequence still empty at the runner's
  // next pass has length 0 and completes there.
  auto core = Make<detail::SequenceCore>(world, 0.0f);
  core->ease = Ease::Linear;
  core_ = core;
}

namespace {
// Unchecked cast, valid only for the core of a Sequence that was built on a world.
detail::SequenceCore* SequenceOf(const std::shared_ptr<TweenCore>& core) {
  return static_cast<detail::SequenceCore*>(core.get());
}

// Hands tween over to the sequence; false (with an error) when it cannot be.
bool Adopt(const std::shared_ptr<TweenCore>& sequence, const Tween& tween) {
  const auto& core = tween.core();
  if (!core) return false;
  if (core == sequence || core->nested || core->started || core->state != TweenCore::State::Playing) {
    Log::Error("Tween: a tween can join a sequence only once, and only before it has played");
    return false;
  }
  core->nested = true;
  return true;
}
}  // namespace

// Appending 1 second and then 0.5 puts the items at 0 and 1 and makes the timeline 1.5 long.
Sequence& Sequence::Append(const Tween& tween) {
  if (core_ && Adopt(core_, tween)) SequenceOf(core_)->Add(core_->duration, tween.core(), {});
  return *this;
}
Sequence& Sequence::Join(const Tween& tween) {
  if (core_ && Adopt(core_, tween)) SequenceOf(core_)->Add(SequenceOf(core_)->lastAt, tween.core(), {});
  return *this;
}
Sequence& Sequence::Insert(float atSeconds, const Tween& tween) {
  if (core_ && Adopt(core_, tween)) SequenceOf(core_)->Add(std::max(0.0f, atSeconds), tween.core(), {});
  return *this;
}
// Adds no item, only length, so the next Append starts later while Join still lines up with the
// previous item.
Sequence& Sequence::AppendInterval(float seconds) {
  if (core_) core_->duration += std::max(0.0f, seconds);
  return *this;
}
Sequence& Sequence::PrependInterval(float seconds) {
  if (!core_) return *this;
  const float s = std::max(0.0f, seconds);
  // Every start moves by the same amount, so the items stay sorted.
  for (auto& item : SequenceOf(core_)->items) item.at += s;
  SequenceOf(core_)->lastAt += s;
  core_->duration += s;
  return *this;
}
Sequence& Sequence::AppendCallback(std::function<void()> f) {
  if (core_) SequenceOf(core_)->Add(core_->duration, nullptr, std::move(f));
  return *this;
}
Sequence& Sequence::InsertCallback(float atSeconds, std::function<void()> f) {
  if (core_) SequenceOf(core_)->Add(std::max(0.0f, atSeconds), nullptr, std::move(f));
  return *this;
}
// This and the setters below hide the Tween versions to return a Sequence, so that Append and the
// like can follow in a chain.
Sequence& Sequence::SetEase(Ease ease) {
  Tween::SetEase(ease);
  return *this;
}
Sequence& Sequence::OnComplete(std::function<void()> onComplete) {
  Tween::OnComplete(std::move(onComplete));
  return *this;
}
Sequence& Sequence::SetUpdate(bool ignoreTimeScale) {
  Tween::SetUpdate(ignoreTimeScale);
  return *this;
}
Sequence& Sequence::SetLink(GameObject& object) {
  Tween::SetLink(object);
  return *this;
}
Sequence& Sequence::SetLink(Component& component) {
  Tween::SetLink(component);
  return *this;
}

// --- factories ---

Tween DORotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
  auto core = MakeOn<RotateTween>(transform, duration);
  core->exact = Transform::FromEuler(eulerDegrees);
  return Tween(core);
}

Tween DOLocalRotate(Transform& transform, const glm::vec3& eulerDegrees, float duration) {
  auto core = MakeOn<RotateTween>(transform, duration);
  core->exact = Transform::FromEuler(eulerDegrees);
  core->worldSpace = false;
  return Tween(core);
}

Tween DOScale(Transform& transform, const glm::vec3& endScale, float duration) {
  auto core = MakeOn<ScaleTween>(transform, duration);
  core->to = endScale;
  return Tween(core);
}

Tween DOScale(Transform& transform, float endScale, float duration) {
  return DOScale(transform, glm::vec3(endScale), duration);
}

Tween DOMove(Transform& transform, const glm::vec3& endWorld, float duration) {
  auto core = MakeOn<MoveTween>(transform, duration);
  core->to = endWorld;
  return Tween(core);
}

Tween DOLocalMove(Transform& transform, const glm::vec3& endLocal, float duration) {
  auto core = MakeOn<MoveTween>(transform, duration);
  core->to = endLocal;
  core->worldSpace = false;
  return Tween(core);
}

Tween DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  auto core = MakeOn<PunchScaleTween>(transform, duration);
  core->punch = punch;
  // Turns swings per second into a whole count of at least 1: vibrato 10 over 0.25 seconds is 2.5,
  // rounded to 3.
  core->swings = static_cast<float>(std::max(1L, std::lround(std::max(0, vibrato) * core->duration)));
  core->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
  TakeOver(RunnerOf(transform.gameObject().world()), core);
  return Tween(core);
}

Tween DOShakePosition(Transform& transform, float duration, const glm::vec3& strength, int vibrato, float randomness,
                      bool fadeOut) {
  auto core = MakeOn<ShakeTween>(transform, duration);
  core->strength = strength;
  core->vibrato = std::max(0, vibrato);
  core->randomness = randomness;
  core->fadeOut = fadeOut;
  TakeOver(RunnerOf(transform.gameObject().world()), core);
  return Tween(core);
}

Tween DOShakePosition(Transform& transform, float duration, float strength, int vibrato, float randomness,
                      bool fadeOut) {
  return DOShakePosition(transform, duration, glm::vec3(strength), vibrato, randomness, fadeOut);
}

Tween DOFade(Fader& fader, float alpha, float duration) {
  GameObject& object = fader.gameObject();
  auto core = Make<FadeTween>(object.world(), duration);
  // Tied to the component, so removing the fader alone ends the fade; targetKey is still the
  // object, so DOKill on it finds the fade.
  core->targetComponent = fader.WeakSelf();
  core->hasTargetComponent = true;
  core->targetKey = &object;
  core->fader = &fader;
  core->to = std::clamp(alpha, 0.0f, 1.0f);
  return Tween(core);
}

Tween DOFloat(World& world, float from, float to, float duration, std::function<void(float)> set) {
  auto core = Make<FloatTween>(world, duration);
  core->from = from;
  core->to = to;
  core->set = std::move(set);
  return Tween(core);
}

int DOKill(GameObject& target, bool complete) { return RunnerOf(target.world()).Kill(target, complete); }
int DOKill(Transform& target, bool complete) { return DOKill(target.gameObject(), complete); }

// --- the runner ---

TweenRunner::TweenRunner(World& world) : world_(world) {}

TweenRunner::~TweenRunner() { KillAll(); }

void TweenRunner::Add(const std::shared_ptr<TweenCore>& core) { tweens_.push_back(core); }

// A tween handed to a sequence stays in the list until the next sweep, so it is filtered out here.
std::size_t TweenRunner::activeCount() const {
  return static_cast<std::size_t>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& c) {
    return !c->nested && c->state == TweenCore::State::Playing;
  }));
}

void TweenRunner::OnFrame(World&, FramePhase phase) {
  // updating_ turns away a nested call made by a callback, which would step and erase within the
  // list being walked.
  if (phase != FramePhase::AfterUpdate || updating_) return;
  updating_ = true;
  // Tweens made by a step of this pass start with the next pass; indexes survive appends.
  const std::size_t count = tweens_.size();
  for (std::size_t i = 0; i < count; ++i) {
    // A copy of the pointer keeps the core alive and in reach if a callback adds tweens and the
    // vector reallocates.
    std::shared_ptr<TweenCore> core = tweens_[i];
    if (core->nested || core->state != TweenCore::State::Playing) continue;
    if (!core->LinkAlive()) {
      core->state = TweenCore::State::Killed;
      continue;
    }
    Step(*core);
  }
  updating_ = false;
  // Erasing waits until the loop is done, because the loop goes by index.
  std::erase_if(tweens_, [](const std::shared_ptr<TweenCore>& c) {
    if (c->nested) return true;  // its sequence holds it now
    if (c->state == TweenCore::State::Playing) return false;
    c->Release();
    return true;
  });
  std::erase_if(around_, [](const auto& entry) {
    auto t = entry.second.lock();
    return !t || t->state != TweenCore::State::Playing;
  });
}

// Creates an empty slot when there is none, which locks to null. OnFrame removes slots whose tween
// has ended.
std::weak_ptr<TweenCore>& TweenRunner::AroundSlot(const GameObject* target, int kind) {
  return around_[{target, kind}];
}

int TweenRunner::Kill(const GameObject& target, bool complete) {
  int ended = 0;
  // Copies: completing one may start or kill others.
  const auto snapshot = tweens_;
  for (const auto& core : snapshot) {
    if (core->nested || core->state != TweenCore::State::Playing) continue;
    if (core->targetKey != &target && core->linkKey != &target) continue;
    // Goes through a handle so the rules of Complete and Kill apply: a tween already ended by an
    // earlier completion was skipped above and is not counted.
    Tween handle(core);
    if (complete)
      handle.Complete();
    else
      handle.Kill();
    ++ended;
  }
  return ended;
}

void TweenRunner::KillAll() {
  for (const auto& core : tweens_) {
    if (!core->nested && core->state == TweenCore::State::Playing) core->state = TweenCore::State::Killed;
    // Releases nested and ended cores too. Handles kept elsewhere may hold a core after the list
    // is cleared, but its callbacks and their captures are gone. No completion is called.
    core->Release();
  }
  tweens_.clear();
  around_.clear();
}

}  // namespace Engine
