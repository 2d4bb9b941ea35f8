// The browser page around the game (the build with Emscripten only): the frame loop that the
// page drives, its safe area, its back button, and the data folder kept in the browser's storage.
#pragma once

#ifdef __EMSCRIPTEN__

#include <functional>
#include <string>

#include <glm/vec4.hpp>

namespace Engine::Sdl::WebPage {

// Hands frame to the page's animation frames; never returns. When frame returns false the
// loop stops, frame (and what it owns) is destroyed, the storage is written and the page is
// told the exit code.
[[noreturn]] void RunFrames(std::function<bool()> frame);

// The page's safe-area insets in CSS pixels: left, bottom, right, top.
glm::vec4 SafeInsets();

// Puts text on the system clipboard through the page (the browser allows it shortly after a
// touch, a click or a key); a refusal is logged.
void CopyText(const std::string& text);

// True once for each press of the browser's back button (a phone's back key) since last asked.
bool TakeBackPress();

// Copies the data folder out to the browser's storage when files have changed since the last
// copy; one copy at a time, the next one after it if more changed meanwhile.
void KeepStorage();

}  // namespace Engine::Sdl::WebPage

#endif
