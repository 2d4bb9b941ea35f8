// The stage editor's operations: growing and trimming the shape, hinting rows, and the export
// that goes to the clipboard and into the player's stage file.
#include <string>

#include "model/PersistentState.h"
#include "model/UserStages.h"
#include "platform/core/Backend.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {

std::string CellText(glm::ivec3 c) {
  std::string text = "(";
  text.append(std::to_string(c.x)).append(", ").append(std::to_string(c.y)).append(", ");
  text.append(std::to_string(c.z)).append(")");
  return text;
}

// Keeps the hint entries whose row lies inside a box of the given two sides.
void KeepRowsInside(std::vector<V3>& list, int sideA, int sideB) {
  // e.x and e.y name the row and are the only parts tested; e.z holds the hint value. A coordinate
  // equal to its side is already one past the box.
  std::erase_if(list, [&](const V3& e) { return e.x < 0 || e.y < 0 || e.x >= sideA || e.y >= sideB; });
}

}  // namespace

// One tap can pass through here several times, because UpdateHints goes through EditModeAddHint:
// removing a block whose three rows are all hinted raises the version by four. Compare versions
// for equality only, and don't count edits with them.
void StageManager::Edited() {
  ++editVersion_;
  unsaved_ = true;
  ClearHighlight();  // it showed where the stage before this change was not unique
}

void StageManager::AddBlock(PicBox& hitBox, glm::ivec3 direction) {
  const glm::ivec3 cell = hitBox.Position + direction;
  if (!IsInsideGrid(cell)) return;
  Engine::Log::Info("Adding Block " + CellText(cell));
  BelongsMap.insert(cell);
  PicBox* block = Block(cell);
  if (!block) return;
  block->IsBroken = false;
  block->gameObject().SetActive(true);
  // Must follow the change to IsBroken, since the row is recounted from the blocks not marked
  // broken. The block knows which of its rows are hinted even after standing empty, because
  // SetHintOnAxis also writes to broken blocks.
  UpdateHints(*block);
  Edited();
}

void StageManager::RemoveBlock(PicBox& hitBox) {
  // With no block left nothing could take a tap, and the editor would be stuck.
  if (BelongsMap.size() <= 1 && BelongsMap.contains(hitBox.Position)) {
    EditorNote.Raise("The last block stays: add another before removing it");
    return;
  }
  Engine::Log::Info("Removing block " + CellText(hitBox.Position));
  hitBox.IsBroken = true;
  hitBox.gameObject().SetActive(false);
  BelongsMap.erase(hitBox.Position);
  UpdateHints(hitBox);
  Edited();
}

void StageManager::EditModeAddHint(PicBox& hitBox, int axis) {
  Engine::Log::Info("Add Hint " + CellText(hitBox.Position) + " " + std::to_string(axis));
  if (axis < 0 || axis > 2) return;
  SetHintOnAxis(axis, hitBox.Position, true);
  Edited();
}

void StageManager::EditModeRemoveHint(PicBox& hitBox, int axis) {
  Engine::Log::Info("Remove Hint" + CellText(hitBox.Position));
  if (axis < 0 || axis > 2) return;
  SetHintOnAxis(axis, hitBox.Position, false);
  Edited();
}

// Returns a copy of the stage cut down to the box around its blocks, together with the offset that
// leads back to editor coordinates. CalculateHints has to run first, because the copy is taken
// from the lists it fills from the editor's maps. forSave only chooses how the copy is moved.
std::optional<StageManager::EditorExport> StageManager::ExportStage(std::string* error, bool forSave) {
  if (!stage) return std::nullopt;
  if (BelongsMap.empty()) {
    if (error) *error = "Nothing to save: the stage has no block";
    return std::nullopt;
  }
  CalculateHints();
  // The live description keeps the editor's size: a shrunk one would refuse additions outside
  // the shape's box and hide layers by the wrong size.
  EditorExport out{*stage, glm::ivec3(MAX_STAGE_SIZE)};
  glm::ivec3 high(0);
  for (const V3& c : out.stage.BelongsToObject) {
    out.offset = glm::min(out.offset, c.toVector3Int());
    high = glm::max(high, c.toVector3Int());
  }
  if (forSave) {
    out.stage.Minify();  // with its log lines
  } else {
    // The same move without the log: the verdict exports after every tap.
    const V3 o(out.offset.x, out.offset.y, out.offset.z);
    // Both ends count: blocks from x = 3 to x = 5 give an offset of 3 and a size of 3.
    out.stage.StageSize = V3(high.x - o.x + 1, high.y - o.y + 1, high.z - o.z + 1);
    StageDescription::MinifyList(out.stage.BelongsToObject, o);
    // A hint entry holds the two coordinates naming its row and then the value. An x row is named
    // by y and z, so those offsets apply, and the 0 leaves the value alone.
    StageDescription::MinifyList(out.stage.Xhints, V3(o.y, o.z, 0));
    StageDescription::MinifyList(out.stage.Yhints, V3(o.x, o.z, 0));
    StageDescription::MinifyList(out.stage.Zhints, V3(o.x, o.y, 0));
  }
  const V3 s = out.stage.StageSize;
  // A hinted row beside the shape's box names a row the exported stage does not have.
  KeepRowsInside(out.stage.Xhints, s.y, s.z);
  KeepRowsInside(out.stage.Yhints, s.x, s.z);
  KeepRowsInside(out.stage.Zhints, s.x, s.y);
  out.stage.FinishedModel.clear();
  out.stage.InputString.clear();
  return out;
}

