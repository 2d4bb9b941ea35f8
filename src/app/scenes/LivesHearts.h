// The lives as a row of hearts, full for each life left and empty for each one lost, read
// from the stage's life bar (a Slider the rules keep up to date). A heart that empties gives
// a short punch, so the loss is seen where the eye already is.
#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace Engine {
class Image;
class Slider;
}  // namespace Engine

namespace Game::App {

class LivesHearts : public Engine::Component {
 public:
  Engine::Slider* Lives = nullptr;
  std::vector<Engine::Image*> Hearts;  // left to right

  int shownLives() const { return shown_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show(int lives, bool punch);
  int shown_ = -1;
};

}  // namespace Game::App
