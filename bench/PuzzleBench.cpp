// The puzzle on a 20 x 20 x 20 stage with a hint on every row: set-up in play and edit mode,
// one tap, layer hiding, clearing zeros, one frame, and the memory a block costs.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <malloc.h>
#include <unistd.h>

#include "solver/Hints.h"
#include "app/scenes/SceneList.h"
#include "input/GameInput.h"
#include "model/PersistentState.h"
#include "model/StageDescription.h"
#include "model/VoxModel.h"
#include "platform/render/Camera.h"
#include "platform/io/Log.h"
#include "platform/core/ObjectArena.h"
#include "platform/physics/Physics.h"
#include "platform/io/Preferences.h"
#include "platform/io/Resources.h"
#include "platform/io/SafeFile.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "platform/input/Input.h"
#include "stage/PicBox.h"
#include "stage/StageManager.h"

namespace {

namespace fs = std::filesystem;
using namespace Game::Scripts;

constexpr int N = 20;

// A stage of N cells a side whose object is the cells `inside` accepts, with every row hinted.
StageDescription MakeStage(const std::function<bool(int, int, int)>& inside) {
  StageDescription s;
  s.StageSize = V3(N, N, N);
  bool cells[N][N][N] = {};
  for (int x = 0; x < N; ++x)
    for (int y = 0; y < N; ++y)
      for (int z = 0; z < N; ++z)
        if (inside(x, y, z)) {
          cells[x][y][z] = true;
          s.BelongsToObject.emplace_back(x, y, z);
        }
  bool row[N];
  for (int a = 0; a < N; ++a)
    for (int b = 0; b < N; ++b) {
      for (int i = 0; i < N; ++i) row[i] = cells[i][a][b];
      s.Xhints.emplace_back(a, b, Game::Solver::RowHintValue(std::span<const bool>(row, N)));
      for (int i = 0; i < N; ++i) row[i] = cells[a][i][b];
      s.Yhints.emplace_back(a, b, Game::Solver::RowHintValue(std::span<const bool>(row, N)));
      for (int i = 0; i < N; ++i) row[i] = cells[a][b][i];
      s.Zhints.emplace_back(a, b, Game::Solver::RowHintValue(std::span<const bool>(row, N)));
    }
  return s;
}

bool Ball(int x, int y, int z) {
  const float c = (N - 1) * 0.5f;
  return (x - c) * (x - c) + (y - c) * (y - c) + (z - c) * (z - c) < 6.5f * 6.5f;
}

// About half of the rows show 0: the object is the block of cells with y < 12 and z < 11.
// Every other block lies in a zero row, so clearing the zeros wins the stage.
bool LowerCorner(int, int y, int z) { return y < 12 && z < 11; }

// The lower corner with a hollow 4 x 4 x 4 box in the upper one: still about half of the rows
// show 0, but the eight blocks inside the box stand in no zero row and keep the stage open.
bool CornerAndBox(int x, int y, int z) {
  auto on = [](int c) { return c == 14 || c == 17; };
  auto in = [](int c) { return c >= 14 && c <= 17; };
  return LowerCorner(x, y, z) || (in(x) && in(y) && in(z) && (on(x) || on(y) || on(z)));
}

// The game with its puzzle scene over stages written to a temporary asset folder.
class PuzzleGame {
 public:
  PuzzleGame() {
    std::string pattern = (fs::temp_directory_path() / "hintcube-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    dir_ = pattern;
    Engine::Log::SetStderrEnabled(false);
    fs::create_directories(dir_ / "assets" / "Stages" / "World_1");
    fs::create_directories(dir_ / "assets" / "Models");
    fs::copy(fs::path(HINTCUBE_ASSET_DIR) / "Audio", dir_ / "assets" / "Audio", fs::copy_options::recursive);
    Write("Ball", MakeStage(Ball));
    Write("Corner", MakeStage(LowerCorner));
    Write("CornerAndBox", MakeStage(CornerAndBox));
    Engine::Resources::SetRoot(dir_ / "assets");
    Engine::Preferences::Open(dir_ / "prefs");
    world_ = std::make_unique<Engine::World>(backend_);
    Game::App::AddGameScenes(*world_);
  }
  ~PuzzleGame() {
    world_.reset();
    PersistentState::ResetShared();
    Engine::Resources::SetRoot(HINTCUBE_ASSET_DIR);
    Engine::Preferences::OpenInMemory();
    std::error_code ec;
    fs::remove_all(dir_, ec);
    Engine::Log::SetStderrEnabled(true);
  }

  // Leaves the puzzle (its teardown is not what is measured).
  void Leave() { world_->LoadScene(world_->SceneIndexOf("TitleScreen")); }
  // Leaving keeps a stage in play for the next opening: this makes the next one fresh.
  void ForgetProgress() {
    std::error_code ec;
    fs::remove_all(dir_ / "prefs" / "progress", ec);
  }
  void Open(const std::string& stage, bool editMode) {
    auto state = PersistentState::Shared();
    state->World = 1;
    state->Stage = stage;
    state->EditMode = editMode;
    world_->LoadScene(world_->SceneIndexOf("Puzzle"));
  }
  void OpenAndSettle(const std::string& stage) {
    Open(stage, false);
    for (int i = 0; i < 3; ++i) world_->Step();
  }

  Engine::World& world() { return *world_; }
  StageManager& stage() { return *world_->FindObjectOfType<StageManager>(true); }
  GameInput& input() { return *world_->FindObjectOfType<GameInput>(true); }

 private:
  void Write(const std::string& name, StageDescription s) {
    s.FinishedModel = "Models/" + name + ".vox";
    std::ofstream(dir_ / "assets" / "Stages" / "World_1" / (name + ".json")) << WriteStageFile(s);
    VoxModel m;
    m.size = GridToVox(s.StageSize);
    for (const V3& c : s.BelongsToObject) {
      const V3 v = GridToVox(c);
      m.voxels.push_back({static_cast<std::uint8_t>(v.x), static_cast<std::uint8_t>(v.y), static_cast<std::uint8_t>(v.z), 1});
    }
    auto bytes = WriteVox(m);
    std::ofstream(dir_ / "assets" / "Models" / (name + ".vox"), std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }

  fs::path dir_;
  Engine::HeadlessBackend backend_;
  std::unique_ptr<Engine::World> world_;
};

void BM_PlayModeSetUp(benchmark::State& state) {
  PuzzleGame game;
  for (auto _ : state) {
    state.PauseTiming();
    game.Leave();
    state.ResumeTiming();
    game.Open("Ball", false);
  }
}
BENCHMARK(BM_PlayModeSetUp)->Unit(benchmark::kMillisecond);

void BM_EditModeSetUp(benchmark::State& state) {
  PuzzleGame game;
  for (auto _ : state) {
    state.PauseTiming();
    game.Leave();
    state.ResumeTiming();
    game.Open("Ball", true);
  }
}
BENCHMARK(BM_EditModeSetUp)->Unit(benchmark::kMillisecond);

// One tap with the hammer: the ray through the tap point and the break with everything it sets
// off (sound, break effect, counting and greying of three rows, the log line). Every tap hits a
// block outside the ball, so the stage stays in play: the taps are found first on a copy of
// the stage, in the order a player peeling the grid might take them, keeping those that break
// a block, and the stage is opened afresh to time them.
void BM_Tap(benchmark::State& state) {
  PuzzleGame game;
  std::vector<glm::vec2> taps;
  std::size_t next = 0;
  GameInput* in = nullptr;
  auto open = [&] {
    game.Leave();
    game.ForgetProgress();
    game.OpenAndSettle("Ball");
    in = &game.input();
  };
  auto hit = [&](glm::vec2 at) -> PicBox* {
    Engine::RaycastHit h;
    if (!Engine::Physics::Raycast(game.world(), in->Camera->ScreenPointToRay(at), GameInput::RAY_LENGTH,
                                  ~in->AuxiliarLayer, &h))
      return nullptr;
    return h.gameObject->GetComponent<PicBox>();
  };
  open();
  Engine::Camera& camera = *Engine::Camera::Main(game.world());
  for (int z = 0; z < N; ++z)
    for (int y = 0; y < N; ++y)
      for (int x = 0; x < N; ++x) {
        if (Ball(x, y, z)) continue;
        const glm::vec3 p = camera.WorldToScreenPoint(game.stage().Block(x, y, z)->transform().position());
        PicBox* box = hit({p.x, p.y});
        if (!box || box->BelongsToObject) continue;
        box->Break();
        taps.emplace_back(p.x, p.y);
      }
  if (!taps.empty()) taps.pop_back();  // the last break would win the stage
  const int lives = game.stage().CurrentLives;
  open();
  for (auto _ : state) {
    if (next == taps.size()) {
      state.PauseTiming();
      const bool inPlay = game.stage().CurrentLives == lives;
      open();
      next = 0;
      state.ResumeTiming();
      if (!inPlay) state.SkipWithError("a tap cost a life: the stage was not in play");
    }
    if (PicBox* box = hit(taps[next++])) box->Break();
  }
  state.counters["taps_a_stage"] = static_cast<double>(taps.size());
}
BENCHMARK(BM_Tap)->Unit(benchmark::kMicrosecond);

void BM_HideBlocksChanged(benchmark::State& state) {
  PuzzleGame game;
  game.OpenAndSettle("Ball");
  StageManager& s = game.stage();
  bool in = false;
  for (auto _ : state) {
    s.HideBlocks(in ? 9.0f : 10.0f, 0.0f, 11.0f);  // the last of 20 slices hidden, then shown again
    in = !in;
  }
  s.HideBlocks(9.0f, 0.0f, 11.0f);
  const int hidden = s.CurrentHideState.x;
  s.HideBlocks(10.0f, 0.0f, 11.0f);
  if (hidden != N - 1 || s.CurrentHideState.x != N) state.SkipWithError("the handle did not hide and show a slice");
}
BENCHMARK(BM_HideBlocksChanged)->Unit(benchmark::kMicrosecond);

void BM_HideBlocksUnchanged(benchmark::State& state) {
  PuzzleGame game;
  game.OpenAndSettle("Ball");
  StageManager& s = game.stage();
  for (auto _ : state) {
    s.HideBlocks(10.2f, 0.0f, 11.0f);
    benchmark::DoNotOptimize(s.CurrentHideState);
  }
}
BENCHMARK(BM_HideBlocksUnchanged)->Unit(benchmark::kNanosecond);

// Clear zeros on a stage it does not win: thousands of breaks with their sounds, effects, log
// lines and row counting, and nothing else.
void BM_ClearZerosHalfTheRows(benchmark::State& state) {
  PuzzleGame game;
  int broken = 0;
  int fresh = -1;  // blocks to break on the stage opened first
  for (auto _ : state) {
    state.PauseTiming();
    game.Leave();
    game.ForgetProgress();  // a fresh stage, not the last one's cleared rows
    game.OpenAndSettle("CornerAndBox");
    const int before = game.stage().boxCount;
    if (fresh < 0) fresh = before;
    state.ResumeTiming();
    if (before != fresh) state.SkipWithError("the stage did not open fresh");
    game.stage().ClearZeros();
    state.PauseTiming();
    broken = before - game.stage().boxCount;
    state.ResumeTiming();
    if (game.stage().won()) state.SkipWithError("clearing the zeros won the stage");
  }
  state.counters["breaks"] = broken;
}
BENCHMARK(BM_ClearZerosHalfTheRows)->Unit(benchmark::kMillisecond);

// The same on a stage that clearing zeros wins: the breaks plus the win. The record of the win
// goes to a store in memory here; its write to disk is BM_WinRecordToDisk.
void BM_ClearZerosThatWins(benchmark::State& state) {
  PuzzleGame game;
  Engine::Preferences::OpenInMemory();
  for (auto _ : state) {
    state.PauseTiming();
    game.Leave();
    game.OpenAndSettle("Corner");
    state.ResumeTiming();
    game.stage().ClearZeros();
    if (!game.stage().won()) state.SkipWithError("clearing the zeros did not win the stage");
  }
}
BENCHMARK(BM_ClearZerosThatWins)->Unit(benchmark::kMillisecond);

// What a win adds on disk: the record saved to the data folder (read, merged, written and
// renamed into place under the folder's lock).
void BM_WinRecordToDisk(benchmark::State& state) {
  PuzzleGame game;
  auto records = PersistentState::Shared();
  double seconds = 100.0;
  for (auto _ : state) records->SetLevelRecord("Corner", seconds += 1.0);
}
BENCHMARK(BM_WinRecordToDisk)->Unit(benchmark::kMicrosecond);

void BM_FrameWithNothingMoving(benchmark::State& state) {
  PuzzleGame game;
  game.OpenAndSettle("Ball");
  for (int i = 0; i < 60; ++i) game.world().Step();  // let the start-up tweens end
  for (auto _ : state) game.world().Step();
}
BENCHMARK(BM_FrameWithNothingMoving)->Unit(benchmark::kMicrosecond);

long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * ::sysconf(_SC_PAGESIZE);
}

// Memory: resident size and heap in use without and with the stage, and what that makes per
// block. Freed memory, the object arena's spare chunks with it, goes back to the system before
// the first reading, so that an opening in an earlier repetition does not hide the stage's
// pages.
void BM_MemoryPerBlock(benchmark::State& state) {
  PuzzleGame game;
  long rssWithout = 0, rssWith = 0;
  std::size_t heapWithout = 0, heapWith = 0;
  for (auto _ : state) {
    game.Leave();
    Engine::ObjectArena::ReleaseSpareChunks();
    ::malloc_trim(0);
    rssWithout = ResidentBytes();
    heapWithout = ::mallinfo2().uordblks;
    game.OpenAndSettle("Ball");
    rssWith = ResidentBytes();
    heapWith = ::mallinfo2().uordblks;
  }
  state.counters["rss_without_MiB"] = static_cast<double>(rssWithout) / (1024.0 * 1024.0);
  state.counters["rss_with_MiB"] = static_cast<double>(rssWith) / (1024.0 * 1024.0);
  state.counters["rss_per_block"] = static_cast<double>(rssWith - rssWithout) / (N * N * N);
  state.counters["heap_per_block"] = (static_cast<double>(heapWith) - static_cast<double>(heapWithout)) / (N * N * N);
}
BENCHMARK(BM_MemoryPerBlock)->Unit(benchmark::kMillisecond)->Iterations(1);

// One step of undo: a break taken back, with its three rows counted up and regreyed. The
// breaks are made with the timer stopped, walking the blocks outside the ball.
void BM_UndoOneBreak(benchmark::State& state) {
  PuzzleGame game;
  game.OpenAndSettle("Ball");
  std::vector<glm::ivec3> outside;
  for (int x = 0; x < N; ++x)
    for (int y = 0; y < N; ++y)
      for (int z = 0; z < N; ++z)
        if (!Ball(x, y, z)) outside.emplace_back(x, y, z);
  std::size_t next = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.stage().Block(outside[next++ % outside.size()])->Break();
    state.ResumeTiming();
    game.stage().Undo();
  }
}
BENCHMARK(BM_UndoOneBreak)->Unit(benchmark::kMicrosecond);

// A stroke of the hammer along a whole row of 20 blocks outside the ball, made with the mouse:
// the frame in which the button comes up (the 20 breaks, their sounds, effects, counting and
// the outlines put away), and a frame of the pointer moving along the row (the plan and the
// outlines of its blocks). The frame with nothing moving is the baseline to subtract.
void Mouse(Engine::World& w, Engine::PointerPhase phase, glm::vec2 at) {
  Engine::PointerEvent e;
  e.phase = phase;
  e.position = at;
  e.mouse = true;
  w.input().Push(e);
}

struct StrokeRow {
  glm::vec2 from, to;
};

StrokeRow FrontRow(PuzzleGame& game) {
  Engine::Camera& camera = *Engine::Camera::Main(game.world());
  auto face = [&](int x) {
    const glm::vec3 p = camera.WorldToScreenPoint(
        game.stage().Block(x, 0, 0)->transform().TransformPoint(glm::vec3(0.0f, 0.0f, -0.5f)));
    return glm::vec2(p.x, p.y);
  };
  return {face(0), face(N - 1)};
}

void BM_StrokeLift(benchmark::State& state) {
  PuzzleGame game;
  game.OpenAndSettle("Ball");
  for (int i = 0; i < 60; ++i) game.world().Step();
  const StrokeRow row = FrontRow(game);
  int taken = 0;
  for (auto _ : state) {
    state.PauseTiming();
    game.stage().Undo();  // the row stands again for the next stroke
    for (int i = 0; i < 40; ++i) game.world().Step();
    const int before = game.stage().boxCount;
    Mouse(game.world(), Engine::PointerPhase::Down, row.from);
    game.world().Step();
    for (int i = 1; i <= 20; ++i) {
      Mouse(game.world(), Engine::PointerPhase::Move, row.from + (row.to - row.from) * (static_cast<float>(i) / 20.0f));
      game.world().Step();
    }
    Mouse(game.world(), Engine::PointerPhase::Up, row.to);
    state.ResumeTiming();
    game.world().Step();
    state.PauseTiming();
    taken = before - game.stage().boxCount;
    state.ResumeTiming();
  }
  state.counters["breaks"] = taken;
  if (taken != N) state.SkipWithError("the stroke did not take the whole row");
}
BENCHMARK(BM_StrokeLift)->Unit(benchmark::kMicrosecond);

void BM_StrokeMoveFrame(benchmark::State& state) {
  PuzzleGame game;
  game.OpenAndSettle("Ball");
  for (int i = 0; i < 60; ++i) game.world().Step();
  const StrokeRow row = FrontRow(game);
  Mouse(game.world(), Engine::PointerPhase::Down, row.from);
  game.world().Step();
  int i = 0;
  for (auto _ : state) {
    // Back and forth along the row: every frame plans anew and moves outlines.
    const float t = static_cast<float>(i % 40 < 20 ? i % 20 : 20 - i % 20) / 20.0f;
    ++i;
    Mouse(game.world(), Engine::PointerPhase::Move, row.from + (row.to - row.from) * (0.05f + 0.95f * t));
    game.world().Step();
  }
  if (!game.input().stroking()) state.SkipWithError("the drag made no stroke");
}
BENCHMARK(BM_StrokeMoveFrame)->Unit(benchmark::kMicrosecond);

// The stage in progress of a 20 x 20 x 20 grid with half its wrong blocks broken and some
// painted: its text alone, and the whole atomic save (temporary file, flush, rename, flush
// of the folder) into the benchmark's temporary folder.
void HalfPlayed(PuzzleGame& game) {
  game.OpenAndSettle("Ball");
  int n = 0;
  for (int x = 0; x < N; ++x)
    for (int y = 0; y < N; ++y)
      for (int z = 0; z < N; ++z)
        if (!Ball(x, y, z) && n++ % 2 == 0) game.stage().Block(x, y, z)->Break();
        else if (Ball(x, y, z) && n++ % 3 == 0) game.stage().Block(x, y, z)->Paint();
}

void BM_ProgressText(benchmark::State& state) {
  PuzzleGame game;
  HalfPlayed(game);
  for (auto _ : state) benchmark::DoNotOptimize(game.stage().ProgressText());
}
BENCHMARK(BM_ProgressText)->Unit(benchmark::kMicrosecond);

// What a frame pays for a save: the text, handed to the writer's thread.
void BM_SaveProgress(benchmark::State& state) {
  PuzzleGame game;
  HalfPlayed(game);
  for (auto _ : state) {
    game.stage().SaveProgress();
    state.PauseTiming();
    Engine::FileWriter::Flush();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SaveProgress)->Unit(benchmark::kMicrosecond);

// And what the writer's thread spends getting it onto the device.
void BM_SaveProgressToDisk(benchmark::State& state) {
  PuzzleGame game;
  HalfPlayed(game);
  for (auto _ : state) {
    game.stage().SaveProgress();
    Engine::FileWriter::Flush();
  }
}
BENCHMARK(BM_SaveProgressToDisk)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
