// Turns the player's touches into play: a drag turns the puzzle (or slides a layer handle), a
// pinch or the wheel zooms, a tap hits a block with the current tool. Owns the tool buttons.
// Its operations are split by concern:
//   GameInput.cpp     gestures, taps and the tool buttons
//   ViewControls.cpp  zoom towards a point, pan, and the framing that fits the grid
//   KeyControls.cpp   the desktop keys
//   RowStroke.cpp     a drag from a block along its row, and the outlines of the blocks meant
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"

namespace Engine {
class Camera;
class Button;
class Transform;
class World;
}  // namespace Engine

namespace Game::Scripts {

class CameraController;
struct Box2;
class GestureManager;
class PicBox;
class StageManager;

class GameInput : public Engine::Component {
 public:
  // Zoom stays inside this range: a zero or negative scale would mirror or hide the object.
  static constexpr float MIN_SCALE = 0.25f;
  static constexpr float MAX_SCALE = 4.0f;
  static constexpr float RAY_LENGTH = 10.0f;
  static constexpr float PIXELS_PER_DEGREE = 3.0f;
  // One wheel notch (or one press of + or -) zooms by this factor, whatever the frame rate.
  static constexpr float ZOOM_PER_NOTCH = 1.1f;
  // An arrow key turns the grid by this many degrees.
  static constexpr float KEY_TURN_DEGREES = 15.0f;
  // Two taps on empty space this close in time refit the view.
  static constexpr double DOUBLE_TAP_SECONDS = 0.4;
  // The share of the space between the strips that the grid and its handles take at the start.
  static constexpr float FIT_FILL = 0.95f;
  // UI units kept between the framed grid (or a handle's knob) and a control or the screen's
  // edge, and what is kept at the sides of a narrow screen so that at least half of a side
  // handle is on it.
  static constexpr float STRIP_GAP_UNITS = 16.0f;
  static constexpr float EDGE_GAP_UNITS = 96.0f;
  // The finished model turns on its own, slowly, and waits a moment after a turn by hand.
  static constexpr float TURNTABLE_DEGREES_PER_SECOND = 12.0f;
  static constexpr double TURNTABLE_PAUSE_SECONDS = 2.0;

  // --- set in the scene ---
  glm::vec2 Rotation{0.0f};
  float Scale = 0.7f;
  Engine::Camera* Camera = nullptr;
  Engine::Transform* RotateObject = nullptr;
  Engine::Button* PaintButton = nullptr;
  Engine::Button* BreakButton = nullptr;
  Engine::Button* ZeroButton = nullptr;
  Engine::Button* UndoButton = nullptr;   // takes back the last step; shown in play
  Engine::Button* HelpButton = nullptr;   // shows the controls
  Engine::GameObject* HelpOverlay = nullptr;  // the list of controls; a click on it closes it
  Engine::GameObject* HandlerX = nullptr;
  Engine::GameObject* HandlerZ = nullptr;
  // Peels layers off the top; not shown on a stage one layer high.
  Engine::GameObject* HandlerY = nullptr;
  // Controls in the strips that the starting framing keeps clear of, when it lets the grid
  // reach into a strip's empty middle.
  std::vector<Engine::GameObject*> FramingAvoids;
  // Fits the starting zoom to the space between the interface strips; none keeps `Scale`.
  CameraController* Framing = nullptr;
  // UI units that the won panel takes at the right (x) or the foot (y) of the screen: the
  // finished model is framed in the room it leaves.
  glm::vec2 WonPanelRoom{0.0f};
  Game::Scripts::StageManager* StageManager = nullptr;
  Game::Scripts::GestureManager* GestureManager = nullptr;
  Engine::LayerMask AuxiliarLayer = 0;
  // Outline frames under the turning node, hidden until placed over a block: the one under
  // the mouse, or the blocks a stroke will take (as many as a row can hold).
  std::vector<Engine::GameObject*> Outlines;

  // --- run-time state ---
  bool breakMode = true;
  bool hintMode = false;
  glm::vec2 defaultRotation{0.0f};
  bool crystalDrag = false;
  Engine::GameObject* selectedCrystal = nullptr;
  glm::vec3 crystalStartingPosition{0.0f};
  glm::vec3 dragAnchor{0.0f};
  float defaultScale = 0.7f;             // the zoom of the starting framing, for a refit
  glm::vec3 homePosition{0.0f};          // where the turning node stands in that framing

  // The stage is over: default angles, no tool buttons, the finished model framed above the
  // won panel and turning.
  void GameFinished();
  bool turntable() const { return turntable_; }
  void DisableHud();
  void UndoClicked();
  void ToggleHelp();
  // Undoing a clear zeros offers its button again.
  void OfferClearZeros();
  // The editor's tool selectors.
  void EditModeCreateBlock();
  void EditModeRemoveBlock();
  void EditModeAddHint();
  void EditModeRemoveHint();
  // The editor tool a tap uses: 0 add block, 1 remove block, 2 add hint, 3 remove hint.
  int EditTool() const { return (hintMode ? 2 : 0) + (breakMode ? 1 : 0); }

