// The puzzle's touches: turning, zooming, handle drags and taps with the current tool.
#include "input/GameInput.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "input/CameraController.h"
#include "input/GestureManager.h"
#include "model/PersistentState.h"
#include "platform/render/Camera.h"
#include "platform/input/Gestures.h"
#include "platform/io/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/physics/Physics.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "shell/GameAnalytics.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
constexpr float WHEEL_THRESHOLD = 0.1f;
constexpr float MAX_TILT = 90.0f;
const char* const HANDLE_TAG = "Crystal";

void SetButtonShown(Engine::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Read from the shared state: this may run before the stage manager has set itself up.
bool EditMode(const Game::Scripts::StageManager* stage) {
  const auto& state = stage && stage->State ? stage->State : PersistentState::Shared();
  return state && state->EditMode;
}
}  // namespace

void GameInput::Awake() {
  if (EditMode(StageManager)) {
    // A fresh grid has one block, which cannot be removed: adding is what the author does first.
    EditModeCreateBlock();
    SetButtonShown(PaintButton, false);
    SetButtonShown(ZeroButton, false);
    SetButtonShown(BreakButton, false);
  } else {
    if (PaintButton) PaintButton->onClick.Subscribe(Engine::WhileAlive(*this, &GameInput::PaintClicked));
    if (BreakButton) BreakButton->onClick.Subscribe(Engine::WhileAlive(*this, &GameInput::BreakClicked));
    if (ZeroButton) ZeroButton->onClick.Subscribe(Engine::WhileAlive(*this, &GameInput::BreakZerosClicked));
    if (UndoButton) UndoButton->onClick.Subscribe(Engine::WhileAlive(*this, &GameInput::UndoClicked));
    UpdateButtons();
  }
  SetButtonShown(UndoButton, !EditMode(StageManager));
  if (HelpButton) HelpButton->onClick.Subscribe(Engine::WhileAlive(*this, &GameInput::ToggleHelp));
  if (HelpOverlay) {
    HelpOverlay->SetActive(false);
    // The whole overlay is one button: a click anywhere on it closes it.
    if (auto* close = HelpOverlay->GetComponent<Engine::Button>())
      close->onClick.Subscribe(Engine::WhileAlive(*this, &GameInput::ToggleHelp));
  }
  defaultRotation = Rotation;
}

void GameInput::Start() {
  UpdateRotation();
  if (Framing && RotateObject && StageManager && !StageManager->won()) FitView();
  // A resumed stage on which clear zeros was used does not offer it again, nor does a stage
  // without a 0 row, where it would do nothing.
  if (StageManager && (StageManager->zerosUsed() || !StageManager->HasZeroRows())) SetButtonShown(ZeroButton, false);
  // The starting zoom is applied whatever lies under the pointer: a stage entered from a menu
  // starts with the loading cover still under it. Only the gesture report is for the player.
  if (!ActionOverUi(world())) GameAnalytics::PlayerGesture("scale");
  ApplyPinch();
}

void GameInput::OnEnable() {
  if (!GestureManager || subscribed_) return;
  subscribed_ = true;
  if (auto* drag = GestureManager->DragGesture) {
    dragStartedId_ = drag->Started.Subscribe([this](Engine::DragGesture&) { OnDragStart(); });
    dragChangedId_ = drag->Changed.Subscribe([this](Engine::DragGesture&) { OnDrag(); });
    dragCompletedId_ = drag->Completed.Subscribe([this](Engine::DragGesture&) { OnDragEnd(); });
  }
  if (auto* pinch = GestureManager->ScaleGesture) pinchId_ = pinch->Changed.Subscribe([this](Engine::PinchGesture&) { OnScale(); });
  if (auto* tap = GestureManager->TapGesture) tapId_ = tap->Tapped.Subscribe([this](Engine::TapGesture&) { OnTap(); });
  if (auto* pinch = GestureManager->ScaleGesture) twoFingerId_ = pinch->Moved.Subscribe([this](Engine::PinchGesture&) { OnTwoFingerMove(); });
  if (auto* pan = GestureManager->PanGesture) panId_ = pan->Changed.Subscribe([this](Engine::DragGesture&) { OnPanDrag(); });
  if (auto* tap = GestureManager->SecondaryTapGesture)
    secondaryTapId_ = tap->Tapped.Subscribe([this](Engine::TapGesture&) { OnSecondaryTap(); });
}

