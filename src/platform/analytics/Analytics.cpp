// The analytics store. Events are queued in memory and written in one transaction about once a
// second of frame time, at every screen change and when the world ends: "playerGesture" comes
// every frame of a drag, and a commit per event would cost a disk write per frame. WAL with
// synchronous=NORMAL makes a commit an append to the log; a crash loses at most the last batch.
#include "platform/analytics/Analytics.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <ctime>
#include <deque>
#include <mutex>
#include <nlohmann/json.hpp>
#include <random>

#include <sys/stat.h>
#include <sys/statvfs.h>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"

namespace Engine {

const char* ToString(DependencyStatus status) {
  switch (status) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
  }
  return "Unknown";
}

namespace {

constexpr double FLUSH_INTERVAL_SECONDS = 1.0;

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS events(id INTEGER PRIMARY KEY, session TEXT, time_utc TEXT, name TEXT,"
    " params TEXT);"
    "CREATE TABLE IF NOT EXISTS screens(id INTEGER PRIMARY KEY, session TEXT, time_utc TEXT,"
    " screen_name TEXT, screen_class TEXT);"
    "CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value INTEGER NOT NULL);";
constexpr const char* INSERT_EVENT = "INSERT INTO events(session, time_utc, name, params) VALUES(?, ?, ?, ?)";
constexpr const char* INSERT_SCREEN =
    "INSERT INTO screens(session, time_utc, screen_name, screen_class) VALUES(?, ?, ?, ?)";
constexpr const char* DROPPED_EVENTS_KEY = "dropped_events";
constexpr const char* DROPPED_SCREENS_KEY = "dropped_screens";

// Settings shared by every thread (the check runs on a worker).
struct Settings {
  std::mutex mutex;
  std::shared_ptr<AnalyticsApp> lastCheckedApp;
  Analytics::DependencyCheck check;
  std::int64_t maxEvents = Analytics::DEFAULT_MAX_EVENTS;
  std::int64_t maxBytes = Analytics::DEFAULT_MAX_BYTES;
  std::int64_t freeSpaceReserve = Analytics::DEFAULT_FREE_SPACE_RESERVE;
};

Settings& Shared() {
  static Settings settings;
  return settings;
}

std::filesystem::path DatabaseInPreferences() {
  std::filesystem::path folder = Preferences::Folder();
  return folder.empty() ? std::filesystem::path{} : folder / Analytics::DATABASE_FILE;
}

// One statement, finalised when it goes.
class Statement {
 public:
  Statement() = default;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement() { sqlite3_finalize(stmt_); }
  sqlite3_stmt** out() { return &stmt_; }
  void Reset() {
    sqlite3_finalize(stmt_);
    stmt_ = nullptr;
  }
  sqlite3_stmt* get() const { return stmt_; }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// One connection with the store's tables; closed when it goes.
class Database {
 public:
  Database() = default;
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;
  ~Database() { Close(); }

  // Opens (or makes) the store at path. On failure returns the status that says why, with a
  // message naming the file. A damaged database (not one at all, or failing the quick check when
  // `check` is set) is moved aside and a fresh one made, once.
  DependencyStatus Open(const std::filesystem::path& path, std::string* error, bool check = false) {
    // A folder, FIFO or link at the name would keep analytics off (or hang them) for good.
    struct stat info {};
    if (!path.empty() && ::lstat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
      *error = "analytics database " + path.string() + " is not a regular file";
      if (!MoveAside(path, error)) return DependencyStatus::UnavailableOther;
    }
    DependencyStatus status = OpenOnce(path, error, check);
    if (status != DependencyStatus::UnavailableInvalid || !damaged_) return status;
    if (!MoveAside(path, error)) return status;
    return OpenOnce(path, error, false);
  }

  DependencyStatus OpenOnce(const std::filesystem::path& path, std::string* error, bool check) {
    Close();
    damaged_ = false;
    if (path.empty()) {
      *error = "no preferences folder to keep the analytics database in";
      return DependencyStatus::UnavailableDisabled;
    }
    path_ = path.string();
    int rc = sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_extended_result_codes(db_, 1);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db_, 250);
    // A small write-ahead log, handed back to the file system after each checkpoint.
    if (rc == SQLITE_OK)
      rc = sqlite3_exec(db_,
                        "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA wal_autocheckpoint=128;"
                        " PRAGMA journal_size_limit=1048576;",
                        nullptr, nullptr, nullptr);
    bool failedCheck = false;
    if (rc == SQLITE_OK && check && !QuickCheckPasses()) {
      rc = SQLITE_CORRUPT;
      failedCheck = true;
    }
    if (rc == SQLITE_OK) rc = sqlite3_exec(db_, SCHEMA, nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, INSERT_EVENT, -1, insertEvent_.out(), nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db_, INSERT_SCREEN, -1, insertScreen_.out(), nullptr);
    if (rc == SQLITE_OK) return DependencyStatus::Available;
    *error = failedCheck ? "analytics database " + path_ + " fails its integrity check" : Failure("cannot open");
    const int primary = rc & 0xff;
    Close();
    damaged_ = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
    // One whose tables are not ours (SQLITE_ERROR) is someone else's: kept as it is.
    if (primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_ERROR)
      return DependencyStatus::UnavailableInvalid;
    return DependencyStatus::UnavailableOther;
  }

  bool QuickCheckPasses() {
    Statement stmt;
    if (sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, stmt.out(), nullptr) != SQLITE_OK) return false;
    if (sqlite3_step(stmt.get()) != SQLITE_ROW) return false;
    const unsigned char* text = sqlite3_column_text(stmt.get(), 0);
    return text && std::string(reinterpret_cast<const char*>(text)) == "ok";
  }

  // The damaged file and its write-ahead log are kept under one stamped name, like a damaged
  // preferences file; the shared-memory index is only a cache of the log and goes.
  bool MoveAside(const std::filesystem::path& path, std::string* error) {
    std::error_code ec;
    const std::filesystem::path target = UnusedName(path);
    std::filesystem::rename(path, target, ec);
    if (ec) {
      *error += "; it could not be moved aside: " + ec.message();
      return false;
    }
    std::filesystem::path wal = path, walTarget = target, shm = path;
    wal += "-wal";
    walTarget += "-wal";
    shm += "-shm";
    std::filesystem::rename(wal, walTarget, ec);
    std::filesystem::remove(shm, ec);
    Log::Warning("[Analytics] " + *error + "; it was moved to " + target.string() + " and a new one is started");
    return true;
  }

  static std::filesystem::path UnusedName(const std::filesystem::path& path) {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
    std::error_code ec;
    std::filesystem::path target = path;
    target += std::string(".corrupt-") + stamp;
    for (int n = 2; std::filesystem::exists(std::filesystem::symlink_status(target, ec)); ++n) {
      target = path;
      target += std::string(".corrupt-") + stamp + "-" + std::to_string(n);
    }
    return target;
  }

  void Close() {
    insertEvent_.Reset();
    insertScreen_.Reset();
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
  }

  bool isOpen() const { return db_ != nullptr; }
  sqlite3* get() const { return db_; }
  sqlite3_stmt* insertEvent() const { return insertEvent_.get(); }
  sqlite3_stmt* insertScreen() const { return insertScreen_.get(); }
  const std::string& path() const { return path_; }

  // "<what> analytics database <path>: <sqlite message>"
  std::string Failure(const std::string& what) const {
    std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
    return what + " analytics database " + path_ + ": " + message;
  }

 private:
  sqlite3* db_ = nullptr;
  Statement insertEvent_;
  Statement insertScreen_;
  std::string path_;
  bool damaged_ = false;
};

DependencyStatus RealCheck(const std::filesystem::path& database) {
  Database db;
  std::string error;
  DependencyStatus status = db.Open(database, &error, true);
  if (status != DependencyStatus::Available) Log::Error(error);
  return status;
}

std::string NewSessionId() {
  std::random_device device;
  std::array<unsigned, 4> words{};
  for (auto& w : words) w = device();
  // Shaped like a version 4 UUID: random, with the version and variant bits set.
  words[1] = (words[1] & 0xffff0fffu) | 0x00004000u;
  words[2] = (words[2] & 0x3fffffffu) | 0x80000000u;
  char text[40];
  std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", words[0], words[1] >> 16, words[1] & 0xffffu,
                words[2] >> 16, words[2] & 0xffffu, words[3]);
  return text;
}

