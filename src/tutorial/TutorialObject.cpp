/*
 * Builds a centred grid of blocks from the stage description, then writes the row hints on them,
 * and afterwards lets a script break or recolour blocks by coordinate. BoxMap, filled while the
 * grid is built, is how the later calls find their block; a cell it lacks is skipped. Breaking
 * shares one effect object, which is hidden at the start and moved to whichever block breaks.
 */
#include "tutorial/TutorialObject.h"

#include <string>

#include "model/PersistentState.h"
#include "platform/time/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "shell/AudioManager.h"
#include "tutorial/TutorialBox.h"

namespace Game::Scripts {

const int TutorialObject::EXPLODE = Engine::Animator::StringToHash("Explode");

namespace {

std::string Coordinates(glm::ivec3 c) {
  return "(" + std::to_string(c.x) + ", " + std::to_string(c.y) + ", " + std::to_string(c.z) + ")";
}

}  // namespace

void TutorialObject::Start() {
  if (BreakingBox) BreakingBox->gameObject().SetActive(false);
  CreateStageBlocks();
}

TutorialBox* TutorialObject::Block(glm::ivec3 block) const {
  auto it = BoxMap.find(block);
  return it == BoxMap.end() ? nullptr : it->second;
}

void TutorialObject::CreateStageBlocks() {
  if (!BoxPrefab) return;
  const glm::ivec3 size = StageData.StageSize.toVector3Int();
  // Centres the grid on this object: a side of 3 gives 1, so cells 0 to 2 sit at -1 to 1; a side
  // of 2 gives 0.5, so they sit at -0.5 and 0.5.
  const glm::vec3 centre = (glm::vec3(size) - glm::vec3(1.0f)) * 0.5f;
  for (int x = 0; x < size.x; ++x)
    for (int y = 0; y < size.y; ++y)
      for (int z = 0; z < size.z; ++z) {
        const glm::ivec3 cell{x, y, z};
        Engine::GameObject& block = world().Instantiate(*BoxPrefab, &gameObject(), glm::vec3(cell) - centre);
        block.transform().SetRotation(transform().rotation());
        block.name = "Block_" + std::to_string(x) + "_" + std::to_string(y) + "_" + std::to_string(z);
        BoxMap[cell] = block.GetComponent<TutorialBox>();
      }
  // Hints must wait until the loops are done, since a row is looked up in BoxMap.
  ShowRowHints(StageData.Xhints, 0);
  ShowRowHints(StageData.Yhints, 1);
  ShowRowHints(StageData.Zhints, 2);
}

// An entry (a, b, n) names the row along `axis` through the other two axes at a and b, in
// axis order, and shows n on both faces of that axis of each of its blocks.
void TutorialObject::ShowRowHints(const std::vector<V3>& hints, int axis) {
  const glm::ivec3 size = StageData.StageSize.toVector3Int();
  // Axis 0 gives the pair (1, 2), axis 1 gives (0, 2) and axis 2 gives (0, 1).
  const int first = axis == 0 ? 1 : 0;
  const int second = axis == 2 ? 1 : 2;
  for (const V3& e : hints) {
    if (e.x >= size[first] || e.y >= size[second]) continue;
    // A number without a picture shows nothing: the tutorial stage is expected to use only
    // numbers that have one.
    const bool pictured = State && e.z >= 0 && static_cast<std::size_t>(e.z % HINT_BREAK) < State->HintSprite.size();
    for (int i = 0; i < size[axis]; ++i) {
      glm::ivec3 cell{0};
      cell[axis] = i;
      cell[first] = e.x;
      cell[second] = e.y;
      TutorialBox* box = Block(cell);
      if (!box) {
        Engine::Log::Info("Key: " + Coordinates(cell));
        continue;
      }
      if (pictured) box->ShowHint(axis, e.z);
    }
  }
}

void TutorialObject::BreakBlock(glm::ivec3 block) {
  TutorialBox* box = Block(block);
  if (!box) return;
  if (BreakingBox) {
    BreakingBox->gameObject().SetActive(true);
    BreakingBox->transform().SetPosition(box->transform().position());
    BreakingBox->SetTrigger(EXPLODE);
  }
  // Only hidden: the BoxMap entry stays, so breaking the same cell again replays the effect and
  // sound.
  box->gameObject().SetActive(false);
  AudioManager::PlaySound(BreakSound, 0.0f);
}

void TutorialObject::Recolour(glm::ivec3 block, const std::shared_ptr<Engine::Material>& material) {
  TutorialBox* box = Block(block);
  if (!box) return;
  box->SetMaterial(material);
  AudioManager::PlaySound(PaintSound, 0.0f);
}

void TutorialObject::PaintBlock(glm::ivec3 block, bool highlight) {
  Recolour(block, highlight ? PaintMaterial : CubeMaterial);
}

void TutorialObject::HighlightBlock(glm::ivec3 block, bool shine) {
  Recolour(block, shine ? HighlightMaterial : CubeMaterial);
}

}  // namespace Game::Scripts
