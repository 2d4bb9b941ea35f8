// The pieces every menu scene is built from: a canvas with a background and a safe-area
// root, labels, buttons, the music, the back key and the click that scene buttons make.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/AudioClip.h"
#include "platform/render/Color.h"

namespace Engine {
class Button;
class GameObject;
class RectTransform;
class Text;
class World;
}  // namespace Engine

namespace Game::Scripts {
class BackButton;
}

namespace Game::App {

// Canvas units of the menus: the reference resolution, matched half by width, half by height.
constexpr glm::vec2 MENU_REFERENCE{1280.0f, 720.0f};

// A rectangle pinned at `anchor` of its parent (the pivot too), at position, of size.
Engine::RectTransform& PlaceRect(Engine::GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// "Canvas" with its full-screen "Background" (none when a camera draws the background, as
// on the title) and, inside the screen's safe area, the root "SafeArea" that a scene's
// controls go under. Returns the safe-area root.
// A menu picks its layout (columns, rows, what stacks) for the screen it is built on, so
// once the screen has kept a new size for a moment (a phone turned, a window resized) the
// scene is built again for it; `rebuildOnResize` false keeps a scene whose state would be
// lost (a tutorial under way).
Engine::GameObject& MakeMenuCanvas(Engine::World& world, bool background = true, bool rebuildOnResize = true);
// The canvas size, in canvas units, that a menu canvas has on the current screen.
glm::vec2 MenuCanvasSize(Engine::World& world);
// A width that fits across the screen with a margin on both sides: `wanted` or less.
float FitWidth(Engine::World& world, float wanted);
// A screen's heading "Title" at the top, between the corner buttons (back, settings), so a
// long one shrinks on a phone instead of running under them.
Engine::Text& MakeHeading(Engine::World& world, Engine::GameObject& root, const std::string& text);

Engine::Text& MakeMenuLabel(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                            const std::string& text, int fontSize, glm::vec2 anchor, glm::vec2 position,
                            glm::vec2 size);

enum class ButtonStyle { Primary, Secondary };
// A button named `name` with its label as the child "Label".
Engine::Button& MakeMenuButton(Engine::World& world, Engine::GameObject& parent, const std::string& name,
                               const std::string& label, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                               ButtonStyle style = ButtonStyle::Secondary);

// Makes the button open a scene, with the menu click.
void OpensScene(Engine::Button& button, const std::string& sceneName);
// Makes the button go back to the scene last left.
void OpensPreviousScene(Engine::Button& button);

// The menus' track.
void AddMenuMusic(Engine::World& world);
// "BackButton" in the top left corner of `root`; it and the back key open `sceneName`, or, when
// that is empty, the scene the player came from.
Engine::Button& MakeBackButton(Engine::World& world, Engine::GameObject& root, const std::string& sceneName = {});
// The scene's back-key handler with its action.
Scripts::BackButton& AddBackKey(Engine::World& world, std::function<void()> action);

Engine::AudioClipRef ClickClip();

// A stage time as a player reads it: "0:42", "12:05", "1:02:33" (whole seconds, cut down).
std::string FormatStageTime(double seconds);

}  // namespace Game::App
