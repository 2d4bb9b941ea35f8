/*
 * Writes hint numbers, hint colours and a material into the decals and mesh renderer found on the
 * block's own game object. The methods here look those parts up on first use and keep the
 * pointers, so a call does not depend on Awake having run, and a missing part turns the matching
 * change into a no-op. A hint goes on both faces of its axis.
 */
#include "tutorial/TutorialBox.h"

#include "model/PersistentState.h"
#include "platform/render/FaceDecals.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace Game::Scripts {

void TutorialBox::FindParts() {
  if (!meshRenderer_) meshRenderer_ = gameObject().GetComponent<Engine::MeshRenderer>();
  if (!decals_) decals_ = gameObject().GetComponent<Engine::FaceDecals>();
}

void TutorialBox::Awake() {
  FindParts();
  // A new block shows no hint until its grid switches its faces on.
  if (decals_)
    for (int face = 0; face < Engine::FaceDecals::FACE_COUNT; ++face) decals_->Edit(face).numberVisible = false;
}

void TutorialBox::ShowHint(int axis, int number) {
  FindParts();
  if (!decals_) return;
  for (int side = 0; side < 2; ++side) {
    Engine::FaceDecal& face = decals_->Edit(Engine::FaceDecals::Face(axis, side));
    face.numberVisible = true;
    // Past HINT_BREAK the value also tells the runs: the face wears their marker.
    face.number = static_cast<std::int16_t>(number % HINT_BREAK);
    // Quotient and remainder split one value: 2 * HINT_BREAK gives number 0 with marker 2.
    face.marker = static_cast<std::uint8_t>(number / HINT_BREAK);
    face.markerVisible = number >= HINT_BREAK;
    if (State) face.color = State->HintColor;
  }
}

void TutorialBox::SetMaterial(const std::shared_ptr<Engine::Material>& mat) {
  FindParts();
  if (meshRenderer_) meshRenderer_->material = mat;
}

// Changes only the colour, so the number and marker stay.
void TutorialBox::ColourHint(int axis, bool enabled) {
  FindParts();
  if (!decals_ || !State) return;
  for (int side = 0; side < 2; ++side)
    decals_->Edit(Engine::FaceDecals::Face(axis, side)).color = enabled ? State->HintColor : State->DisabledHintColor;
}

}  // namespace Game::Scripts
