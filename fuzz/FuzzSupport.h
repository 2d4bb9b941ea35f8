// What every fuzz target shares: a quiet log, and a check that stops the run on a broken
// promise of the reader (libFuzzer keeps the input that did it).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include <cerrno>
#include <csignal>
#include <unistd.h>

#include "platform/io/Log.h"

namespace Fuzz {

// The readers log a warning for most bad inputs; millions of lines would only slow the run.
inline void QuietLog() { Engine::Log::SetStderrEnabled(false); }

inline void Require(bool holds, const char* what) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: %s\n", what);
  std::abort();
}

inline std::string_view Text(const unsigned char* data, std::size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

// A folder of this process's own, made once: in memory where there is /dev/shm, since the
// store flushes every file it writes to the device. libFuzzer ends a run without the exit
// handlers, so each run clears the folders of runs of the same target that are gone.
inline const std::filesystem::path& ScratchFolder(const char* name) {
  static const std::filesystem::path folder = [&] {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    const std::string prefix = std::string("hintcube-fuzz-") + name + "-";
    for (const auto& entry : fs::directory_iterator(base, ec)) {
      const std::string file = entry.path().filename().string();
      if (!file.starts_with(prefix)) continue;
      const int pid = std::atoi(file.c_str() + prefix.size());
      if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) fs::remove_all(entry.path(), ec);
    }
    const fs::path mine = base / (prefix + std::to_string(::getpid()));
    fs::remove_all(mine, ec);
    if (!fs::create_directories(mine, ec)) std::abort();
    return mine;
  }();
  return folder;
}

}  // namespace Fuzz
