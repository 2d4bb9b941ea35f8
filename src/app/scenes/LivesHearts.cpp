/*
 * Draws a slider's life count as full and empty hearts, again only when the rounded count differs
 * from the last one shown. The first draw never punches, whether Start makes it or, when Lives is
 * set later, Update does.
 */
#include "app/scenes/LivesHearts.h"

#include <cmath>
#include <memory>

#include "app/scenes/Theme.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/time/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "shell/ComfortSettings.h"

namespace Game::App {

void LivesHearts::Start() {
  if (Lives) Show(static_cast<int>(std::lround(Lives->value())), false);
}

void LivesHearts::Update() {
  if (!Lives) return;
  int lives = static_cast<int>(std::lround(Lives->value()));
  if (lives != shown_) Show(lives, shown_ >= 0);
}

void LivesHearts::Show(int lives, bool punch) {
  static const auto full = std::make_shared<const Engine::Sprite>(Engine::Sprite{Theme::IconName(Theme::Icon::Heart), ""});
  static const auto empty =
      std::make_shared<const Engine::Sprite>(Engine::Sprite{Theme::IconName(Theme::Icon::HeartEmpty), ""});
  for (std::size_t i = 0; i < Hearts.size(); ++i) {
    Engine::Image* heart = Hearts[i];
    if (!heart) continue;
    // With shown_ at 3 and lives at 2, only the heart at index 2 differs and punches; a regained
    // life punches its heart too.
    bool left = static_cast<int>(i) < lives;
    bool wasLeft = static_cast<int>(i) < shown_;
    heart->sprite = left ? full : empty;
    heart->color = left ? Theme::DANGER : Theme::MUTED_TEXT;
    if (punch && left != wasLeft && !Scripts::ComfortSettings::ReduceMotion())
      Engine::DOPunchScale(heart->transform(), glm::vec3(0.35f, 0.35f, 0.0f), 0.3f, 8, 0.5f).SetLink(*this);
  }
  // Set last, since the loop compares against the old count.
  shown_ = lives;
}

}  // namespace Game::App
