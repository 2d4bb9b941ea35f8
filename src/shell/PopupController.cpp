#include "shell/PopupController.h"

#include "platform/ui/Fader.h"
#include "platform/time/Tween.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Game::Scripts {

void PopupController::Show(const std::string& message, std::function<void()> onOk, std::function<void()> onCancel) {
  if (OkButton && onOk) OkButton->onClick.Subscribe(std::move(onOk));
  if (CancelButton && onCancel) CancelButton->onClick.Subscribe(std::move(onCancel));
  if (Text) Text->text = message;
}

void PopupController::Start() {
  Engine::Sequence sequence(world());
  if (BackgroundCanvasGroup) sequence.Append(Engine::DOFade(*BackgroundCanvasGroup, BACKGROUND_ALPHA, FADE_SECONDS));
  if (PopupCanvasGroup) sequence.Append(Engine::DOFade(*PopupCanvasGroup, 1.0f, FADE_SECONDS));
  sequence.SetLink(gameObject());
}

}  // namespace Game::Scripts