struct QueuedEvent {
  std::string time;
  std::string name;
  std::string params;
};

struct QueuedScreen {
  std::string time;
  std::string name;
  std::string screenClass;
};

// The store of one world: its connection, its session and the rows not yet written.
class AnalyticsStore : public System {
 public:
  explicit AnalyticsStore(World&) {}
  ~AnalyticsStore() override { Flush(); }

  bool enabled() const { return enabled_; }
  const std::string& session() const { return session_; }

  void Enable(const std::filesystem::path& database) {
    if (enabled_) return;
    if (!db_.isOpen()) {
      std::string error;
      if (db_.Open(database, &error) != DependencyStatus::Available) throw AnalyticsError(error);
      {
        std::lock_guard lock(Shared().mutex);
        maxEvents_ = std::max<std::int64_t>(1, Shared().maxEvents);
        maxBytes_ = std::max<std::int64_t>(16 * 1024, Shared().maxBytes);
        freeSpaceReserve_ = std::max<std::int64_t>(0, Shared().freeSpaceReserve);
      }
      folder_ = database.parent_path();
      eventCount_ = Count("events");
      screenCount_ = Count("screens");
      session_ = NewSessionId();
    }
    broken_ = false;
    enabled_ = true;
  }

  void Disable() {
    Flush();
    enabled_ = false;
  }

