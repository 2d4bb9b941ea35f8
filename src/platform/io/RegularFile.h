// Reading a whole file that comes from outside (preferences, stages, models, scripts) without
// ever blocking on it: a FIFO, a device or a folder standing where a file is expected is
// refused before a byte is read, and nothing beyond a cap is taken into memory.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace Engine {

struct RegularFileRead {
  enum class Problem { None, Missing, NotRegular, CannotOpen, TooLarge, CannotRead };
  std::optional<std::string> data;
  Problem problem = Problem::None;
  std::string detail;  // the system's reason, when there is one
  explicit operator bool() const { return data.has_value(); }
};

// Opens path (following symbolic links) without blocking, checks that it is a regular file,
// and reads it whole; more than maxBytes is refused as TooLarge.
RegularFileRead ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// The same for a file already opened (O_NONBLOCK) by the caller; takes and closes `fd`.
RegularFileRead ReadOpenFile(int fd, std::size_t maxBytes);

// "<path>: <problem>" for a failed read, in the words the readers of the game use.
std::string DescribeReadProblem(const std::filesystem::path& path, const RegularFileRead& read, std::size_t maxBytes);

}  // namespace Engine
