// The view of the grid: zoom towards a point, pan, the starting framing and its refit, and
// moving the layer handles by whole slices.
#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "input/CameraController.h"
#include "input/GameInput.h"
#include "input/HandleRail.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/ui/UI.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

void GameInput::ZoomAbout(float newScale, glm::vec2 pixel) {
  const float before = Scale;
  Scale = std::clamp(newScale, MIN_SCALE, MAX_SCALE);
  if (RotateObject && Camera && before > 0.0f) {
    // The camera is orthographic and looks along z: scaling the grid about its node by r moves
    // every point's offset from the pointer by r, unless the node moves with it.
    const glm::vec3 p = Camera->ScreenToWorldPoint(glm::vec3(pixel, 1.0f));
    glm::vec3 node = RotateObject->localPosition();
    const float r = Scale / before;
    node.x = p.x + (node.x - p.x) * r;
    node.y = p.y + (node.y - p.y) * r;
    RotateObject->SetLocalPosition(node);
  }
  ApplyScale();
  ClampPan();
}

void GameInput::PanBy(glm::vec2 pixels) {
  if (!RotateObject || !Camera) return;
  const glm::vec3 a = Camera->ScreenToWorldPoint(glm::vec3(0.0f, 0.0f, 1.0f));
  const glm::vec3 b = Camera->ScreenToWorldPoint(glm::vec3(pixels.x, -pixels.y, 1.0f));
  glm::vec3 node = RotateObject->localPosition();
  node.x += b.x - a.x;
  node.y += b.y - a.y;
  RotateObject->SetLocalPosition(node);
  ClampPan();
}

void GameInput::ClampPan() {
  if (!RotateObject || !StageManager) return;
  // The grid's centre may go as far as the edge of the space between the strips, or, zoomed
  // in, as far as the grid reaches, so that every part of it can be brought to the middle.
  glm::vec2 half(0.0f);
  if (Framing) half = glm::vec2(Framing->ViewArea().size) * 0.5f;
  else if (Camera) half = glm::vec2(Camera->orthographicSize * Camera->aspect(), Camera->orthographicSize);
  const glm::vec3 s(StageManager->size());
  const float reach = 0.5f * glm::length(s) * StageManager->ObjectScale.x * Scale;
  const glm::vec2 limit = glm::max(half, glm::vec2(reach));
  glm::vec3 node = RotateObject->localPosition();
  node.x = homePosition.x + std::clamp(node.x - homePosition.x, -limit.x, limit.x);
  node.y = homePosition.y + std::clamp(node.y - homePosition.y, -limit.y, limit.y);
  RotateObject->SetLocalPosition(node);
}

void GameInput::FitView(bool shownOnly) {
  if (!RotateObject || !StageManager || !Framing) return;
  // The box to frame: the grid, or in the editor the shape with room around it; for a refit
  // what is left of the grid once slices are hidden and blocks broken.
  const Bounds box = shownOnly ? StageManager->ShownBox() : StageManager->FramedBox();
  const glm::vec3 s = box.size;
  if (s.x <= 0.0f) return;
  // The grid's corners and the handles as seen through the camera at zoom 1: the
  // camera looks along z, so x and y of the turned points are what the screen shows.
  const glm::quat turn = RotateObject->rotation();
  glm::vec2 lo(1e9f), hi(-1e9f);
  auto add = [&](glm::vec3 local) {
    const glm::vec3 p = turn * local;
    lo = glm::min(lo, glm::vec2(p));
    hi = glm::max(hi, glm::vec2(p));
  };
  for (int i = 0; i < 8; ++i)
    add(box.center + glm::vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f) * s);
  // The handles' reach along their axes stays inside too. Across their axes they stand beside
  // the grid's outline (HandleRail), which depends on the view being fitted here; their bodies
  // may reach into a strip's empty middle.
  for (int axis = 0; axis < 3; ++axis)
      if (Engine::GameObject* h = Handle(axis); h && h->activeSelf()) {
        glm::vec3 reach(0.0f);
        reach[axis] = h->transform().localPosition()[axis];
        add(reach);
      }
  Box2 area = Framing->ViewArea();
  // The handles rest beyond the grid's outline: at the sides of a narrow screen at least half
  // of each stays on it.
  if (Camera) {
    const float side = 0.5f * EDGE_GAP_UNITS * Framing->CalculateScaleFactor(Camera->orthographicSize);
    area.size.x = std::min(area.size.x, Camera->orthographicSize * Camera->aspect() * 2.0f - 2.0f * side);
  }
  const glm::vec2 extent = (hi - lo) * StageManager->ObjectScale.x;
  if (extent.x <= 0.0f || extent.y <= 0.0f || area.size.x <= 0.0f || area.size.y <= 0.0f) return;
  Scale = defaultScale =
      std::clamp(FIT_FILL * std::min(area.size.x / extent.x, area.size.y / extent.y), MIN_SCALE, MAX_SCALE);
  const glm::vec2 middleAtOne = (lo + hi) * 0.5f * StageManager->ObjectScale.x;
  if (FramingAvoids.empty()) KnobBoxes(Scale, middleAtOne, area);  // the handles take their edges
  else Scale = defaultScale = GrowIntoStrips(Scale, extent, middleAtOne, area, !shownOnly || box.size == StageManager->FramedBox().size);
  const glm::vec2 middle = middleAtOne * Scale;
  glm::vec3 node = RotateObject->localPosition();
  node.x = area.center.x - middle.x;
  node.y = area.center.y - middle.y;
  homePosition = node;
  RotateObject->SetLocalPosition(node);
}