  void Add(std::string_view name, std::span<const AnalyticsParameter> parameters) {
    if (!enabled_ || broken_) return;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
      std::visit([&](const auto& v) { params[p.name] = v; }, p.value);
    events_.push_back({Clock::UtcNow().ToIso8601(), std::string(name), params.dump()});
    // Frames that never end (a stalled loop) must not grow the queue without bound either.
    while (static_cast<std::int64_t>(events_.size()) > maxEvents_) {
      events_.pop_front();
      ++unwrittenDrops_;
    }
  }

  void AddScreen(std::string_view screenName, std::string_view screenClass) {
    if (!enabled_ || broken_) return;
    screens_.push_back({Clock::UtcNow().ToIso8601(), std::string(screenName), std::string(screenClass)});
    Flush();
  }

  void OnFrame(World& world, FramePhase phase) override {
    if (phase != FramePhase::EndOfFrame) return;
    sinceFlush_ += world.time().unscaledDeltaTime;
    if (sinceFlush_ >= FLUSH_INTERVAL_SECONDS) Flush();
  }

  void Flush() {
    sinceFlush_ = 0.0;
    if (!db_.isOpen() || broken_ || (events_.empty() && screens_.empty())) return;
    if (!RoomOnDisk()) {
      unwrittenDrops_ += static_cast<std::int64_t>(events_.size());
      events_.clear();
      screens_.clear();
      return;
    }
    std::string error;
    const std::int64_t events = eventCount_, screens = screenCount_;
    bool written = WriteBatch(&error);
    if (!written && (sqlite3_errcode(db_.get()) & 0xff) == SQLITE_FULL) {
      // The file is at its cap (or the disk is full): the oldest half goes and the batch is
      // tried once more.
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      eventCount_ = events;
      screenCount_ = screens;
      written = Exec("BEGIN") && Trim("events", DROPPED_EVENTS_KEY, eventCount_, 0, eventCount_ / 2) &&
                Trim("screens", DROPPED_SCREENS_KEY, screenCount_, 0, screenCount_ / 2) && Exec("COMMIT") &&
                WriteBatch(&error);
    }
    if (!written) {
      // One line, then silence: a full or read-only disk would otherwise log every second.
      Log::Error(error + "; analytics events are no longer stored in this run");
      sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
      broken_ = true;
    }
    events_.clear();
    screens_.clear();
  }

 private:
  // Whether the file system keeps more than the reserve free; said once a run when it does not.
  bool RoomOnDisk() {
    struct statvfs fs {};
    if (::statvfs(folder_.c_str(), &fs) != 0) return true;  // unknown: let the write find out
    const auto available = static_cast<std::int64_t>(fs.f_bavail) * static_cast<std::int64_t>(fs.f_frsize);
    if (available >= freeSpaceReserve_) return true;
    if (!lowSpaceLogged_) {
      lowSpaceLogged_ = true;
      Log::Warning("[Analytics] less than " + std::to_string(freeSpaceReserve_) + " bytes are free in " +
                   folder_.string() + "; events are not stored while the disk is this full (they are counted)");
    }
    return false;
  }

