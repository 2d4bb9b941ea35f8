// Files below the data folder, reached without following a symbolic link anywhere below it: a
// link planted inside the folder (a stage's progress folder pointing elsewhere) cannot steer a
// read, a write, a removal or a move outside it. The folder itself may be a link; the player
// chose it. Writes are atomic as in SafeFile.h; a file kept aside never replaces another.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/io/RegularFile.h"

namespace Engine {

// The folder `relative` below `root` as an open descriptor (the caller closes it), made if
// missing when `create`; -1 with *error when a part of the way is a link or not a folder.
int OpenFolderBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, bool create,
                      std::string* error);

bool WriteFileBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, const std::string& data,
                      std::string* error, bool durable = true);
// A missing file (or folder on the way) is fine.
bool RemoveFileBeneath(const std::filesystem::path& root, const std::filesystem::path& relative, std::string* error);
// A link at the file's own name is refused as not a regular file.
RegularFileRead ReadFileBeneath(const std::filesystem::path& root, const std::filesystem::path& relative,
                                std::size_t maxBytes);
// Renames a file or folder to its name + `suffix` (then + "-2", "-3", ... when taken), in the
// same folder; the new path, or nothing with *error.
std::optional<std::filesystem::path> KeepAsideBeneath(const std::filesystem::path& root,
                                                      const std::filesystem::path& relative, const std::string& suffix,
                                                      std::string* error);
// RemoveLeftoverTemporaries for a folder below `root`.
void RemoveLeftoverTemporariesBeneath(const std::filesystem::path& root, const std::filesystem::path& relativeFolder,
                                      const std::string& prefix, std::chrono::seconds minAge);

}  // namespace Engine
