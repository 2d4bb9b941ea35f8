#include "platform/sdl/SdlBackend.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <sys/resource.h>
#include <unordered_map>
#include <vector>

#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/sdl/GlRenderer.h"
#include "platform/sdl/PngWriter.h"
#include "platform/sdl/SdlAudio.h"
#include "platform/sdl/WebPage.h"

namespace Engine::Sdl {
namespace {

class SdlBackend final : public Backend {
 public:
  SdlBackend(SDL_Window* window, SDL_GLContext context, const WindowOptions& options)
      : window_(window), context_(context), options_(options) {
    last_ = std::chrono::steady_clock::now();
    statsStart_ = last_;
    vsync_ = options.vsync;
    NoteWindowed();
    frameStart_ = last_;
    statsCpu_ = CpuSeconds();
  }

  // The order matters: the renderer goes while its GL context still exists, the audio device while
  // SDL is still running, and the context before its window.
  ~SdlBackend() override {
    renderer_.reset();
    audio_.reset();
    SDL_GL_DeleteContext(context_);
    SDL_DestroyWindow(window_);
    SDL_Quit();
  }

  // On failure audio_ stays null. The destructor copes with that, so the caller just drops the
  // backend.
  bool Init(std::string* error) {
    renderer_ = std::make_unique<GlRenderer>();
    if (!renderer_->Init(error)) return false;
    audio_ = OpenAudio();
    return true;
  }

  float NextFrameDelta() override {
    auto now = std::chrono::steady_clock::now();
    float dt = std::chrono::duration<float>(now - last_).count();
    // The full time is consumed even when the result is clamped: after a 2 s stall the caller gets
    // 0.1 and the other 1.9 s are lost, not spread over later frames.
    last_ = now;
    // A frame stalled by a window drag or a debugger must not fling every tween to its end.
    return std::clamp(dt, 0.0f, 0.1f);
  }

