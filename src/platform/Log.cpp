#include "platform/Log.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// The log is the one piece of the engine that a worker thread may use (the analytics check's
// completion step), so it is guarded.
using SinkList = std::vector<std::pair<int, Log::Sink>>;

struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  bool toStderr = true;
  int nextSink = 1;
  // Replaced whole, never changed in place: a line holds the list it started with and calls
  // it outside the lock, without copying a sink per line.
  std::shared_ptr<const SinkList> sinks;
};

LogState& State() {
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    case LogLevel::Info: break;
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view line) { Write(LogLevel::Info, line); }
void Log::Warning(std::string_view line) { Write(LogLevel::Warning, line); }
void Log::Error(std::string_view line) { Write(LogLevel::Error, line); }

void Log::Write(LogLevel level, std::string_view line) {
  LogState& s = State();
  std::shared_ptr<const SinkList> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = Prefix(level);
    if (s.toStderr) std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (s.file) {
      std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
      std::fflush(s.file);
    }
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that one may log or remove itself.
  if (sinks)
    for (const auto& [id, sink] : *sinks) sink(level, line);
}

bool Log::SetFile(const std::string& path, std::string* error) {
  LogState& s = State();
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    if (error) *error = "cannot open log file " + path;
    return false;
  }
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = f;
  return true;
}

void Log::CloseFile() {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = nullptr;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  auto sinks = s.sinks ? std::make_shared<SinkList>(*s.sinks) : std::make_shared<SinkList>();
  sinks->emplace_back(id, std::move(sink));
  s.sinks = std::move(sinks);
  return id;
}

void Log::RemoveSink(int id) {
  LogState& s = State();
  std::shared_ptr<const SinkList> old;  // released outside the lock: a sink may own things that log
  std::lock_guard lock(s.mutex);
  if (!s.sinks) return;
  auto sinks = std::make_shared<SinkList>();
  for (const auto& entry : *s.sinks)
    if (entry.first != id) sinks->push_back(entry);
  old = std::exchange(s.sinks, sinks->empty() ? nullptr : std::move(sinks));
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
}

}  // namespace Engine
