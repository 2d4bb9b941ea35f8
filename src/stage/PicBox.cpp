// A block's answers to the two tools and its hint faces.
#include "stage/PicBox.h"

#include <cmath>

#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "platform/render/FaceDecals.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/time/Tween.h"
#include "shell/ComfortSettings.h"

namespace Game::Scripts {

namespace {
constexpr glm::vec3 PUNCH{0.2f, 0.2f, 0.2f};
constexpr float PUNCH_DURATION = 0.5f;
constexpr int PUNCH_VIBRATO = 10;
constexpr float PUNCH_ELASTICITY = 1.0f;
}  // namespace

void PicBox::Awake() {
  if (!meshRenderer_) meshRenderer_ = gameObject().GetComponent<Engine::MeshRenderer>();
  // Found now, while the new block is in the cache: the set-up gives every block its hints next.
  Decals();
  const auto& material = painted_ ? MaterialPainted : MaterialDefault;
  if (meshRenderer_ && meshRenderer_->material != material) meshRenderer_->material = material;
}

Engine::FaceDecals* PicBox::Decals() {
  // Looked up on first use: editor blocks get hints while inactive, before their Awake.
  if (!decals_) decals_ = gameObject().GetComponent<Engine::FaceDecals>();
  return decals_;
}

void PicBox::SetHint(int axis, bool visible, int number) {
  hints[axis] = number;
  Engine::FaceDecals* d = Decals();
  if (d) {
    for (int side = 0; side < 2; ++side) {
      Engine::FaceDecal& face = d->Edit(Engine::FaceDecals::Face(axis, side));
      face.numberVisible = visible;
      if (visible) face.number = static_cast<std::int16_t>(number % HINT_BREAK);
    }
  }
  const int marker = static_cast<int>(std::floor(number / 100.0));
  if (marker >= 1 && axis == 1) Engine::Log::Info("Break hint: " + std::to_string(marker));
  if (!d) return;
  // The marker follows the value: one left from an earlier value (an editor row that fell to
  // one run, or lost its hint) would tell a plainly wrong number of runs.
  const bool showMarker = visible && marker >= 1;
  for (int side = 0; side < 2; ++side) {
    Engine::FaceDecal& face = d->Edit(Engine::FaceDecals::Face(axis, side));
    face.markerVisible = showMarker;
    if (showMarker) face.marker = static_cast<std::uint8_t>(marker);
  }
}

void PicBox::DisableHints(int axis) {
  // Greying shows and hides nothing: a solved row keeps whatever its faces showed.
  Engine::FaceDecals* d = Decals();
  if (!d) return;
  if (!hintsGreyed(axis)) liveColor_[axis] = d->face(Engine::FaceDecals::Face(axis, 0)).color;
  greyed_ |= 1u << axis;
  for (int side = 0; side < 2; ++side) d->Edit(Engine::FaceDecals::Face(axis, side)).color = DisabledHintColor;
}

void PicBox::EnableHints(int axis) {
  if (!hintsGreyed(axis)) return;
  greyed_ &= ~(1u << axis);
  if (Engine::FaceDecals* d = Decals())
    for (int side = 0; side < 2; ++side) d->Edit(Engine::FaceDecals::Face(axis, side)).color = liveColor_[axis];
}

void PicBox::RestorePainted(bool painted) {
  painted_ = painted;
  if (!meshRenderer_) meshRenderer_ = gameObject().GetComponent<Engine::MeshRenderer>();
  if (meshRenderer_) meshRenderer_->material = painted_ ? MaterialPainted : MaterialDefault;
}

void PicBox::Punch() {
  // A punch still running from the previous tap would fight the new one.
  Engine::DOKill(transform());
  transform().SetLocalScale(glm::vec3(1.0f));
  if (ComfortSettings::ReduceMotion()) return;
  Engine::DOPunchScale(transform(), PUNCH, PUNCH_DURATION, PUNCH_VIBRATO, PUNCH_ELASTICITY);
}

void PicBox::ReportPainted(bool painted) {
  if (Listener) Listener->OnBoxPainted(painted);
  Painted.Raise(painted);
}

void PicBox::Paint() {
  painted_ = !painted_;
  if (!meshRenderer_) meshRenderer_ = gameObject().GetComponent<Engine::MeshRenderer>();
  if (meshRenderer_) meshRenderer_->material = painted_ ? MaterialPainted : MaterialDefault;
  Punch();
  if (Listener) Listener->OnBoxPaintChanged(*this);
  ReportPainted(painted_);
}

void PicBox::Break() {
  if (painted_) {
    // Paint protects the block: it only answers with the paint feedback.
    ReportPainted(true);
    Punch();
    return;
  }
  if (BelongsToObject) {
    if (Listener) Listener->OnBoxHurt();
    Hurt.Raise();
    Paint();
    return;
  }
  IsBroken = true;
  gameObject().SetActive(false);
  if (Listener) Listener->OnBoxBroken(*this);
  Broken.Raise(*this);
}

}  // namespace Game::Scripts