  // The bytes of the pages in use (free pages of deleted rows are reused before the file grows).
  std::int64_t Pragma(const char* sql) {
    Statement stmt;
    if (sqlite3_prepare_v2(db_.get(), sql, -1, stmt.out(), nullptr) != SQLITE_OK) return 0;
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
  }

  std::int64_t BytesInUse() {
    return (Pragma("PRAGMA page_count") - Pragma("PRAGMA freelist_count")) * Pragma("PRAGMA page_size");
  }

  std::int64_t Count(const char* table) {
    Statement stmt;
    std::string sql = std::string("SELECT COUNT(*) FROM ") + table;
    if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, stmt.out(), nullptr) != SQLITE_OK) return 0;
    return sqlite3_step(stmt.get()) == SQLITE_ROW ? sqlite3_column_int64(stmt.get(), 0) : 0;
  }

  static bool Bind(sqlite3_stmt* stmt, std::initializer_list<const std::string*> values) {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    int i = 1;
    for (const std::string* v : values)
      if (sqlite3_bind_text(stmt, i++, v->data(), static_cast<int>(v->size()), SQLITE_TRANSIENT) != SQLITE_OK)
        return false;
    return true;
  }

  bool Step(sqlite3_stmt* stmt) {
    int rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
  }

  bool Exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

  // Deletes the oldest rows of table beyond the cap and adds their number to the meta count.
  bool Trim(const char* table, const char* key, std::int64_t& count, std::int64_t alreadyDropped,
            std::int64_t keep) {
    std::int64_t excess = std::max<std::int64_t>(0, count - keep);
    std::int64_t dropped = excess + alreadyDropped;
    if (dropped == 0) return true;
    if (excess > 0) {
      Statement del;
      std::string sql = std::string("DELETE FROM ") + table + " WHERE id IN (SELECT id FROM " + table +
                        " ORDER BY id LIMIT ?)";
      if (sqlite3_prepare_v2(db_.get(), sql.c_str(), -1, del.out(), nullptr) != SQLITE_OK) return false;
      sqlite3_bind_int64(del.get(), 1, excess);
      if (!Step(del.get())) return false;
      count -= excess;
    }
    Statement meta;
    if (sqlite3_prepare_v2(db_.get(),
                           "INSERT INTO meta(key, value) VALUES(?, ?) "
                           "ON CONFLICT(key) DO UPDATE SET value = value + excluded.value",
                           -1, meta.out(), nullptr) != SQLITE_OK)
      return false;
    sqlite3_bind_text(meta.get(), 1, key, -1, SQLITE_STATIC);
    sqlite3_bind_int64(meta.get(), 2, dropped);
    return Step(meta.get());
  }

  bool WriteBatch(std::string* error) {
    auto fail = [&](const char* what) {
      *error = db_.Failure(what);
      return false;
    };
    // The file itself never grows past the cap: a write that would is refused (SQLITE_FULL).
    const std::int64_t pageSize = std::max<std::int64_t>(512, Pragma("PRAGMA page_size"));
    Exec(("PRAGMA max_page_count = " + std::to_string(std::max<std::int64_t>(8, maxBytes_ / pageSize))).c_str());
    if (!Exec("BEGIN")) return fail("cannot write to");
    for (const QueuedEvent& e : events_) {
      if (!Bind(db_.insertEvent(), {&session_, &e.time, &e.name, &e.params}) || !Step(db_.insertEvent()))
        return fail("cannot write to");
      ++eventCount_;
    }
    for (const QueuedScreen& s : screens_) {
      if (!Bind(db_.insertScreen(), {&session_, &s.time, &s.name, &s.screenClass}) || !Step(db_.insertScreen()))
        return fail("cannot write to");
      ++screenCount_;
    }
    if (!Trim("events", DROPPED_EVENTS_KEY, eventCount_, unwrittenDrops_, maxEvents_)) return fail("cannot write to");
    if (!Trim("screens", DROPPED_SCREENS_KEY, screenCount_, 0, maxEvents_)) return fail("cannot write to");
    // Over the byte cap, the oldest rows go until three quarters of it are in use, so the trim
    // is not repeated at every batch.
    const std::int64_t used = BytesInUse();
    if (used > maxBytes_) {
      const double keepShare = 0.75 * static_cast<double>(maxBytes_) / static_cast<double>(used);
      if (!Trim("events", DROPPED_EVENTS_KEY, eventCount_, 0, static_cast<std::int64_t>(eventCount_ * keepShare)) ||
          !Trim("screens", DROPPED_SCREENS_KEY, screenCount_, 0, static_cast<std::int64_t>(screenCount_ * keepShare)))
        return fail("cannot write to");
    }
    if (!Exec("COMMIT")) return fail("cannot write to");
    unwrittenDrops_ = 0;
    return true;
  }

  Database db_;
  bool enabled_ = false;
  bool broken_ = false;
  std::string session_;
  std::int64_t maxEvents_ = Analytics::DEFAULT_MAX_EVENTS;
  std::int64_t maxBytes_ = Analytics::DEFAULT_MAX_BYTES;
  std::int64_t freeSpaceReserve_ = Analytics::DEFAULT_FREE_SPACE_RESERVE;
  std::filesystem::path folder_;
  bool lowSpaceLogged_ = false;
  std::int64_t eventCount_ = 0;
  std::int64_t screenCount_ = 0;
  std::int64_t unwrittenDrops_ = 0;
  double sinceFlush_ = 0.0;
  std::deque<QueuedEvent> events_;
  std::deque<QueuedScreen> screens_;
};

