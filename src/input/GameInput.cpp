// The puzzle's touches: turning, zooming, handle drags and taps with the current tool.
#include "input/GameInput.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "input/GestureManager.h"
#include "model/PersistentState.h"
#include "platform/Camera.h"
#include "platform/Gestures.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Physics.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/UI.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace Game::Scripts {

namespace {
constexpr float WHEEL_THRESHOLD = 0.1f;
constexpr float MAX_TILT = 90.0f;
const char* const HANDLE_TAG = "Crystal";
const char* const BACK_SCENE = "TitleScreen";

void SetButtonShown(Engine::Button* button, bool shown) {
  if (button) button->gameObject().SetActive(shown);
}

// Read from the shared state: this may run before the stage manager has set itself up.
bool EditMode(const Game::Scripts::StageManager* stage) {
  const auto& state = stage && stage->State ? stage->State : PersistentState::Shared();
  return state && state->EditMode;
}
// The layers of a handle's own drag surfaces. The handles stand beside different edges of
// the grid, so another handle's surface can lie nearer the camera and would pull the
// dragged one off its line.
Engine::LayerMask OwnDragSurfaces(const Engine::GameObject& handle, Engine::LayerMask auxiliary) {
  Engine::LayerMask own = 0;
  for (const auto& child : handle.children()) own |= Engine::LayerBit(child->layer) & auxiliary;
  return own ? own : auxiliary;
}
}  // namespace

void GameInput::Awake() {
  if (EditMode(StageManager)) {
    SetButtonShown(PaintButton, false);
    SetButtonShown(ZeroButton, false);
    SetButtonShown(BreakButton, false);
  } else {
    auto self = WeakSelf<GameInput>();
    if (PaintButton) PaintButton->onClick.Subscribe([self] { if (auto me = self.lock()) me->PaintClicked(); });
    if (BreakButton) BreakButton->onClick.Subscribe([self] { if (auto me = self.lock()) me->BreakClicked(); });
    if (ZeroButton) ZeroButton->onClick.Subscribe([self] { if (auto me = self.lock()) me->BreakZerosClicked(); });
    UpdateButtons();
  }
  defaultRotation = Rotation;
}

void GameInput::Start() {
  UpdateRotation();
  OnScale();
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
}

void GameInput::Update() {
  // The device back key (Escape on the desktop) leaves the puzzle like the menu button.
  if (world().input().GetKeyDown(Engine::Key::Escape)) {
    GameAnalytics::BackKeyPressed();
    LoadSceneManager::LoadScene(BACK_SCENE);
    return;
  }
  // The mouse wheel zooms on the desktop.
  const float s = world().input().wheelDelta();
  if (std::abs(s) <= WHEEL_THRESHOLD) return;
  Scale += s * world().time().deltaTime;
  ApplyScale();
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
  crystalDrag = hit.gameObject->tag == HANDLE_TAG;
  selectedCrystal = hit.gameObject;
  crystalStartingPosition = hit.gameObject->transform().position();
  dragAnchor = glm::vec3(0.0f);
}

void GameInput::OnDrag() {
  if (ActionOverUi(world()) || !GestureManager || !GestureManager->DragGesture) return;
  Engine::DragGesture& drag = *GestureManager->DragGesture;
  if (!crystalDrag) {
    GameAnalytics::PlayerGesture("rotate");
    const glm::vec2 delta = drag.DeltaPosition();
    Rotation.x = std::clamp(Rotation.x + delta.y / PIXELS_PER_DEGREE, -MAX_TILT, MAX_TILT);
    Rotation.y += delta.x / -PIXELS_PER_DEGREE;
    UpdateRotation();
    return;
  }
  if (!selectedCrystal || !Camera || !StageManager) return;
  Engine::Transform& handle = selectedCrystal->transform();
  const glm::vec3 f = handle.forward();
  const Engine::Ray ray = Camera->ScreenPointToRay(drag.ScreenPosition());
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(world(), ray, RAY_LENGTH, OwnDragSurfaces(*selectedCrystal, AuxiliarLayer), &hit)) return;
  handle.SetPosition(crystalStartingPosition + f * glm::dot(hit.point - crystalStartingPosition, f));

  const Bounds& bounds = StageManager->ObjectBounds;
  glm::vec3 local = handle.localPosition();
  if (selectedCrystal == HandlerX) local.x = std::clamp(local.x, bounds.min().x + 1.0f, bounds.max().x + 1.0f);
  else local.z = std::clamp(local.z, bounds.min().z - 1.0f, bounds.max().z - 1.0f);
  handle.SetLocalPosition(local);

  GameAnalytics::PlayerGesture("dragCrystal");
  if (HandlerX && HandlerZ) {
    const glm::vec3 hx = HandlerX->transform().localPosition();
    const glm::vec3 hz = HandlerZ->transform().localPosition();
    StageManager->HideBlocks(hx.x, hz.y, -hz.z);
  }
}

void GameInput::OnDragEnd() {
  if (!crystalDrag) return;
  crystalDrag = false;
  selectedCrystal = nullptr;
}

void GameInput::OnScale() {
  if (ActionOverUi(world())) return;
  GameAnalytics::PlayerGesture("scale");
  const float factor = GestureManager && GestureManager->ScaleGesture ? GestureManager->ScaleGesture->DeltaScale() : 1.0f;
  Scale += factor - 1.0f;
  ApplyScale();
}

void GameInput::OnTap() {
  if (ActionOverUi(world())) return;
  GameAnalytics::PlayerGesture("tap");
  if (!Camera || !GestureManager || !GestureManager->TapGesture) return;
  const Engine::Ray ray = Camera->ScreenPointToRay(GestureManager->TapGesture->ScreenPosition());
  Engine::RaycastHit hit;
  if (!Engine::Physics::Raycast(world(), ray, RAY_LENGTH, ~AuxiliarLayer, &hit)) return;
  PicBox* block = hit.gameObject->GetComponent<PicBox>();
  if (!block) return;

  if (EditMode(StageManager)) {
    if (!hintMode || !RotateObject) return;  // block editing belongs to the stage editor
    const glm::vec3 n = glm::abs(RotateObject->InverseTransformDirection(hit.normal));
    const int axis = (n.x > n.y && n.x > n.z) ? 0 : (n.y > n.z ? 1 : 2);
    if (breakMode) StageManager->EditModeRemoveHint(*block, axis);
    else StageManager->EditModeAddHint(*block, axis);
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
}

void GameInput::DisableHud() {
  SetButtonShown(PaintButton, false);
  SetButtonShown(BreakButton, false);
  SetButtonShown(ZeroButton, false);
}

void GameInput::EditModeCreateBlock() { breakMode = false; hintMode = false; }
void GameInput::EditModeRemoveBlock() { breakMode = true; hintMode = false; }
void GameInput::EditModeAddHint() { breakMode = false; hintMode = true; }
void GameInput::EditModeRemoveHint() { breakMode = true; hintMode = true; }

}  // namespace Game::Scripts
