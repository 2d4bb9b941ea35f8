// The game program: from parsed options to a running world, and from argv to an exit code.
#pragma once

#include <iosfwd>

#include "app/lib/CommandLine.h"
#include "platform/sdl/SdlBackend.h"

namespace Game::App {

// Sets up the log file, the asset root and the preferences folder, makes the backend and the
// world, registers the scenes, loads scene 0 and runs frames until quit or options.frames.
// Returns the exit code: 0, the code a quit asked for, or 1 when set-up fails.
int Run(const Options& options);

// The window to open: --window's size, else the place and size stored at the end of the last
// run, else the default; full screen when asked for or stored; the stored vsync.
Engine::Sdl::WindowOptions ChooseWindow(const Options& options);

// The whole program: --help and --version print to out and return 0; a bad command line
// prints the problem and the usage to err and returns 2; anything else goes to Run.
int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace Game::App
