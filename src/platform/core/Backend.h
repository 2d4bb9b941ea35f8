// What the world needs of a backend: input, frame timing, drawing and the system services.
// The headless backend runs a fixed time step with no window; the SDL backend is the game.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Engine {

class AudioDevice;
class World;

// Where a window stands and how big it is, in screen coordinates.
struct WindowPlacement {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const WindowPlacement&, const WindowPlacement&) = default;
};

class Backend {
 public:
  virtual ~Backend() = default;

  // Seconds the next frame advances by (fixed on the headless backend, measured otherwise).
  virtual float NextFrameDelta() = 0;
  // Gathers window, pointer and key events into world.input(); a closed window asks to quit.
  virtual void PollEvents(World& world) = 0;
  // Draws the frame (headless: nothing).
  virtual void Render(World& world) = 0;
  // Calls frame until it returns false. A browser page must not block, so there the frames
  // are handed to the page and this never returns: what frame needs it must own.
  virtual void RunFrames(std::function<bool()> frame) {
    while (frame()) {
    }
  }

  virtual bool SaveScreenshot(const std::string& path, std::string* error);
  virtual void SetClipboardText(const std::string& text) { clipboard_ = text; }
  virtual std::string GetClipboardText() { return clipboard_; }
  // Opens an http or https link in the user's browser; anything else is refused.
  virtual bool OpenUrl(const std::string& url);
  virtual bool IsHeadless() const { return true; }
  // The sound output; a backend without one gives a device that plays nothing.
  virtual AudioDevice& audio();

  const std::string& lastOpenedUrl() const { return lastUrl_; }

  // Full screen and vsync. A backend without a window keeps what it is told, so that the
  // game's choices can be checked without one.
  virtual void SetFullscreen(bool on) { fullscreen_ = on; }
  virtual bool IsFullscreen() const { return fullscreen_; }
  virtual void SetVsync(bool on) { vsync_ = on; }
  virtual bool IsVsync() const { return vsync_; }
  // The window's place and size out of full screen (the last one it had before going full
  // screen while it is); nothing without a window.
  virtual std::optional<WindowPlacement> Placement() const { return std::nullopt; }

 protected:
  bool fullscreen_ = false;
  bool vsync_ = true;
  std::string clipboard_;
  std::string lastUrl_;
};

}  // namespace Engine
