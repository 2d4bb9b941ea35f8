// The game's one popup, a message with OK and Cancel, opened over whatever scene is showing.
#pragma once

#include <functional>
#include <string>

namespace Engine {
class GameObject;
class World;
}

namespace Game::App {

// Opens the popup ("Popup", with "PopupText", "PopupOk", "PopupCancel"). Either button, or
// the back key (as Cancel), closes it and then runs its action. Returns the popup's object
// (a scene may put more into its "PopupPanel").
Engine::GameObject& ShowPopup(Engine::World& world, const std::string& message, std::function<void()> onOk,
               std::function<void()> onCancel = {});

// True while a popup is open.
bool PopupOpen(Engine::World& world);

}  // namespace Game::App
