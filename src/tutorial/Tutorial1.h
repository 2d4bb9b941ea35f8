// The first tutorial: the mascot greets the player and explains the idea of the game, then a
// small object plays a whole stage by itself (turns, breaks, paints), a fade hides the swap to
// its finished model, and the mascot closes. The only input is the step button.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "tutorial/TutorialBase.h"

namespace Engine {
class GameObject;
}

namespace Game::Scripts {

class TutorialObject;

class Tutorial1 : public TutorialBase {
 public:
  // One step of the demonstration: a turn to absolute Euler angles over `seconds`, or a break
  // or paint of one block; then a pause.
  struct DemonstrationStep {
    enum class Kind { Turn, Break, Paint };
    Kind kind = Kind::Break;
    glm::vec3 value{0.0f};  // Euler degrees of a turn, or the block's coordinates
    float seconds = 0.0f;   // length of a turn
    float pause = 0.0f;
    glm::ivec3 block() const { return glm::ivec3(value); }
  };
  // The demonstration's turns, breaks and paints, in order. Its stage's object is exactly the
  // blocks it leaves standing; a tool and a test read the same list.
  static const std::vector<DemonstrationStep>& Demonstration();
  // The stage the demonstration plays: its size.
  static constexpr glm::ivec3 DEMONSTRATION_SIZE{3, 5, 5};
  // How long the overlay takes to hide the swap to the finished model, and to show it again,
  // and how long the model is shown before the mascot speaks again.
  static constexpr float SWAP_FADE_SECONDS = 0.5f;
  // The demonstration object's scale once it has grown in (its finished model's too).
  static constexpr float SHOWN_SCALE = 0.2f;
  static constexpr float MODEL_SHOWN_SECONDS = 1.0f;

  // --- set when the scene is authored ---
  TutorialObject* TutorialDog = nullptr;
  Engine::GameObject* TutorialDogDone = nullptr;
  Engine::AudioClipRef MascotVoice1;
  Engine::AudioClipRef MascotVoice2;
  Engine::AudioClipRef MascotVoice3;

 protected:
  void Start() override;

 private:
  // The script, one operation per step; each runs as the completion of the one before.
  void TutorialStep1();
  void Line2();
  void WaitAfterBubble();
  void ShowDemonstrationObject();
  void Line5();
  void Line6();
  void TutorialStep2();
  void Line8();
  void Line9();
  void Line10();
  void Leave();
};

}  // namespace Game::Scripts
