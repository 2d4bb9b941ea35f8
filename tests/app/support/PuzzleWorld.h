// A puzzle scene on the headless backend for one stage, written to a temporary asset folder
// with the game's sounds beside it, and preferences in a temporary folder.
#pragma once

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/InputScript.h"
#include "app/scenes/SceneList.h"
#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "model/UserStages.h"
#include "model/VoxModel.h"
#include "platform/render/Camera.h"
#include "platform/render/FaceDecals.h"
#include "shell/GameAnalytics.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"
#include "support/TempDir.h"

namespace TestSupport {

using Game::Scripts::GameInput;
using Game::Scripts::PicBox;
using Game::Scripts::StageDescription;
using Game::Scripts::StageManager;
using Game::Scripts::V3;

// A stage of the given size and object cells, with a finished model that matches it.
inline StageDescription MakeStage(V3 size, std::vector<V3> cells = {}) {
  StageDescription s;
  s.StageSize = size;
  s.BelongsToObject = std::move(cells);
  s.FinishedModel = "Models/Test.vox";
  return s;
}

// The .vox of a stage's object cells (a single voxel when it has none).
inline std::vector<std::uint8_t> ModelOf(const StageDescription& s) {
  Game::Scripts::VoxModel m;
  m.size = Game::Scripts::GridToVox(s.StageSize);
  for (const V3& c : s.BelongsToObject) {
    const V3 v = Game::Scripts::GridToVox(c);
    m.voxels.push_back({static_cast<std::uint8_t>(v.x), static_cast<std::uint8_t>(v.y), static_cast<std::uint8_t>(v.z), 1});
  }
  if (m.voxels.empty()) m.voxels.push_back({0, 0, 0, 1});
  return Game::Scripts::WriteVox(m);
}

class PuzzleWorld {
 public:
  struct Options {
    int world = 1;
    std::string stage = "Test";
    bool editMode = false;
    bool writeStage = true;
    bool writeModel = true;
    bool analytics = false;  // switch event collection on (analytics.db in the preferences folder)
    float dt = 1.0f / 60.0f;  // the headless frame time
    glm::ivec2 window{0, 0};  // the screen size; 0: the backend's
    // Start the game as the command line does, from the start-up scene, with this launch
    // (--stage, --edit) instead of loading the puzzle scene directly.
    std::optional<Game::App::LaunchStage> launch;
    // Files already in the data folder (path under it, content): the player's own stages.
    std::vector<std::pair<std::string, std::string>> dataFiles;
  };

  explicit PuzzleWorld(const StageDescription& stage) : PuzzleWorld(stage, Options{}) {}
  PuzzleWorld(const StageDescription& stage, const Options& options) : backend_(options.dt), options_(options) {
    namespace fs = std::filesystem;
    const fs::path assets = dir_ / "assets";
    fs::create_directories(assets / "Stages" / ("World_" + std::to_string(options.world)));
    fs::create_directories(assets / "Models");
    fs::copy(fs::path(HINTCUBE_ASSET_DIR) / "Audio", assets / "Audio", fs::copy_options::recursive);
    if (options.writeStage)
      Write(assets / "Stages" / ("World_" + std::to_string(options.world)) / (options.stage + ".json"),
            Game::Scripts::WriteStageFile(stage));
    if (options.writeModel && !stage.FinishedModel.empty()) {
      auto bytes = ModelOf(stage);
      Write(assets / stage.FinishedModel, std::string(bytes.begin(), bytes.end()));
    }
    for (const auto& [path, text] : options.dataFiles) {
      fs::create_directories((dir_ / "prefs" / path).parent_path());
      Write(dir_ / "prefs" / path, text);
    }
    Start();
  }

  // A restart of the game over the same folders: the world is torn down as on quitting (the
  // stage in progress is kept), the preferences are read again and the stage opens anew,
  // from `changed` when given (the stage file was edited meanwhile). `whileDown` runs between.
  void Restart(const StageDescription* changed = nullptr, const std::function<void()>& whileDown = {}) {
    world_.reset();
    if (whileDown) whileDown();
    if (changed) {
      Write(dir_ / "assets" / "Stages" / ("World_" + std::to_string(options_.world)) / (options_.stage + ".json"),
            Game::Scripts::WriteStageFile(*changed));
      const auto bytes = ModelOf(*changed);
      Write(dir_ / "assets" / changed->FinishedModel, std::string(bytes.begin(), bytes.end()));
    }
    Start();
  }

