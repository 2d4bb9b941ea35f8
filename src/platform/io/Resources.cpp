/*
 * Turns relative asset names into real paths under one root, then reads, tests or lists what is
 * there. Resolve is the gate for all of these: Normalise first rejects bad names by their text
 * alone, then the links are followed and IsWithin compares the result with the root. ReadText and
 * ReadBytes share ReadCapped, which adds the size cap and words the errors. The root is the only
 * shared state; a mutex guards it and callers get a copy.
 */
#include "platform/io/Resources.h"

#include <algorithm>
#include <mutex>
#include <system_error>

#include "platform/io/FileNames.h"
#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

#ifdef HINTCUBE_ASSET_DIR
constexpr const char* DEFAULT_ROOT = HINTCUBE_ASSET_DIR;
#else
constexpr const char* DEFAULT_ROOT = "assets";
#endif

// Set at start-up (and by tests), read by whoever loads data, on any thread.
struct RootState {
  std::mutex mutex;
  fs::path root = Resources::DefaultRoot();
};

// Built on first use, which is when DefaultRoot runs; the language makes that first construction
// happen once even if several threads arrive together. DefaultRoot must not call back into State.
RootState& State() {
  static RootState state;
  return state;
}

// A null error means the caller wants no message, as in Exists.
void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

std::string Quoted(std::string_view relPath) { return "'" + std::string(relPath) + "'"; }

// True when `inner` is `outer` or lies below it; both canonical.
bool IsWithin(const fs::path& inner, const fs::path& outer) {
  // Compares whole path components, not characters, so "/data/assets2" is not taken to lie within
  // "/data/assets".
  auto [o, i] = std::mismatch(outer.begin(), outer.end(), inner.begin(), inner.end());
  return o == outer.end();
}

// Lexical check and clean-up of a relative path: '/'-separated, no way above the root.
std::optional<fs::path> Normalise(std::string_view relPath, std::string* error) {
  if (relPath.empty()) {
    SetError(error, "asset path is empty");
    return std::nullopt;
  }
  // System calls end a path at the first NUL, so the file opened would not be the one named here.
  if (relPath.find('\0') != std::string_view::npos) {
    SetError(error, "asset path " + Quoted(relPath) + " holds a NUL character");
    return std::nullopt;
  }
  // The split below drops empty parts, so without this test "/a" would quietly be read as "a".
  if (relPath.front() == '/') {
    SetError(error, "asset path " + Quoted(relPath) + " is absolute; asset paths are relative to the asset root");
    return std::nullopt;
  }
  if (relPath.find('\\') != std::string_view::npos) {
    SetError(error, "asset path " + Quoted(relPath) + " uses '\\'; asset paths use '/'");
    return std::nullopt;
  }
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= relPath.size()) {
    std::size_t end = relPath.find('/', start);
    if (end == std::string_view::npos) end = relPath.size();
    std::string_view part = relPath.substr(start, end - start);
    // "a/../b" pops "a" and leaves "b"; "a/../../b" finds nothing to pop at the second ".." and is
    // refused, even though a later part might lead back in.
    if (part == "..") {
      if (parts.empty()) {
        SetError(error, "asset path " + Quoted(relPath) + " leaves the asset root");
        return std::nullopt;
      }
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  // Stays empty for "." or "a/..", which Resolve then turns into the root itself.
  fs::path clean;
  for (auto part : parts) clean /= fs::path(std::string(part));
  return clean;
}

// Opens relPath for reading after every check; the size is checked against the cap.
std::optional<std::string> ReadCapped(std::string_view relPath, std::string* error, std::size_t maxBytes) {
  auto path = Resources::Resolve(relPath, error);
  if (!path) return std::nullopt;
  // Resolve accepts a path whose last parts do not exist, so a missing file first shows up here.
  RegularFileRead read = ReadRegularFile(*path, maxBytes);
  if (!read) {
    using Problem = RegularFileRead::Problem;
    switch (read.problem) {
      case Problem::Missing:
        SetError(error, "asset " + Quoted(relPath) + " not found under " + Resources::Root().string());
        break;
      case Problem::NotRegular: SetError(error, "asset " + Quoted(relPath) + " is not a file"); break;
      case Problem::CannotOpen: SetError(error, "asset " + Quoted(relPath) + " cannot be opened"); break;
      case Problem::TooLarge:
        SetError(error, "asset " + Quoted(relPath) + " is larger than the " + std::to_string(maxBytes) +
                            " bytes allowed");
        break;
      case Problem::CannotRead:
      case Problem::None: SetError(error, "asset " + Quoted(relPath) + " could not be read"); break;
    }
    return std::nullopt;
  }
  std::string data = std::move(*read.data);
  return data;
}

}  // namespace

