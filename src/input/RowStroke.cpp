// A press on a block dragged along its row: the row's blocks from the pressed one to the
// pointer are outlined while the finger moves and taken in order when it lifts, as one step.
// The block a click would hit is outlined too, while the mouse moves over the grid.
#include <algorithm>
#include <cmath>

#include "input/GameInput.h"
#include "input/GestureManager.h"
#include "platform/core/World.h"
#include "platform/input/Gestures.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
// An axis seen nearly end-on moves a few pixels per cell: a wobble of the finger along it
// would sweep the whole row.
constexpr float END_ON_SHARE = 0.3f;

bool Takeable(const PicBox* b) { return b && !b->IsBroken && b->gameObject().activeSelf(); }
}  // namespace

bool GameInput::BeginStroke(PicBox& block, glm::vec2 pixel) {
  if (!StageManager || StageManager->editMode() || StageManager->over()) return false;
  stroke_ = Stroke{};
  stroke_.active = true;
  stroke_.start = block.Position;
  stroke_.startPixel = pixel;
  stroke_.paintTo = !block.painted();
  PlanStroke(pixel);
  return true;
}

glm::vec2 GameInput::CellPixel(glm::ivec3 cell) const {
  // Through the grid node, whose place in the turning node holds no turn or scale.
  const glm::vec3 centre = glm::vec3(cell) - (glm::vec3(StageManager->size()) - 1.0f) * 0.5f;
  const glm::vec3 local = StageManager->transform().localPosition() + centre;
  const glm::vec3 p = Camera->WorldToScreenPoint(RotateObject->TransformPoint(local));
  return {p.x, p.y};
}

void GameInput::PlanStroke(glm::vec2 pixel) {
  stroke_.cells.clear();
  if (!Camera || !RotateObject || !StageManager) return;
  const glm::ivec3 size = StageManager->size();
  const glm::vec2 from = CellPixel(stroke_.start);
  // Counted from where the finger came down: a press near the block's edge then reaches the
  // next block after one block's step, as the finger sees it.
  const glm::vec2 moved = pixel - stroke_.startPixel;
  // The axis the drag follows most: the one whose screen direction the drag runs closest to.
  glm::vec2 step[3];
  float longest = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    glm::ivec3 next = stroke_.start;
    next[axis] += 1;
    step[axis] = CellPixel(next) - from;
    longest = std::max(longest, glm::length(step[axis]));
  }
  int axis = -1;
  float best = 0.0f;
  for (int a = 0; a < 3; ++a) {
    const float length = glm::length(step[a]);
    if (size[a] < 2 || length < END_ON_SHARE * longest || length <= 0.0f) continue;
    const float along = std::abs(glm::dot(moved, step[a])) / length;
    if (axis < 0 || along > best) {
      axis = a;
      best = along;
    }
  }
  stroke_.cells.push_back(stroke_.start);
  if (axis < 0) return;
  const glm::vec2 s = step[axis];
  const int reach = static_cast<int>(std::lround(glm::dot(moved, s) / glm::dot(s, s)));
  const int last = std::clamp(stroke_.start[axis] + reach, 0, size[axis] - 1);
  const int dir = last >= stroke_.start[axis] ? 1 : -1;
  for (glm::ivec3 c = stroke_.start; c[axis] != last;) {
    c[axis] += dir;
    stroke_.cells.push_back(c);
  }
}

bool GameInput::StrokeTakes(const PicBox* b) const {
  if (!Takeable(b)) return false;
  // Paint protects from the hammer; the brush sets every block as it set the pressed one.
  return breakMode ? !b->painted() : b->painted() != stroke_.paintTo;
}

void GameInput::EndStroke(bool apply) {
  ShowOutlines({});
  if (apply && StageManager && !StageManager->over()) ApplyStroke();
  stroke_ = Stroke{};
}

void GameInput::ApplyStroke() {
  StageManager->BeginStep();
  for (const glm::ivec3& c : stroke_.cells) {
    PicBox* b = StageManager->Block(c);
    if (!b || !(c == stroke_.start ? Takeable(b) : StrokeTakes(b))) continue;
    if (!breakMode) {
      if (b->painted() != stroke_.paintTo) b->Paint();
      continue;
    }
    const int lives = StageManager->CurrentLives;
    b->Break();
    // A wrong break ends the stroke where it struck, as it would end a run of taps.
    if (StageManager->CurrentLives < lives || StageManager->over()) break;
  }
  StageManager->EndStep();
}

void GameInput::ShowOutlines(const std::vector<glm::ivec3>& cells) {
  std::size_t shown = 0;
  for (const glm::ivec3& c : cells) {
    if (shown >= Outlines.size()) break;
    Engine::GameObject* o = Outlines[shown];
    if (!o) continue;
    const glm::vec3 centre = glm::vec3(c) - (glm::vec3(StageManager->size()) - 1.0f) * 0.5f;
    o->transform().SetLocalPosition(StageManager->transform().localPosition() + centre);
    if (!o->activeSelf()) o->SetActive(true);
    ++shown;
  }
  for (std::size_t i = shown; i < Outlines.size(); ++i)
    if (Outlines[i] && Outlines[i]->activeSelf()) Outlines[i]->SetActive(false);
  outlined_ = cells;
  outlined_.resize(std::min(cells.size(), Outlines.size()));
}

void GameInput::UpdateOutlines() {
  if (Outlines.empty() || !StageManager || !Camera) return;
  if (stroke_.active) {
    std::vector<glm::ivec3> taken;
    for (const glm::ivec3& c : stroke_.cells) {
      const PicBox* b = StageManager->Block(c);
      if (c == stroke_.start ? Takeable(b) : StrokeTakes(b)) taken.push_back(c);
    }
    if (taken != outlined_) ShowOutlines(taken);
    return;
  }
  // The block under the mouse: none while a finger is down, over a control, or once over.
  // Cast again only when the mouse, the view or the grid has changed since the last cast.
  const Engine::Input& input = world().input();
  const HoverKey key{input.mousePosition(), RotateObject->localVersion(), Camera->transform().localVersion(),
                     StageManager->brokenBoxes,
                     StageManager->undoSteps(), StageManager->CurrentHideState};
  if (key == hoverKey_ && input.touchCount() == 0 && !crystalDrag) return;
  hoverKey_ = key;
  std::vector<glm::ivec3> hovered;
  if (input.touchCount() == 0 && !StageManager->over() && !crystalDrag && !ActionOverUi(world())) {
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(world(), Camera->ScreenPointToRay(input.mousePosition()), RAY_LENGTH, ~AuxiliarLayer,
                                 &hit))
      if (const PicBox* b = hit.gameObject->GetComponent<PicBox>(); Takeable(b)) hovered.push_back(b->Position);
  }
  if (hovered != outlined_) ShowOutlines(hovered);
}

}  // namespace Game::Scripts
