// The second tutorial: turning, breaking and painting, each practised on a few blocks placed in
// the scene until a progress bar is full, with the mascot talking in between. It listens to the
// scene's gestures itself, phase by phase, instead of through the puzzle input.
#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/core/Event.h"
#include "tutorial/TutorialBase.h"

namespace Engine {
class Animator;
class Button;
class Camera;
class DragGesture;
class Material;
class MeshRenderer;
class Slider;
class Text;
class TapGesture;
class Transform;
}  // namespace Engine

namespace Game::Scripts {

class GestureManager;
class TutorialBox;

class Tutorial2 : public TutorialBase {
 public:
  static const int explode;  // the "Explode" trigger

  // Pixels of drag (horizontal and vertical counted apart) that fill the rotate exercise's bar.
  static constexpr float ROTATE_PIXELS = 5000.0f;
  // What one break, or one paint, adds to the bar: eight fill it.
  static constexpr float STEP_PROGRESS = 0.125f;

  // --- set when the scene is authored ---
  Engine::AudioClipRef MascotVoice1;
  Engine::AudioClipRef MascotVoice2;
  Engine::AudioClipRef MascotVoice3;
  Engine::AudioClipRef Succes;
  Engine::GameObject* Blocks = nullptr;
  GestureManager* Gestures = nullptr;
  std::vector<TutorialBox*> TutorialBoxes1;
  Engine::Camera* Camera = nullptr;
  Engine::Slider* ProgressSlider = nullptr;
  Engine::Button* PaintButton = nullptr;
  Engine::Button* BreakButton = nullptr;
  // Points at BreakButton while the tutorial waits for the tool switch: the line says where
  // the button is, and on a wide window it does not stand quite there.
  Engine::GameObject* ToolArrow = nullptr;
  Engine::Animator* BreakAnimation = nullptr;
  Engine::AudioClipRef BreakSound;
  Engine::AudioClipRef PaintSound;
  std::shared_ptr<Engine::Material> PaintMaterial;
  std::shared_ptr<Engine::Material> NormalMaterial;
  std::shared_ptr<Engine::Material> PaintBackground;
  Engine::MeshRenderer* Background = nullptr;
  // Under the progress bar (it shows and hides with it): what the exercise asks, for a player
  // who has forgotten the mascot's line.
  Engine::Text* ExerciseLabel = nullptr;

  // --- run-time state ---
  glm::vec2 Rotation{0.0f};  // tilt (x) and turn (y) of Blocks, degrees
  float TutorialProgress = 0.0f;

 protected:
  void Start() override;
  // As on the puzzle screen, Space or Tab switches the tool when the tutorial asks for it.
  void Update() override;

 private:
  // The script, one operation per step.
  void Line1();
  void Line2();
  void GrowBlocks();
  void Line4();
  void RotateExercise();
  void Line6();
  void Line7();
  void BreakExercise();
  void Line9();
  void Line10();
  void ToolSwitch();
  void ToolSwitched();
  void Line13();
  void PaintExercise();
  void Line15();
  void Line16();
  void Leave();

  void RotateTutorial(Engine::DragGesture& drag);
  void TapBreakTutorial(Engine::TapGesture& tap);
  void TapPaintTutorial(Engine::TapGesture& tap);
  void RotateNormal(Engine::DragGesture& drag);
  void RotateObject(Engine::Transform& obj, glm::vec2 movement);
  // The TutorialBox under a tap, or nullptr.
  TutorialBox* TappedBox(Engine::TapGesture& tap);
  void ShowProgress();
  void Ask(const char* task);
  void After(float seconds, void (Tutorial2::*step)());

  // Each handler is subscribed once when its phase starts and unsubscribed once when it ends.
  void SubscribeDrag(std::optional<int>& id, void (Tutorial2::*handler)(Engine::DragGesture&));
  void SubscribeTap(std::optional<int>& id, void (Tutorial2::*handler)(Engine::TapGesture&));
  void UnsubscribeDrag(std::optional<int>& id);
  void UnsubscribeTap(std::optional<int>& id);

  std::optional<int> rotateTutorialId_, rotateNormalId_, tapBreakId_, tapPaintId_;
  std::optional<int> breakClickId_;
};

}  // namespace Game::Scripts
