// The analytics service: events and screen changes kept on the device in an SQLite database
// (analytics.db in the preferences folder), ready for a later upload. Main thread only, except
// the dependency check, which completes on a worker thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

#include "platform/time/Task.h"

namespace Engine {

// What the service needs (its database) and whether it can be used.
enum class DependencyStatus {
  Available,
  UnavailableDisabled,  // no preferences folder to keep the database in
  UnavailableInvalid,   // the database exists but is not one the service can use
  UnavailableOther,     // the database cannot be opened or made
};
const char* ToString(DependencyStatus status);

// A failure of the service itself; callers catch it.
class AnalyticsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The service's application object: where its database lives.
class AnalyticsApp {
 public:
  explicit AnalyticsApp(std::filesystem::path databasePath) : databasePath_(std::move(databasePath)) {}
  const std::filesystem::path& databasePath() const { return databasePath_; }

 private:
  std::filesystem::path databasePath_;
};

// One event parameter: text, 64-bit integer or 64-bit float.
struct AnalyticsParameter {
  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

class Analytics {
 public:
  static constexpr const char* DATABASE_FILE = "analytics.db";
  static constexpr std::int64_t DEFAULT_MAX_EVENTS = 100000;
  // The most bytes the stored rows may take (the database's pages in use); the oldest events go
  // first. The write-ahead log is kept to a fraction of this beside it.
  static constexpr std::int64_t DEFAULT_MAX_BYTES = 8 * 1024 * 1024;
  // Events are not written while less than this is free where the database lives: the last free
  // space belongs to the player's records, not to analytics. They are dropped and counted.
  static constexpr std::int64_t DEFAULT_FREE_SPACE_RESERVE = 1024 * 1024;

  // Checks on a worker thread that the database in the preferences folder opens (and makes its
  // tables). A database that is damaged (not a database, or failing SQLite's quick check) is
  // moved aside, kept as analytics.db.corrupt-STAMP, and a fresh one is made, with a warning. The task completes with the status; it fails with an exception only when the
  // check itself cannot run.
  static Task<DependencyStatus> CheckAndFixDependenciesAsync();
  // The app of the last check, or of the preferences folder when none has run. Thread-safe.
  static std::shared_ptr<AnalyticsApp> DefaultInstance();

  // Switching on opens the database of the default app for the current world; throws
  // AnalyticsError when it cannot be opened.
  static void SetAnalyticsCollectionEnabled(bool enabled);
  static bool collectionEnabled();
  // Queued and written in batches (about once a second of frame time, at every screen change
  // and when the world ends). Ignored while collection is off; throws AnalyticsError when
  // there is no world.
  static void LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters);
  static void SetCurrentScreen(std::string_view screenName, std::string_view screenClass);
  // Writes what is queued now.
  static void Flush();
  // The session id of the current world's store ("" before collection is switched on).
  static std::string sessionId();

  // Replaces the dependency check (tools and tests); an empty function restores the real one.
  using DependencyCheck = std::function<DependencyStatus(const std::filesystem::path& database)>;
  static void SetDependencyCheck(DependencyCheck check);
  // The most events kept; the oldest go first. Applies to stores opened afterwards.
  static void SetMaxEvents(std::int64_t maxEvents);
  // The byte cap and the free-space reserve above (tools and tests). Apply to stores opened
  // afterwards.
  static void SetMaxBytes(std::int64_t maxBytes);
  static void SetFreeSpaceReserve(std::int64_t bytes);
};

}  // namespace Engine
