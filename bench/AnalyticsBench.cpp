// What analytics costs a frame: queueing one gesture event, and writing a second's batch.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/analytics/Analytics.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

namespace {

// A world with analytics on, its database in a fresh temporary folder.
struct AnalyticsWorld {
  AnalyticsWorld() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hintcube-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    Engine::Log::SetStderrEnabled(false);
    Engine::Preferences::Open(folder);
    world = std::make_unique<Engine::World>(backend);
    Engine::Analytics::SetAnalyticsCollectionEnabled(true);
  }
  ~AnalyticsWorld() {
    world.reset();
    Engine::Preferences::OpenInMemory();
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    Engine::Log::SetStderrEnabled(true);
  }
  std::filesystem::path folder;
  Engine::HeadlessBackend backend;
  std::unique_ptr<Engine::World> world;
};

const Engine::AnalyticsParameter GESTURE[] = {{"gestureType", std::string("rotate")}};

void BM_QueueGestureEvent(benchmark::State& state) {
  AnalyticsWorld w;
  int queued = 0;
  for (auto _ : state) {
    Engine::Analytics::LogEvent("playerGesture", GESTURE);
    // Keep the queue at a second's worth, as the frame loop would.
    if (++queued == 60) {
      state.PauseTiming();
      Engine::Analytics::Flush();
      queued = 0;
      state.ResumeTiming();
    }
  }
}
BENCHMARK(BM_QueueGestureEvent);

void BM_WriteASecondOfDragging(benchmark::State& state) {
  AnalyticsWorld w;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 60; ++i) Engine::Analytics::LogEvent("playerGesture", GESTURE);
    state.ResumeTiming();
    Engine::Analytics::Flush();
  }
}
BENCHMARK(BM_WriteASecondOfDragging)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
