#include "app/lib/GameMain.h"

#include <algorithm>
#include <csignal>
#include <exception>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/lib/InputScript.h"
#include "app/scenes/SceneList.h"
#include "look/BreakBurst.h"
#include "look/HintFaces.h"
#include "look/IconPictures.h"
#include "model/StageAssets.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/sdl/SdlBackend.h"
#include "shell/WindowSettings.h"

namespace Game::App {
namespace {

// The log a player can send with a report: this run's and the two before, a few MiB at most.
constexpr const char* RUN_LOG_NAME = "hintcube.log";
constexpr int RUN_LOGS_KEPT = 2;
constexpr std::uintmax_t RUN_LOG_MAX_BYTES = 2u * 1024u * 1024u;
#ifdef __EMSCRIPTEN__
constexpr bool RUN_LOG_FILE = false;  // a browser page's log is its console
#else
constexpr bool RUN_LOG_FILE = true;
#endif

// Ctrl-C or a polite kill ends the run after the frame, so that the world is torn down
// properly (the analytics store flushes, components get OnDestroy).
volatile std::sig_atomic_t stopSignal = 0;
extern "C" void OnStopSignal(int signal) { stopSignal = signal; }

class StopSignals {
 public:
  StopSignals() {
    stopSignal = 0;
    oldInt_ = std::signal(SIGINT, OnStopSignal);
    oldTerm_ = std::signal(SIGTERM, OnStopSignal);
  }
  ~StopSignals() {
    std::signal(SIGINT, oldInt_);
    std::signal(SIGTERM, oldTerm_);
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

 private:
  void (*oldInt_)(int) = SIG_DFL;
  void (*oldTerm_)(int) = SIG_DFL;
};

int RunWorld(Engine::Backend& backend, const Options& options, std::optional<InputScript> script) {
  // On the heap and owned by the frame function, which may outlive this call (in a browser).
  auto owned = std::make_shared<Engine::World>(backend);
  Engine::World& world = *owned;
  // Without a window, --window still sets the screen the interface lays out on and the
  // input script's points refer to, so a run reproduces the same taps at the same size.
  Engine::Screen& screen = world.screen();
  if (backend.IsHeadless() && options.windowWidth > 0 && options.windowHeight > 0) {
    screen.width = options.windowWidth;
    screen.height = options.windowHeight;
  }
  if (backend.IsHeadless()) {
    backend.SetFullscreen(options.fullscreen || Scripts::WindowSettings::StoredFullscreen());
    backend.SetVsync(Scripts::WindowSettings::StoredVsync());
  }
  if (options.safeArea) screen.safeInsets = *options.safeArea;
  screen.UpdateSafeArea();
  Launch launch;
  if (options.stageWorld) launch.stage = LaunchStage{*options.stageWorld, options.stageName, options.edit};
  else if (options.edit) launch.stage = LaunchStage{1, "", true};
  launch.scene = options.sceneName;
  AddGameScenes(world, launch);
  if (world.sceneCount() == 0) {
    Engine::Log::Error("the game has no scenes");
    return 1;
  }
  if (script) PlayInputScript(world, std::move(*script));
  world.LoadScene(0);
  StopSignals signals;
  backend.RunFrames([owned, frames = options.frames, frame = 0LL]() mutable {
    Engine::World& w = *owned;
    if (w.quitRequested() || (frames && frame >= *frames)) return false;
    w.Step();
    ++frame;
    if (stopSignal != 0) {
      Engine::Log::Info("stopping on signal " + std::to_string(static_cast<int>(stopSignal)));
      w.RequestQuit(128 + static_cast<int>(stopSignal));
    }
    return true;
  });
  Scripts::WindowSettings::RememberPlacement(backend);
  return world.quitRequested() ? world.exitCode() : 0;
}

}  // namespace

Engine::Sdl::WindowOptions ChooseWindow(const Options& options) {
  Engine::Sdl::WindowOptions window;
  if (options.windowWidth > 0 && options.windowHeight > 0) {
    window.width = options.windowWidth;
    window.height = options.windowHeight;
  } else if (auto placed = Scripts::WindowSettings::StoredPlacement()) {
    window.x = placed->x;
    window.y = placed->y;
    window.width = placed->width;
    window.height = placed->height;
  }
  window.fullscreen = options.fullscreen || Scripts::WindowSettings::StoredFullscreen();
  window.vsync = Scripts::WindowSettings::StoredVsync();
  window.stats = options.stats;
  window.fixedSafeArea = options.safeArea.has_value();
  return window;
}

int Run(const Options& options) {
  // Past a file-size limit a write then fails with an error that the writer logs (once), and the
  // game goes on in memory, instead of the whole game dying mid-save.
  std::signal(SIGXFSZ, SIG_IGN);
  // A player who starts the game from a terminal sees what went wrong, not every break.
  Engine::Log::SetStderrLevel(options.verbose ? Engine::LogLevel::Info : Engine::LogLevel::Warning);
  if (!options.log.empty()) {
    std::string error;
    if (!Engine::Log::SetFile(options.log, &error)) {
      std::cerr << "hintcube: " << error << "\n";
      return 1;
    }
  }
  // A script is read whole before the game starts: a malformed line stops the run here.
  std::optional<InputScript> script;
  if (!options.inputScript.empty()) {
    InputScriptResult read = ReadInputScript(options.inputScript);
    if (!read) {
      Engine::Log::Error(read.error);
      Engine::Log::CloseFile();
      return 2;
    }
    script = std::move(read.script);
  }
  if (!options.assets.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_directory(options.assets, ec)) {
      Engine::Log::Error("no asset folder at " + options.assets);
      Engine::Log::CloseFile();
      return 1;
    }
    Engine::Resources::SetRoot(options.assets);
  }
  // A store that cannot be written is logged by the store and the game goes on in memory.
  if (!options.prefsDir.empty()) {
    Engine::Preferences::Open(options.prefsDir);
  } else {
    Engine::Preferences::OpenDefault();
  }
  if (RUN_LOG_FILE && options.log.empty() && Engine::Preferences::IsPersistent()) {
    std::string error;
    if (!Engine::Log::SetRunFile(Engine::Preferences::Folder(), RUN_LOG_NAME, RUN_LOGS_KEPT, RUN_LOG_MAX_BYTES, &error))
      Engine::Log::Warning(error + "; the log goes to the terminal only");
  }

