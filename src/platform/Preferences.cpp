#include "platform/Preferences.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Json.h"
#include "platform/Log.h"

namespace Engine {
namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, std::string>;

// The values are set on the main thread; the folder is also asked for by the analytics
// worker, so everything sits behind one lock. It is recursive because the store logs while
// holding it, and a log sink (or a test's fault hook) may read a preference.
struct Store {
  std::recursive_mutex mutex;
  std::map<std::string, Value, std::less<>> values;
  fs::path folder;      // empty: memory only
  bool persistent = false;
  bool failureLogged = false;
  Preferences::WriteFaultHook hook;
};

Store& State() {
  static Store store;
  return store;
}

std::string ErrnoText(int err) { return std::strerror(err); }

// "20261222T213005Z": sortable, and safe in a file name.
std::string TimeStamp() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Reads a preferences file: nothing (with *error) when it is missing, too large, not JSON or
// not an object. Members that are neither a 32-bit integer nor a text are dropped with a warning.
std::optional<std::map<std::string, Value, std::less<>>> ReadFile(const fs::path& path, std::string* error,
                                                                 bool* missing) {
  *missing = false;
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(path, ec))) {
    *missing = true;
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path.string() + ": cannot be opened";
    return std::nullopt;
  }
  std::string text;
  char buffer[16 * 1024];
  while (in) {
    in.read(buffer, sizeof buffer);
    text.append(buffer, static_cast<std::size_t>(in.gcount()));
    if (text.size() > Preferences::MAX_FILE_BYTES) {
      *error = path.string() + ": larger than the " + std::to_string(Preferences::MAX_FILE_BYTES) + " bytes allowed";
      return std::nullopt;
    }
  }
  if (in.bad()) {
    *error = path.string() + ": cannot be read";
    return std::nullopt;
  }
  Json::Limits limits;
  limits.maxBytes = Preferences::MAX_FILE_BYTES;
  limits.maxDepth = 8;
  auto parsed = Json::ParseUntrusted(text, path.string(), limits);
  if (!parsed) {
    *error = parsed.error;
    return std::nullopt;
  }
  if (!parsed.value.is_object()) {
    *error = path.string() + ": not a JSON object";
    return std::nullopt;
  }
  std::map<std::string, Value, std::less<>> values;
  for (auto& [key, v] : parsed.value.items()) {
    if (v.is_string()) {
      values.emplace(key, v.get<std::string>());
      continue;
    }
    std::string problem;
    auto n = Json::ToInt(v, "preference '" + key + "'", std::numeric_limits<int>::min(),
                         std::numeric_limits<int>::max(), &problem);
    if (n) {
      values.emplace(key, static_cast<int>(*n));
    } else {
      Log::Warning(path.string() + ": ignoring " + problem + " or a text");
    }
  }
  return values;
}

// Moves a damaged file out of the way under a name that is not taken, so it is kept for
// whoever wants to look at it and never read again.
void MoveAside(const fs::path& path) {
  fs::path target = path;
  target += ".corrupt-" + TimeStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
    target = path;
    target += ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Preferences: could not move the damaged file " + path.string() + " aside: " + ec.message());
  } else {
    Log::Warning("Preferences: the damaged file " + path.string() + " was moved to " + target.string());
  }
}

bool FsyncPath(const fs::path& path, int flags) {
  int fd = ::open(path.c_str(), flags | O_CLOEXEC);
  if (fd < 0) return false;
  bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

// Writes all of `data` to a new file at `path` and flushes it to the device.
bool WriteDurably(const fs::path& path, const std::string& data, std::string* error) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    *error = "cannot create " + path.string() + ": " + ErrnoText(errno);
    return false;
  }
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      *error = "cannot write " + path.string() + ": " + ErrnoText(errno);
      ::close(fd);
      ::unlink(path.c_str());
      return false;
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) {
    *error = "cannot flush " + path.string() + ": " + ErrnoText(errno);
    ::close(fd);
    ::unlink(path.c_str());
    return false;
  }
  if (::close(fd) != 0) {
    *error = "cannot close " + path.string() + ": " + ErrnoText(errno);
    ::unlink(path.c_str());
    return false;
  }
  return true;
}

// prefs.json.bak becomes a second name of the current file (or a copy where the file system
// has no hard links), so the good file is never missing while the new one is put in place.
bool KeepBackup(const fs::path& file, const fs::path& backup, std::string* error) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return true;
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
    *error = "cannot replace " + backup.string() + ": " + ErrnoText(errno);
    return false;
  }
  if (::link(file.c_str(), backup.c_str()) == 0) return true;
  std::ifstream in(file, std::ios::binary);
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in.eof() && in.fail()) {
    *error = "cannot read " + file.string() + " for its backup";
    return false;
  }
  return WriteDurably(backup, data, error);
}

std::string Serialise(const Store& s) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : s.values) {
    if (const int* n = std::get_if<int>(&value)) {
      object[key] = *n;
    } else {
      object[key] = std::get<std::string>(value);
    }
  }
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void GiveUp(Store& s, const std::string& reason) {
  s.persistent = false;
  if (!s.failureLogged) {
    s.failureLogged = true;
    Log::Error("Preferences: cannot save in " + s.folder.string() + " (" + reason +
               "); settings are kept in memory for this run");
  }
}