  void PollEvents(World& world) override {
    frameStart_ = std::chrono::steady_clock::now();
    UpdateScreen(world);
    NoteWindowed();
    Input& input = world.input();
#ifdef __EMSCRIPTEN__
    WebPage::KeepStorage();
    if (WebPage::TakeBackPress()) input.PressKey(Key::Escape, false);
#endif
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT:
          world.RequestQuit(0);
          break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
          // Touch presses arrive as finger events; SDL's mouse copies of them would count twice.
          if (e.button.which == SDL_TOUCH_MOUSEID) break;
          const bool down = e.type == SDL_MOUSEBUTTONDOWN;
          const glm::vec2 p{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
          input.SetMousePosition(p);
          if (e.button.button == SDL_BUTTON_LEFT) {
            mouseDown_ = down;
            input.Push({down ? PointerPhase::Down : PointerPhase::Up, MouseFinger(), p, true});
            if (!mouseDown_) mouseSlot_ = -1;
          } else if (auto button = OtherButton(e.button.button)) {
            const int index = static_cast<int>(*button);
            if (otherDown_[index] == down) break;
            otherDown_[index] = down;
            input.Push({down ? PointerPhase::Down : PointerPhase::Up, OtherFinger(*button), p, true, *button});
          }
          break;
        }
        case SDL_MOUSEMOTION: {
          if (e.motion.which == SDL_TOUCH_MOUSEID) break;
          const glm::vec2 p{static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
          input.SetMousePosition(p);
          if (mouseDown_) input.Push({PointerPhase::Move, MouseFinger(), p, true});
          for (PointerButton b : {PointerButton::Secondary, PointerButton::Middle})
            if (otherDown_[static_cast<int>(b)]) input.Push({PointerPhase::Move, OtherFinger(b), p, true, b});
          break;
        }
        case SDL_MOUSEWHEEL: {
          if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
          float y = static_cast<float>(e.wheel.y);
          if (e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) y = -y;
          input.AddWheel(y);
          break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
          // Mouse events that SDL turns into touches are already handled as the mouse.
          if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) break;
          glm::vec2 p{e.tfinger.x * static_cast<float>(world.screen().width),
                      e.tfinger.y * static_cast<float>(world.screen().height)};
          if (e.type == SDL_FINGERDOWN) {
            int slot = FreeSlot();
            fingers_[e.tfinger.fingerId] = slot;
            input.Push({PointerPhase::Down, slot, p});
          } else {
            auto it = fingers_.find(e.tfinger.fingerId);
            if (it == fingers_.end()) break;
            if (e.type == SDL_FINGERMOTION) {
              input.Push({PointerPhase::Move, it->second, p});
            } else {
              input.Push({PointerPhase::Up, it->second, p});
              fingers_.erase(it);
            }
          }
          break;
        }
        case SDL_KEYDOWN:
          if (auto key = GameKey(e.key.keysym)) {
            // Holding a turn, slice, zoom or Backspace key repeats it; a switch, a toggle, a
            // tool or a save happens once.
            const bool repeats = *key != Key::Escape && *key != Key::Space && *key != Key::Tab && *key != Key::F1 && *key != Key::F11 &&
                                 *key != Key::Question && *key != Key::Home && *key != Key::Num1 &&
                                 *key != Key::Num2 && *key != Key::Num3 && *key != Key::Num4 && *key != Key::S &&
                                 *key != Key::Return;
            if (e.key.repeat == 0 || repeats)
              input.PressKey(*key, (e.key.keysym.mod & (KMOD_CTRL | KMOD_GUI)) != 0, (e.key.keysym.mod & KMOD_ALT) != 0);
          }
          break;
        case SDL_TEXTINPUT:
          input.AddText(e.text.text);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) CancelPointers(input);
          // What the window showed may be gone: the next frame is drawn even if nothing moved.
          if (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
              e.window.event == SDL_WINDOWEVENT_SHOWN || e.window.event == SDL_WINDOWEVENT_RESTORED)
            renderer_->Forget();
          break;
        default:
          break;
      }
    }
  }

  void Render(World& world) override {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    auto start = std::chrono::steady_clock::now();
    passes_.update += Seconds(frameStart_, start);
    // A frame like the one on screen is not drawn again: an idle screen costs its game step
    // and this comparison, not a redraw.
    if (renderer_->Prepare(world, w, h)) {
      auto submit = std::chrono::steady_clock::now();
      renderer_->Submit(w, h);
      auto swap = std::chrono::steady_clock::now();
      SDL_GL_SwapWindow(window_);
      passes_.submit += Seconds(submit, swap);
      passes_.swap += Seconds(swap, std::chrono::steady_clock::now());
      ++statsDrawn_;
    }
#ifndef __EMSCRIPTEN__  // the page's animation frames keep the pace there
    // Without vsync (some drivers, Xvfb) the loop would spin as fast as it can: keep to about
    // 60 frames a second so a laptop stays cool and scripted waits last as long as they say.
    auto frameEnd = std::chrono::steady_clock::now();
    auto target = lastPresent_ + std::chrono::microseconds(16600);
    if (frameEnd < target) SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(target - frameEnd).count()));
    lastPresent_ = std::max(target, std::chrono::steady_clock::now() - std::chrono::milliseconds(50));
