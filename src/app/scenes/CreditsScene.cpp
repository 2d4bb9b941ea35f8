// The credits: who made the game and what it is built with, with links that open in the
// player's browser ("SdlLink", "JsonLink"). "BackButton" and the back key return to the scene
// the player came from.
#include "app/scenes/MenuKit.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "platform/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/OpenURLButton.h"
#include "shell/PreviousSceneButton.h"

namespace Game::App {

void BuildCreditsScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);
  MakeMenuLabel(world, root, "Title", "Credits", Theme::FONT_HEADING, {0.5f, 1.0f}, {0.0f, -50.0f}, {800.0f, 90.0f});
  Engine::Button& back = Theme::MakeIconButton(world, root, "BackButton", Theme::Icon::Back);
  OpensPreviousScene(back);
  auto weakBack = back.gameObject().GetComponent<Scripts::PreviousSceneButton>()->WeakSelf<Scripts::PreviousSceneButton>();
  AddBackKey(world, [weakBack] {
    if (auto b = weakBack.lock()) b->ButtonClicked();
  });

  const char* lines[] = {"Hintcube", "Made by the Hintcube team", "Code, stages, sounds and pictures: our own work",
                         "Built with SDL2, OpenGL, SQLite, glm and nlohmann-json"};
  float y = 160.0f;
  for (const char* line : lines) {
    MakeMenuLabel(world, root, "CreditLine", line, y > 150.0f ? 44 : 30, {0.5f, 0.5f}, {0.0f, y}, {1000.0f, 56.0f});
    y -= 64.0f;
  }
  struct Link {
    const char* name;
    const char* label;
    const char* url;
  };
  const Link links[] = {{"SdlLink", "libsdl.org", "https://www.libsdl.org/"},
                        {"JsonLink", "nlohmann-json", "https://github.com/nlohmann/json"}};
  float x = -180.0f;
  for (const Link& link : links) {
    Engine::Button& button = MakeMenuButton(world, root, link.name, link.label, {0.5f, 0.5f}, {x, -150.0f},
                                            {320.0f, 64.0f});
    button.gameObject().GetComponent<Engine::RectTransform>()->pivot = {0.5f, 0.5f};
    auto& opener = button.gameObject().AddComponent<Scripts::OpenURLButton>();
    opener.Url = link.url;
    auto weak = opener.WeakSelf<Scripts::OpenURLButton>();
    button.onClick.Subscribe([weak] {
      if (auto o = weak.lock()) o->OpenURL();
    });
    x += 360.0f;
  }
}

}  // namespace Game::App
