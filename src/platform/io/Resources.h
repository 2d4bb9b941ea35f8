// Packaged data found by relative path under one asset root. A path that would leave the root
// (absolute, `..` above it, or a symlink pointing outside) is refused with a message naming it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Resources {
 public:
  // Reads larger than this are refused unless a caller asks for another cap.
  static constexpr std::size_t DEFAULT_MAX_BYTES = 64u * 1024u * 1024u;

  // Where the root starts: the assets installed beside the running program (its folder joined
  // with HINTCUBE_INSTALLED_ASSETS, when the build defines it and that folder holds stages),
  // so an installed game runs from any prefix; else HINTCUBE_ASSET_DIR, else "assets".
  static std::filesystem::path DefaultRoot();
  static void SetRoot(const std::filesystem::path& root);
  static std::filesystem::path Root();

  // The file system path of relPath under the root, or nothing with *error set.
  // Paths use '/' as separator; "a/../b" is fine as long as it stays inside the root.
  static std::optional<std::filesystem::path> Resolve(std::string_view relPath, std::string* error);

  static std::optional<std::string> ReadText(std::string_view relPath, std::string* error,
                                             std::size_t maxBytes = DEFAULT_MAX_BYTES);
  static std::optional<std::vector<std::uint8_t>> ReadBytes(std::string_view relPath, std::string* error,
                                                            std::size_t maxBytes = DEFAULT_MAX_BYTES);
  // True when relPath resolves inside the root and names a regular file.
  static bool Exists(std::string_view relPath);
  // The names of the regular files directly in the folder relDir (sorted), or nothing with
  // *error set when the folder is refused or missing.
  static std::optional<std::vector<std::string>> ListFiles(std::string_view relDir, std::string* error);
};

}  // namespace Engine
