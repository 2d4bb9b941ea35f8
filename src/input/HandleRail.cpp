#include "input/HandleRail.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "input/GameInput.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
// How much better another edge must suit the view before the handle moves there, so that a
// slow turn through a tie does not make it flicker between two edges.
constexpr float SWITCH_MARGIN = 0.15f;
// Room between the grid's outline and the handle, in grid units, and at least in pixels.
constexpr float GAP = 0.15f;
constexpr float GAP_PIXELS = 8.0f;
constexpr float RAIL_THICKNESS = 0.16f;  // of the handle's size
}  // namespace

void HandleRail::Awake() {
  knob_ = gameObject().GetComponent<Engine::MeshRenderer>();
  if (!Material && knob_) Material = knob_->material;
}

void HandleRail::OnDisable() {
  if (Rail) Rail->SetActive(false);
}

glm::vec3 HandleRail::PlaceBeside(const glm::vec3& local, const glm::vec3& view, const glm::vec3& screenUp,
                                  const glm::vec3& screenRight, const glm::vec3& gridSize, float halfSize,
                                  float gap, const std::vector<glm::vec3>& others, bool sticky,
                                  const Blocked& blocked) {
  const int b = Axis == 0 ? 1 : 0, c = Axis == 2 ? 1 : 2;  // the two other axes, in order
  // An edge is on the grid's outline when, of its two faces, exactly one faces the camera;
  // a handle just beyond such an edge is seen beside the grid.
  // Seen straight along an axis, rounding leaves crumbs of the other components: they must not
  // decide which faces count as turned to the camera.
  auto faces = [&](float side, float v) { return std::abs(v) > 1e-3f && side * v < 0.0f; };
  auto outline = [&](glm::ivec2 s) {
    return faces(static_cast<float>(s.x), view[b]) != faces(static_cast<float>(s.y), view[c]);
  };
  // In the plane across the axis, the line of sight through the edge touches the grid's
  // outline; the handle stands beyond that line by its own reach (and a gap), which is the
  // least that keeps every part of it beside the grid on screen. Off the outline (looking
  // straight along the axis) it stands out beyond both faces.
  auto placeAt = [&](glm::ivec2 s) {
    const glm::vec2 edge(static_cast<float>(s.x) * gridSize[b] * 0.5f, static_cast<float>(s.y) * gridSize[c] * 0.5f);
    glm::vec2 sight(view[b], view[c]);
    glm::vec2 out = glm::normalize(glm::vec2(s));
    if (outline(s) && glm::length(sight) > 1e-4f) {
      sight = glm::normalize(sight);
      out = glm::vec2(-sight.y, sight.x);
      if (glm::dot(out, edge) < 0.0f) out = -out;
    }
    const glm::vec2 at = edge + out * (halfSize * (std::abs(out.x) + std::abs(out.y)) + gap);
    glm::vec3 p = local;
    p[b] = at.x;
    p[c] = at.y;
    return p;
  };
  // Two handles resting at one corner of the outline would cover each other.
  auto crowded = [&](glm::ivec2 s) {
    const glm::vec3 p = placeAt(s);
    for (const glm::vec3& o : others) {
      const glm::vec3 d = p - o;
      if (glm::length(d - view * glm::dot(d, view)) < 2.4f * halfSize) return true;
    }
    return false;
  };
  // Of the two edges on the outline, the X rail takes the lower one and the Z rail the upper
  // one, the upright Y rail the right one, unless another handle is in the way there; in the
  // usual views the three then rest at three different corners.
  auto suits = [&](glm::ivec2 s) {
    glm::vec3 out(0.0f);
    out[b] = static_cast<float>(s.x);
    out[c] = static_cast<float>(s.y);
    const float up = glm::dot(out, screenUp), right = glm::dot(out, screenRight);
    const float preference = Axis == 1 ? right + 0.2f * up : (Axis == 0 ? -up : up) + 0.2f * right;
    // A knob under a control cannot be grabbed at all; one crowded by another still can.
    return preference - (crowded(s) ? 4.0f : 0.0f) - (blocked && blocked(placeAt(s)) ? 7.0f : 0.0f) +
           (outline(s) ? 8.0f : 0.0f);
  };
  const std::array<glm::ivec2, 4> edges{glm::ivec2(1, 1), glm::ivec2(1, -1), glm::ivec2(-1, 1), glm::ivec2(-1, -1)};
  glm::ivec2 best = edges[0];
  for (glm::ivec2 s : edges)
    if (suits(s) > suits(best)) best = s;
  if (!sticky || suits(side) < suits(best) - SWITCH_MARGIN) side = best;

  return placeAt(side);
}

float HandleRail::KnobScale(float pixelsPerGrid) {
  const float pixels = std::clamp(BLOCK_SHARE * pixelsPerGrid, MIN_PIXELS, MAX_PIXELS);
  return pixels / (pixelsPerGrid * KNOB);
}

glm::vec3 HandleRail::RestPlace(float pixelsPerGrid, const std::vector<glm::vec3>& others, bool sticky,
                                const Blocked& blocked) {
  const Engine::Transform& pivot = *Input->RotateObject;
  const Engine::Transform& eye = Input->Camera->transform();
  const float halfSize = 0.5f * KNOB * KnobScale(pixelsPerGrid) * HIGHLIGHT_SCALE;
  const float gap = std::max(GAP, GAP_PIXELS / pixelsPerGrid);
  return PlaceBeside(transform().localPosition(), glm::normalize(pivot.InverseTransformDirection(eye.forward())),
                     pivot.InverseTransformDirection(eye.TransformDirection(glm::vec3(0.0f, 1.0f, 0.0f))),
                     pivot.InverseTransformDirection(eye.TransformDirection(glm::vec3(1.0f, 0.0f, 0.0f))),
                     Input->StageManager->ObjectBounds.size, halfSize, gap, others, sticky, blocked);
}

