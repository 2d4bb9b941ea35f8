/*
 * Restarts the fade at each enable by resetting the alpha before the tween; without a Fader it
 * does nothing.
 */
#include "app/scenes/PanelFadeIn.h"

#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/time/Tween.h"

namespace Game::App {

namespace {
constexpr float FIRST_ALPHA = 0.05f;
}

void PanelFadeIn::OnEnable() {
  auto* fader = gameObject().GetComponent<Engine::Fader>();
  if (!fader) return;
  fader->SetAlpha(FIRST_ALPHA);
  Engine::DOFade(*fader, 1.0f, Seconds).SetLink(*this);
}

}  // namespace Game::App
