/*
 * Polls for the back key on each update, reports a press, then runs either the static override or
 * the scene's own list, not both.
 */
#include "shell/BackButton.h"

#include "platform/input/Input.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "shell/GameAnalytics.h"

namespace Game::Scripts {

BackButton::Action BackButton::BackButtonOverride;

void BackButton::Start() { BackButtonOverride = nullptr; }

void BackButton::Update() {
  if (!world().input().GetKeyDown(Engine::Key::Escape)) return;
  GameAnalytics::BackKeyPressed();
  if (BackButtonOverride) {
    // A copy: the override may clear or replace itself.
    Action action = BackButtonOverride;
    action();
    return;
  }
  // A copy, so an action that edits OnBackButton cannot invalidate this loop; empty entries are
  // skipped.
  const std::vector<Action> actions = OnBackButton;
  for (const Action& action : actions)
    if (action) action();
}

void BackButton::QuitApplication() {
  Engine::Log::Info("Quit Application");
  world().RequestQuit(0);
}

}  // namespace Game::Scripts
