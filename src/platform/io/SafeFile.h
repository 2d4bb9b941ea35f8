// Writing a whole file so that a crash at any moment leaves either the old content or the new
// one: a temporary file of this write alone beside it, flushed, renamed over it, and the folder
// flushed.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Engine {

// Makes the folder if needed. False, with *error naming the file and the reason, when it
// could not be written; the old file (if any) is then untouched. `durable` false leaves out
// the two flushes (benchmarks of what surrounds a write).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& data, std::string* error,
                         bool durable = true);

// Writes all of `data` to the open file `fd`, flushes it to the device unless not `durable`,
// and closes it, whatever happens. Null when all went well; else what failed ("cannot write",
// "cannot flush", "cannot close"), with *err its errno.
const char* WriteAllAndClose(int fd, const std::string& data, bool durable, int* err);

// A new file of this write alone in `folder`, named `prefix` + "-XXXXXX", holding all of `data`,
// flushed to the device (unless not `durable`) and closed: two games writing at once never
// write into, or rename, each other's half-written file. Empty, with *error and nothing left
// behind, when it could not be written.
std::optional<std::filesystem::path> WriteTemporaryFile(const std::filesystem::path& folder, const std::string& prefix,
                                                        const std::string& data, std::string* error,
                                                        bool durable = true);

// Flushes a folder's entries (a rename in it) to the device. Some file systems refuse; the
// rename stands either way.
void FlushFolder(const std::filesystem::path& folder);

// Removes what writes cut short by a crash left in `folder`: regular files named `prefix` or
// `prefix` + "-...", last written more than `minAge` ago (zero when the caller holds the
// folder's lock; otherwise another game may be writing one right now). Matching entries that
// are not regular files are left where they are and returned.
std::vector<std::filesystem::path> RemoveLeftoverTemporaries(const std::filesystem::path& folder,
                                                             const std::string& prefix,
                                                             std::chrono::seconds minAge);

// Removes a file; a missing one is fine. False with *error when it stays.
bool RemoveFile(const std::filesystem::path& path, std::string* error);

// How many writes (counted at their FlushFolder) and removals have been done so far, from any
// thread: a data folder that lives elsewhere (the browser's storage) is copied out when this
// changes.
std::uint64_t CompletedFileChanges();

}  // namespace Engine

namespace Engine {

// Writes files atomically on a thread of its own, so that a save never stalls a frame on the
// flush to the device. Writes to one path are done in the order asked, and a write still
// waiting is replaced by a newer one for the same path (only the latest content matters).
class FileWriter {
 public:
  // Queues WriteFileAtomically(path, data); errors are logged from the writer's thread.
  static void Write(const std::filesystem::path& path, std::string data);
  // Queues RemoveFile(path), in order with the writes.
  static void Remove(const std::filesystem::path& path);
  // The same for a file below a root folder, reached without following links (DataFolder.h).
  static void WriteBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, std::string data);
  static void RemoveBeneath(const std::filesystem::path& root, const std::filesystem::path& relative);
  // Blocks until everything queued so far is on disk (or has failed and been logged).
  static void Flush();
};

}  // namespace Engine