  // Leaves the stage as on quitting and opens `stageName` of `world` (written there first;
  // the player's own world keeps it in the data folder), over the same folders.
  void Reopen(int world, const std::string& stageName, const StageDescription& stage) {
    world_.reset();
    const std::filesystem::path folder = world == Game::Scripts::USER_WORLD ? dir_ / "prefs" : dir_ / "assets";
    const std::filesystem::path file = folder / "Stages" / ("World_" + std::to_string(world)) / (stageName + ".json");
    std::filesystem::create_directories(file.parent_path());
    Write(file, Game::Scripts::WriteStageFile(stage));
    options_.world = world;
    options_.stage = stageName;
    Start();
  }

 private:
  void Start() {
    const Options& options = options_;
    Engine::Resources::SetRoot(dir_ / "assets");
    Engine::Preferences::Open(dir_ / "prefs");
    Game::Scripts::PersistentState::ResetShared();
    auto state = Game::Scripts::PersistentState::Shared();
    state->World = options.world;
    state->Stage = options.stage;
    state->EditMode = options.editMode;

    world_ = std::make_unique<Engine::World>(backend_);
    if (options.window.x > 0) {
      Engine::Screen& screen = world_->screen();
      screen.width = options.window.x;
      screen.height = options.window.y;
      screen.safeArea = {0.0f, 0.0f, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    }
    if (options.analytics) Game::Scripts::GameAnalytics::Initialize(nullptr);
    if (options.launch) {
      Game::App::AddGameScenes(*world_, options.launch);
      world_->LoadScene(0);
      const std::string scene = options.launch->edit ? "Editor" : "Puzzle";
      for (int i = 0; i < 600 && !(world_->activeScene().name() == scene && world_->FindObjectOfType<StageManager>()); ++i)
        world_->Step();
      Frames(10);  // the loading screen's fade and the camera's framing settle
      return;
    }
    Game::App::AddGameScenes(*world_);
    world_->LoadScene(world_->SceneIndexOf("Puzzle"));
  }

 public:
  ~PuzzleWorld() {
    world_.reset();
    Game::Scripts::PersistentState::ResetShared();
    Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
  }

  Engine::World& world() { return *world_; }
  Engine::HeadlessBackend& backend() { return backend_; }
  StageManager& stage() { return *world_->FindObjectOfType<StageManager>(true); }
  GameInput& input() { return *world_->FindObjectOfType<GameInput>(true); }
  PicBox& Block(int x, int y, int z) { return *stage().Block(x, y, z); }
  Engine::GameObject* Find(const std::string& name) {
    Engine::GameObject* found = nullptr;
    world_->VisitObjects([&](Engine::GameObject& o) {
      if (!found && o.name == name) found = &o;
    });
    return found;
  }
  const std::filesystem::path& dir() const { return dir_.path(); }
  std::string ActiveScene() { return world_->activeScene().name(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Step();
  }
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // Plays an input script to its end (or to a failed check); returns its exit code (-1: it
  // does not parse, -2: it did not end within maxFrames).
  int Play(const std::string& script, int maxFrames = 5000) {
    auto parsed = Game::App::ParseInputScript(script, "script");
    if (!parsed) return -1;
    auto code = std::make_shared<int>(-2);
    Game::App::PlayInputScript(*world_, std::move(*parsed.script), [code](int c) { *code = c; });
    for (int i = 0; i < maxFrames && *code == -2; ++i) world_->Step();
    return *code;
  }

  // The window pixel of a point of an object (its local space).
  glm::vec2 ScreenPoint(Engine::GameObject& o, glm::vec3 local = glm::vec3(0.0f)) {
    const glm::vec3 p = Engine::Camera::Main(*world_)->WorldToScreenPoint(o.transform().TransformPoint(local));
    return {p.x, p.y};
  }

  // What the faces of one axis of a block show: both faces always agree.
  static const Engine::FaceDecal& Face(PicBox& b, int axis, int side = 0) {
    return b.gameObject().GetComponent<Engine::FaceDecals>()->face(Engine::FaceDecals::Face(axis, side));
  }

 private:
  static void Write(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
  }

  TempDir dir_;
  Engine::HeadlessBackend backend_;
  Options options_;
  std::unique_ptr<Engine::World> world_;
};

}  // namespace TestSupport
