// The credits: who made the game and what it is built with, with links that open in the
// player's browser ("SdlLink", "JsonLink"). "BackButton" and the back key return to the scene
// the player came from.
#include "app/scenes/MenuKit.h"
#include "app/scenes/SceneList.h"
#include "app/scenes/Theme.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "shell/OpenURLButton.h"

namespace Game::App {

void BuildCreditsScene(Engine::Scene& scene) {
  Engine::World& world = scene.world();
  AddMenuMusic(world);
  Engine::GameObject& root = MakeMenuCanvas(world);
  MakeHeading(world, root, "Credits");
  MakeBackButton(world, root);

  const char* lines[] = {"Hintcube", "Made by the Hintcube team", "Code, stages, sounds and pictures: our own work",
                         "Built with SDL2, OpenGL, SQLite, glm and nlohmann-json"};
  // A wide screen has the lines one to a row and the links side by side; a narrow one lets
  // the lines wrap onto two rows and stacks the links.
  const bool sideBySide = MenuCanvasSize(world).x >= 2.0f * 320.0f + 40.0f + 2.0f * Theme::MARGIN;
  const float lineStep = sideBySide ? 64.0f : 88.0f;
  float y = sideBySide ? 160.0f : 240.0f;
  for (const char* line : lines) {
    const bool heading = line == lines[0];
    Engine::Text& label = Theme::MakeLabel(world, root, "CreditLine", line, heading ? 44 : Theme::FONT_BODY,
                                           Theme::Band(0.5f, y, lineStep - 8.0f));
    label.color = heading ? Theme::PRIMARY : Theme::MUTED_TEXT;
    y -= lineStep;
  }
  struct Link {
    const char* name;
    const char* label;
    const char* url;
  };
  const Link links[] = {{"SdlLink", "libsdl.org", "https://www.libsdl.org/"},
                        {"JsonLink", "nlohmann-json", "https://github.com/nlohmann/json"}};
  glm::vec2 at = sideBySide ? glm::vec2(-180.0f, -150.0f) : glm::vec2(0.0f, -130.0f);
  for (const Link& link : links) {
    Engine::Button& button = Theme::MakeButton(world, root, link.name, link.label, Theme::Centre(at, {320.0f, 68.0f}),
                                               Theme::ButtonStyle::Secondary, Theme::Icon::Link);
    auto& opener = button.gameObject().AddComponent<Scripts::OpenURLButton>();
    opener.Url = link.url;
    button.onClick.Subscribe(Engine::WhileAlive(opener, &Scripts::OpenURLButton::OpenURL));
    at += sideBySide ? glm::vec2(360.0f, 0.0f) : glm::vec2(0.0f, -88.0f);
  }
}

}  // namespace Game::App
