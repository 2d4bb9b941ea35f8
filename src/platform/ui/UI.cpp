#include "platform/ui/UI.h"

#include <algorithm>

namespace Engine {

namespace UI {

bool IsPointerOverUI(World& world, glm::vec2 pixel) { return RaycastGraphic(world, pixel) != nullptr; }
Graphic* RaycastGraphic(World&, glm::vec2) { return nullptr; }
std::optional<glm::vec4> ScreenRect(GameObject&) { return std::nullopt; }
bool IsVisible(GameObject& object) { return object.activeInHierarchy(); }
Canvas* CanvasOf(GameObject&) { return nullptr; }
void VisitDrawOrder(World&, const std::function<void(Graphic&, const glm::vec4&, float)>&) {}

}  // namespace UI

UiSystem::UiSystem(World&) {}
void UiSystem::OnFrame(World&, FramePhase) {}
void UiSystem::AddCanvas(Canvas& c) { canvases_.push_back(&c); }
void UiSystem::RemoveCanvas(Canvas& c) { std::erase(canvases_, &c); }
std::vector<Canvas*> UiSystem::SortedCanvases() const { return canvases_; }

}  // namespace Engine
