// What every fuzz target shares: a quiet log, and a check that stops the run on a broken
// promise of the reader (libFuzzer keeps the input that did it).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/Log.h"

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

// A folder of this process's own under the system's temporary folder, made once.
inline const std::filesystem::path& ScratchFolder(const char* name) {
  static const std::filesystem::path folder = [&] {
    std::string pattern = (std::filesystem::temp_directory_path() / (std::string("hintcube-fuzz-") + name + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) std::abort();
    return std::filesystem::path(pattern);
  }();
  return folder;
}

}  // namespace Fuzz