void StageManager::EditModeSave() {
  std::string error;
  auto exported = ExportStage(&error, true);
  if (!exported) {
    Engine::Log::Warning("Stage not saved: " + error);
    EditorNote.Raise(error);
    return;
  }
  // Copied before the name is looked at, so the text is on the clipboard even if the stage has no
  // name yet or the write fails. A copy alone leaves the work marked unsaved.
  world().backend().SetClipboardText(exported->stage.ToString());
  Engine::Log::Info("Stage text copied to the clipboard");
  if (editorName_.empty()) {
    EditorNote.Raise("Copied to the clipboard");
    NameWanted.Raise();
    return;
  }
  WriteEditorStage(editorName_, exported->stage);
}

bool StageManager::SaveAs(const std::string& name) {
  std::string problem;
  // The name used from here on is the one the check returns, not the text as typed.
  auto kept = CheckUserStageName(name, &problem);
  if (!kept) {
    EditorNote.Raise(problem);
    return false;
  }
  std::string error;
  auto exported = ExportStage(&error, true);
  if (!exported) {
    EditorNote.Raise(error);
    return false;
  }
  return WriteEditorStage(*kept, exported->stage);
}

// The name and the unsaved mark change only after a successful write. A failure therefore keeps
// the earlier name and still counts as unsaved work, while a success lets later saves skip the
// question.
bool StageManager::WriteEditorStage(const std::string& name, const StageDescription& exported) {
  std::string error;
  if (WriteUserStage(name, exported, &error)) {
    editorName_ = name;
    unsaved_ = false;
    Engine::Log::Info("Saved stage " + name);
    EditorNote.Raise("Saved as \"" + name + "\"");
    return true;
  }
  Engine::Log::Error("Stage " + name + " not saved: " + error);
  EditorNote.Raise("Not saved: " + error);
  return false;
}

// Takes hints in the coordinates of an exported stage and moves them back by its offset. Only the
// rows are taken from the lists: each value is counted afresh from the blocks in the grid.
void StageManager::ReplaceHints(const StageDescription& hints, glm::ivec3 offset) {
  auto clear = [&](int axis, std::unordered_map<glm::ivec2, int>& map) {
    std::vector<glm::ivec2> rows;
    // The keys are collected first because SetHintOnAxis erases from this same map, which would
    // invalidate the iterator of a loop running over it.
    for (const auto& entry : map) rows.push_back(entry.first);
    for (glm::ivec2 r : rows) {
      glm::ivec3 c(0);
      // The coordinate along the axis is free, as the row's key leaves it out; 0 will do.
      if (axis == 0) c = {0, r.x, r.y};
      else if (axis == 1) c = {r.x, 0, r.y};
      else c = {r.x, r.y, 0};
      SetHintOnAxis(axis, c, false);
    }
  };
  clear(0, HintsMapX);
  clear(1, HintsMapY);
  clear(2, HintsMapZ);
  // With an offset of (3, 2, 1), the x row (1, 4) becomes y = 3, z = 5.
  for (const V3& e : hints.Xhints) SetHintOnAxis(0, {0, e.x + offset.y, e.y + offset.z}, true);
  for (const V3& e : hints.Yhints) SetHintOnAxis(1, {e.x + offset.x, 0, e.y + offset.z}, true);
  for (const V3& e : hints.Zhints) SetHintOnAxis(2, {e.x + offset.x, e.y + offset.y, 0}, true);
  // SetHintOnAxis does not report an edit itself, so the whole replacement counts as one.
  Edited();
}

// Unlike an export, this keeps the full editor grid and its coordinates, untrimmed. It needs a
// stage to be present, and refreshes the lists from the maps before copying them.
PersistentState::EditorWork StageManager::EditorWork() {
  CalculateHints();
  PersistentState::EditorWork work;
  work.grid = *stage;
  work.name = editorName_;
  work.unsaved = unsaved_;
  return work;
}

void StageManager::HighlightCells(const std::vector<glm::ivec3>& cells) {
  // A new highlight replaces the previous one instead of adding to it.
  ClearHighlight();
  for (glm::ivec3 c : cells) {
    PicBox* b = Block(c);
    if (!b) continue;
    highlighted_.push_back(c);
    if (b->IsBroken) {
      b->gameObject().SetActive(true);
      // An empty cell is shown as a ghost. With its collider off, physics queries don't hit it,
      // and IsBroken stays set, so row counts go on ignoring it.
      if (auto* collider = b->gameObject().GetComponent<Engine::BoxCollider>()) collider->SetEnabled(false);
    }
    if (auto* renderer = b->meshRenderer()) renderer->material = b->IsBroken ? GhostMaterial : HighlightMaterial;
  }
}

void StageManager::ClearHighlight() {
  for (glm::ivec3 c : highlighted_) {
    PicBox* b = Block(c);
    if (!b) continue;
    if (auto* renderer = b->meshRenderer()) renderer->material = b->MaterialDefault;
    if (b->IsBroken) {
      if (auto* collider = b->gameObject().GetComponent<Engine::BoxCollider>()) collider->SetEnabled(true);
      b->gameObject().SetActive(false);
    }
  }
  highlighted_.clear();
}

}  // namespace Game::Scripts
