// The loading screen template: the surviving scene-loading manager and the cover it shows
// while a scene loads: a dark full-screen panel that fades in over the old scene.
#include <memory>

#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "platform/ui/Fader.h"
#include "platform/core/GameObject.h"
#include "platform/time/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/LoadSceneManager.h"

namespace Game::App {
namespace {

constexpr float FADE_IN_SECONDS = 0.2f;

// Fades the cover in each time it is shown; it is hidden at once when the load is done, so
// the new scene appears without waiting for a fade.
class LoadingCover : public Engine::Component {
 protected:
  void OnEnable() override {
    auto* fader = gameObject().GetComponent<Engine::Fader>();
    if (!fader) return;
    fader->SetAlpha(0.0f);
    Engine::DOFade(*fader, 1.0f, FADE_IN_SECONDS).SetLink(*this);
  }
};

void BuildLoadingScreen(Engine::GameObject& root) {
  auto& manager = root.AddComponent<Scripts::LoadSceneManager>();
  Engine::World& world = root.world();

  Engine::GameObject& cover = world.CreateObject("LoadingScreen", &root);
  cover.AddComponent<Engine::Canvas>().sortingOrder = 1000;  // above every scene's interface
  auto& scaler = cover.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = Theme::REFERENCE_RESOLUTION;
  scaler.matchWidthOrHeight = Theme::MATCH_WIDTH_OR_HEIGHT;
  cover.AddComponent<Engine::RectTransform>().Stretch();
  cover.AddComponent<Engine::Fader>();
  cover.AddComponent<LoadingCover>();

  Engine::Image& panel = Theme::MakeBackground(world, cover);
  panel.gameObject().name = "Panel";
  panel.raycastTarget = true;  // the cover also blocks taps
  Theme::MakeLabel(world, cover, "LoadingText", "Loading...", Theme::FONT_BODY,
                   Theme::Centre({0.0f, 0.0f}, {600.0f, 80.0f}), Theme::MUTED_TEXT);

  manager.LoadingScreen = &cover;
}

}  // namespace

Engine::TemplateRef LoadingScreenTemplate() {
  static const Engine::TemplateRef loadingScreen =
      std::make_shared<const Engine::Template>(Engine::Template{Scripts::LoadSceneManager::TEMPLATE_NAME, BuildLoadingScreen});
  return loadingScreen;
}

}  // namespace Game::App
