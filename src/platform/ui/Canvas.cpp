#include "platform/ui/Canvas.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UI.h"

namespace Engine {

float Canvas::scaleFactor() const {
  const Screen& s = world().screen();
  if (auto* scaler = gameObject().GetComponent<CanvasScaler>())
    return scaler->ComputeScaleFactor(glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)));
  return 1.0f;
}

glm::vec2 Canvas::size() const {
  const Screen& s = world().screen();
  float k = scaleFactor();
  if (k <= 0.0f) k = 1.0f;
  return glm::vec2(static_cast<float>(s.width), static_cast<float>(s.height)) / k;
}

void Canvas::Awake() {
  // A root canvas's rectangle is the whole window (kept so by the UI system); a canvas inside
  // another fills its parent unless its own rectangle says otherwise.
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>().Stretch();
  SyncRect();
}

void Canvas::SyncRect() {
  auto* rt = gameObject().GetComponent<RectTransform>();
  if (!rt) return;
  for (GameObject* o = gameObject().parent(); o; o = o->parent())
    if (o->GetComponent<Canvas>()) return;  // laid out inside the outer canvas
  glm::vec2 s = size();
  rt->anchorMin = rt->anchorMax = glm::vec2(0.0f);
  rt->pivot = glm::vec2(0.5f);
  rt->sizeDelta = s;
  rt->anchoredPosition = s * 0.5f;
}

void Canvas::OnEnable() { world().Service<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
  if (auto* s = world().FindService<UiSystem>()) s->RemoveCanvas(*this);
}

}  // namespace Engine
