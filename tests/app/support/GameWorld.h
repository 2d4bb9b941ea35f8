// The whole game on the headless backend, from start-up on, as a player meets it: the shipped
// assets (or a given asset root), a recording sound device, preferences in a temporary folder.
// Scripts are played into it the way `hintcube --input` plays them.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lib/InputScript.h"
#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "model/StageAssets.h"
#include "platform/io/Preferences.h"
#include "shell/GameAnalytics.h"
#include "platform/io/Resources.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessAudio.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/TempDir.h"

namespace TestSupport {

class RecordingHeadless : public Engine::HeadlessBackend {
 public:
  Engine::HeadlessAudio sound;
  Engine::AudioDevice& audio() override { return sound; }
};

struct GameOptions {
  std::filesystem::path assets = HINTCUBE_ASSET_DIR;
  Game::App::Launch launch;
  glm::ivec2 screen{1280, 720};
  glm::vec4 safeInsets{0.0f};  // left, bottom, right, top, pixels
  // The game's very first run, when the title offers the first tutorial. Otherwise the player
  // has played before (a session is on record).
  bool firstRun = false;
};

class GameWorld {
 public:
  using Options = GameOptions;

  GameWorld() : GameWorld(Options{}) {}
  explicit GameWorld(const Options& options) : prefs_(dir_.path() / "prefs") { Start(options); }
  // A restart of the game: a new world over the same preferences folder.
  void Restart(const Options& options = Options{}) {
    world_.reset();
    Start(options);
  }
  ~GameWorld() {
    world_.reset();
    Game::Scripts::PersistentState::ResetShared();
    Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
    Engine::Preferences::OpenInMemory();
  }

  Engine::World& world() { return *world_; }
  RecordingHeadless& backend() { return backend_; }
  const std::filesystem::path& prefsDir() const { return prefs_; }
  std::string ActiveScene() { return world_->activeScene().name(); }
  Engine::GameObject* Find(const std::string& name) {
    Engine::GameObject* found = nullptr;
    world_->VisitObjects([&](Engine::GameObject& o) {
      if (!found && o.name == name) found = &o;
    });
    return found;
  }
  template <class T>
  T* FindComponent() {
    return world_->FindObjectOfType<T>(true);
  }
  void Frames(int n) {
    for (int i = 0; i < n && !world_->quitRequested(); ++i) world_->Step();
  }

  // Plays an input script to its end or to a failed check; its exit code (-1: it does not
  // parse, -2: it did not end within maxFrames). A script that quits the game ends it too.
  int Play(const std::string& script, int maxFrames = 20000) {
    auto parsed = Game::App::ParseInputScript(script, "script");
    if (!parsed) return -1;
    auto code = std::make_shared<int>(-2);
    Game::App::PlayInputScript(*world_, std::move(*parsed.script), [code](int c) { *code = c; });
    for (int i = 0; i < maxFrames && *code == -2 && !world_->quitRequested(); ++i) world_->Step();
    return *code;
  }

 private:
  void Start(const Options& options) {
    Engine::Resources::SetRoot(options.assets);
    Engine::Preferences::Open(prefs_);
    if (!options.firstRun && !Engine::Preferences::HasKey(Game::Scripts::GameAnalytics::NOT_FIRST_SESSION_KEY))
      Engine::Preferences::SetInt(Game::Scripts::GameAnalytics::NOT_FIRST_SESSION_KEY, 1);
    Game::Scripts::PersistentState::ResetShared();
    world_ = std::make_unique<Engine::World>(backend_);
    world_->screen().width = options.screen.x;
    world_->screen().height = options.screen.y;
    world_->screen().safeInsets = options.safeInsets;
    world_->screen().UpdateSafeArea();
    Game::App::AddGameScenes(*world_, options.launch);
    world_->LoadScene(0);
  }

  TempDir dir_;
  std::filesystem::path prefs_;
  RecordingHeadless backend_;
  std::unique_ptr<Engine::World> world_;
};

// A player who has won these stages in an earlier run, at a minute each: the records saved as
// that run saved them, then a restart that reads them.
inline void WonBefore(GameWorld& game, const std::vector<std::string>& stages) {
  auto state = Game::Scripts::PersistentState::Shared();
  for (const std::string& stage : stages) state->SetLevelRecord(stage, 60.0);
  game.Restart();
}

// The same for every stage of the worlds before `world` in the play order, so that it and
// they are open.
inline void WonWorldsBefore(GameWorld& game, int world) {
  std::vector<std::string> stages;
  for (int w : Game::Scripts::ListWorlds()) {
    if (w == world) break;
    for (const std::string& stage : Game::Scripts::ListStageAssets(w)) stages.push_back(stage);
  }
  WonBefore(game, stages);
}

// From the title into the first stage of world 1 ("Table"), through the world and stage
// choice, as a player gets there.
inline constexpr const char* INTO_TABLE = R"(
wait 20
tap-ui PlayButton
wait 20
tap-ui World_1
wait 20
tap-ui Stage_Table
wait 20
)";

}  // namespace TestSupport