bool HandleRail::UnderPointer() const {
  Engine::World& w = const_cast<HandleRail*>(this)->world();
  // The mouse's answer is shared with every other hover look of the frame.
  Engine::Input& input = w.input();
  if (Engine::UI::HoveredGraphic(w)) return false;
  if (auto* ui = w.FindService<Engine::UiSystem>(); ui && ui->ClaimedThisFrame(input.mousePosition())) return false;
  if (input.touchCount() > 0 && Engine::UI::IsPointerOverUI(w, input.touches().front().position)) return false;
  const Engine::Ray ray = Input->Camera->ScreenPointToRay(w.input().mousePosition());
  Engine::RaycastHit hit;
  return Engine::Physics::Raycast(w, ray, GameInput::RAY_LENGTH, ~Input->AuxiliarLayer, &hit) &&
         hit.gameObject == &gameObject();
}

void HandleRail::LateUpdate() {
  if (!Input || !Input->Camera || !Input->RotateObject || !Input->StageManager) return;
  const Engine::Camera& camera = *Input->Camera;
  const Engine::Transform& pivot = *Input->RotateObject;
  const Engine::Transform& eye = camera.transform();
  Engine::Transform& t = transform();
  const glm::vec3 gridSize = Input->StageManager->ObjectBounds.size;

  // Pixels per grid unit, from the camera's own mapping.
  const glm::vec3 centre = pivot.position();
  const glm::vec3 a = camera.WorldToScreenPoint(centre);
  const glm::vec3 r = camera.WorldToScreenPoint(centre + eye.TransformDirection(glm::vec3(1.0f, 0.0f, 0.0f)));
  const float pixelsPerGrid = glm::length(glm::vec2(r - a)) * pivot.lossyScale().x;
  if (!(pixelsPerGrid > 0.0f)) return;

  const bool dragged = Input->crystalDrag && Input->selectedCrystal == &gameObject();
  highlighted = dragged || (!Input->crystalDrag && UnderPointer());
  const float scale = KnobScale(pixelsPerGrid);
  t.SetLocalScale(glm::vec3(scale * (highlighted ? HIGHLIGHT_SCALE : 1.0f)));
  if (knob_) knob_->material = highlighted && HighlightMaterial ? HighlightMaterial : Material;

  // A drag moves the handle along its axis only; its edge is chosen again after the drag.
  if (!dragged) {
    std::vector<glm::vec3> others;
    for (int axis = 0; axis < 3; ++axis)
      if (const Engine::GameObject* h = Input->Handle(axis); h && h != &gameObject() && h->activeInHierarchy())
        others.push_back(h->transform().localPosition());
    // Off the screen or under a control it could not be grabbed: another edge then, if any.
    const glm::vec2 screen(static_cast<float>(world().screen().width), static_cast<float>(world().screen().height));
    // Half the widest a turned cube can look: half its diagonal.
    const float reach = 0.5f * std::sqrt(3.0f) * KNOB * scale * HIGHLIGHT_SCALE * pixelsPerGrid;
    std::vector<glm::vec4> controls;
    // Only the buttons: a knob grazing the lives or the clock is still grabbed, and keeping
    // off them would crowd it against another knob.
    for (Engine::GameObject* o : Input->FramingAvoids)
      if (o && Engine::UI::IsVisible(*o) && o->GetComponent<Engine::Button>())
        if (const auto r = Engine::UI::ScreenRect(*o)) controls.push_back(*r);
    const Blocked blocked = [&](const glm::vec3& local) {
      const glm::vec3 c = camera.WorldToScreenPoint(pivot.TransformPoint(local));
      if (c.x < reach || c.y < reach || c.x > screen.x - reach || c.y > screen.y - reach) return true;
      for (const glm::vec4& r : controls)
        if (c.x + reach > r.x && c.x - reach < r.x + r.z && c.y + reach > r.y && c.y - reach < r.y + r.w) return true;
      return false;
    };
    t.SetLocalPosition(RestPlace(pixelsPerGrid, others, true, blocked));
  }

  if (Rail) {
    if (!Rail->activeSelf()) Rail->SetActive(true);
    // The range the input keeps the handle in: a unit beyond the face it peels from.
    const float n = gridSize[Axis];
    const float lo = PeelSign < 0.0f ? -n * 0.5f + 1.0f : -n * 0.5f - 1.0f;
    glm::vec3 p = t.localPosition();
    p[Axis] = lo + n * 0.5f;
    Engine::Transform& rail = Rail->transform();
    rail.SetLocalPosition(p);
    glm::vec3 s(RAIL_THICKNESS * KNOB * scale);
    s[Axis] = n;
    rail.SetLocalScale(s);
  }

  if (Arrow) {
    // Over the handle, flat to the screen, pointing where the axis runs on screen: nothing of
    // the handle stands in front of it from any side.
    const glm::vec3 toEye = glm::normalize(-t.InverseTransformDirection(eye.forward()));
    const glm::vec3 peel(0.0f, 0.0f, PeelSign < 0.0f ? -1.0f : 1.0f);
    glm::vec3 along = peel - toEye * glm::dot(peel, toEye);
    if (glm::length(along) > 1e-3f) {
      along = glm::normalize(along);
      Engine::Transform& arrow = Arrow->transform();
      arrow.SetLocalRotation(glm::quat_cast(glm::mat3(glm::cross(toEye, along), toEye, along)));
      arrow.SetLocalPosition(toEye * (0.9f * KNOB));  // past the handle's nearest corner
    }
  }
}

}  // namespace Game::Scripts
