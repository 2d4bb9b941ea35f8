// One log line as the game writes thousands of them in a clear zeros: with nothing listening,
// with a sink that keeps lines in memory, and with a log file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>
#include <unistd.h>

#include "platform/io/Log.h"

namespace {

using Engine::Log;
using Engine::LogLevel;

void LogLines(benchmark::State& state) {
  int n = 0;
  for (auto _ : state) Log::Info("Box Count: " + std::to_string(++n % 8000));
}

void BM_LogLineUnheard(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  LogLines(state);
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LogLineUnheard);

void BM_LogLineToSinks(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  std::vector<std::string> kept;
  kept.reserve(1 << 16);
  std::vector<int> ids;
  for (int i = 0; i < state.range(0); ++i)
    ids.push_back(Log::AddSink([&kept, i](LogLevel, std::string_view line) {
      if (i == 0 && kept.size() < kept.capacity()) kept.emplace_back(line);
    }));
  LogLines(state);
  for (int id : ids) Log::RemoveSink(id);
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LogLineToSinks)->Arg(1)->Arg(3);

void BM_LogLineToFile(benchmark::State& state) {
  Log::SetStderrEnabled(false);
  const auto path = std::filesystem::temp_directory_path() / ("hintcube-logbench-" + std::to_string(::getpid()) + ".log");
  if (!Log::SetFile(path.string())) {
    state.SkipWithError("cannot open the log file");
    return;
  }
  LogLines(state);
  Log::CloseFile();
  std::filesystem::remove(path);
  Log::SetStderrEnabled(true);
}
BENCHMARK(BM_LogLineToFile);

}  // namespace

BENCHMARK_MAIN();