std::vector<glm::vec4> GameInput::KnobBoxes(float scale, glm::vec2 middle, const Box2& area, const ClearTest& clear) {
  std::vector<glm::vec4> boxes;
  if (!Camera || !RotateObject || !StageManager) return boxes;
  const float pixelsPerWorld = static_cast<float>(std::max(1, world().screen().height)) / (2.0f * Camera->orthographicSize);
  const float pixelsPerGrid = pixelsPerWorld * StageManager->ObjectScale.x * scale;
  const glm::quat turn = RotateObject->rotation();
  const float worldPerGrid = StageManager->ObjectScale.x * scale;
  std::array<HandleRail*, 3> rails{};
  std::array<glm::vec3, 3> at{};
  std::array<glm::vec2, 3> reach{};
  for (int axis = 0; axis < 3; ++axis)
    if (Engine::GameObject* h = Handle(axis); h && h->activeInHierarchy()) {
      rails[axis] = h->GetComponent<HandleRail>();
      if (!rails[axis]) continue;
      // The knob is a cube, lit larger under the pointer; turned as the grid is.
      const float half = 0.5f * HandleRail::KnobScale(pixelsPerGrid) * HandleRail::HIGHLIGHT_SCALE * worldPerGrid;
      const glm::mat3 m = glm::mat3_cast(rails[axis]->transform().rotation());
      for (int k = 0; k < 3; ++k) reach[axis] += glm::abs(glm::vec2(m[k])) * half;
    }
  auto box = [&](int axis, const glm::vec3& local) {
    const glm::vec2 c = glm::vec2(area.center) - middle * scale + glm::vec2(turn * local) * worldPerGrid;
    return glm::vec4(c - reach[axis], c + reach[axis]);
  };
  // Twice: each handle keeps out of the others' way, so the second round sees where all stand.
  for (int round = 0; round < 2; ++round)
    for (int axis = 0; axis < 3; ++axis) {
      if (!rails[axis]) continue;
      std::vector<glm::vec3> others;
      for (int other = 0; other < 3; ++other)
        if (other != axis && rails[other] && (round > 0 || other < axis)) others.push_back(at[other]);
      HandleRail::Blocked blocked;
      if (clear) blocked = [&](const glm::vec3& local) {
        const glm::vec4 b = box(axis, local);
        return !clear(glm::vec2(b.x, b.y), glm::vec2(b.z, b.w));
      };
      at[axis] = rails[axis]->RestPlace(pixelsPerGrid, others, false, blocked);
    }
  for (int axis = 0; axis < 3; ++axis)
    if (rails[axis]) boxes.push_back(box(axis, at[axis]));
  return boxes;
}

