#include "app/scenes/ToolBackdrop.h"

#include <cmath>

#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/core/World.h"
#include "platform/ui/Image.h"

namespace Game::App {

namespace {

Engine::Color SourceColor(const Engine::MeshRenderer* source) {
  if (!source || !source->material) return {};
  return source->material->color();
}

}  // namespace

void ToolBackdrop::Start() {
  shown_ = SourceColor(Source);
  Show();
}

void ToolBackdrop::Update() {
  Engine::Color goal = SourceColor(Source);
  // Closes most of the gap within Seconds whatever the frame rate, snapping when close.
  float dt = world().time().unscaledDeltaTime;
  float t = Seconds > 0.0f ? 1.0f - std::exp(-3.0f * dt / Seconds) : 1.0f;
  auto step = [t](float from, float to) { return std::abs(to - from) < 0.002f ? to : from + (to - from) * t; };
  shown_ = {step(shown_.r, goal.r), step(shown_.g, goal.g), step(shown_.b, goal.b), 1.0f};
  Show();
}

void ToolBackdrop::Show() {
  if (!Target) return;
  // Darker at the top, the tool's own colour at the bottom, like the menus' gradient.
  Target->color = {shown_.r * 0.72f, shown_.g * 0.72f, shown_.b * 0.75f, 1.0f};
  Target->gradientBottom = shown_;
}

}  // namespace Game::App
