/*
 * Update compares the screen size with the last one seen and calls UpdateDimensions only when they
 * differ; the remembered size starts at 0 by 0, so the first real size triggers the first fit.
 * Awake and OnEnable look up the rectangles that fit works with. GetSafeAreaOffsets is independent
 * of both and reads the screen afresh.
 */
#include "shell/SafeArea.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/RectTransform.h"

namespace Game::Scripts {

void SafeArea::Awake() {
  rectTransform = gameObject().GetComponent<Engine::RectTransform>();
  SetReferences();
}

void SafeArea::OnEnable() { SetReferences(); }

void SafeArea::SetReferences() {
  Engine::GameObject* parent = gameObject().parent();
  parentRectTransform = parent ? parent->GetComponent<Engine::RectTransform>() : nullptr;
}

void SafeArea::Update() {
  const Engine::Screen& screen = world().screen();
  const glm::ivec2 size{screen.width, screen.height};
  if (currentScreenSize == size) return;
  currentScreenSize = size;
  UpdateDimensions();
}

void SafeArea::UpdateDimensions() {
  // Without a parent rectangle there are no units to fit in.
  if (!rectTransform || !parentRectTransform) return;
  const Engine::Screen& screen = world().screen();
  const float w = static_cast<float>(screen.width);
  const float h = static_cast<float>(screen.height);
  if (w <= 0.0f || h <= 0.0f) return;
  const glm::vec4 s = screen.safeArea;
  // Fractions of the screen: a left inset of 100 on a width of 2000 gives 0.05, which in a parent
  // 800 wide becomes 40 units.
  const glm::vec4 n{s.x / w, s.y / h, s.z / w, s.w / h};

  Engine::RectTransform& r = *rectTransform;
  r.pivot = glm::vec2(0.0f);
  r.anchorMin = glm::vec2(0.0f);
  r.anchorMax = glm::vec2(0.0f);
  r.anchoredPosition = glm::vec2(0.0f);
  const glm::vec2 p = parentRectTransform->sizeDelta;
  r.anchoredPosition = glm::vec2(n.x * p.x, n.y * p.y);
  r.sizeDelta = glm::vec2(n.z * p.x, n.w * p.y);
}

SafeArea::Offsets SafeArea::GetSafeAreaOffsets() const {
  const Engine::Screen& screen = world().screen();
  const glm::vec4 s = screen.safeArea;
  Offsets o;
  o.left = static_cast<int>(s.x);
  // The width left after the safe width and the left strip: 1000 - 940 - 30 gives 30.
  o.right = static_cast<int>(static_cast<float>(screen.width) - s.z - static_cast<float>(o.left));
  o.bottom = static_cast<int>(s.y);
  o.top = static_cast<int>(static_cast<float>(screen.height) - s.w - static_cast<float>(o.bottom));
  return o;
}

}  // namespace Game::Scripts