// The strips are only busy at their ends: a grid that fits between the controls may reach into
// their empty middles, up to the screen's edges. The largest zoom at which the grid's outline,
// centred in the view area, stays on the screen and clear of every control in FramingAvoids,
// and so do the knobs of its handles, where they will stand at that zoom, at every turn.
float GameInput::GrowIntoStrips(float scale, glm::vec2 extent, glm::vec2 middle, const Box2& area, bool knobs) {
  if (FramingAvoids.empty() || !Camera || !Framing) return scale;
  const float unit = Framing->CalculateScaleFactor(Camera->orthographicSize);  // world units per UI unit
  const float gap = STRIP_GAP_UNITS * unit;
  const glm::vec2 screen(Camera->orthographicSize * Camera->aspect() * 2.0f, Camera->orthographicSize * 2.0f);
  const glm::vec2 centre(Camera->transform().position());
  std::vector<glm::vec4> controls;  // world rectangles: x0, y0, x1, y1
  for (Engine::GameObject* o : FramingAvoids) {
    if (!o || !Engine::UI::IsVisible(*o)) continue;
    const auto r = Engine::UI::ScreenRect(*o);
    if (!r) continue;
    const glm::vec3 a = Camera->ScreenToWorldPoint(glm::vec3(r->x, r->y + r->w, 1.0f));
    const glm::vec3 b = Camera->ScreenToWorldPoint(glm::vec3(r->x + r->z, r->y, 1.0f));
    controls.emplace_back(std::min(a.x, b.x) - gap, std::min(a.y, b.y) - gap, std::max(a.x, b.x) + gap,
                          std::max(a.y, b.y) + gap);
  }
  const ClearTest clear = [&](glm::vec2 lo, glm::vec2 hi) {
    if (lo.x < centre.x - screen.x * 0.5f + gap || hi.x > centre.x + screen.x * 0.5f - gap) return false;
    if (lo.y < centre.y - screen.y * 0.5f + gap || hi.y > centre.y + screen.y * 0.5f - gap) return false;
    for (const glm::vec4& c : controls)
      if (lo.x < c.z && hi.x > c.x && lo.y < c.w && hi.y > c.y) return false;
    return true;
  };
  // The knobs are checked at every arrow-key step of a whole turn about the upright, at this
  // tilt and at the key step nearest to the other side's: a player turns the grid after the
  // start, and a knob that then stood off the screen could no longer be grabbed.
  const glm::quat startTurn = RotateObject->rotation();
  std::vector<glm::quat> turns;
  const float mirrored = Rotation.x + KEY_TURN_DEGREES * std::round(-2.0f * Rotation.x / KEY_TURN_DEGREES);
  for (float tilt : {Rotation.x, mirrored})
    for (int k = 0; static_cast<float>(k) * KEY_TURN_DEGREES < 360.0f; ++k)
      turns.push_back(glm::angleAxis(glm::radians(tilt), glm::vec3(1.0f, 0.0f, 0.0f)) *
                      glm::angleAxis(glm::radians(Rotation.y + KEY_TURN_DEGREES * static_cast<float>(k)),
                                     glm::vec3(0.0f, 1.0f, 0.0f)));
  auto knobsFit = [&](float s) {
    if (!knobs) return true;
    bool ok = true;
    for (std::size_t t = 0; ok && t < turns.size(); ++t) {
      RotateObject->SetRotation(turns[t]);
      for (const glm::vec4& k : KnobBoxes(s, middle, area, clear))
        if (!clear(glm::vec2(k.x, k.y), glm::vec2(k.z, k.w))) ok = false;
    }
    RotateObject->SetRotation(startTurn);
    return ok;
  };
  auto fits = [&](float s) {
    const glm::vec2 half = extent * s * 0.5f;
    return clear(glm::vec2(area.center) - half, glm::vec2(area.center) + half) && knobsFit(s);
  };
  // Grow while everything fits; where the grid alone fills the space (a phone's width) and
  // its side knobs do not, shrink until they do, down to a quarter.
  const bool grow = fits(scale);
  const auto test = grow ? std::function<bool(float)>(fits) : std::function<bool(float)>(knobsFit);
  float good = scale, bad = scale;
  if (grow) bad = std::min(MAX_SCALE, scale * 3.0f);
  else if (!knobsFit(scale) && knobsFit(scale * 0.25f)) good = scale * 0.25f;
  if (grow && test(bad)) good = bad;
  for (int i = 0; i < 20 && good < bad; ++i) {
    const float mid = (good + bad) * 0.5f;
    (test(mid) ? good : bad) = mid;
  }
  // The handles take the edges the zoom was chosen for, whatever edge they stood at before.
  KnobBoxes(good, middle, area, clear);
  return good;
}

