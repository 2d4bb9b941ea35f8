/*
 * Each enable drops the object's Fader to 0.05 and tweens it to full over Seconds; without a Fader
 * nothing happens.
 */
#include "app/scenes/PanelFadeIn.h"

#include "platform/Fader.h"
#include "platform/GameObject.h"
#include "platform/Tween.h"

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