#endif
    if (options_.stats) Stats();
  }

  bool SaveScreenshot(const std::string& path, std::string* error) override {
    World* world = World::Current();
    if (!world) {
      if (error) *error = "no world to draw";
      return false;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    // Draw the current state again into the back buffer and read it before any swap.
    renderer_->Draw(*world, w, h);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * h * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    std::vector<std::uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
      std::copy_n(pixels.begin() + static_cast<std::ptrdiff_t>(h - 1 - y) * w * 4, w * 4,
                  flipped.begin() + static_cast<std::ptrdiff_t>(y) * w * 4);
    for (std::size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    // The back buffer now holds this frame, not what the window shows: swap the next one.
    renderer_->Forget();
    return WritePng(path, w, h, flipped, error);
  }

  void SetClipboardText(const std::string& text) override {
    clipboard_ = text;
    if (SDL_SetClipboardText(text.c_str()) != 0) Log::Warning(std::string("Clipboard: ") + SDL_GetError());
#ifdef __EMSCRIPTEN__
    WebPage::CopyText(text);  // SDL keeps a clipboard of its own in the browser
#endif
  }

  std::string GetClipboardText() override {
    // The system clipboard wins whenever it holds text, since another program may have filled it
    // since our last copy.
    if (!SDL_HasClipboardText()) return clipboard_;
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    // The text belongs to the caller and has to go back through SDL's own allocator, which accepts
    // null.
    SDL_free(text);
    return result;
  }

  bool OpenUrl(const std::string& url) override {
    if (!Backend::OpenUrl(url)) return false;  // only http and https links get this far
    if (SDL_OpenURL(url.c_str()) != 0) {
      Log::Warning("Cannot open link " + url + ": " + SDL_GetError());
      return false;
    }
    return true;
  }

#ifdef __EMSCRIPTEN__
  void RunFrames(std::function<bool()> frame) override { WebPage::RunFrames(std::move(frame)); }
#endif

  bool IsHeadless() const override { return false; }
  // Valid only after Init has succeeded, which creates the device.
  AudioDevice& audio() override { return *audio_; }

  void SetFullscreen(bool on) override {
    if (on == IsFullscreen()) return;
    NoteWindowed();
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
      Log::Warning(std::string("Full screen: ") + SDL_GetError());
      return;
    }
    // Without a window manager to restore it, the window would keep the screen's size (and
    // that size would be remembered as the window's).
    if (!on && windowed_) {
      SDL_SetWindowSize(window_, windowed_->width, windowed_->height);
      SDL_SetWindowPosition(window_, windowed_->x, windowed_->y);
    }
  }
  bool IsFullscreen() const override { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

  void SetVsync(bool on) override {
    vsync_ = on;
    // A driver that cannot wait for the display still gets the frame cap of Render.
    if (SDL_GL_SetSwapInterval(on ? 1 : 0) != 0) Log::Warning(std::string("Vsync: ") + SDL_GetError());
  }

  std::optional<WindowPlacement> Placement() const override { return windowed_; }

 private:
  // Takes a slot on first use and returns the same one until mouseSlot_ is reset to -1 on release
  // or cancel.
  int MouseFinger() {
    if (mouseSlot_ < 0) mouseSlot_ = FreeSlot();
    return mouseSlot_;
  }

  // The mouse is the first finger; touches take the lowest free numbers after it.
  int FreeSlot() const {
    // With touches on 0 and 2 and the mouse up, the result is 1. The slot is not reserved here;
    // the caller must store it before asking again.
    for (int slot = 0;; ++slot) {
      bool used = slot == mouseSlot_;
      for (const auto& [id, s] : fingers_) used = used || s == slot;
      if (!used) return slot;
    }
  }

  // Ends every press in progress with a Cancel in place of an Up, then clears the state, so that
  // late releases of fingers and of the right and middle buttons are ignored.
  void CancelPointers(Input& input) {
    for (const auto& [id, slot] : fingers_) input.Push({PointerPhase::Cancel, slot, input.mousePosition()});
    fingers_.clear();
    if (mouseDown_) input.Push({PointerPhase::Cancel, MouseFinger(), input.mousePosition(), true});
    mouseDown_ = false;
    mouseSlot_ = -1;
    for (PointerButton b : {PointerButton::Secondary, PointerButton::Middle}) {
      bool& down = otherDown_[static_cast<int>(b)];
      if (down) input.Push({PointerPhase::Cancel, OtherFinger(b), input.mousePosition(), true, b});
      down = false;
    }
  }

  // Further buttons, such as the side ones, give no value, and PollEvents then takes only their
  // position.
  static std::optional<PointerButton> OtherButton(Uint8 sdlButton) {
    if (sdlButton == SDL_BUTTON_RIGHT) return PointerButton::Secondary;
    if (sdlButton == SDL_BUTTON_MIDDLE) return PointerButton::Middle;
    return std::nullopt;
  }

  // The right and middle buttons are never fingers; they keep numbers of their own, far from
  // the touch slots.
  static int OtherFinger(PointerButton b) { return 1000 + static_cast<int>(b); }

  static std::optional<Key> GameKey(const SDL_Keysym& k) {
    const bool shift = (k.mod & KMOD_SHIFT) != 0;
    switch (k.sym) {
      case SDLK_ESCAPE:
      case SDLK_AC_BACK: return Key::Escape;
      case SDLK_SPACE: return Key::Space;
      case SDLK_TAB: return Key::Tab;
      case SDLK_LEFT: return Key::Left;
      case SDLK_RIGHT: return Key::Right;
      case SDLK_UP: return Key::Up;
      case SDLK_DOWN: return Key::Down;
      case SDLK_LEFTBRACKET: return Key::LeftBracket;
      case SDLK_RIGHTBRACKET: return Key::RightBracket;
      case SDLK_PAGEUP: return Key::PageUp;
      case SDLK_PAGEDOWN: return Key::PageDown;
      case SDLK_COMMA: return Key::Comma;
      case SDLK_PERIOD: return Key::Period;
      case SDLK_PLUS:
      case SDLK_EQUALS:
      case SDLK_KP_PLUS: return Key::Plus;
      case SDLK_MINUS:
      case SDLK_KP_MINUS: return Key::Minus;
      case SDLK_HOME: return Key::Home;
      case SDLK_z: return Key::Z;
      case SDLK_F1: return Key::F1;
      case SDLK_F11: return Key::F11;
      case SDLK_QUESTION: return Key::Question;
      case SDLK_SLASH: return shift ? std::optional<Key>(Key::Question) : std::nullopt;
      case SDLK_1: case SDLK_KP_1: return Key::Num1;
      case SDLK_2: case SDLK_KP_2: return Key::Num2;
      case SDLK_3: case SDLK_KP_3: return Key::Num3;
      case SDLK_4: case SDLK_KP_4: return Key::Num4;
      case SDLK_s: return Key::S;
      case SDLK_BACKSPACE: return Key::Backspace;
      case SDLK_RETURN: case SDLK_KP_ENTER: return Key::Return;
      default: return std::nullopt;
    }
  }

  void UpdateScreen(World& world) {
    int w = 0, h = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(window_, &w, &h);
    SDL_GL_GetDrawableSize(window_, &dw, &dh);
    Screen& screen = world.screen();
    screen.width = w;
    screen.height = h;
    float ddpi = 0.0f;
    float dpi = SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(window_), &ddpi, nullptr, nullptr) == 0 ? ddpi : 96.0f;
    // Window coordinates are already scaled on HiDPI desktops; only dense unscaled screens
    // need bigger touch slop.
    screen.dpiScale = dpi > 140.0f ? dpi / 96.0f : 1.0f;
#ifdef __EMSCRIPTEN__
    if (!options_.fixedSafeArea) screen.safeInsets = WebPage::SafeInsets();
#endif
    screen.UpdateSafeArea();
  }

  // The place and size to remember are those of the window out of full screen.
  void NoteWindowed() {
    if ((SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) != 0) return;
    WindowPlacement p;
    SDL_GetWindowPosition(window_, &p.x, &p.y);
    SDL_GetWindowSize(window_, &p.width, &p.height);
    if (p.width > 0 && p.height > 0) windowed_ = p;
  }

  static double Seconds(std::chrono::steady_clock::time_point a, std::chrono::steady_clock::time_point b) {
    return std::chrono::duration<double>(b - a).count();
  }

  static double CpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }

  // Once a second: frames stepped and drawn, and where a frame's time went, in milliseconds a
  // stepped frame: the game's step, filling and comparing the batches, ordering the cubes,
  // issuing the draws, the swap (where a software renderer does most of its work); then the
  // CPU cores the whole process used (the renderer's threads too).
  void Stats() {
    ++statsFrames_;
    auto now = std::chrono::steady_clock::now();
    double elapsed = Seconds(statsStart_, now);
    if (elapsed < 1.0) return;
    const GlRenderer::Times times = renderer_->TakeTimes();
    const double cpu = CpuSeconds();
    const double n = statsFrames_, ms = 1000.0 / n;
    std::printf(
        "fps %.1f  frame %.2f ms  prepare %.2f ms  draw calls %d (box %d)  drawn %.1f/s  |  update %.2f  extract %.2f  "
        "sort %.2f  submit %.2f  swap %.2f ms  |  cores %.2f\n",
        n / elapsed, 1000.0 * elapsed / n, (times.extract + times.sort) * ms, renderer_->drawCalls(),
        renderer_->boxDrawCalls(), statsDrawn_ / elapsed, passes_.update * ms, times.extract * ms, times.sort * ms,
        (passes_.submit - times.sort) * ms, passes_.swap * ms, (cpu - statsCpu_) / elapsed);
    std::fflush(stdout);
    statsFrames_ = 0;
    statsDrawn_ = 0;
    passes_ = {};
    statsCpu_ = cpu;
    statsStart_ = now;
  }

  SDL_Window* window_;
  SDL_GLContext context_;
  WindowOptions options_;
  std::unique_ptr<GlRenderer> renderer_;
  std::unique_ptr<AudioDevice> audio_;
  std::chrono::steady_clock::time_point last_;
  std::chrono::steady_clock::time_point statsStart_;
  std::chrono::steady_clock::time_point lastPresent_{};
  std::optional<WindowPlacement> windowed_;
  std::chrono::steady_clock::time_point frameStart_{};
  int statsFrames_ = 0;
  int statsDrawn_ = 0;
  double statsCpu_ = 0.0;
  struct {
    double update = 0.0, submit = 0.0, swap = 0.0;
  } passes_;
  bool mouseDown_ = false;
  int mouseSlot_ = -1;
  bool otherDown_[3] = {false, false, false};  // by PointerButton
  // From SDL's finger id to the slot, for fingers now down.
  std::unordered_map<SDL_FingerID, int> fingers_;
};

}  // namespace