void GameInput::OnDisable() {
  if (!GestureManager || !subscribed_) return;
  subscribed_ = false;
  if (auto* drag = GestureManager->DragGesture) {
    drag->Started.Unsubscribe(dragStartedId_);
    drag->Changed.Unsubscribe(dragChangedId_);
    drag->Completed.Unsubscribe(dragCompletedId_);
  }
  if (auto* pinch = GestureManager->ScaleGesture) pinch->Changed.Unsubscribe(pinchId_);
  if (auto* tap = GestureManager->TapGesture) tap->Tapped.Unsubscribe(tapId_);
  if (auto* pinch = GestureManager->ScaleGesture) pinch->Moved.Unsubscribe(twoFingerId_);
  if (auto* pan = GestureManager->PanGesture) pan->Changed.Unsubscribe(panId_);
  if (auto* tap = GestureManager->SecondaryTapGesture) tap->Tapped.Unsubscribe(secondaryTapId_);
}

void GameInput::Update() {
  UpdateKeys();
  UpdateWheel();
  TurnTable();
  UpdateOutlines();
  if (UndoButton && StageManager) UndoButton->interactable = StageManager->CanUndo();
}

void GameInput::UpdateWheel() {
  // The mouse wheel zooms on the desktop, a fixed step per notch towards the pointer.
  const float s = world().input().wheelDelta();
  if (std::abs(s) <= WHEEL_THRESHOLD) return;
  ZoomAbout(Scale * std::pow(ZOOM_PER_NOTCH, s), world().input().mousePosition());
}

void GameInput::ApplyScale() {
  // A zero or negative zoom would mirror or hide the object; keep it in a sensible range.
  Scale = std::clamp(Scale, MIN_SCALE, MAX_SCALE);
  if (RotateObject && StageManager) RotateObject->SetLocalScale(StageManager->ObjectScale * Scale);
}

bool GameInput::ActionOverUi(Engine::World& world) {
  Engine::Input& input = world.input();
  if (Engine::UI::IsPointerOverUI(world, input.mousePosition())) return true;
  if (input.touchCount() > 0) return Engine::UI::IsPointerOverUI(world, input.touches().front().position);
  return false;
}

void GameInput::UpdateRotation() {
  if (!RotateObject) return;
  RotateObject->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  RotateObject->Rotate(glm::vec3(1.0f, 0.0f, 0.0f), Rotation.x);
  RotateObject->Rotate(glm::vec3(0.0f, 1.0f, 0.0f), Rotation.y);
}

void GameInput::OnDragStart() {
  if (!Camera || !GestureManager || !GestureManager->DragGesture) return;
  // A drag is recognised only once the finger has moved past the slop, and a quick finger is
  // well away by then: what the drag started on is what lay under the finger when it came down.
  const Engine::Input& input = world().input();
  const glm::vec2 start = input.touchCount() == 1 ? input.touches().front().startPosition
                                                  : GestureManager->DragGesture->ScreenPosition();
  const Engine::Ray ray = Camera->ScreenPointToRay(start);
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(world(), ray, RAY_LENGTH, ~AuxiliarLayer, &hit)) return;
  if (PicBox* block = hit.gameObject->GetComponent<PicBox>(); block && BeginStroke(*block, start)) {
    crystalDrag = false;
    return;
  }
  crystalDrag = hit.gameObject->tag == HANDLE_TAG;
  selectedCrystal = hit.gameObject;
  crystalStartingPosition = hit.gameObject->transform().position();
  dragAnchor = glm::vec3(0.0f);
}

void GameInput::OnDrag() {
  if (ActionOverUi(world()) || !GestureManager || !GestureManager->DragGesture) return;
  Engine::DragGesture& drag = *GestureManager->DragGesture;
  if (stroke_.active) {
    PlanStroke(drag.ScreenPosition());
    return;
  }
  if (!crystalDrag) {
    GameAnalytics::PlayerGesture("rotate");
    const glm::vec2 delta = drag.DeltaPosition();
    Rotation.x = std::clamp(Rotation.x + delta.y / PIXELS_PER_DEGREE, -MAX_TILT, MAX_TILT);
    Rotation.y += delta.x / -PIXELS_PER_DEGREE;
    lastTurnByHand_ = world().time().unscaledTime;
    UpdateRotation();
    return;
  }
  if (!selectedCrystal || !Camera || !StageManager) return;
  Engine::Transform& handle = selectedCrystal->transform();
  const glm::vec3 f = handle.forward();
  const Engine::Ray ray = Camera->ScreenPointToRay(drag.ScreenPosition());
  Engine::RaycastHit hit;
  // Each handle's drag surfaces may lie on a layer of their own: a surface of another handle
  // crossing the ray first would put this one somewhere along a different line.
  Engine::LayerMask surfaces = AuxiliarLayer;
  if (const Engine::GameObject* s = selectedCrystal->FindChild("DragSurface"); s && (AuxiliarLayer & Engine::LayerBit(s->layer)))
    surfaces = Engine::LayerBit(s->layer);
  if (!Engine::Physics::Raycast(world(), ray, RAY_LENGTH, surfaces, &hit)) return;
  handle.SetPosition(crystalStartingPosition + f * glm::dot(hit.point - crystalStartingPosition, f));

  const Bounds& bounds = StageManager->ObjectBounds;
  glm::vec3 local = handle.localPosition();
  if (selectedCrystal == HandlerX) local.x = std::clamp(local.x, bounds.min().x + 1.0f, bounds.max().x + 1.0f);
  else if (selectedCrystal == HandlerY) local.y = std::clamp(local.y, bounds.min().y + 1.0f, bounds.max().y + 1.0f);
  else local.z = std::clamp(local.z, bounds.min().z - 1.0f, bounds.max().z - 1.0f);
  handle.SetLocalPosition(local);

  GameAnalytics::PlayerGesture("dragCrystal");
  ApplyHandles();
}

