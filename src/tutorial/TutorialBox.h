// One block of a tutorial: a passive view with a swappable material, six hint faces and a
// painted flag. It knows no rules and raises no events; the tutorials drive it from outside.
#pragma once

#include <memory>

#include "platform/core/Component.h"

namespace Engine {
class FaceDecals;
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Game::Scripts {

class PersistentState;

class TutorialBox final : public Engine::Component {
 public:
  // Source of HintColor and DisabledHintColor; set on the block template.
  std::shared_ptr<PersistentState> State;
  // Set and cleared by the paint exercise of the second tutorial.
  bool Painted = false;

  // The six hint faces are the six entries of the block's FaceDecals, two per axis, as on the
  // puzzle's blocks: X1, X2 are the faces of the row along x, and so on.
  void ShowHint(int axis, int number);
  void SetMaterial(const std::shared_ptr<Engine::Material>& mat);
  void SetXHint(bool enabled) { ColourHint(0, enabled); }
  void SetYHint(bool enabled) { ColourHint(1, enabled); }
  void SetZHint(bool enabled) { ColourHint(2, enabled); }

  Engine::MeshRenderer* meshRenderer() const { return meshRenderer_; }
  Engine::FaceDecals* decals() const { return decals_; }

 protected:
  void Awake() override;

 private:
  void ColourHint(int axis, bool enabled);
  void FindParts();

  Engine::MeshRenderer* meshRenderer_ = nullptr;
  Engine::FaceDecals* decals_ = nullptr;
};

}  // namespace Game::Scripts
