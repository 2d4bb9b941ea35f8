// Whole-file writes that a crash cannot tear: the file holds the old content or the new one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// Writes `data` to a temporary file of its own beside `path`, flushes it, renames it over
// `path` and flushes the folder. Missing parent folders are made. On failure the old file is
// untouched, the temporary file removed, and *error says what went wrong. `durable` false
// skips the two flushes (benchmarks, and files that can be made again).
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data, std::string* error,
                         bool durable = true);

}  // namespace Engine