void GameInput::FitFinishedModel() {
  if (!RotateObject || !StageManager || !Framing) return;
  const Bounds box = StageManager->FramedBox();
  const Box2 area = Framing->ViewArea();
  // The ball around the grid: whatever the turn, the model stays inside its outline.
  const float diameter = glm::length(box.size) * StageManager->ObjectScale.x;
  if (diameter <= 0.0f || area.size.x <= 0.0f || area.size.y <= 0.0f) return;
  Scale = defaultScale = std::clamp(FIT_FILL * std::min(area.size.x, area.size.y) / diameter, MIN_SCALE, MAX_SCALE);
  glm::vec3 node = RotateObject->localPosition();
  node.x = area.center.x;
  node.y = area.center.y;
  homePosition = node;
  RotateObject->SetLocalPosition(node);
  ApplyScale();
}

void GameInput::Refit() {
  if (turntable_ && Framing && (WonPanelRoom.x > 0.0f || WonPanelRoom.y > 0.0f)) FitFinishedModel();
  else if (Framing) FitView(true);
  else {
    Scale = defaultScale;
    if (RotateObject) RotateObject->SetLocalPosition(homePosition);
  }
  ApplyScale();
}

Engine::GameObject* GameInput::Handle(int axis) const {
  switch (axis) {
    case 0: return HandlerX;
    case 1: return HandlerY;
    case 2: return HandlerZ;
    default: return nullptr;
  }
}

float GameInput::HandlePositionFor(int axis, int visible) const {
  if (!StageManager) return 0.0f;
  const int n = StageManager->size()[axis];
  const float half = static_cast<float>(n) * 0.5f;
  visible = std::clamp(visible, 1, n);
  // Every slice shown: where the set-up put the handle. Otherwise the middle of the stretch in
  // which the handle shows that many, so that rounding never tips it over.
  if (axis == 2) return visible >= n ? -(half + 1.0f) : -(static_cast<float>(visible) + 1.5f - half);
  return visible >= n ? half + 1.0f : static_cast<float>(visible) + 0.5f - half;
}

void GameInput::MoveHandleBySlices(int axis, int slices) {
  Engine::GameObject* handle = Handle(axis);
  if (!handle || !handle->activeSelf() || !StageManager || StageManager->size()[axis] <= 0) return;
  const int n = StageManager->size()[axis];
  // In the editor the grid stands off the turning node's middle, and its handles keep to the
  // view around the shape: from where the handle stands, within that range.
  const float offset = StageManager->transform().localPosition()[axis];
  glm::vec3 local = handle->transform().localPosition();
  int visible = std::min(StageManager->CurrentHideState[axis], n);
  const Bounds& b = StageManager->ObjectBounds;
  const float lo = axis == 2 ? b.min()[axis] - 1.0f : b.min()[axis] + 1.0f;
  const float hi = axis == 2 ? b.max()[axis] - 1.0f : b.max()[axis] + 1.0f;
  if (StageManager->editMode()) {
    // The slices the handle's place shows, counted as the layer hiding counts them.
    const float p = local[axis] - offset;
    visible = axis == 2 ? static_cast<int>(std::floor(static_cast<float>(n) * 0.5f - p)) - 1
                        : static_cast<int>(std::floor(p + 1.0f + static_cast<float>(n) * 0.5f)) - 1;
    // Resting a unit beyond the view's face, it shows every slice of the view and one more.
    const bool resting = axis == 2 ? local[axis] <= lo + 1e-3f : local[axis] >= hi - 1e-3f;
    visible = std::clamp(visible - (resting ? 1 : 0), 1, n);
  }
  local[axis] = std::clamp(HandlePositionFor(axis, std::clamp(visible - slices, 1, n)) + offset, lo, hi);
  handle->transform().SetLocalPosition(local);
  ApplyHandles();
}

}  // namespace Game::Scripts
