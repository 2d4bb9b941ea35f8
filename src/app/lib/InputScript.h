// Input scripts: a text file of player actions, one per line, played into the world's input
// on either backend (`hintcube --input FILE`). `#` starts a comment.
//   wait N · tap X Y [hold N] [right] · drag X0 Y0 X1 Y1 N [right|middle] · pinch FACTOR N ·
//   wheel NOTCHES [X Y] · key NAME · type "TEXT" · tap-ui NAME · tap-block X Y Z [hold N] [right] ·
//   drag-handle x|y|z SLICES · screenshot PATH · expect-log "TEXT" · expect-text NAME "TEXT" ·
//   quit
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/input/Input.h"

namespace Engine {
class World;
}

namespace Game::App {

struct ScriptAction {
  enum class Kind {
    Wait, Tap, Drag, Pinch, Wheel, Key, Type, TapUi, Slide, TapBlock, DragHandle, Screenshot, ExpectLog, ExpectText,
    Quit
  };
  Kind kind = Kind::Wait;
  int line = 0;            // line number in the script, for messages
  int frames = 0;          // wait, drag, pinch
  glm::vec2 from{0.0f};    // tap point, drag start
  glm::vec2 to{0.0f};      // drag end
  float amount = 0.0f;     // pinch factor, wheel notches, slide percent
  glm::ivec3 cell{0};      // tap-block
  std::string text;        // tap-ui and slide name, screenshot path, expected log text, key name, typed text,
                           // expect-text object name
  std::string expected;    // expect-text: the text a label must read
  int hold = 1;            // tap, tap-block: frames the press lasts
  Engine::PointerButton button = Engine::PointerButton::Primary;  // tap, tap-block, drag
  bool keepDown = false;   // drag: the button stays down at the end, for a picture of a drag under way
  bool at = false;         // wheel: `from` is where the pointer rests
  Engine::KeyPress key;    // key
  int axis = 0;            // drag-handle: 0 x, 1 y, 2 z; `frames` holds the slices
};

// The key of a script's `key NAME` ("space", "ctrl+z", "[", "f1", ...), or nothing.
std::optional<Engine::KeyPress> ScriptKey(std::string_view name);

struct InputScript {
  std::string source;  // file name, for messages
  std::vector<ScriptAction> actions;
};

struct InputScriptResult {
  std::optional<InputScript> script;
  std::string error;  // "FILE:LINE: problem" when the script is malformed
  explicit operator bool() const { return script.has_value(); }
};

// Scripts larger than this are refused: a script is read whole before the game starts.
constexpr std::size_t MAX_INPUT_SCRIPT_BYTES = 16u * 1024u * 1024u;

// InputScript.cpp: reading, on its own (the fuzz target links nothing else).
InputScriptResult ParseInputScript(std::string_view text, const std::string& source);
// Only a regular file of at most MAX_INPUT_SCRIPT_BYTES is read.
InputScriptResult ReadInputScript(const std::filesystem::path& path);

// ScriptPlayer.cpp: playing.
// Plays the script into the world from the next frame on. When it ends the game quits with
// code 0; a failed check (expect-log, a block the player could not tap, a hidden control) logs
// why and quits with code 1.
void PlayInputScript(Engine::World& world, InputScript script);
// The same, but the end (0) or a failed check (1) goes to onEnd instead of quitting (tests).
void PlayInputScript(Engine::World& world, InputScript script, std::function<void(int exitCode)> onEnd);

}  // namespace Game::App
