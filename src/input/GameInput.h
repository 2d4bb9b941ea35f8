// Turns the player's touches into play: a drag turns the puzzle (or slides a layer handle), a
// pinch or the wheel zooms, a tap hits a block with the current tool. Owns the tool buttons.
#pragma once

#include <glm/glm.hpp>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace Engine {
class Camera;
class Button;
class Transform;
class World;
}  // namespace Engine

namespace Game::Scripts {

class GestureManager;
class StageManager;

class GameInput : public Engine::Component {
 public:
  // Zoom stays inside this range: a zero or negative scale would mirror or hide the object.
  static constexpr float MIN_SCALE = 0.25f;
  static constexpr float MAX_SCALE = 4.0f;
  static constexpr float RAY_LENGTH = 10.0f;
  static constexpr float PIXELS_PER_DEGREE = 3.0f;

  // --- set in the scene ---
  glm::vec2 Rotation{0.0f};
  float Scale = 0.7f;
  Engine::Camera* Camera = nullptr;
  Engine::Transform* RotateObject = nullptr;
  Engine::Button* PaintButton = nullptr;
  Engine::Button* BreakButton = nullptr;
  Engine::Button* ZeroButton = nullptr;
  Engine::GameObject* HandlerX = nullptr;
  Engine::GameObject* HandlerZ = nullptr;
  Game::Scripts::StageManager* StageManager = nullptr;
  Game::Scripts::GestureManager* GestureManager = nullptr;
  Engine::LayerMask AuxiliarLayer = 0;

  // --- run-time state ---
  bool breakMode = true;
  bool hintMode = false;
  glm::vec2 defaultRotation{0.0f};
  bool crystalDrag = false;
  Engine::GameObject* selectedCrystal = nullptr;
  glm::vec3 crystalStartingPosition{0.0f};
  glm::vec3 dragAnchor{0.0f};

  void GameFinished();
  void DisableHud();
  // The editor's tool selectors.
  void EditModeCreateBlock();
  void EditModeRemoveBlock();
  void EditModeAddHint();
  void EditModeRemoveHint();
  // The editor tool a tap uses: 0 add block, 1 remove block, 2 add hint, 3 remove hint.
  int EditTool() const { return (hintMode ? 2 : 0) + (breakMode ? 1 : 0); }

  // The pointer (or the first touch) is over a visible interface control.
  static bool ActionOverUi(Engine::World& world);

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnDragStart();
  void OnDrag();
  void OnDragEnd();
  void OnScale();
  void OnTap();
  void UpdateRotation();
  void UpdateButtons();
  void PaintClicked();
  void BreakClicked();
  void BreakZerosClicked();
  void ApplyPinch();
  void ApplyScale();

  int dragStartedId_ = 0, dragChangedId_ = 0, dragCompletedId_ = 0, pinchId_ = 0, tapId_ = 0;
  bool subscribed_ = false;
};

}  // namespace Game::Scripts
