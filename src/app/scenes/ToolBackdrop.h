// The puzzle's backdrop: the theme's gradient behind the grid, tinted by the colour of the
// background material that the tool switch sets (navy for breaking, plum for painting), and
// easing into a new tint over a moment instead of flashing.
#pragma once

#include "platform/render/Color.h"
#include "platform/core/Component.h"

namespace Engine {
class Image;
class MeshRenderer;
}  // namespace Engine

namespace Game::App {

class ToolBackdrop : public Engine::Component {
 public:
  Engine::MeshRenderer* Source = nullptr;  // whose material colour leads
  Engine::Image* Target = nullptr;         // the gradient that follows it
  float Seconds = 0.2f;

  const Engine::Color& shown() const { return shown_; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void Show();
  Engine::Color shown_{};
};

}  // namespace Game::App
