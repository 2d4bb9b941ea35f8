#include "platform/io/Preferences.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <variant>

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <stdio.h>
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

// Integers and texts are what the game uses; anything else is kept as read.
using Value = std::variant<int, std::string, nlohmann::json>;
using Values = std::map<std::string, Value, std::less<>>;

// A key changed here and not yet saved. `version` tells a change made while a save was on
// its way from the one that save took.
struct Change {
  std::uint64_t version = 0;
  bool replace = false;
  std::string keepStoredAs;
};

// The values are set on the main thread and saved on the store's thread; the analytics worker
// asks for the folder. Everything sits behind one lock, never held over file work. It is
// recursive because a log sink (or a test's fault hook) may read a preference.
struct Store {
  std::recursive_mutex mutex;
  Values values;
  // What the folder held when this game last read or wrote it: a merge rule tells this game's
  // own changes from what it merely remembers.
  Values base;
  std::map<std::string, Change, std::less<>> dirty;
  std::map<std::string, Preferences::MergeRule, std::less<>> rules;
  std::uint64_t nextVersion = 1;
  fs::path folder;
  bool usable = false;  // a folder that could be made
  bool lastSaveFailed = false;
  bool waitLogged = false;
  // Changes another run left waiting for the lock, taken in at Open; gone once saved.
  std::vector<fs::path> pendingFiles;
  Preferences::WriteFaultHook hook;

  // The store's thread. It runs while saves are wanted and ends when none is; a pointer, so a
  // forked child simply forgets its parent's.
  std::condition_variable_any wake, idle;
  std::thread* thread = nullptr;
  bool running = false;
  bool wanted = false;
  bool stop = false;
  int lockFd = -1;  // the store's thread's alone, and Open's while that thread is stopped

  ~Store();
};

Store& State() {
  static Store store;
  return store;
}

void StopThread(Store& s, std::unique_lock<std::recursive_mutex>& lock) {
  s.stop = true;
  s.wake.notify_all();
  std::thread* thread = s.thread;
  s.thread = nullptr;
  lock.unlock();
  if (thread) {
    thread->join();
    delete thread;
  }
  lock.lock();
  s.stop = false;
}

