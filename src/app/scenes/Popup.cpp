// The popup, authored in code: a screen-wide catcher of touches, the dimmed backdrop and the
// panel, each fading in as the popup starts.
#include "app/scenes/Popup.h"

#include <memory>

#include "app/scenes/MenuKit.h"
#include "app/scenes/Theme.h"
#include "platform/ui/Fader.h"
#include "platform/core/Template.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/AudioManager.h"
#include "shell/BackButton.h"
#include "shell/PopupController.h"

namespace Game::App {
namespace {

constexpr const char* POPUP_NAME = "Popup";
constexpr int POPUP_SORTING_ORDER = 500;  // above the scenes, below the loading cover

void BuildPopup(Engine::GameObject& root) {
  Engine::World& world = root.world();
  root.AddComponent<Engine::Canvas>().sortingOrder = POPUP_SORTING_ORDER;
  auto& scaler = root.AddComponent<Engine::CanvasScaler>();
  scaler.referenceResolution = Theme::REFERENCE_RESOLUTION;
  scaler.matchWidthOrHeight = Theme::MATCH_WIDTH_OR_HEIGHT;
  root.AddComponent<Engine::RectTransform>().Stretch();

  // Takes every touch from the first frame on, while the faded parts are not yet hit.
  Engine::GameObject& catcher = world.CreateObject("PopupBlocker", &root);
  catcher.AddComponent<Engine::RectTransform>().Stretch();
  catcher.AddComponent<Engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.0f};

  Engine::GameObject& backdrop = world.CreateObject("PopupBackground", &root);
  backdrop.AddComponent<Engine::RectTransform>().Stretch();
  backdrop.AddComponent<Engine::Image>().color = {Theme::DIM.r, Theme::DIM.g, Theme::DIM.b, 1.0f};
  auto& backdropFader = backdrop.AddComponent<Engine::Fader>();
  backdropFader.alpha = 0.0f;

  // The controller fades the panel in; the theme's own fade would only race it.
  Engine::GameObject& panel = Theme::MakePanel(world, root, "PopupPanel", Theme::Centre({0.0f, 0.0f}, {600.0f, 320.0f}),
                                               /*fadeIn=*/false);
  auto* panelFader = panel.GetComponent<Engine::Fader>();
  if (!panelFader) panelFader = &panel.AddComponent<Engine::Fader>();
  panelFader->alpha = 0.0f;

  Engine::Text& text = Theme::MakeLabel(world, panel, "PopupText", "", Theme::FONT_HEADING - 16,
                                        Theme::At({0.5f, 1.0f}, {0.0f, -30.0f}, {560.0f, 150.0f}));
  Engine::Button& ok = Theme::MakeButton(world, panel, "PopupOk", "OK", Theme::At({0.5f, 0.0f}, {-135.0f, 36.0f}, {240.0f, 84.0f}),
                                         Theme::ButtonStyle::Primary, Theme::Icon::Check);
  Engine::Button& cancel = Theme::MakeButton(world, panel, "PopupCancel", "Cancel",
                                             Theme::At({0.5f, 0.0f}, {135.0f, 36.0f}, {240.0f, 84.0f}),
                                             Theme::ButtonStyle::Secondary, Theme::Icon::Close);
  // Centred on their spot below the message rather than pinned by a corner.
  for (Engine::Button* b : {&ok, &cancel}) b->gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.0f};

  auto& controller = root.AddComponent<Scripts::PopupController>();
  controller.OkButton = &ok;
  controller.CancelButton = &cancel;
  controller.Text = &text;
  controller.BackgroundCanvasGroup = &backdropFader;
  controller.PopupCanvasGroup = panelFader;
}

const Engine::Template& PopupTemplate() {
  static const Engine::Template popup{POPUP_NAME, BuildPopup};
  return popup;
}

}  // namespace

Engine::GameObject& ShowPopup(Engine::World& world, const std::string& message, std::function<void()> onOk,
               std::function<void()> onCancel) {
  Engine::GameObject& popup = world.Instantiate(PopupTemplate());
  auto* controller = popup.GetComponent<Scripts::PopupController>();
  // Both buttons share one closing step: the first press closes, a second in the same frame
  // finds the popup gone and does nothing.
  auto closed = std::make_shared<bool>(false);
  std::weak_ptr<Scripts::PopupController> weak = controller->WeakSelf<Scripts::PopupController>();
  auto close = [closed, weak](const std::function<void()>& then) {
    if (*closed) return;
    *closed = true;
    Scripts::BackButton::BackButtonOverride = nullptr;
    if (auto c = weak.lock()) c->world().Destroy(c->gameObject());
    Scripts::AudioManager::PlaySound(ClickClip(), 0.0f);
    if (then) then();
  };
  auto ok = [close, onOk] { close(onOk); };
  auto cancel = [close, onCancel] { close(onCancel); };
  controller->Show(message, ok, cancel);
  Scripts::BackButton::BackButtonOverride = cancel;
  return popup;
}

bool PopupOpen(Engine::World& world) { return Scripts::PopupController::AnyOpen(world); }

}  // namespace Game::App