fs::path Resources::DefaultRoot() {
#ifdef HINTCUBE_INSTALLED_ASSETS
  std::error_code ec;
  // The link names the running program's own file. Where it cannot be read, ec is set and the
  // built-in default is used.
  const fs::path program = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    // Cleans up the ".." parts by text only, without looking at the disk.
    const fs::path installed = (program.parent_path() / HINTCUBE_INSTALLED_ASSETS).lexically_normal();
    // A program started from a place without installed assets fails this test and falls through to
    // DEFAULT_ROOT; a failed lookup counts as no.
    if (fs::is_directory(installed / "Stages", ec)) return installed;
  }
#endif
  return DEFAULT_ROOT;
}

void Resources::SetRoot(const fs::path& root) {
  RootState& s = State();
  std::lock_guard lock(s.mutex);
  s.root = root;
}

fs::path Resources::Root() {
  RootState& s = State();
  std::lock_guard lock(s.mutex);
  return s.root;
}

std::optional<fs::path> Resources::Resolve(std::string_view relPath, std::string* error) {
  auto clean = Normalise(relPath, error);
  if (!clean) return std::nullopt;
  std::error_code ec;
  // The root must exist, and must be canonical like the full path below: if it were itself reached
  // through a link, IsWithin would compare two spellings of one folder and refuse everything.
  fs::path root = fs::canonical(Root(), ec);
  if (ec) {
    SetError(error, "asset root " + Root().string() + " cannot be used: " + ec.message());
    return std::nullopt;
  }
  // weakly_canonical follows every symlink that exists, so a link pointing outside shows.
  fs::path full = fs::weakly_canonical(root / *clean, ec);
  if (ec) {
    SetError(error, "asset path " + Quoted(relPath) + " cannot be resolved: " + ec.message());
    return std::nullopt;
  }
  // Success means the path stays inside the root, not that something exists there.
  if (!IsWithin(full, root)) {
    SetError(error, "asset path " + Quoted(relPath) + " leads outside the asset root");
    return std::nullopt;
  }
  return full;
}

std::optional<std::string> Resources::ReadText(std::string_view relPath, std::string* error,
                                               std::size_t maxBytes) {
  return ReadCapped(relPath, error, maxBytes);
}

std::optional<std::vector<std::uint8_t>> Resources::ReadBytes(std::string_view relPath, std::string* error,
                                                              std::size_t maxBytes) {
  auto text = ReadCapped(relPath, error, maxBytes);
  if (!text) return std::nullopt;
  // Converting each char to an unsigned byte keeps its bits, so a char of -1 becomes 255.
  return std::vector<std::uint8_t>(text->begin(), text->end());
}

bool Resources::Exists(std::string_view relPath) {
  auto path = Resolve(relPath, nullptr);
  std::error_code ec;
  // A failed lookup gives false, the same as a missing file.
  return path && fs::is_regular_file(*path, ec);
}

std::optional<std::vector<std::string>> Resources::ListFiles(std::string_view relDir, std::string* error) {
  auto path = Resolve(relDir, error);
  if (!path) return std::nullopt;
  std::error_code ec;
  if (!fs::is_directory(*path, ec)) {
    SetError(error, "asset folder " + Quoted(relDir) + " not found under " + Root().string());
    return std::nullopt;
  }
  fs::path root = fs::canonical(Root(), ec);
  std::vector<std::string> names;
  for (auto it = fs::directory_iterator(*path, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    // A link to a file outside the root is not ours to list.
    fs::path target = fs::weakly_canonical(it->path(), ec);
    // An entry that cannot be resolved, such as a link that loops, fails the whole listing instead
    // of silently dropping out of it.
    if (ec) break;
    // An error left in ec by the file test does not end the loop, because the increment that
    // follows sets ec afresh; a dangling link is just skipped.
    if (!IsWithin(target, root) || !fs::is_regular_file(target, ec)) continue;
    // The entry's own name, even for a link, since that is what callers can pass back under
    // relDir.
    std::string name = it->path().filename().string();
    // Asset names are text everywhere else (paths in stage files, stage names as record keys).
    if (!IsUtf8(name)) {
      Log::Warning("asset folder " + Quoted(relDir) + ": the file name \"" + ShowBytes(name) +
                   "\" is not valid UTF-8; it is skipped");
      continue;
    }
    names.push_back(std::move(name));
  }
  if (ec) {
    SetError(error, "asset folder " + Quoted(relDir) + " cannot be listed: " + ec.message());
    return std::nullopt;
  }
  // Folder order is unspecified, so sorting gives the same list each time. It goes by bytes: "a10"
  // comes before "a2".
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace Engine
