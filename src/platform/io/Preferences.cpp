#include "platform/io/Preferences.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <map>
#include <mutex>
#include <set>
#include <thread>
#include <system_error>
#include <variant>

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/RegularFile.h"
#include "platform/io/SafeFile.h"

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
  // Keys set or deleted here and not yet saved: they go over what the folder holds.
  std::set<std::string, std::less<>> dirty;
  // The folder's lock file, open while the folder is; the lock is held while lockDepth > 0.
  int lockFd = -1;
  int lockDepth = 0;
  bool lockHeld = false;
  bool lockWarned = false;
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
  RegularFileRead read = ReadRegularFile(path, Preferences::MAX_FILE_BYTES);
  if (!read) {
    *error = DescribeReadProblem(path, read, Preferences::MAX_FILE_BYTES);
    return std::nullopt;
  }
  const std::string& text = *read.data;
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

// Moves a file out of the way under a name that is not taken, so it is kept for whoever wants
// to look at it and never read again. `what` says why, for the log.
bool MoveAside(const fs::path& path, const std::string& what = "the damaged file") {
  fs::path target = path;
  target += ".corrupt-" + TimeStamp();
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(target, ec)); ++n) {
    target = path;
    target += ".corrupt-" + TimeStamp() + "-" + std::to_string(n);
  }
  fs::rename(path, target, ec);
  if (ec) {
    Log::Error("Preferences: could not move " + what + " " + path.string() + " aside: " + ec.message());
    return false;
  }
  Log::Warning("Preferences: " + what + " " + path.string() + " was moved to " + target.string());
  return true;
}

// Something other than a file where a save puts its backup or temporary file (a folder left
// by hand, a FIFO) would stop every save; it is moved aside once and saving goes on.
bool ClearStray(const fs::path& path) {
  std::error_code ec;
  const fs::file_status status = fs::symlink_status(path, ec);
  if (!fs::exists(status) || fs::is_regular_file(status) || fs::is_symlink(status)) return true;
  return MoveAside(path, "the stray entry (not a file) in the way of saving,");
}

// Removes what crashed saves left behind (only ever called with the folder locked, so no other
// game is writing one now) and moves aside anything that is not a file.
void ClearTemporaries(const fs::path& folder) {
  for (const std::string& prefix : {std::string(Preferences::TEMP_NAME), std::string(Preferences::BACKUP_NAME) + ".tmp"})
    for (const fs::path& stray : RemoveLeftoverTemporaries(folder, prefix, std::chrono::seconds(0))) ClearStray(stray);
}

// prefs.json.bak becomes a second name of the current file (or a copy where the file system
// has no hard links), so the good file is never missing while the new one is put in place.
bool KeepBackup(const fs::path& file, const fs::path& backup, std::string* error) {
  std::error_code ec;
  if (!fs::exists(fs::symlink_status(file, ec))) return true;
  if (!ClearStray(backup)) {
    *error = "cannot move " + backup.string() + " out of the way";
    return false;
  }
  if (::unlink(backup.c_str()) != 0 && errno != ENOENT) {
    *error = "cannot replace " + backup.string() + ": " + ErrnoText(errno);
    return false;
  }
  if (::link(file.c_str(), backup.c_str()) == 0) return true;
  RegularFileRead read = ReadRegularFile(file, Preferences::MAX_FILE_BYTES);
  if (!read) {
    *error = "cannot read " + file.string() + " for its backup";
    return false;
  }
  return WriteFileAtomically(backup, *read.data, error);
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

// --- the folder's lock ---

void CloseLockFile(Store& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);  // closing also drops a lock still held
  s.lockFd = -1;
  s.lockDepth = 0;
  s.lockHeld = false;
}

void OpenLockFile(Store& s) {
  CloseLockFile(s);
  s.lockWarned = false;
  const fs::path path = s.folder / Preferences::LOCK_NAME;
  s.lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
  if (s.lockFd < 0) {
    s.lockWarned = true;
    Log::Warning("Preferences: cannot open the lock file " + path.string() + " (" + ErrnoText(errno) +
                 "); saves are not coordinated with other games on this folder");
  }
}

