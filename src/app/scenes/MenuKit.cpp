/*
 * Builds the shared parts of the menu scenes by combining Theme's widgets with components that
 * load scenes, play music and handle the back key. A scene first calls MakeMenuCanvas and puts its
 * controls under the root that it returns. Sizes are in canvas units, which MenuCanvasSize derives
 * from the current pixels, so a layout fits just the screen it was built on. RebuildOnResize
 * covers later changes by loading the active scene again.
 */
#include "app/scenes/MenuKit.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/scenes/Theme.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/BackButton.h"
#include "shell/LoadSceneButton.h"
#include "shell/LoadSceneManager.h"
#include "shell/PlayMusic.h"
#include "shell/PreviousSceneButton.h"
#include "shell/SafeArea.h"

namespace Game::App {

// Reuses a RectTransform that is already there. With both anchors on one point, sizeDelta is the
// full size, and with the pivot on the same point, position is the gap between matching corners:
// anchor {1, 1} with position {-20, -20} leaves 20 units at the top and right.
Engine::RectTransform& PlaceRect(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto* rect = object.GetComponent<Engine::RectTransform>();
  if (!rect) rect = &object.AddComponent<Engine::RectTransform>();
  rect->anchorMin = rect->anchorMax = anchor;
  rect->pivot = anchor;
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return *rect;
}

glm::vec2 MenuCanvasSize(Engine::World& world) {
  // The scaler's rule, matched half by width and half by height in log space.
  const Engine::Screen& screen = world.screen();
  const glm::vec2 pixels(static_cast<float>(screen.width), static_cast<float>(screen.height));
  // A screen without a size would make k zero and the division below meaningless.
  if (pixels.x <= 0.0f || pixels.y <= 0.0f) return MENU_REFERENCE;
  // The geometric mean of both ratios is the halfway point in log space. 2560x1440 gives k = 2 and
  // a 1280x720 canvas; 720x1280 gives sqrt(0.5625 * 1.778) = 1 and stays 720x1280.
  const float k = std::sqrt((pixels.x / MENU_REFERENCE.x) * (pixels.y / MENU_REFERENCE.y));
  return pixels / k;
}

float FitWidth(Engine::World& world, float wanted) {
  return std::min(wanted, MenuCanvasSize(world).x - 2.0f * Theme::MARGIN);
}

Engine::Text& MakeHeading(Engine::World& world, Engine::GameObject& root, const std::string& text) {
  // Doubled because the heading is centred: what one corner button takes must stay free on the
  // other side too.
  const float corners = 2.0f * (Theme::MARGIN + Theme::ICON_BUTTON_SIZE.x + Theme::SPACING);
  const float width = std::min(800.0f, MenuCanvasSize(world).x - corners);
  return MakeMenuLabel(world, root, "Title", text, Theme::FONT_HEADING, {0.5f, 1.0f}, {0.0f, -50.0f}, {width, 90.0f});
}

namespace {

// Builds the scene again once the screen has kept a size other than the one it was built
// for: a resize drag rebuilds once at its end, not at every step.
class RebuildOnResize : public Engine::Component {
 protected:
  // Both start at the current size, so a fresh scene does not rebuild itself.
  void Start() override { built_ = seen_ = Size(); }
  void Update() override {
    const glm::ivec2 size = Size();
    const double now = world().time().unscaledTime;
    // Each change restarts the wait, so a drag has to rest before anything happens.
    if (size != seen_) {
      seen_ = size;
      since_ = now;
    }
    // A size that returns to the built one needs no rebuild. Unscaled time keeps the wait
    // independent of the game's time scale, and a load already pending is not doubled.
    if (seen_ != built_ && now - since_ >= SETTLE_SECONDS && !world().sceneLoadPending()) {
      built_ = seen_;
      world().LoadScene(world().activeScene().name());
    }
  }

