#include "platform/ui/Canvas.h"

#include "platform/GameObject.h"
#include "platform/World.h"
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
  // The canvas's own rectangle is the whole window; children lay out in it.
  if (!gameObject().GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

void Canvas::OnEnable() { world().Service<UiSystem>().AddCanvas(*this); }

void Canvas::OnDisable() {
  if (auto* s = world().FindService<UiSystem>()) s->RemoveCanvas(*this);
}

}  // namespace Engine