// One save of the whole store: temporary file, flush, backup, rename, flush of the folder.
// A crash at any point leaves prefs.json with the old or the new content.
void Save(Store& s) {
  if (!s.persistent) return;
  std::string data = Serialise(s);
  if (data.size() > Preferences::MAX_FILE_BYTES) {
    Log::Error("Preferences: not saved, the values would take " + std::to_string(data.size()) +
               " bytes, more than the " + std::to_string(Preferences::MAX_FILE_BYTES) + " allowed");
    return;
  }
  const fs::path file = s.folder / Preferences::FILE_NAME;
  const fs::path backup = s.folder / Preferences::BACKUP_NAME;
  const fs::path temp = s.folder / Preferences::TEMP_NAME;
  auto stop = [&](WriteStage stage) { return s.hook && !s.hook(stage); };

  std::string error;
  if (!WriteDurably(temp, data, &error)) return GiveUp(s, error);
  if (stop(WriteStage::TempWritten)) return;
  if (!KeepBackup(file, backup, &error)) {
    ::unlink(temp.c_str());
    return GiveUp(s, error);
  }
  if (stop(WriteStage::BackupKept)) return;
  if (::rename(temp.c_str(), file.c_str()) != 0) {
    error = "cannot rename " + temp.string() + " to " + file.string() + ": " + ErrnoText(errno);
    ::unlink(temp.c_str());
    return GiveUp(s, error);
  }
  if (stop(WriteStage::Renamed)) return;
  // Some file systems refuse fsync on a folder; the rename is done either way.
  FsyncPath(s.folder, O_RDONLY | O_DIRECTORY);
}

// Loads prefs.json, else the backup; damaged files are moved aside.
void Load(Store& s) {
  const fs::path file = s.folder / Preferences::FILE_NAME;
  const fs::path backup = s.folder / Preferences::BACKUP_NAME;
  for (const fs::path& path : {file, backup}) {
    std::string error;
    bool missing = false;
    auto values = ReadFile(path, &error, &missing);
    if (values) {
      if (path == backup) Log::Warning("Preferences: using the backup " + backup.string());
      s.values = std::move(*values);
      return;
    }
    if (!missing) {
      Log::Warning("Preferences: " + error);
      MoveAside(path);
    }
  }
}

}  // namespace

std::optional<fs::path> Preferences::DefaultFolder(std::string* error) {
  // A relative or empty XDG_DATA_HOME would put the file wherever the game was started from.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return fs::path(xdg) / "hintcube";
  const char* home = std::getenv("HOME");
  std::string homeDir = home ? home : "";
  if (homeDir.empty() || homeDir[0] != '/') {
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && pw->pw_dir[0] == '/') homeDir = pw->pw_dir;
  }
  // "/" as a home would mean writing into the filesystem root's .local; refuse it.
  if (homeDir.empty() || homeDir[0] != '/' || fs::path(homeDir).relative_path().empty()) {
    if (error) *error = "no usable home folder for the preferences (set HOME or XDG_DATA_HOME)";
    return std::nullopt;
  }
  return fs::path(homeDir) / ".local" / "share" / "hintcube";
}

bool Preferences::Open(const fs::path& folder) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  s.folder = folder;
  s.persistent = true;
  s.failureLogged = false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    GiveUp(s, ec ? ec.message() : "not a folder");
    return false;
  }
  Load(s);
  // A temporary file left by a save that never finished holds nothing we need.
  ::unlink((folder / TEMP_NAME).c_str());
  return true;
}

bool Preferences::OpenDefault() {
  std::string error;
  auto folder = DefaultFolder(&error);
  if (!folder) {
    OpenInMemory();
    Log::Error("Preferences: " + error + "; settings are kept in memory for this run");
    return false;
  }
  return Open(*folder);
}

void Preferences::OpenInMemory() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.values.clear();
  s.folder.clear();
  s.persistent = false;
  s.failureLogged = false;
}

fs::path Preferences::Folder() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  return s.folder;
}

bool Preferences::IsPersistent() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  return s.persistent;
}

int Preferences::GetInt(std::string_view key, int defaultValue) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return defaultValue;
  const int* n = std::get_if<int>(&it->second);
  return n ? *n : defaultValue;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::string(defaultValue);
  const std::string* text = std::get_if<std::string>(&it->second);
  return text ? *text : std::string(defaultValue);
}

bool Preferences::HasKey(std::string_view key) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  return s.values.find(key) != s.values.end();
}

void Preferences::SetInt(std::string_view key, int value) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.values.insert_or_assign(std::string(key), value);
  Save(s);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.values.insert_or_assign(std::string(key), std::string(value));
  Save(s);
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  Save(s);
}

void Preferences::SetWriteFaultHook(WriteFaultHook hook) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.hook = std::move(hook);
}

}  // namespace Engine
