/*
 * Counts enabled popups in a per-world service: OnEnable adds one, OnDisable takes it away, and
 * AnyOpen reads the total without visiting a popup. Start only queues the fades and plays no part
 * in the count.
 */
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

namespace {

struct OpenPopups {
  explicit OpenPopups(Engine::World&) {}
  int count = 0;
};

}  // namespace

// A world where no popup was ever enabled has no counter, which reads as none open.
bool PopupController::AnyOpen(Engine::World& world) {
  const auto* open = world.FindService<OpenPopups>();
  return open && open->count > 0;
}

void PopupController::OnEnable() { ++world().Service<OpenPopups>().count; }

void PopupController::OnDisable() {
  if (auto* open = world().FindService<OpenPopups>()) --open->count;
}

void PopupController::Start() {
  // Appended steps run in turn: the backdrop to 0.5, then the popup to 1.
  Engine::Sequence sequence(world());
  if (BackgroundCanvasGroup) sequence.Append(Engine::DOFade(*BackgroundCanvasGroup, BACKGROUND_ALPHA, FADE_SECONDS));
  if (PopupCanvasGroup) sequence.Append(Engine::DOFade(*PopupCanvasGroup, 1.0f, FADE_SECONDS));
  sequence.SetLink(gameObject());
}

}  // namespace Game::Scripts