Store::~Store() {
  std::unique_lock lock(mutex);
  StopThread(*this, lock);
  if (lockFd >= 0) ::close(lockFd);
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

std::string TextOf(const Value& value) {
  if (const int* n = std::get_if<int>(&value)) return std::to_string(*n);
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return std::get<nlohmann::json>(value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<std::string> TextAt(const Values& values, const std::string& key) {
  auto it = values.find(key);
  if (it == values.end()) return std::nullopt;
  return TextOf(it->second);
}

Value ToValue(const nlohmann::json& v) {
  if (v.is_string()) return v.get<std::string>();
  if (v.is_number_integer() && !v.is_number_unsigned() && v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
      v.get<std::int64_t>() <= std::numeric_limits<int>::max())
    return static_cast<int>(v.get<std::int64_t>());
  if (v.is_number_unsigned() && v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
    return static_cast<int>(v.get<std::uint64_t>());
  return v;  // a kind the game does not use: written back as it came
}

nlohmann::json ToJson(const Value& value) {
  if (const int* n = std::get_if<int>(&value)) return *n;
  if (const std::string* text = std::get_if<std::string>(&value)) return *text;
  return std::get<nlohmann::json>(value);
}

// Reads a preferences file: nothing (with *error) when it is missing, too large, not JSON or
// not an object.
std::optional<Values> ReadFile(const fs::path& path, std::string* error, bool* missing) {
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
  Values values;
  for (auto& [key, v] : parsed.value.items()) values.emplace(key, ToValue(v));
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
  // RENAME_NOREPLACE: a name taken between the look and the move is never overwritten.
  if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    Log::Error("Preferences: could not move " + what + " " + path.string() + " aside: " + ErrnoText(errno));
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

std::string Serialise(const Values& values) {
  nlohmann::json object = nlohmann::json::object();
  for (const auto& [key, value] : values) object[key] = ToJson(value);
  return object.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

// Puts a text under the first free key of name, name_2, ... (or leaves it where it is).
void PutAside(Values& values, const std::string& name, const std::string& text) {
  for (int n = 1;; ++n) {
    const std::string key = n == 1 ? name : name + "_" + std::to_string(n);
    auto it = values.find(key);
    if (it == values.end()) {
      values.emplace(key, text);
      return;
    }
    if (TextOf(it->second) == text) return;
  }
}

// --- the folder's lock ---

enum class LockState { Held, Busy, Failed };

// Takes the lock without waiting. A folder, a symlink or a FIFO at the lock's name is something
// no game can lock: it is kept aside and a lock file made in its place. A lock file replaced
// while it was being taken guards nothing, so the new one is taken instead.
LockState TakeLock(Store& s, const fs::path& folder, std::string* why) {
  const fs::path path = folder / Preferences::LOCK_NAME;
  for (int attempt = 0; attempt < 4; ++attempt) {
    if (s.lockFd < 0) {
      s.lockFd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
      if (s.lockFd < 0) {
        const int err = errno;
        if ((err == ELOOP || err == EISDIR || err == ENXIO) && MoveAside(path, "the entry in the way of the lock file,")) continue;
        *why = "cannot open the lock file " + path.string() + ": " + ErrnoText(err);
        return LockState::Failed;
      }
      struct stat st{};
      if (::fstat(s.lockFd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(s.lockFd);
        s.lockFd = -1;
        if (MoveAside(path, "the entry in the way of the lock file,")) continue;
        *why = path.string() + " is not a file and cannot be moved aside";
        return LockState::Failed;
      }
    }
    if (::flock(s.lockFd, LOCK_EX | LOCK_NB) != 0) {
      const int err = errno;
      if (err == EWOULDBLOCK || err == EINTR) {
        *why = path.string() + " is held by another game";
        return LockState::Busy;
      }
      *why = "cannot lock " + path.string() + ": " + ErrnoText(err);
      return LockState::Failed;
    }
    struct stat held{}, now{};
    if (::fstat(s.lockFd, &held) == 0 && ::lstat(path.c_str(), &now) == 0 && held.st_ino == now.st_ino &&
        held.st_dev == now.st_dev) {
      return LockState::Held;
    }
    ::close(s.lockFd);  // also lets go of the lock on the file that is gone
    s.lockFd = -1;
  }
  *why = "the lock file " + path.string() + " keeps being replaced";
  return LockState::Failed;
}

void ReleaseLock(Store& s) {
  if (s.lockFd >= 0) ::flock(s.lockFd, LOCK_UN);
}

void CloseLockFile(Store& s) {
  if (s.lockFd >= 0) ::close(s.lockFd);
  s.lockFd = -1;
}

// Reads prefs.json, else the backup; damaged files are moved aside. Nothing when neither holds
// a readable store.
std::optional<Values> ReadStore(const fs::path& folder) {
  const fs::path file = folder / Preferences::FILE_NAME;
  const fs::path backup = folder / Preferences::BACKUP_NAME;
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

// --- one save ---

enum class Outcome { Saved, Busy, Failed, Stopped };

struct Item {
  std::string key;
  std::optional<Value> mine, base;
  Change change;
  Preferences::MergeRule rule;
};

// Writes `data` as prefs.json: temporary file, flush, backup, rename, flush of the folder. A
// crash at any point leaves prefs.json with the old or the new content.
Outcome WriteStore(const fs::path& folder, const std::string& data, const Preferences::WriteFaultHook& hook,
                   std::string* error) {
  const fs::path file = folder / Preferences::FILE_NAME;
  const fs::path backup = folder / Preferences::BACKUP_NAME;
  auto stop = [&](WriteStage stage) { return hook && !hook(stage); };
  auto temp = WriteTemporaryFile(folder, Preferences::TEMP_NAME, data, error);
  if (!temp) return Outcome::Failed;
  if (stop(WriteStage::TempWritten)) return Outcome::Stopped;
  if (!KeepBackup(file, backup, error)) {
    ::unlink(temp->c_str());
    return Outcome::Failed;
  }
  if (stop(WriteStage::BackupKept)) return Outcome::Stopped;
  if (::rename(temp->c_str(), file.c_str()) != 0) {
    *error = "cannot rename " + temp->string() + " to " + file.string() + ": " + ErrnoText(errno);
    ::unlink(temp->c_str());
    return Outcome::Failed;
  }
  if (stop(WriteStage::Renamed)) return Outcome::Stopped;
  FlushFolder(folder);
  return Outcome::Saved;
}

// One locked read-merge-write of the changes waiting now. Called on the store's thread with
// `lock` held; lets go of it for the file work.
Outcome SaveOnce(Store& s, std::unique_lock<std::recursive_mutex>& lock, std::string* error) {
  std::vector<Item> items;
  for (const auto& [key, change] : s.dirty) {
    Item item{key, std::nullopt, std::nullopt, change, nullptr};
    if (auto it = s.values.find(key); it != s.values.end()) item.mine = it->second;
    if (auto it = s.base.find(key); it != s.base.end()) item.base = it->second;
    if (auto it = s.rules.find(key); it != s.rules.end()) item.rule = it->second;
    items.push_back(std::move(item));
  }
  const Values memory = s.values;
  const fs::path folder = s.folder;
  const Preferences::WriteFaultHook hook = s.hook;
  lock.unlock();

  Values out;
  Outcome outcome = Outcome::Saved;
  switch (TakeLock(s, folder, error)) {
    case LockState::Busy: outcome = Outcome::Busy; break;
    case LockState::Failed: outcome = Outcome::Failed; break;
    case LockState::Held: {
      // With nothing readable in the folder, memory is all there is.
      const std::optional<Values> stored = ReadStore(folder);
      out = stored.value_or(memory);
      for (Item& item : items) {
        std::optional<Value> result = item.mine;
        const std::optional<std::string> storedText = stored ? TextAt(*stored, item.key) : std::nullopt;
        if (item.change.replace) {
          if (storedText && !item.change.keepStoredAs.empty() && (!item.mine || TextOf(*item.mine) != *storedText))
            PutAside(out, item.change.keepStoredAs, *storedText);
        } else if (item.rule) {
          Preferences::Merge merge;
          merge.stored = storedText;
          if (item.base) merge.base = TextOf(*item.base);
          if (item.mine) merge.mine = TextOf(*item.mine);
          merge.result = merge.mine;
          item.rule(merge);
          result.reset();
          if (merge.result) result = *merge.result;
          for (const auto& [name, text] : merge.keep) PutAside(out, name, text);
        }
        if (result) {
          out.insert_or_assign(item.key, *result);
        } else {
          out.erase(item.key);
        }
      }
      const std::string data = Serialise(out);
      if (data.size() > Preferences::MAX_FILE_BYTES) {
        *error = "the values would take " + std::to_string(data.size()) + " bytes, more than the " +
                 std::to_string(Preferences::MAX_FILE_BYTES) + " allowed";
        outcome = Outcome::Failed;
      } else {
        outcome = WriteStore(folder, data, hook, error);
      }
      ReleaseLock(s);
      break;
    }
  }

  lock.lock();
  if (outcome == Outcome::Saved) {
    // The folder's values come in; changes made while this save was on its way stay on top,
    // measured from what they were made over.
    Values values = out, base = out;
    for (const Item& item : items) {
      auto it = s.dirty.find(item.key);
      if (it != s.dirty.end() && it->second.version == item.change.version) s.dirty.erase(it);
    }
    for (const auto& [key, change] : s.dirty) {
      if (auto it = s.values.find(key); it != s.values.end()) values.insert_or_assign(key, it->second);
      else values.erase(key);
      if (auto it = s.base.find(key); it != s.base.end()) base.insert_or_assign(key, it->second);
      else base.erase(key);
    }
    s.values = std::move(values);
    s.base = std::move(base);
  } else if (outcome == Outcome::Stopped) {
    // As after a crash: nothing of this save is tried again.
    for (const Item& item : items) {
      auto it = s.dirty.find(item.key);
      if (it != s.dirty.end() && it->second.version == item.change.version) s.dirty.erase(it);
    }
  }
  return outcome;
}

// One save attempt and what its outcome means for the log. Called with `lock` held.
Outcome SaveNow(Store& s, std::unique_lock<std::recursive_mutex>& lock) {
  std::string error;
  const Outcome outcome = SaveOnce(s, lock, &error);
  if (outcome == Outcome::Saved) {
    if (s.lastSaveFailed || s.waitLogged) Log::Info("Preferences: the waiting changes are saved in " + s.folder.string());
    for (const fs::path& file : s.pendingFiles) ::unlink(file.c_str());
    s.pendingFiles.clear();
    s.lastSaveFailed = false;
    s.waitLogged = false;
  } else if (outcome == Outcome::Busy && !s.waitLogged) {
    s.waitLogged = true;
    Log::Warning("Preferences: " + error + "; the changes wait until it lets go");
  } else if (outcome == Outcome::Failed) {
    if (!s.lastSaveFailed) {
      Log::Error("Preferences: cannot save in " + s.folder.string() + " (" + error +
                 "); the changes are kept and saved at the next change");
    }
    s.lastSaveFailed = true;
  }
  return outcome;
}

// The store's thread, for while another game holds the lock: tries again every little while
// until the lock is had (or the store stops). Later changes join the waiting ones.
void RunSaver(Store& s) {
  std::unique_lock lock(s.mutex);
  auto delay = std::chrono::milliseconds(5);
  while (s.wanted && !s.stop) {
    s.wanted = false;
    if (s.dirty.empty()) continue;
    if (SaveNow(s, lock) == Outcome::Busy) {
      s.wanted = true;
      s.wake.wait_for(lock, delay, [&] { return s.stop; });
      delay = std::min(delay * 2, std::chrono::milliseconds(100));
    }
  }
  s.running = false;
  s.idle.notify_all();
}

void StartSaver(Store& s) {
  s.wanted = true;
  if (!s.running) {
    if (s.thread) {  // finished: it let go of the mutex on its way out
      s.thread->join();
      delete s.thread;
    }
    s.running = true;
    s.thread = new std::thread([&s] { RunSaver(s); });
  }
  s.wake.notify_all();
}

// Saves what is waiting: right here when the lock is free (a win is on disk before the game
// goes on), else on the store's thread, so no frame waits on another game.
void RequestSave(Store& s, std::unique_lock<std::recursive_mutex>& lock) {
  if (!s.usable || s.dirty.empty()) return;
  if (s.running) return StartSaver(s);
  if (SaveNow(s, lock) == Outcome::Busy) StartSaver(s);
}

bool WaitForSaves(Store& s, std::unique_lock<std::recursive_mutex>& lock, std::chrono::milliseconds wait) {
  RequestSave(s, lock);
  s.idle.wait_for(lock, wait, [&] { return !s.running; });
  return s.dirty.empty() || !s.usable;
}

void SetValue(Store& s, std::unique_lock<std::recursive_mutex>& lock, std::string_view key, std::optional<Value> value,
              bool replace = false, std::string_view keepStoredAs = {}) {
  if (value) {
    s.values.insert_or_assign(std::string(key), std::move(*value));
  } else {
    s.values.erase(std::string(key));
  }
  Change& change = s.dirty[std::string(key)];
  change.version = s.nextVersion++;
  // A replace stays a replace until it is saved, whatever is set over it meanwhile.
  if (replace) {
    change.replace = true;
    change.keepStoredAs = keepStoredAs;
  }
  RequestSave(s, lock);
}

// Ends the previous folder's saves (waiting a little for them) and forgets everything.
void Reset(Store& s, std::unique_lock<std::recursive_mutex>& lock) {
  if (s.usable && !WaitForSaves(s, lock, std::chrono::milliseconds(Preferences::LOCK_WAIT_MS)))
    Log::Error("Preferences: some changes could not be saved in " + s.folder.string());
  StopThread(s, lock);
  CloseLockFile(s);
  s.values.clear();
  s.base.clear();
  s.dirty.clear();
  s.folder.clear();
  s.usable = false;
  s.lastSaveFailed = false;
  s.waitLogged = false;
  s.wanted = false;
  s.pendingFiles.clear();
}

// The changes still waiting at the end of a run, for the next run on the folder to save: a
// file of this run alone, so it needs no lock.
std::string PendingText(const Store& s) {
  nlohmann::json values = nlohmann::json::object(), base = nlohmann::json::object(),
                 deleted = nlohmann::json::array(), replace = nlohmann::json::object();
  for (const auto& [key, change] : s.dirty) {
    if (auto it = s.values.find(key); it != s.values.end()) values[key] = ToJson(it->second);
    else deleted.push_back(key);
    if (auto it = s.base.find(key); it != s.base.end()) base[key] = ToJson(it->second);
    if (change.replace) replace[key] = change.keepStoredAs;
  }
  return nlohmann::json{{"values", values}, {"base", base}, {"deleted", deleted}, {"replace", replace}}.dump(
      -1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Takes in what earlier runs left waiting, as this run's own changes. Called by Open.
void TakeInPending(Store& s) {
  const std::string prefix = std::string(Preferences::PENDING_NAME) + "-";
  std::error_code ec;
  for (auto it = fs::directory_iterator(s.folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (!name.starts_with(prefix) || name.find(".corrupt-") != std::string::npos) continue;
    RegularFileRead read = ReadRegularFile(it->path(), Preferences::MAX_FILE_BYTES);
    const auto parsed = read ? nlohmann::json::parse(*read.data, nullptr, false) : nlohmann::json();
    const bool usable = parsed.is_object() && parsed.value("values", nlohmann::json()).is_object() &&
                        parsed.value("base", nlohmann::json()).is_object() &&
                        parsed.value("deleted", nlohmann::json()).is_array() &&
                        parsed.value("replace", nlohmann::json()).is_object();
    if (!usable) {
      MoveAside(it->path());
      continue;
    }
    auto mark = [&](const std::string& key) {
      Change& change = s.dirty[key];
      change.version = s.nextVersion++;
      if (auto r = parsed["replace"].find(key); r != parsed["replace"].end() && r->is_string()) {
        change.replace = true;
        change.keepStoredAs = r->get<std::string>();
      }
      if (auto b = parsed["base"].find(key); b != parsed["base"].end()) s.base.insert_or_assign(key, ToValue(*b));
      else s.base.erase(key);
    };
    for (const auto& [key, value] : parsed["values"].items()) {
      s.values.insert_or_assign(key, ToValue(value));
      mark(key);
    }
    for (const auto& key : parsed["deleted"])
      if (key.is_string()) {
        s.values.erase(key.get<std::string>());
        mark(key.get<std::string>());
      }
    s.pendingFiles.push_back(it->path());
    Log::Info("Preferences: taking in the changes an earlier run left in " + it->path().string());
  }
}

// The child of a fork (tests) has no store thread and must not wait on a lock that thread held.
void ForgetThreadAfterFork() {
  Store& s = State();
  new (&s.mutex) std::recursive_mutex();
  new (&s.wake) std::condition_variable_any();
  new (&s.idle) std::condition_variable_any();
  s.thread = nullptr;
  s.running = false;
  s.wanted = false;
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
  static const bool forkHandled = ::pthread_atfork(nullptr, nullptr, ForgetThreadAfterFork) == 0;
  (void)forkHandled;
  std::unique_lock lock(s.mutex);
  Reset(s, lock);
  s.folder = folder;
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    s.lastSaveFailed = true;
    Log::Error("Preferences: cannot save in " + folder.string() + " (" + (ec ? ec.message() : "not a folder") +
               "); settings are kept in memory for this run");
    return false;
  }
  s.usable = true;
  // Tidying needs the lock (another game may be writing its temporary file right now); reading
  // does not, since every file is put in place whole.
  std::string why;
  const bool locked = TakeLock(s, folder, &why) == LockState::Held;
  s.values = ReadStore(folder).value_or(Values{});
  s.base = s.values;
  if (locked) {
    ClearTemporaries(folder);
    TakeInPending(s);
    ReleaseLock(s);
  }
  ClearStray(folder / Preferences::BACKUP_NAME);
  RequestSave(s, lock);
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
  std::unique_lock lock(s.mutex);
  Reset(s, lock);
}

bool Preferences::Flush(std::chrono::milliseconds wait) {
  Store& s = State();
  std::unique_lock lock(s.mutex);
  return WaitForSaves(s, lock, wait);
}

void Preferences::Close() {
  Store& s = State();
  std::unique_lock lock(s.mutex);
  const bool saved = !s.usable || WaitForSaves(s, lock, std::chrono::milliseconds(LOCK_WAIT_MS));
  StopThread(s, lock);
  if (saved || s.dirty.empty()) return;
  // Nothing is written to prefs.json without the lock; the next run takes these in.
  std::string keys, error;
  for (const auto& [key, change] : s.dirty) keys += (keys.empty() ? "" : ", ") + key;
  if (auto file = WriteTemporaryFile(s.folder, PENDING_NAME, PendingText(s), &error)) {
    Log::Warning("Preferences: " + keys + " could not be saved before the end; they wait in " + file->string() +
                 " for the next start");
    s.dirty.clear();
  } else {
    Log::Error("Preferences: not saved in " + s.folder.string() + " before the end: " + keys + " (" + error + ")");
  }
}

fs::path Preferences::Folder() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  return s.folder;
}

bool Preferences::IsPersistent() {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  return s.usable && !s.lastSaveFailed;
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
  return TextOf(it->second);
}

void Preferences::SetInt(std::string_view key, int value) {
  Store& s = State();
  std::unique_lock lock(s.mutex);
  SetValue(s, lock, key, Value(value));
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  Store& s = State();
  std::unique_lock lock(s.mutex);
  SetValue(s, lock, key, Value(std::string(value)));
}

void Preferences::ReplaceString(std::string_view key, std::string_view value, std::string_view keepStoredAs) {
  Store& s = State();
  std::unique_lock lock(s.mutex);
  SetValue(s, lock, key, Value(std::string(value)), true, keepStoredAs);
}

void Preferences::DeleteKey(std::string_view key) {
  Store& s = State();
  std::unique_lock lock(s.mutex);
  if (s.values.find(key) == s.values.end()) return;
  SetValue(s, lock, key, std::nullopt);
}

void Preferences::SetMergeRule(std::string_view key, MergeRule rule) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.rules.insert_or_assign(std::string(key), std::move(rule));
}

void Preferences::SetWriteFaultHook(WriteFaultHook hook) {
  Store& s = State();
  std::lock_guard lock(s.mutex);
  s.hook = std::move(hook);
}

}  // namespace Engine