  // The pointer (or the first touch) is over a visible interface control.
  static bool ActionOverUi(Engine::World& world);

  // --- view (ViewControls.cpp) ---
  // Zooms to `newScale` (clamped) keeping the world point under a window pixel where it is.
  void ZoomAbout(float newScale, glm::vec2 pixel);
  // Moves the view by a pointer movement in pixels (y up): the grid follows the pointer.
  void PanBy(glm::vec2 pixels);
  // Back to the starting framing: centred, at the zoom that fits the space between the strips.
  void Refit();

  // --- layer handles ---
  // The local coordinate along its axis at which a handle shows `visible` slices.
  float HandlePositionFor(int axis, int visible) const;
  // Moves the handle of an axis (0 x, 2 z) so that `slices` more are hidden (negative: shown
  // again), within its range, and hides the blocks as a drag would.
  void MoveHandleBySlices(int axis, int slices);
  Engine::GameObject* Handle(int axis) const;

  // --- strokes (RowStroke.cpp) ---
  bool stroking() const { return stroke_.active; }
  // The blocks the outlines stand over now, in order.
  const std::vector<glm::ivec3>& outlined() const { return outlined_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The finished model's framing: a turn of any angle stays inside the room it is given.
  void FitFinishedModel();
  void OnDragStart();
  void OnDrag();
  void OnDragEnd();
  void OnScale();
  void OnTap();
  void UpdateRotation();
  void TurnTable();
  bool turntable_ = false;
  double lastTurnByHand_ = -1e9;
  void UpdateButtons();
  void PaintClicked();
  void BreakClicked();
  void BreakZerosClicked();
  void ApplyPinch();
  void ApplyScale();
  void OnSecondaryTap();
  void OnPanDrag();
  void OnTwoFingerMove();
  void UpdateKeys();       // KeyControls.cpp
  void UpdateWheel();
  // The zoom and place at which the grid (or what is shown of it) and the handles fill the
  // view area.
  void FitView(bool shownOnly = false);
  // knobs: the handles' knobs must fit too, at every turn (not for a part of the grid: they
  // stand beside the whole of it).
  float GrowIntoStrips(float scale, glm::vec2 extent, glm::vec2 middle, const Box2& area, bool knobs = true);
  // Where the handles' knobs will stand on screen at a zoom, as world rectangles (x0, y0, x1,
  // y1), with the grid's middle at the centre of the area; each handle's edge is chosen anew.
  // clear: whether a world rectangle is free for a knob; given, each handle avoids edges where
  // it would not be.
  using ClearTest = std::function<bool(glm::vec2 lo, glm::vec2 hi)>;
  std::vector<glm::vec4> KnobBoxes(float scale, glm::vec2 middle, const Box2& area, const ClearTest& clear = {});
  void ClampPan();
  void ApplyHandles();     // hide the blocks the handles' places say
  bool BeginStroke(PicBox& block, glm::vec2 pixel);
  void PlanStroke(glm::vec2 pixel);  // the row's cells from the pressed block to the pointer
  void EndStroke(bool apply);
  void ApplyStroke();
  bool StrokeTakes(const PicBox* b) const;
  glm::vec2 CellPixel(glm::ivec3 cell) const;
  void ShowOutlines(const std::vector<glm::ivec3>& cells);
  void UpdateOutlines();

  struct Stroke {
    bool active = false;
    glm::ivec3 start{0};
    glm::vec2 startPixel{0.0f};
    bool paintTo = true;  // the brush's mark for every block of the stroke
    std::vector<glm::ivec3> cells;
  };
  Stroke stroke_;
  std::vector<glm::ivec3> outlined_;
  // What the hover outline was worked out for: the mouse, the view and the grid's changes.
  struct HoverKey {
    glm::vec2 mouse{-1.0f};
    std::uint32_t view = 0;
    std::uint32_t camera = 0;
    int broken = -1;
    std::size_t steps = 0;
    glm::ivec3 hidden{-1};
    bool operator==(const HoverKey&) const = default;
  };
  HoverKey hoverKey_;

  int dragStartedId_ = 0, dragChangedId_ = 0, dragCompletedId_ = 0, pinchId_ = 0, tapId_ = 0;
  int panId_ = 0, twoFingerId_ = 0, secondaryTapId_ = 0;
  bool subscribed_ = false;
  double lastEmptyTap_ = -1.0;  // unscaled time of the last tap on empty space
  glm::vec2 lastEmptyTapAt_{0.0f};
};

}  // namespace Game::Scripts
