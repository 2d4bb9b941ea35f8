// A small block object for the tutorials: a box-shaped grid of TutorialBox blocks built from a
// stage description, with the stage's row hints on the faces. It keeps no rules: a script says
// which block breaks, which is painted and which shines.
#pragma once

#include <memory>
#include <unordered_map>

#include <glm/glm.hpp>

#include "model/StageDescription.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Component.h"
#include "platform/core/Template.h"

namespace Engine {
class Animator;
class Material;
}  // namespace Engine

namespace Game::Scripts {

class PersistentState;
class TutorialBox;

// Block coordinates, hashed by value.
struct BlockCoordinatesHash {
  std::size_t operator()(const glm::ivec3& v) const {
    return (static_cast<std::size_t>(static_cast<std::uint32_t>(v.x)) * 73856093u) ^
           (static_cast<std::size_t>(static_cast<std::uint32_t>(v.y)) * 19349663u) ^
           (static_cast<std::size_t>(static_cast<std::uint32_t>(v.z)) * 83492791u);
  }
};

class TutorialObject final : public Engine::Component {
 public:
  static const int EXPLODE;  // the "Explode" trigger

  // --- set when the scene is authored ---
  StageDescription StageData;
  std::shared_ptr<PersistentState> State;
  Engine::TemplateRef BoxPrefab;  // carries a TutorialBox
  Engine::Animator* BreakingBox = nullptr;
  std::shared_ptr<Engine::Material> CubeMaterial;
  std::shared_ptr<Engine::Material> HighlightMaterial;
  std::shared_ptr<Engine::Material> PaintMaterial;
  Engine::AudioClipRef BreakSound;
  Engine::AudioClipRef PaintSound;

  // Every block by its coordinates; the blocks are scene objects under this one.
  std::unordered_map<glm::ivec3, TutorialBox*, BlockCoordinatesHash> BoxMap;

  void CreateStageBlocks();
  // Coordinates outside the grid are ignored: the demonstration only names blocks it has.
  void BreakBlock(glm::ivec3 block);
  void PaintBlock(glm::ivec3 block, bool highlight);
  void HighlightBlock(glm::ivec3 block, bool shine);

  TutorialBox* Block(glm::ivec3 block) const;

 protected:
  void Start() override;

 private:
  void ShowRowHints(const std::vector<V3>& hints, int axis);
  void Recolour(glm::ivec3 block, const std::shared_ptr<Engine::Material>& material);
};

}  // namespace Game::Scripts
