// The third tutorial: what the numbers mean. Lesson by lesson the mascot explains a kind of
// hint, and the player solves a small stage that shows it by breaking every block that is not
// part of the object, with a progress bar; the last lesson is a whole little puzzle. Like the
// second tutorial it listens to the scene's gestures itself.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "tutorial/TutorialBase.h"

namespace Engine {
class Button;
class Camera;
class DragGesture;
class Slider;
class TapGesture;
class Text;
}  // namespace Engine

namespace Game::Scripts {

class GestureManager;
class TutorialBox;
class TutorialObject;

class Tutorial3 : public TutorialBase {
 public:
  // --- set when the scene is authored ---
  Engine::AudioClipRef MascotVoice1;
  Engine::AudioClipRef MascotVoice2;
  Engine::AudioClipRef MascotVoice3;
  Engine::AudioClipRef Succes;
  Engine::AudioClipRef WrongSound;  // a block of the object was hit
  GestureManager* Gestures = nullptr;
  Engine::Camera* Camera = nullptr;
  Engine::Slider* ProgressSlider = nullptr;
  Engine::Text* ExerciseLabel = nullptr;  // what the lesson asks, or why a tap was refused
  Engine::Button* ZeroButton = nullptr;   // "Clear 0", in the lessons that offer it
  // The turning node and, under it, each lesson's stage in the order of Tutorial3Lessons();
  // only the current one is shown.
  Engine::GameObject* Blocks = nullptr;
  std::vector<TutorialObject*> Lessons;

  // --- run-time state ---
  int lesson = -1;
  glm::vec2 Rotation{0.0f};
  float TutorialProgress = 0.0f;

 protected:
  void Start() override;

 private:
  void Welcome();
  void Explain();
  void Task();
  void Exercise();
  void Praise();
  void Farewell();
  void Leave();

  void Turn(Engine::DragGesture& drag);
  void Tapped(Engine::TapGesture& tap);
  void ClearZeros();
  // The block's cell in the current lesson, and whether one was found.
  bool CellOf(const TutorialBox* box, glm::ivec3* cell) const;
  void Take(glm::ivec3 cell);  // breaks a block that is not part of the object
  void GreyDoneRows(glm::ivec3 cell);
  void LessonDone();
  TutorialObject* Current() const;

  std::set<std::tuple<int, int, int>> object_;         // the current lesson's object cells
  std::map<std::tuple<int, int, int>, int> hints_;     // (axis, a, b) -> shown hint value
  std::set<std::tuple<int, int, int>> broken_;
  int toBreak_ = 0;
  std::optional<int> dragId_, tapId_, zeroClickId_;
};

}  // namespace Game::Scripts
