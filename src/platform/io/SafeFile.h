// Writing a whole file so that a crash at any moment leaves either the old content or the new
// one: a temporary file of this write alone beside it, flushed, renamed over it, and the folder
// flushed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace Engine {

// Makes the folder if needed. False, with *error naming the file and the reason, when it
// could not be written; the old file (if any) is then untouched. `durable` false leaves out
// the two flushes (benchmarks of what surrounds a write).
bool WriteFileAtomically(const std::filesystem::path& path, const std::string& data, std::string* error,
                         bool durable = true);

// Removes a file; a missing one is fine. False with *error when it stays.
bool RemoveFile(const std::filesystem::path& path, std::string* error);

// How many writes and removals have been done so far, from any thread: a data folder that
// lives elsewhere (the browser's storage) is copied out when this changes.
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
  // Blocks until everything queued so far is on disk (or has failed and been logged).
  static void Flush();
};

}  // namespace Engine
