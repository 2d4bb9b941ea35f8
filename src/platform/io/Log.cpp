#include "platform/io/Log.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace Engine {
namespace {

// A clear zeros logs thousands of lines in one frame; a write to the file for each would cost
// more than the breaks themselves. Plain lines are written together this long after the first
// of them; warnings and errors go out at once.
constexpr auto FILE_FLUSH_DELAY = std::chrono::milliseconds(50);

using SinkList = std::vector<std::pair<int, Log::Sink>>;

// The log is the one piece of the engine that a worker thread may use (the analytics check's
// completion step), so it is guarded.
struct LogState {
  std::mutex mutex;
  std::FILE* file = nullptr;
  std::string filePath;
  // A file that cannot be written (a full disk, /dev/full) is reported once on standard error;
  // the run can then tell whether any line ever reached it.
  bool fileFailed = false;
  bool fileWritten = false;
  bool fileBuffered = false;  // lines handed to the file since its last flush
  bool toStderr = true;
  LogLevel stderrLevel = LogLevel::Info;
  std::uintmax_t fileLimit = 0;  // 0: no bound
  std::uintmax_t fileBytes = 0;
  bool fileFull = false;
  int nextSink = 1;
  // Replaced whole, never changed in place: a line holds the list it started with and calls
  // it outside the lock, without copying a sink per line.
  std::shared_ptr<const SinkList> sinks;
  // Whether anything hears a line at all, read without the lock.
  std::atomic<bool> heard{true};

  // The file's flusher: wakes when a plain line is waiting, writes it out a moment later.
  bool fileWaiting = false;
  bool stopFlusher = false;
  std::condition_variable wake;
  std::thread flusher;

  ~LogState() {
    StopFlusher();
    if (file) std::fclose(file);
  }

  // Called with the lock held.
  void NoteFileResult(bool ok) {
    if (ok) return;
    const int err = errno;
    if (!fileFailed)
      std::fprintf(stderr, "error: the log file %s cannot be written (%s)\n", filePath.c_str(), std::strerror(err));
    fileFailed = true;
  }

  // Called with the lock held.
  void FlushFile() {
    if (!file) return;
    const bool ok = std::fflush(file) == 0;
    NoteFileResult(ok);
    std::clearerr(file);
    if (ok && fileBuffered) fileWritten = true;
    fileBuffered = false;
  }

  // Called with the lock held.
  void UpdateHeard() { heard.store(toStderr || file != nullptr || sinks != nullptr, std::memory_order_relaxed); }

  void FlushLoop() {
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return stopFlusher || fileWaiting; });
      if (stopFlusher) return;
      wake.wait_for(lock, FILE_FLUSH_DELAY, [&] { return stopFlusher; });
      FlushFile();
      fileWaiting = false;
    }
  }

  // Called without the lock.
  void StopFlusher() {
    {
      std::lock_guard lock(mutex);
      if (!flusher.joinable()) return;
      stopFlusher = true;
    }
    wake.notify_all();
    flusher.join();
    std::lock_guard lock(mutex);
    flusher = std::thread();
    stopFlusher = false;
  }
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
  if (!s.heard.load(std::memory_order_relaxed)) return;
  std::shared_ptr<const SinkList> sinks;
  {
    std::lock_guard lock(s.mutex);
    const char* prefix = Prefix(level);
    if (s.toStderr && level >= s.stderrLevel)
      std::fprintf(stderr, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
    if (s.file && !s.fileFull) {
      const std::uintmax_t bytes = std::strlen(prefix) + line.size() + 1;
      int written = 0;
      bool flushNow = level != LogLevel::Info;
      if (s.fileLimit > 0 && s.fileBytes + bytes > s.fileLimit) {
        s.fileFull = true;
        written = std::fprintf(s.file, "the log reached its size limit; later lines are left out\n");
        flushNow = true;
      } else {
        s.fileBytes += bytes;
        written = std::fprintf(s.file, "%s%.*s\n", prefix, static_cast<int>(line.size()), line.data());
      }
      if (written < 0) {
        s.NoteFileResult(false);
        std::clearerr(s.file);
      }
      s.fileBuffered = true;
      if (flushNow) {
        s.FlushFile();
      } else if (!s.fileWaiting) {
        s.fileWaiting = true;
        s.wake.notify_one();
      }
    }
    sinks = s.sinks;
  }
  // Sinks run outside the lock so that one may log or remove itself.
  if (sinks)
    for (const auto& [id, sink] : *sinks) sink(level, line);
}

bool Log::SetFile(const std::string& path, std::string* error, std::uintmax_t maxBytes) {
  LogState& s = State();
  std::FILE* f = std::fopen(path.c_str(), "a");
  if (!f) {
    if (error) *error = "cannot open log file " + path;
    return false;
  }
  std::setvbuf(f, nullptr, _IOFBF, 1 << 16);
  std::lock_guard lock(s.mutex);
  if (s.file) std::fclose(s.file);
  s.file = f;
  s.filePath = path;
  s.fileFailed = false;
  s.fileWritten = false;
  s.fileBuffered = false;
  s.fileLimit = maxBytes;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  s.fileBytes = ec ? 0 : size;
  s.fileFull = false;
  if (!s.flusher.joinable()) s.flusher = std::thread([&s] { s.FlushLoop(); });
  s.UpdateHeard();
  return true;
}

bool Log::CloseFile() {
  LogState& s = State();
  s.StopFlusher();
  std::lock_guard lock(s.mutex);
  if (!s.file) return true;
  s.FlushFile();
  if (std::fclose(s.file) != 0) s.NoteFileResult(false);
  s.file = nullptr;
  s.fileWaiting = false;
  s.UpdateHeard();
  return !s.fileFailed || s.fileWritten;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  int id = s.nextSink++;
  auto sinks = s.sinks ? std::make_shared<SinkList>(*s.sinks) : std::make_shared<SinkList>();
  sinks->emplace_back(id, std::move(sink));
  s.sinks = std::move(sinks);
  s.UpdateHeard();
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
  s.UpdateHeard();
}

bool Log::SetRunFile(const std::filesystem::path& folder, const std::string& name, int keep,
                     std::uintmax_t maxBytes, std::string* error) {
  namespace fs = std::filesystem;
  auto numbered = [&](int n) { return folder / (n == 0 ? name : name + "." + std::to_string(n)); };
  std::error_code ec;
  // A missing file in the chain is no error: the first runs have fewer to keep.
  fs::remove(numbered(keep), ec);
  for (int n = keep - 1; n >= 0; --n) {
    if (fs::exists(numbered(n), ec)) fs::rename(numbered(n), numbered(n + 1), ec);
  }
  return SetFile(numbered(0).string(), error, maxBytes);
}

void Log::SetStderrLevel(LogLevel minimum) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.stderrLevel = minimum;
}

void Log::SetStderrEnabled(bool enabled) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = enabled;
  s.UpdateHeard();
}

}  // namespace Engine
