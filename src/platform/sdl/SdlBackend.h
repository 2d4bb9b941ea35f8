// The backend a player uses: an SDL2 window with an OpenGL 3.3 core context, mouse, touch and
// keyboard input, SDL2_mixer sound, the system clipboard and links.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/core/Backend.h"

namespace Engine::Sdl {

struct WindowOptions {
  int width = 1280;   // window size in screen coordinates (the UI lays out from it)
  int height = 720;
  std::optional<int> x, y;  // where the window opens; centred when not given
  bool fullscreen = false;
  bool vsync = true;
  bool stats = false;  // print frames per second, frame time and draw calls once a second
  bool fixedSafeArea = false;  // --safe-area was given: a browser page's own insets are not used
  std::string title = "Hintcube";
};

// Opens the window, the GL context and the sound output. Nothing, with *error set to one line
// for the player, when there is no display to open a window on.
std::unique_ptr<Backend> CreateBackend(const WindowOptions& options, std::string* error);

}  // namespace Engine::Sdl