std::unique_ptr<Backend> CreateBackend(const WindowOptions& options, std::string* error) {
  auto fail = [&](const std::string& message) {
    if (error) *error = message;
    SDL_Quit();
    return nullptr;
  };
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  const std::string noDisplay = "hintcube: no display to open a window on; run with --headless to play without one";
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(noDisplay + " (" + SDL_GetError() + ")");
  // Without a display SDL falls back to drivers that draw nowhere; a player would stare at
  // nothing, so those count as no display unless asked for by name (tests do that).
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = SDL_getenv("SDL_VIDEODRIVER");
  std::string name = driver ? driver : "";
  if ((name == "offscreen" || name == "dummy" || name == "evdev") && !(asked && name == asked))
    return fail(noDisplay);

#ifdef __EMSCRIPTEN__
  // OpenGL ES 3.0 is WebGL 2 in the browser.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  const char* const glName = "WebGL 2";
#else
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  const char* const glName = "OpenGL 3.3";
#endif
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  // A window larger than the display only costs memory and frames: it is made to fit, as a
  // desktop game's window is.
  int width = options.width, height = options.height;
  SDL_Rect usable{};
  if (!options.fullscreen && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (width > usable.w || height > usable.h)) {
    const int fitWidth = std::min(width, usable.w), fitHeight = std::min(height, usable.h);
    Log::Info("Window: " + std::to_string(width) + "x" + std::to_string(height) + " does not fit the display's " +
              std::to_string(usable.w) + "x" + std::to_string(usable.h) + "; opening " + std::to_string(fitWidth) +
              "x" + std::to_string(fitHeight));
    width = fitWidth;
    height = fitHeight;
  }
  // A place remembered on a screen that is gone would open the window where nobody sees it.
  int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
  if (options.x && options.y) {
    const SDL_Point middle{*options.x + width / 2, *options.y + height / 2};
    for (int d = 0; d < SDL_GetNumVideoDisplays(); ++d) {
      SDL_Rect bounds;
      if (SDL_GetDisplayBounds(d, &bounds) == 0 && SDL_PointInRect(&middle, &bounds)) {
        x = *options.x;
        y = *options.y;
        break;
      }
    }
  }
  SDL_Window* window = SDL_CreateWindow(options.title.c_str(), x, y, width, height, flags);
  if (!window) return fail(std::string("hintcube: cannot open a window (") + SDL_GetError() + ")");
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (!context) {
    std::string message = std::string("hintcube: no ") + glName + " context (" + SDL_GetError() + ")";
    SDL_DestroyWindow(window);
    return fail(message);
  }
#ifndef __EMSCRIPTEN__  // there the page's animation frames are the swap interval
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
#endif

  auto backend = std::make_unique<SdlBackend>(window, context, options);
  if (!backend->Init(error)) return nullptr;
  Log::Info(std::string("Window: ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
  return backend;
}

}  // namespace Engine::Sdl