void GameInput::ApplyHandles() {
  if (!StageManager || !HandlerX || !HandlerZ) return;
  // Relative to the grid: the editor turns the grid about its shape, off the pivot.
  const glm::vec3 grid = StageManager->transform().localPosition();
  glm::vec3 hx = HandlerX->transform().localPosition() - grid;
  glm::vec3 hz = HandlerZ->transform().localPosition() - grid;
  float top = HandlerY ? HandlerY->transform().localPosition().y - grid.y : 0.0f;
  if (StageManager->editMode()) {
    // The editor's handles rest at the faces of its view, inside the grid: resting, a handle
    // shows every slice, also those of blocks added beyond the view since.
    const Bounds& b = StageManager->ObjectBounds;
    const glm::vec3 n(StageManager->size());
    if (HandlerX->transform().localPosition().x >= b.max().x + 1.0f - 1e-3f) hx.x = n.x * 0.5f;
    if (HandlerY && HandlerY->transform().localPosition().y >= b.max().y + 1.0f - 1e-3f) top = n.y * 0.5f;
    if (HandlerZ->transform().localPosition().z <= b.min().z - 1.0f + 1e-3f) hz.z = -(n.z * 0.5f + 1.0f);
  }
  if (HandlerY && HandlerY->activeSelf())
    StageManager->HideBlocksWithTop(hx.x, top, -hz.z);
  else
    StageManager->HideBlocks(hx.x, hz.y, -hz.z);
}

void GameInput::OnDragEnd() {
  // A second finger ends the drag to start a pinch: the player meant to zoom, not to break.
  if (stroke_.active) EndStroke(world().input().touchCount() < 2);
  if (!crystalDrag) return;
  crystalDrag = false;
  selectedCrystal = nullptr;
}

void GameInput::OnScale() {
  if (ActionOverUi(world())) return;
  GameAnalytics::PlayerGesture("scale");
  ApplyPinch();
}

void GameInput::ApplyPinch() {
  Engine::PinchGesture* pinch = GestureManager ? GestureManager->ScaleGesture : nullptr;
  const float factor = pinch ? pinch->DeltaScale() : 1.0f;
  // The point between the fingers stays where it is, as if the fingers held the grid.
  if (pinch && pinch->isPinching()) ZoomAbout(Scale + factor - 1.0f, pinch->ScreenPosition());
  else {
    Scale += factor - 1.0f;
    ApplyScale();
  }
}

void GameInput::OnTwoFingerMove() {
  if (ActionOverUi(world()) || !GestureManager || !GestureManager->ScaleGesture) return;
  PanBy(GestureManager->ScaleGesture->DeltaPosition());
}

void GameInput::OnPanDrag() {
  if (!GestureManager || !GestureManager->PanGesture) return;
  // A pan that started on the grid goes on over a control: the pointer is only passing by.
  PanBy(GestureManager->PanGesture->DeltaPosition());
}

void GameInput::OnSecondaryTap() {
  // The right button paints or unpaints whatever tool is chosen.
  if (ActionOverUi(world()) || !Camera || !GestureManager || !GestureManager->SecondaryTapGesture) return;
  if (EditMode(StageManager) || (StageManager && StageManager->won())) return;
  GameAnalytics::PlayerGesture("tap");
  const Engine::Ray ray = Camera->ScreenPointToRay(GestureManager->SecondaryTapGesture->ScreenPosition());
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(world(), ray, RAY_LENGTH, ~AuxiliarLayer, &hit)) return;
  if (PicBox* block = hit.gameObject->GetComponent<PicBox>()) block->Paint();
}

