/*
 * Runs the game inside a browser page: RunFrames stores the frame callback, the page's loop calls
 * Frame, and Finish tears everything down once the callback returns false or throws a
 * std::exception. The rest passes back presses, insets, clipboard text and storage copies between
 * page and game.
 */
#include "platform/sdl/WebPage.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

// EM_ASM blocks name their arguments $0, $1, ...
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

#include <atomic>
#include <cstdint>
#include <exception>
#include <string>

#include "platform/core/World.h"
#include "platform/io/Log.h"
#include "platform/io/SafeFile.h"

namespace {

std::atomic<int> backPresses{0};

}  // namespace

extern "C" void hintcube_web_keep_helpers();  // web/library.js

// Called by the page (pre.js) on the browser's back button.
extern "C" EMSCRIPTEN_KEEPALIVE void HintcubeBackPressed() { backPresses.fetch_add(1); }

namespace Engine::Sdl::WebPage {
namespace {

// Owned here, and null again after Finish, which makes a late Frame do nothing.
std::function<bool()>* running = nullptr;
std::uint64_t copiedChanges = 0;

// The order matters: destroying the callback can queue saves, the flush completes them, and only
// then can KeepStorage count them. Frame calls this after the callback has ended, never from
// inside it.
void Finish(int code) {
  emscripten_cancel_main_loop();
  delete running;  // the world goes with it: its last saves are queued and written
  running = nullptr;
  FileWriter::Flush();
  KeepStorage();
  EM_ASM({ if (Module.hintcubeEnded) Module.hintcubeEnded($0); }, code);
}

void Frame() {
  if (!running) return;
  bool more = false;
  // An exception leaving a frame would otherwise unwind into the page with no word said.
  try {
    more = (*running)();
  } catch (const std::exception& e) {
    Log::Error(std::string("hintcube: ") + e.what());
    Finish(1);
    return;
  }
  if (!more) {
    const World* world = World::Current();
    // The exit code is read before Finish destroys the world.
    Finish(world && world->quitRequested() ? world->exitCode() : 0);
  }
}

}  // namespace

void RunFrames(std::function<bool()> frame) {
  hintcube_web_keep_helpers();
  running = new std::function<bool()>(std::move(frame));
  // A rate of 0 follows the browser's animation frames, and the final 1 keeps control from coming
  // back here.
  emscripten_set_main_loop(Frame, 0, 1);
  __builtin_unreachable();
}

glm::vec4 SafeInsets() {
  const auto inset = [](int side) {
    return static_cast<float>(EM_ASM_DOUBLE({ return Module.hintcubeSafeInset ? Module.hintcubeSafeInset($0) : 0; }, side));
  };
  return {inset(0), inset(1), inset(2), inset(3)};
}

void CopyText(const std::string& text) {
  EM_ASM(
      {
        var text = UTF8ToString($0);
        if (!navigator.clipboard || !navigator.clipboard.writeText) return;
        navigator.clipboard.writeText(text).catch(function(e) { console.warn('Clipboard: ' + e); });
      },
      text.c_str());
}

bool TakeBackPress() {
  int n = backPresses.load();
  // A failed exchange reloads n, so a press arriving meanwhile is kept and the count never drops
  // below zero.
  while (n > 0 && !backPresses.compare_exchange_weak(n, n - 1)) {
  }
  return n > 0;
}

void KeepStorage() {
  const std::uint64_t now = CompletedFileChanges();
  if (now == copiedChanges) return;
  const bool started = EM_ASM_INT({ return Module.hintcubeKeepStorage ? Module.hintcubeKeepStorage() : 1; });
  // The count was read before the copy, so later changes trigger another; a copy that did not
  // start is tried again on the next call.
  if (started) copiedChanges = now;
}

}  // namespace Engine::Sdl::WebPage

#endif
