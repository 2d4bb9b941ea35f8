// One block of the puzzle grid: what it shows (material, hint faces) and how it answers the
// two tools. It knows nothing of its neighbours and reports upwards through its three events.
#pragma once

#include <memory>

#include <glm/glm.hpp>

#include "platform/render/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace Engine {
class FaceDecals;
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Game::Scripts {

class PersistentState;
class PicBox;

// The stage's ear on its blocks: told of each report just before the block's event is raised.
// One pointer per block instead of three subscriptions, for grids of thousands of blocks.
class PicBoxListener {
 public:
  virtual void OnBoxBroken(PicBox& box) = 0;
  virtual void OnBoxHurt() = 0;
  virtual void OnBoxPainted(bool painted) = 0;
  // The paint mark of this block has just changed (not raised when paint only protects it).
  virtual void OnBoxPaintChanged(PicBox& /*box*/) {}

 protected:
  ~PicBoxListener() = default;
};

class PicBox final : public Engine::Component {
 public:
  // --- set on the block template ---
  std::shared_ptr<PersistentState> State;
  std::shared_ptr<Engine::Material> MaterialDefault;
  std::shared_ptr<Engine::Material> MaterialPainted;

  // --- written by the stage set-up ---
  Engine::Color DisabledHintColor{0.5f, 0.5f, 0.5f, 1.0f};
  bool BelongsToObject = false;
  glm::ivec3 Position{0};
  // Blocks still standing in the row through this block along x, y and z.
  glm::ivec3 BoxCount{0};
  bool IsBroken = false;

  // Per axis the hint value of the row through this block; -1 where the row shows none.
  // Set here rather than in Awake: editor blocks are made inactive and receive their hints
  // long before they first wake.
  glm::ivec3 hints{-1, -1, -1};

  PicBoxListener* Listener = nullptr;
  Engine::Event<PicBox&> Broken;
  Engine::Event<> Hurt;
  Engine::Event<bool> Painted;

  void SetHintX(bool visible, int number) { SetHint(0, visible, number); }
  void SetHintY(bool visible, int number) { SetHint(1, visible, number); }
  void SetHintZ(bool visible, int number) { SetHint(2, visible, number); }
  void DisableHintsX() { DisableHints(0); }
  void DisableHintsY() { DisableHints(1); }
  void DisableHintsZ() { DisableHints(2); }
  // The same by axis number (0 x, 1 y, 2 z), for code that walks the three axes.
  void DisableHints(int axis);
  // Undo of a greying: the faces of that axis take back the colour they had before it.
  void EnableHints(int axis);
  bool hintsGreyed(int axis) const { return (greyed_ & (1u << axis)) != 0; }

  void Break();
  void Paint();

  bool painted() const { return painted_; }
  // Sets the paint mark as a saved game had it: no punch, no sound, no event.
  void RestorePainted(bool painted);
  // The block template hands the block its renderer and face visuals, which it would otherwise
  // look up among its components when it wakes.
  void UseParts(Engine::MeshRenderer* renderer, Engine::FaceDecals* decals) {
    meshRenderer_ = renderer;
    decals_ = decals;
  }
  Engine::FaceDecals* decals() const { return decals_; }
  Engine::MeshRenderer* meshRenderer() const { return meshRenderer_; }

 protected:
  void Awake() override;

 private:
  void SetHint(int axis, bool visible, int number);
  void Punch();
  void ReportPainted(bool painted);
  Engine::FaceDecals* Decals();

  bool painted_ = false;
  unsigned greyed_ = 0;           // bit per axis
  Engine::Color liveColor_[3]{};  // the faces' colour before greying, per axis
  Engine::MeshRenderer* meshRenderer_ = nullptr;
  Engine::FaceDecals* decals_ = nullptr;
};

}  // namespace Game::Scripts