AnalyticsStore& CurrentStore() {
  World* world = World::Current();
  if (!world) throw AnalyticsError("analytics used without a running world");
  return world->Service<AnalyticsStore>();
}

AnalyticsStore* FindCurrentStore() {
  World* world = World::Current();
  return world ? world->FindService<AnalyticsStore>() : nullptr;
}

}  // namespace

Task<DependencyStatus> Analytics::CheckAndFixDependenciesAsync() {
  // Read on the calling (main) thread: the preferences are not shared with workers.
  std::filesystem::path database = DatabaseInPreferences();
  DependencyCheck check;
  {
    std::lock_guard lock(Shared().mutex);
    check = Shared().check;
  }
  return Task<DependencyStatus>::Run([database, check] {
    DependencyStatus status = check ? check(database) : RealCheck(database);
    std::lock_guard lock(Shared().mutex);
    Shared().lastCheckedApp = std::make_shared<AnalyticsApp>(database);
    return status;
  });
}

std::shared_ptr<AnalyticsApp> Analytics::DefaultInstance() {
  {
    std::lock_guard lock(Shared().mutex);
    if (Shared().lastCheckedApp) return Shared().lastCheckedApp;
  }
  return std::make_shared<AnalyticsApp>(DatabaseInPreferences());
}

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
  if (enabled) {
    CurrentStore().Enable(DatabaseInPreferences());
  } else if (AnalyticsStore* store = FindCurrentStore()) {
    store->Disable();
  }
}

bool Analytics::collectionEnabled() {
  AnalyticsStore* store = FindCurrentStore();
  return store && store->enabled();
}

void Analytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  CurrentStore().Add(name, parameters);
}

void Analytics::SetCurrentScreen(std::string_view screenName, std::string_view screenClass) {
  CurrentStore().AddScreen(screenName, screenClass);
}

void Analytics::Flush() {
  if (AnalyticsStore* store = FindCurrentStore()) store->Flush();
}

std::string Analytics::sessionId() {
  AnalyticsStore* store = FindCurrentStore();
  return store && store->enabled() ? store->session() : std::string();
}

void Analytics::SetDependencyCheck(DependencyCheck check) {
  std::lock_guard lock(Shared().mutex);
  Shared().check = std::move(check);
  // A new check means a new app: the next DefaultInstance reflects it.
  Shared().lastCheckedApp.reset();
}

void Analytics::SetMaxEvents(std::int64_t maxEvents) {
  std::lock_guard lock(Shared().mutex);
  Shared().maxEvents = maxEvents;
}

void Analytics::SetMaxBytes(std::int64_t maxBytes) {
  std::lock_guard lock(Shared().mutex);
  Shared().maxBytes = maxBytes;
}

void Analytics::SetFreeSpaceReserve(std::int64_t bytes) {
  std::lock_guard lock(Shared().mutex);
  Shared().freeSpaceReserve = bytes;
}

}  // namespace Engine