void GameInput::OnTap() {
  if (ActionOverUi(world())) return;
  GameAnalytics::PlayerGesture("tap");
  if (!Camera || !GestureManager || !GestureManager->TapGesture) return;
  const glm::vec2 at = GestureManager->TapGesture->ScreenPosition();
  const Engine::Ray ray = Camera->ScreenPointToRay(at);
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(world(), ray, RAY_LENGTH, ~AuxiliarLayer, &hit)) {
    // A double tap on empty space brings the grid back to its starting framing.
    const double now = world().time().unscaledTime;
    if (lastEmptyTap_ >= 0.0 && now - lastEmptyTap_ <= DOUBLE_TAP_SECONDS &&
        glm::distance(at, lastEmptyTapAt_) <= 4.0f * GestureManager->TapGesture->slopPixels()) {
      lastEmptyTap_ = -1.0;
      Refit();
    } else {
      lastEmptyTap_ = now;
      lastEmptyTapAt_ = at;
    }
    return;
  }
  lastEmptyTap_ = -1.0;
  PicBox* block = hit.gameObject->GetComponent<PicBox>();
  if (!block) return;

  if (EditMode(StageManager)) {
    if (!StageManager || !RotateObject) return;
    // The tapped face in the grid's own frame: which axis it faces, and which way.
    const glm::vec3 local = RotateObject->InverseTransformDirection(hit.normal);
    if (hintMode) {
      const glm::vec3 n = glm::abs(local);
      const int axis = (n.x > n.y && n.x > n.z) ? 0 : (n.y > n.z ? 1 : 2);
      if (breakMode) StageManager->EditModeRemoveHint(*block, axis);
      else StageManager->EditModeAddHint(*block, axis);
    } else if (breakMode) {
      StageManager->RemoveBlock(*block);
    } else {
      const glm::vec3 normal = glm::normalize(local);
      std::ostringstream text;
      text << "Hit normal (" << normal.x << ", " << normal.y << ", " << normal.z << ")";
      Engine::Log::Info(text.str());
      // Rounded, not truncated: a face normal turned there and back comes out as 0.9999999.
      StageManager->AddBlock(*block, glm::ivec3(glm::round(normal)));
    }
    return;
  }
  if (breakMode) block->Break();
  else block->Paint();
}

void GameInput::UpdateButtons() {
  SetButtonShown(PaintButton, !breakMode);
  SetButtonShown(BreakButton, breakMode);
  if (StageManager && StageManager->Background)
    StageManager->Background->material = breakMode ? StageManager->BreakingMaterial : StageManager->PaintingMaterial;
}

void GameInput::PaintClicked() {
  GameAnalytics::SwitchedTools("brush", StageManager ? StageManager->TimeNow() : Engine::TimeSpan{});
  breakMode = true;
  UpdateButtons();
}

void GameInput::BreakClicked() {
  GameAnalytics::SwitchedTools("hammer", StageManager ? StageManager->TimeNow() : Engine::TimeSpan{});
  breakMode = false;
  UpdateButtons();
}

void GameInput::BreakZerosClicked() {
  GameAnalytics::ClearZerosClicked(StageManager ? StageManager->TimeNow() : Engine::TimeSpan{});
  if (StageManager) StageManager->ClearZeros();
  SetButtonShown(ZeroButton, false);
}

void GameInput::GameFinished() {
  Rotation = defaultRotation;
  DisableHud();
  // Behind the won sequence's cover: the model comes out at the default angles, stands a moment
  // while the cover fades, then turns.
  turntable_ = true;
  lastTurnByHand_ = world().time().unscaledTime;
  if (Framing && (WonPanelRoom.x > 0.0f || WonPanelRoom.y > 0.0f)) {
    auto room = [](int& margin, float panel) {
      if (panel > 0.0f) margin = std::max(margin, static_cast<int>(std::ceil(panel + STRIP_GAP_UNITS)));
    };
    room(Framing->UiMargin.right, WonPanelRoom.x);
    room(Framing->UiMargin.bottom, WonPanelRoom.y);
    FitFinishedModel();
  }
  UpdateRotation();
}

void GameInput::TurnTable() {
  if (!turntable_ || !RotateObject) return;
  const Engine::FrameTime& time = world().time();
  if (time.unscaledTime - lastTurnByHand_ < TURNTABLE_PAUSE_SECONDS) return;
  Rotation.y += TURNTABLE_DEGREES_PER_SECOND * time.deltaTime;
  UpdateRotation();
}

void GameInput::DisableHud() {
  SetButtonShown(PaintButton, false);
  SetButtonShown(BreakButton, false);
  SetButtonShown(ZeroButton, false);
  SetButtonShown(UndoButton, false);
}

void GameInput::UndoClicked() {
  if (StageManager) StageManager->Undo();
}

void GameInput::OfferClearZeros() { SetButtonShown(ZeroButton, true); }

void GameInput::ToggleHelp() {
  if (HelpOverlay) HelpOverlay->SetActive(!HelpOverlay->activeSelf());
}

void GameInput::EditModeCreateBlock() { breakMode = false; hintMode = false; }
void GameInput::EditModeRemoveBlock() { breakMode = true; hintMode = false; }
void GameInput::EditModeAddHint() { breakMode = false; hintMode = true; }
void GameInput::EditModeRemoveHint() { breakMode = true; hintMode = true; }

}  // namespace Game::Scripts
