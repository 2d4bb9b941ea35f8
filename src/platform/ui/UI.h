// Questions about the screen-space UI (what is under a point, where a control is drawn) and
// the system that delivers presses and clicks to its controls.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace Engine {

namespace UI {

// A visible, active graphic that takes hits lies under the window pixel (top-left origin).
// Graphics under a Fader with alpha 0 or blocksRaycasts off take none. A press or release
// that landed on the UI in this frame keeps its point over the UI for the rest of the frame,
// even when the click hid the control: the tap that pressed a button never reaches the grid.
bool IsPointerOverUI(World& world, glm::vec2 pixel);
// The topmost graphic that takes a hit at the pixel, or nullptr.
Graphic* RaycastGraphic(World& world, glm::vec2 pixel);
// The same under the mouse, asked once a frame however many controls ask: for hover looks,
// which may lag a change made later in the frame by that frame.
Graphic* HoveredGraphic(World& world);

// The object's rectangle in window pixels as (left, top, width, height) with the origin at
// the top left, like pointer positions; nullopt when it has no rectangle or no canvas above.
std::optional<glm::vec4> ScreenRect(GameObject& object);
// Active in the hierarchy, under an enabled canvas, and not faded out (every Fader above it
// has alpha above 0).
bool IsVisible(GameObject& object);

// The canvas the object is laid out in (the nearest above it, or its own), or nullptr.
Canvas* CanvasOf(GameObject& object);

// Every drawn graphic in draw order (canvases by sortingOrder, then hierarchy order: parents
// before children, later siblings on top), with its rectangle in window pixels as above and
// the product of the Fader alphas above it.
void VisitDrawOrder(World& world,
                    const std::function<void(Graphic& graphic, const glm::vec4& pixelRect,
                                             float alpha)>& visit);

}  // namespace UI

// Delivers pointer presses to UI controls, before the gesture recognisers see the frame.
// A press and a release of the same finger over the same topmost control click it.
class UiSystem : public System {
 public:
  explicit UiSystem(World& world);
  void OnFrame(World& world, FramePhase phase) override;

  void AddCanvas(Canvas& c);
  void RemoveCanvas(Canvas& c);
  // Enabled canvases, bottom first.
  std::vector<Canvas*> SortedCanvases() const;
  // A press or release of this frame at this pixel landed on the UI.
  bool ClaimedThisFrame(glm::vec2 pixel) const;
  Graphic* Hovered(World& world);  // see UI::HoveredGraphic

 private:
  std::shared_ptr<Selectable> Release(int finger);  // forgets the finger's press
  std::vector<Canvas*> canvases_;
  std::vector<glm::vec2> claimed_;
  std::map<int, std::weak_ptr<Selectable>> pressed_;  // finger -> control pressed
  std::weak_ptr<Graphic> hover_;
  long long hoverFrame_ = -1;
  glm::vec2 hoverPoint_{0.0f};
};

}  // namespace Engine