 private:
  static constexpr double SETTLE_SECONDS = 0.25;
  glm::ivec2 Size() { return {world().screen().width, world().screen().height}; }
  glm::ivec2 built_{0}, seen_{0};
  double since_ = 0.0;
};

}  // namespace

Engine::GameObject& MakeMenuCanvas(Engine::World& world, bool background, bool rebuildOnResize) {
  // The background hangs on the canvas itself, not on the safe area, so it also fills the screen's
  // edges outside that area.
  Engine::GameObject& canvas = Theme::MakeCanvas(world);
  if (rebuildOnResize) canvas.AddComponent<RebuildOnResize>();
  if (background) Theme::MakeBackground(world, canvas);
  Engine::GameObject& safe = world.CreateObject("SafeArea", &canvas);
  safe.AddComponent<Engine::RectTransform>().Stretch();
  safe.AddComponent<Scripts::SafeArea>();
  return safe;
}

Engine::Text& MakeMenuLabel(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                            const std::string& text, int fontSize, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size) {
  return Theme::MakeLabel(world, parent, name, text, fontSize, Theme::At(anchor, position, size));
}

Engine::Button& MakeMenuButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                               const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                               ButtonStyle style) {
  return Theme::MakeButton(world, parent, name, label, Theme::At(anchor, position, size),
                           style == ButtonStyle::Primary ? Theme::ButtonStyle::Primary : Theme::ButtonStyle::Secondary);
}

std::string FormatStageTime(double seconds) {
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // times.
  if (!(seconds >= 0.0)) seconds = 0.0;
  // Must come before the cast, as converting infinity or a huge double to long is undefined.
  if (seconds > 359999.0) seconds = 359999.0;  // 99:59:59, the longest shown
  const long total = static_cast<long>(seconds);
  // 3753 seconds give h = 1, m = 62 % 60 = 2 and s = 33, shown as "1:02:33".
  const long h = total / 3600, m = (total / 60) % 60, s = total % 60;
  char text[32];
  if (h > 0) std::snprintf(text, sizeof text, "%ld:%02ld:%02ld", h, m, s);
  else std::snprintf(text, sizeof text, "%ld:%02ld", m, s);
  return text;
}

Engine::AudioClipRef ClickClip() { return Engine::LoadAudioClip("Audio/Click.wav"); }

void OpensScene(Engine::Button& button, const std::string& sceneName) {
  auto& link = button.gameObject().AddComponent<Scripts::LoadSceneButton>();
  link.SceneName = sceneName;
  link.ClickAudio = ClickClip();
}

void OpensPreviousScene(Engine::Button& button) {
  button.gameObject().AddComponent<Scripts::PreviousSceneButton>().ClickAudio = ClickClip();
}

Engine::Button& MakeBackButton(Engine::World& world, Engine::GameObject& root, const std::string& sceneName) {
  Engine::Button& back = Theme::MakeIconButton(world, root, "BackButton", Theme::Icon::Back);
  if (sceneName.empty()) {
    OpensPreviousScene(back);
    // Finds the component that OpensPreviousScene has just added, so the back key runs the same
    // ButtonClicked as the button.
    auto& previous = *back.gameObject().GetComponent<Scripts::PreviousSceneButton>();
    AddBackKey(world, Engine::WhileAlive(previous, &Scripts::PreviousSceneButton::ButtonClicked));
  } else {
    OpensScene(back, sceneName);
    // The name is captured by value, since the handler outlives this call and its reference
    // parameter.
    AddBackKey(world, [sceneName] { Scripts::LoadSceneManager::LoadScene(sceneName); });
  }
  return back;
}

void AddMenuMusic(Engine::World& world) {
  world.CreateObject("Music").AddComponent<Scripts::PlayMusic>().musicClip = Engine::LoadAudioClip("Audio/MusicMenu.wav");
}

Scripts::BackButton& AddBackKey(Engine::World& world, std::function<void()> action) {
  auto& back = world.CreateObject("BackKey").AddComponent<Scripts::BackButton>();
  // An empty action is left out; the caller can still add actions through the returned handler.
  if (action) back.OnBackButton.push_back(std::move(action));
  return back;
}

}  // namespace Game::App
