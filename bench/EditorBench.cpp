// The stage editor on its 20 x 20 x 20 grid: one add or remove with the hinted rows through
// it, a save of a 1000-cell shape (hints, normalising, text, file write without the flush),
// and the solver's verdict of a 10 x 10 x 10 shape with every hint shown.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "app/scenes/SceneList.h"
#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "model/UserStages.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "solver/HintSelection.h"
#include "solver/SplitMix64.h"
#include "stage/EditorChecks.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace {

namespace fs = std::filesystem;
using namespace Game::Scripts;

// The editor scene on a fresh grid, with preferences (and so the player's stages) in a
// temporary folder.
class Editor {
 public:
  Editor() {
    std::string pattern = (fs::temp_directory_path() / "hintcube-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    Engine::Log::SetStderrEnabled(false);
    Engine::Preferences::Open(dir_ / "prefs");
    world_ = std::make_unique<Engine::World>(backend_);
    Game::App::AddGameScenes(*world_);
    auto state = PersistentState::Shared();
    state->Stage.clear();
    state->EditMode = true;
    world_->LoadScene(world_->SceneIndexOf("Editor"));
    for (int i = 0; i < 3; ++i) world_->Step();
  }
  ~Editor() {
    world_.reset();
    PersistentState::ResetShared();
    Engine::Preferences::OpenInMemory();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    Engine::Log::SetStderrEnabled(true);
  }
  StageManager& stage() { return *world_->FindObjectOfType<StageManager>(true); }

 private:
  fs::path dir_;
  Engine::HeadlessBackend backend_;
  std::unique_ptr<Engine::World> world_;
};

// Adds the block beside (5, 5, 5) and takes it away again, in turn; the three rows through
// it and the row through both carry hints.
void BM_EditorAddOrRemoveBlock(benchmark::State& state) {
  Editor editor;
  StageManager& s = editor.stage();
  PicBox& first = *s.Block(5, 5, 5);
  PicBox& beside = *s.Block(6, 5, 5);
  s.EditModeAddHint(first, 0);
  s.EditModeAddHint(beside, 1);
  s.EditModeAddHint(beside, 2);
  bool add = true;
  for (auto _ : state) {
    if (add) s.AddBlock(first, {1, 0, 0});
    else s.RemoveBlock(beside);
    add = !add;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EditorAddOrRemoveBlock);

// A 10 x 10 x 10 cube of cells built into the editor grid, with a hint on each of its rows.
void BuildCube(StageManager& s) {
  // Each cell as the author adds it: the face of its neighbour towards it.
  for (int x = 5; x < 15; ++x)
    for (int y = 5; y < 15; ++y)
      for (int z = 5; z < 15; ++z) s.AddBlock(*s.Block(x - 1, y, z), {1, 0, 0});
  for (int a = 5; a < 15; ++a)
    for (int b = 5; b < 15; ++b) {
      s.SetHintOnXAxis({0, a, b}, true);
      s.SetHintOnYAxis({a, 0, b}, true);
      s.SetHintOnZAxis({a, b, 0}, true);
    }
}

void BM_EditorSave1000Cells(benchmark::State& state) {
  Editor editor;
  StageManager& s = editor.stage();
  BuildCube(s);
  if (s.BelongsMap.size() != 1000u) {
    state.SkipWithError("the cube was not built");
    return;
  }
  for (auto _ : state) {
    std::string error;
    auto exported = s.ExportStage(&error, true);
    const std::string text = exported->stage.ToString();
    benchmark::DoNotOptimize(text.data());
    if (!WriteUserStage("Cube", exported->stage, &error, /*durable=*/false)) state.SkipWithError(error.c_str());
  }
}
BENCHMARK(BM_EditorSave1000Cells)->Unit(benchmark::kMicrosecond);

// A 10 x 10 x 10 shape with every hint: a ball, and cells chosen at random (about half).
StageDescription Shape(bool ball) {
  StageDescription s;
  s.StageSize = V3(10, 10, 10);
  Game::Solver::SplitMix64 random(7);
  for (int x = 0; x < 10; ++x)
    for (int y = 0; y < 10; ++y)
      for (int z = 0; z < 10; ++z) {
        const float dx = x - 4.5f, dy = y - 4.5f, dz = z - 4.5f;
        const bool in = ball ? dx * dx + dy * dy + dz * dz < 4.6f * 4.6f : (random.Next() & 1) != 0;
        if (in) s.BelongsToObject.emplace_back(x, y, z);
      }
  Game::Solver::ShowAllHints(s);
  return s;
}

void BM_EditorVerdict10(benchmark::State& state) {
  const StageDescription stage = Shape(state.range(0) == 0);
  std::uint64_t version = 0;
  for (auto _ : state) benchmark::DoNotOptimize(EditorChecks::Verdict(++version, stage, glm::ivec3(0)));
}
BENCHMARK(BM_EditorVerdict10)->Arg(0)->Arg(1)->ArgNames({"random"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
