// A two-button popup: a message, OK and Cancel over a dimmed backdrop that fades in. Whoever
// opens it passes the two actions; closing it is up to them.
#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"

namespace Engine {
class Button;
class World;
class Fader;
class Text;
}  // namespace Engine

namespace Game::Scripts {

class PopupController final : public Engine::Component {
 public:
  static constexpr float BACKGROUND_ALPHA = 0.5f;
  static constexpr float FADE_SECONDS = 0.3f;

  Engine::Button* OkButton = nullptr;
  Engine::Button* CancelButton = nullptr;
  Engine::Text* Text = nullptr;
  Engine::Fader* BackgroundCanvasGroup = nullptr;
  Engine::Fader* PopupCanvasGroup = nullptr;

  // Adds the actions to the buttons' listeners (earlier ones stay) and shows the message.
  void Show(const std::string& message, std::function<void()> onOk, std::function<void()> onCancel);

  // A popup is up in the world: asked every frame (the stage clock), so counted, not searched.
  static bool AnyOpen(Engine::World& world);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Game::Scripts
