/*
 * Moves the object on a sine wave and flattens its eyes at intervals, working each frame from the
 * rest height and eye heights that Start stored, so no error builds up.
 */
#include "tutorial/MascotIdle.h"

#include <cmath>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace Game::Scripts {

namespace {
constexpr float CLOSED_EYE = 0.12f;  // of the open height
}

void MascotIdle::Start() {
  baseY_ = transform().localPosition().y;
  eyeHeights_.clear();
  // A null eye still gets an entry, which keeps the indices of eyeHeights_ in step with Eyes.
  for (Engine::GameObject* eye : Eyes) eyeHeights_.push_back(eye ? eye->transform().localScale().y : 1.0f);
}

void MascotIdle::Update() {
  const double t = world().time().time;
  glm::vec3 p = transform().localPosition();
  p.y = baseY_ + BobHeight * static_cast<float>(std::sin(2.0 * std::numbers::pi * t / BobSeconds));
  transform().SetLocalPosition(p);

  // With the defaults the eyes are shut for the first 0.12 of every 3.2 seconds; a BlinkEvery of
  // zero turns blinking off.
  const bool blinking = BlinkEvery > 0.0f && std::fmod(t, static_cast<double>(BlinkEvery)) < BlinkSeconds;
  for (std::size_t i = 0; i < Eyes.size(); ++i) {
    if (!Eyes[i]) continue;
    glm::vec3 s = Eyes[i]->transform().localScale();
    s.y = eyeHeights_[i] * (blinking ? CLOSED_EYE : 1.0f);
    Eyes[i]->transform().SetLocalScale(s);
  }
}

}  // namespace Game::Scripts
