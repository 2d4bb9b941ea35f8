/*
 * The setters store the choice first, then apply it if there is a current world; Fullscreen asks
 * the backend and falls back to the stored choice without a world. Install puts one component on
 * an object that survives scene changes, and its Update turns the shortcuts into SetFullscreen
 * calls.
 */
#include "shell/WindowSettings.h"

#include <limits>
#include <string>

#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/io/Preferences.h"

namespace Game::Scripts {

void WindowSettings::Install(Engine::World& world) {
  bool found = false;
  // The object's name marks an earlier install. Two components would both toggle on one key press
  // and cancel each other out.
  world.VisitObjects([&](Engine::GameObject& o) { found = found || o.name == OBJECT_NAME; });
  if (found) return;
  Engine::GameObject& object = world.CreateObject(OBJECT_NAME);
  world.DontDestroyOnLoad(object);
  object.AddComponent<WindowSettings>();
}

// Any stored number other than 1 reads as off, here and for vsync.
bool WindowSettings::StoredFullscreen() { return Engine::Preferences::GetInt(FULLSCREEN_KEY, 0) == 1; }
bool WindowSettings::StoredVsync() { return Engine::Preferences::GetInt(VSYNC_KEY, 1) == 1; }

void WindowSettings::SetFullscreen(bool on) {
  Engine::Preferences::SetInt(FULLSCREEN_KEY, on ? 1 : 0);
  if (Engine::World* world = Engine::World::Current()) world->backend().SetFullscreen(on);
}

void WindowSettings::SetVsync(bool on) {
  Engine::Preferences::SetInt(VSYNC_KEY, on ? 1 : 0);
  if (Engine::World* world = Engine::World::Current()) world->backend().SetVsync(on);
}

bool WindowSettings::Fullscreen() {
  Engine::World* world = Engine::World::Current();
  return world ? world->backend().IsFullscreen() : StoredFullscreen();
}

std::optional<Engine::WindowPlacement> WindowSettings::StoredPlacement() {
  // Absent or not a number reads as this, which no bound below lets through.
  constexpr int MISSING = std::numeric_limits<int>::min();
  const Engine::WindowPlacement p{
      Engine::Preferences::GetInt(WINDOW_X_KEY, MISSING), Engine::Preferences::GetInt(WINDOW_Y_KEY, MISSING),
      Engine::Preferences::GetInt(WINDOW_WIDTH_KEY, MISSING), Engine::Preferences::GetInt(WINDOW_HEIGHT_KEY, MISSING)};
  auto sound = [](int side) { return side >= MIN_WINDOW_SIDE && side <= MAX_WINDOW_SIDE; };
  // Positions may be negative, as on a monitor left of the main one: x = -1920 passes.
  auto onScreen = [](int at) { return at > -MAX_WINDOW_SIDE && at < MAX_WINDOW_SIDE; };
  if (!sound(p.width) || !sound(p.height) || !onScreen(p.x) || !onScreen(p.y)) return std::nullopt;
  return p;
}

void WindowSettings::RememberPlacement(const Engine::Backend& backend) {
  const std::optional<Engine::WindowPlacement> p = backend.Placement();
  if (!p) return;
  auto keep = [](const char* key, int value) {
    // Compared as text, so a stored value that is not a number counts as changed and is
    // overwritten.
    if (Engine::Preferences::GetText(key) != std::to_string(value)) Engine::Preferences::SetInt(key, value);
  };
  keep(WINDOW_X_KEY, p->x);
  keep(WINDOW_Y_KEY, p->y);
  keep(WINDOW_WIDTH_KEY, p->width);
  keep(WINDOW_HEIGHT_KEY, p->height);
}

void WindowSettings::Update() {
  const Engine::Input& input = world().input();
  // Toggles from the window's actual state, so the first press takes effect even when the stored
  // choice disagrees with it.
  if (input.GetKeyDown(Engine::Key::F11) || input.GetAltKeyDown(Engine::Key::Return)) SetFullscreen(!Fullscreen());
}

}  // namespace Game::Scripts
