// The stage clock on the puzzle screen: minutes and seconds since the stage began (a resumed
// stage goes on from its saved time), standing still once the stage is won or lost. Not shown
// in the editor.
#pragma once

#include <string>

#include "platform/core/Component.h"

namespace Engine {
class Text;
}

namespace Game::Scripts {

class StageManager;

class StageClock : public Engine::Component {
 public:
  // --- set in the scene ---
  StageManager* Stage = nullptr;
  Engine::Text* Label = nullptr;

  // "m:ss", or "h:mm:ss" from an hour on.
  static std::string Format(double seconds);

 protected:
  void Start() override;
  void Update() override;

 private:
  long long shown_ = -1;
};

}  // namespace Game::Scripts