  // Which copy of the data a run used is the first question about an installed game's report.
  Engine::Log::Info("Assets: " + Engine::Resources::Root().string());

  // A stage asked for by name must be there: a typo is a usage error, not a quiet title screen.
  if (options.stageWorld) {
    std::string error;
    if (!Game::Scripts::FindStageAsset(*options.stageWorld, options.stageName, &error)) {
      Engine::Log::Error("no stage " + std::to_string(*options.stageWorld) + "/" + options.stageName + " to open (" +
                         error + ")");
      Engine::Preferences::Close();
      Engine::Log::CloseFile();
      return 2;
    }
  }

  Game::Look::RegisterIconPictures();
  Game::Look::RegisterHintFaces();
  Game::Look::RegisterBreakBurst();
  int code = 1;
  if (options.headless) {
    Engine::HeadlessBackend backend(options.dt);
    code = RunWorld(backend, options, std::move(script));
  } else {
    Engine::Sdl::WindowOptions window = ChooseWindow(options);
    std::string error;
    if (auto backend = Engine::Sdl::CreateBackend(window, &error)) {
      code = RunWorld(*backend, options, std::move(script));
    } else {
      std::cerr << error << "\n";
    }
  }
  // The last changes go to disk before the run ends (a busy lock is waited for a moment).
  Engine::Preferences::Close();
  // A log that was asked for and never written is a failed run, whatever the game did.
  if (!Engine::Log::CloseFile() && code == 0) code = 1;
  return code;
}

int Main(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
  const ParsedCommandLine parsed = ParseCommandLine(argc, argv);
  if (!parsed.ok()) {
    err << "hintcube: " << parsed.error << "\n" << Usage();
    return 2;
  }
  if (const std::string& scene = parsed.options.sceneName; !scene.empty()) {
    // Start-up itself is not a place to jump to: it would wait there for ever.
    const std::vector<std::string> names = GameSceneNames();
    if (std::find(names.begin() + 1, names.end(), scene) == names.end()) {
      std::string known;
      for (auto it = names.begin() + 1; it != names.end(); ++it) known += (known.empty() ? "" : ", ") + *it;
      err << "hintcube: unknown scene \"" << scene << "\" (the scenes are " << known << ")\n" << Usage();
      return 2;
    }
  }
  if (parsed.options.help) {
    out << Usage();
    return 0;
  }
  if (parsed.options.version) {
    out << "hintcube " << HINTCUBE_VERSION << "\n";
    return 0;
  }
  try {
    return Run(parsed.options);
  } catch (const std::exception& e) {
    err << "hintcube: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace Game::App
