// The options of the hintcube program and the parsing of its command line.
#pragma once

#include <optional>
#include <string>

#include <glm/glm.hpp>

namespace Game::App {

struct Options {
  bool headless = false;
  std::optional<long long> frames;  // stop after this many frames
  float dt = 1.0f / 60.0f;          // the headless frame time, seconds
  std::string assets;               // asset root; empty: the built-in one
  std::string log;                  // log file; empty: hintcube.log in the data folder
  bool verbose = false;             // every log line on standard error, not only the warnings
  std::string prefsDir;             // preferences folder; empty: the user's data folder
  bool help = false;
  bool version = false;

  // Start-up straight into a stage (--stage W/NAME).
  std::optional<int> stageWorld;
  std::string stageName;
  bool edit = false;  // --edit: the stage editor, with --stage's stage loaded when given
  std::string inputScript;  // --input FILE
  // A scene to open right after start-up (--scene NAME); checked against the scene list by Main.
  std::string sceneName;
  // Window size in pixels (--window WxH); 0 means the backend's default.
  int windowWidth = 0;
  int windowHeight = 0;
  bool fullscreen = false;
  // A safe area inset from the window's edges (--safe-area LEFT,BOTTOM,RIGHT,TOP, pixels).
  std::optional<glm::vec4> safeArea;
  bool stats = false;
};

struct ParsedCommandLine {
  Options options;
  std::string error;  // empty when the command line is good
  bool ok() const { return error.empty(); }
};

// Options are "--name value" or "--name=value"; the last of a repeated option wins.
ParsedCommandLine ParseCommandLine(int argc, const char* const* argv);

// The help text, ending in a newline.
std::string Usage();

}  // namespace Game::App
