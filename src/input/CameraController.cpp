// Camera framing. The interface strips are given in UI units, whose size in world units
// depends on the very orthographic size being chosen, so the size is found by a short
// fixed-point iteration: each pass shrinks the remaining error by the share of the screen the
// strips take up along the deciding axis, and the pass count is capped for strips so wide that
// no fixed point exists.
#include "input/CameraController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasScaler.h"

namespace Game::Scripts {

namespace {

bool Approximately(float a, float b) {
  return std::abs(b - a) <
         std::max(1e-6f * std::max(std::abs(a), std::abs(b)), std::numeric_limits<float>::denorm_min() * 8.0f);
}

}  // namespace

float CameraController::CalculateScaleFactor(float orthoSize) const {
  const Engine::Screen& screen = world().screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  const glm::vec2 r = ReferenceCanvas ? ReferenceCanvas->referenceResolution : glm::vec2(w, h);
  const float m = ReferenceCanvas ? ReferenceCanvas->matchWidthOrHeight : 0.0f;
  const float ui = (m * h + (1.0f - m) * w) / ((1.0f - m) * r.x + m * r.y);
  const float pixelsPerUnit = h / (2.0f * orthoSize);
  return ui / pixelsPerUnit;
}

Box2 CameraController::CalculateBounds(const Box2& referenceBound, float orthoSize) const {
  const float k = CalculateScaleFactor(orthoSize);
  const glm::vec3 shift(static_cast<float>(UiMargin.right - UiMargin.left),
                        static_cast<float>(UiMargin.top - UiMargin.bottom), 0.0f);
  const glm::vec3 growth(static_cast<float>(UiMargin.left + UiMargin.right),
                         static_cast<float>(UiMargin.top + UiMargin.bottom), 0.0f);
  return Box2{referenceBound.center + (k * 0.5f) * shift, referenceBound.size + growth * k};
}

Box2 CameraController::TargetBox() const {
  if (!CameraTarget) return {};
  const Engine::Transform& t = CameraTarget->transform();
  return Box2{t.TransformPoint(CameraTarget->center()), CameraTarget->size() * glm::abs(t.lossyScale())};
}

void CameraController::Start() {
  camera = gameObject().GetComponent<Engine::Camera>();
  UpdateCameraPosition();
}

void CameraController::UpdateCameraPosition() {
  if (!camera || !CameraTarget) return;
  float o = camera->orthographicSize;
  const float a = camera->aspect();
  float n = o;
  Box2 b;
  for (int pass = 1;; ++pass) {
    b = CalculateBounds(TargetBox(), o);
    n = b.size.x / b.size.y > a ? b.size.x / (2.0f * a) : b.size.y * 0.5f;
    if (pass == MAX_PASSES || Approximately(n, o)) break;
    o = n;
  }
  camera->orthographicSize = n;
  camera->transform().SetPosition(b.center - glm::normalize(transform().forward()));
}

}  // namespace Game::Scripts

namespace Game::Scripts {

Box2 CameraController::ViewArea() const {
  const Engine::Camera* cam = camera ? camera : gameObject().GetComponent<Engine::Camera>();
  if (!cam) return {};
  const float o = cam->orthographicSize;
  const float k = CalculateScaleFactor(o);
  const glm::vec3 c = cam->transform().position();
  const float halfW = o * cam->aspect(), halfH = o;
  const float left = c.x - halfW + static_cast<float>(UiMargin.left) * k;
  const float right = c.x + halfW - static_cast<float>(UiMargin.right) * k;
  const float bottom = c.y - halfH + static_cast<float>(UiMargin.bottom) * k;
  const float top = c.y + halfH - static_cast<float>(UiMargin.top) * k;
  return Box2{glm::vec3((left + right) * 0.5f, (bottom + top) * 0.5f, 0.0f),
              glm::vec3(std::max(0.0f, right - left), std::max(0.0f, top - bottom), 0.0f)};
}

}  // namespace Game::Scripts
