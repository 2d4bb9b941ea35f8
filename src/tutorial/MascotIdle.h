// The mascot's life between lines: a slow bob up and down and a blink now and then. The punch
// when a line starts (TutorialBase) scales the same object; the bob only moves it.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Engine {
class GameObject;
}

namespace Game::Scripts {

class MascotIdle final : public Engine::Component {
 public:
  float BobHeight = 0.06f;   // local units, up and down from where it stands
  float BobSeconds = 1.6f;   // one full bob
  float BlinkEvery = 3.2f;   // seconds between blinks
  float BlinkSeconds = 0.12f;
  std::vector<Engine::GameObject*> Eyes;  // squashed flat while blinking

 protected:
  void Start() override;
  void Update() override;

 private:
  float baseY_ = 0.0f;
  std::vector<float> eyeHeights_;
};

}  // namespace Game::Scripts
