/*
 * Creates an object whose component decides in Start whether to show the popup; either answer
 * stores the key that silences later Starts.
 */
#include "app/scenes/TutorialOffer.h"

#include "app/scenes/Popup.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"
#include "shell/GameAnalytics.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {

namespace {

constexpr const char* OFFER = "New to Hintcube? Play the tutorial first?";

class TutorialOffer : public Engine::Component {
 protected:
  void Start() override {
    // Only the key's presence counts, so even a stored 0 would suppress the offer.
    if (!Scripts::GameAnalytics::firstSession() || Engine::Preferences::HasKey(TUTORIAL_OFFERED_KEY)) return;
    // Gives way to an open popup without storing the key, so a later Start may still ask.
    if (PopupOpen(world())) return;
    ShowPopup(
        world(), OFFER,
        [] {
          Engine::Preferences::SetInt(TUTORIAL_OFFERED_KEY, 1);
          Scripts::LoadSceneManager::LoadScene("Tutorial1");
        },
        [] { Engine::Preferences::SetInt(TUTORIAL_OFFERED_KEY, 1); });
  }
};

}  // namespace

void AddTutorialOffer(Engine::World& world) { world.CreateObject("TutorialOffer").AddComponent<TutorialOffer>(); }

}  // namespace Game::App
