// Makes a layer handle explain itself and keeps it out of the way. The handle slides along a
// rail beside one edge of the grid, an arrow on it points the way that peels slices, it
// lights up under the pointer and while dragged, and it keeps a comfortable size on screen
// whatever the stage size and zoom. After every turn it moves to an edge of the grid's
// outline, out beyond the grid, so that it never stands in front of blocks (a tap there would
// hit the handle) nor hides behind them.
#pragma once

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/render/Material.h"

namespace Engine {
class MeshRenderer;
}

namespace Game::Scripts {

class GameInput;

class HandleRail : public Engine::Component {
 public:
  // The handle's cube, in its own units; its size on screen is kept in this range of pixels,
  // and otherwise follows the blocks (a little over half a block).
  static constexpr float KNOB = 0.8f;
  static constexpr float MIN_PIXELS = 44.0f;
  static constexpr float MAX_PIXELS = 72.0f;
  static constexpr float BLOCK_SHARE = 0.6f;
  static constexpr float HIGHLIGHT_SCALE = 1.12f;

  // --- set in the scene ---
  int Axis = 0;            // the grid axis the handle slides along: 0 x, 1 y, 2 z
  float PeelSign = -1.0f;  // dragging the handle this way along the axis hides slices
  GameInput* Input = nullptr;
  Engine::GameObject* Rail = nullptr;   // a cube beside the handle's grid, stretched along the axis
  Engine::GameObject* Arrow = nullptr;  // a child of the handle; its +z is turned the peeling way
  Engine::MaterialRef Material;
  Engine::MaterialRef HighlightMaterial;

  // --- run-time state ---
  // The grid edge the handle runs beside: the side (+1 or -1) along each of the other two
  // axes, in axis order.
  glm::ivec2 side{1, 1};
  bool highlighted = false;

  // The handle's place beside a grid edge for this view (directions in the grid's space), as
  // a local position under the grid's pivot; its coordinate along its axis is left as it is.
  // halfSize: half the handle's side; gap: the room kept between it and the grid's outline;
  // others: where the other handles stand, to keep out of their way.
  // blocked: whether a place (local, as returned) is off the screen or under a control; such
  // edges are taken only when no other will do.
  using Blocked = std::function<bool(const glm::vec3&)>;
  glm::vec3 PlaceBeside(const glm::vec3& local, const glm::vec3& viewDirection, const glm::vec3& screenUp,
                        const glm::vec3& screenRight, const glm::vec3& gridSize, float halfSize, float gap,
                        const std::vector<glm::vec3>& others, bool sticky = true, const Blocked& blocked = {});

  // The same for the current view and a zoom of pixelsPerGrid screen pixels per grid unit, so
  // that the framing can know where the handle will stand before choosing the zoom. sticky:
  // keep the current edge unless another suits the view clearly better; otherwise take the
  // best one now.
  glm::vec3 RestPlace(float pixelsPerGrid, const std::vector<glm::vec3>& others, bool sticky,
                      const Blocked& blocked = {});
  // The knob's scale at that zoom (its cube is a unit cube).
  static float KnobScale(float pixelsPerGrid);

 protected:
  void Awake() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  bool UnderPointer() const;
  Engine::MeshRenderer* knob_ = nullptr;
};

}  // namespace Game::Scripts