// Takes the lock without waiting longer than LOCK_WAIT_MS; false when it is not held.
bool TakeLock(Store& s) {
  if (s.lockFd < 0) return false;
  const auto giveUpAt = std::chrono::steady_clock::now() + std::chrono::milliseconds(Preferences::LOCK_WAIT_MS);
  for (;;) {
    if (::flock(s.lockFd, LOCK_EX | LOCK_NB) == 0) return true;
    const int err = errno;
    if (err == EINTR) continue;
    if (err != EWOULDBLOCK || std::chrono::steady_clock::now() >= giveUpAt) {
      if (!s.lockWarned) {
        s.lockWarned = true;
        const std::string why = err == EWOULDBLOCK ? "another game has held it for too long" : ErrnoText(err);
        Log::Warning("Preferences: cannot lock " + (s.folder / Preferences::LOCK_NAME).string() + " (" + why +
                     "); saving without it");
      }
      return false;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// Reads prefs.json, else the backup; damaged files are moved aside. Nothing when neither holds
// a readable store.
std::optional<std::map<std::string, Value, std::less<>>> ReadStore(Store& s) {
  const fs::path file = s.folder / Preferences::FILE_NAME;
  const fs::path backup = s.folder / Preferences::BACKUP_NAME;
  for (const fs::path& path : {file, backup}) {
    std::string error;
    bool missing = false;
    auto values = ReadFile(path, &error, &missing);
    if (values) {
      if (path == backup) Log::Warning("Preferences: using the backup " + backup.string());
      return values;
    }
    if (!missing) {
      Log::Warning("Preferences: " + error);
      MoveAside(path);
    }
  }
  return std::nullopt;
}

// What the folder holds, with this game's unsaved changes on top. With nothing readable in the
// folder, memory is all there is and stays as it is.
void Refresh(Store& s) {
  auto stored = ReadStore(s);
  if (!stored) return;
  for (const std::string& key : s.dirty) {
    auto mine = s.values.find(key);
    if (mine == s.values.end()) {
      stored->erase(key);
    } else {
      stored->insert_or_assign(key, mine->second);
    }
  }
  s.values = std::move(*stored);
}

// The outermost hold takes the lock and reads in what other games saved.
void Acquire(Store& s) {
  if (s.lockDepth++ > 0) return;
  s.lockHeld = TakeLock(s);
  Refresh(s);
}

void Release(Store& s) {
  if (s.lockDepth == 0 || --s.lockDepth > 0) return;  // 0: the folder was reopened meanwhile
  if (s.lockHeld && s.lockFd >= 0) ::flock(s.lockFd, LOCK_UN);
  s.lockHeld = false;
}

// Holds the lock for one scope.
class LockHold {
 public:
  explicit LockHold(Store& s) : s_(s) { Acquire(s_); }
  ~LockHold() { Release(s_); }
  LockHold(const LockHold&) = delete;
  LockHold& operator=(const LockHold&) = delete;

 private:
  Store& s_;
};

// One save of the whole store: temporary file, flush, backup, rename, flush of the folder.
// A crash at any point leaves prefs.json with the old or the new content.
void Save(Store& s) {
  if (!s.persistent) return;
  LockHold hold(s);
  std::string data = Serialise(s);
  if (data.size() > Preferences::MAX_FILE_BYTES) {
    Log::Error("Preferences: not saved, the values would take " + std::to_string(data.size()) +
               " bytes, more than the " + std::to_string(Preferences::MAX_FILE_BYTES) + " allowed");
    return;
  }
  const fs::path file = s.folder / Preferences::FILE_NAME;
  const fs::path backup = s.folder / Preferences::BACKUP_NAME;
  auto stop = [&](WriteStage stage) { return s.hook && !s.hook(stage); };

  std::string error;
  auto temp = WriteTemporaryFile(s.folder, Preferences::TEMP_NAME, data, &error);
  if (!temp) return GiveUp(s, error);
  if (stop(WriteStage::TempWritten)) return;
  if (!KeepBackup(file, backup, &error)) {
    ::unlink(temp->c_str());
    return GiveUp(s, error);
  }
  if (stop(WriteStage::BackupKept)) return;
  if (::rename(temp->c_str(), file.c_str()) != 0) {
    error = "cannot rename " + temp->string() + " to " + file.string() + ": " + ErrnoText(errno);
    ::unlink(temp->c_str());
    return GiveUp(s, error);
  }
  s.dirty.clear();
  if (stop(WriteStage::Renamed)) return;
  FlushFolder(s.folder);
}

// Loads the folder's store, replacing what is in memory, and tidies what crashed saves left.
void Load(Store& s) {
  s.values.clear();
  s.dirty.clear();
  LockHold hold(s);
  // Without the lock another game may be writing its temporary file right now.
  if (s.lockHeld) ClearTemporaries(s.folder);
  ClearStray(s.folder / Preferences::BACKUP_NAME);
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
  CloseLockFile(s);
  s.values.clear();
  s.dirty.clear();
  s.folder = folder;
  s.persistent = true;
  s.failureLogged = false;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    GiveUp(s, ec ? ec.message() : "not a folder");
    return false;
  }
  OpenLockFile(s);
  Load(s);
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
  CloseLockFile(s);
  s.values.clear();
  s.dirty.clear();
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

std::optional<std::string> Preferences::GetText(std::string_view key) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return std::nullopt;
  if (const int* n = std::get_if<int>(&it->second)) return std::to_string(*n);
  return std::get<std::string>(it->second);
}

// The store's mutex is held for the lock's whole life: the analytics worker only asks for the
// folder, and waits that moment.
Preferences::FolderLock::FolderLock() {
  Store& s = State();
  s.mutex.lock();
  if (s.persistent) {
    Acquire(s);
    holding_ = true;
  }
}

Preferences::FolderLock::~FolderLock() {
  Store& s = State();
  if (holding_) Release(s);
  s.mutex.unlock();
}

void Preferences::SetInt(std::string_view key, int value) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.values.insert_or_assign(std::string(key), value);
  s.dirty.emplace(key);
  Save(s);
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.values.insert_or_assign(std::string(key), std::string(value));
  s.dirty.emplace(key);
  Save(s);
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  auto it = s.values.find(key);
  if (it == s.values.end()) return;
  s.values.erase(it);
  s.dirty.emplace(key);
  Save(s);
}

void Preferences::SetWriteFaultHook(WriteFaultHook hook) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.hook = std::move(hook);
}

}  // namespace Engine
