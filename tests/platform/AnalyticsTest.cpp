// The analytics store: rows in analytics.db, batching, the cap and the failures that must
// not stop the game.
#include "platform/analytics/Analytics.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sqlite3.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;
using namespace Engine;

namespace {

// A read-only look at the database, as an uploader (or a curious developer) would take it.
class Reader {
 public:
  explicit Reader(const fs::path& path) {
    // A read-only open does not create a missing file, so this check fails if the store has not
    // made its database yet. Tests must therefore open a Reader after that point.
    EXPECT_EQ(sqlite3_open_v2(path.string().c_str(), &db_, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  }
  ~Reader() { sqlite3_close(db_); }

  // Values come back as text whatever their type, and an SQL NULL becomes the word NULL. A
  // statement that can't be prepared is recorded as a test failure and gives no rows.
  std::vector<std::vector<std::string>> Rows(const std::string& sql) {
    std::vector<std::vector<std::string>> rows;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
      ADD_FAILURE() << sql << ": " << sqlite3_errmsg(db_);
      return rows;
    }
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      std::vector<std::string> row;
      for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
        const unsigned char* text = sqlite3_column_text(stmt, i);
        // SQLite owns the text and may free it at the next step, so it is copied into the row at
        // once.
        row.emplace_back(text ? reinterpret_cast<const char*>(text) : "NULL");
      }
      rows.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return rows;
  }
  std::string One(const std::string& sql) {
    auto rows = Rows(sql);
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
  }
  // COUNT gives one row even for an empty table. If the query itself fails, One returns an empty
  // string and std::stol throws, which ends the test as failed.
  long Count(const std::string& table) { return std::stol(One("SELECT COUNT(*) FROM " + table)); }

 private:
  sqlite3* db_ = nullptr;
};

class AnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Preferences::Open(folder)); }
  void TearDown() override {
    // The world goes first, because its end still writes queued events and needs the folder and
    // the limits in place. The settings after it are static and would carry over into the next
    // test.
    world.reset();
    Analytics::SetDependencyCheck({});
    Analytics::SetMaxEvents(Analytics::DEFAULT_MAX_EVENTS);
    Analytics::SetMaxBytes(Analytics::DEFAULT_MAX_BYTES);
    Analytics::SetFreeSpaceReserve(Analytics::DEFAULT_FREE_SPACE_RESERVE);
    Preferences::OpenInMemory();
  }
  std::vector<std::string> errors() const { return log.Lines(LogLevel::Error); }

  World& StartWorld() {
    // If a world is still held, the new one is built before the assignment destroys the old one,
    // as happens at the second StartWorld of the cap test. Tests that need the old run finished
    // first call world.reset() themselves.
    world = std::make_unique<World>(backend);
    return *world;
  }
  void Frames(int n) {
    // The backend is set to a sixtieth of a second per frame, so 61 frames are just over one
    // second, the time after which a batch is written.
    for (int i = 0; i < n; ++i) world->Step();
  }
  fs::path database() const { return folder / Analytics::DATABASE_FILE; }

  static void Event(const std::string& name, std::vector<AnalyticsParameter> params = {}) {
    Analytics::LogEvent(name, params);
  }

  // The order of these members matters: folder is initialised from temp, and world comes last so
  // that it is destroyed before the backend it was given. folder can be changed because one test
  // moves through several folders.
  TestSupport::TempDir temp;
  fs::path folder = temp.path();
  TestSupport::LogCapture log;
  HeadlessBackend backend{1.0f / 60.0f};
  std::unique_ptr<World> world;
};

TEST_F(AnalyticsTest, TheDependencyCheckMakesTheDatabaseInWalModeOnAWorker) {
  std::thread::id checkedOn;
  // An empty function selects the built-in check, the one that makes the database.
  Analytics::SetDependencyCheck({});
  auto task = Analytics::CheckAndFixDependenciesAsync();
  std::atomic<bool> stepRan{false};
  task.ContinueWith([&](const Task<DependencyStatus>&) {
    checkedOn = std::this_thread::get_id();
    stepRan = true;
  });
  EXPECT_EQ(task.Result(), DependencyStatus::Available);
  // Result waits for the check, not necessarily for the step chained to it. That step writes to
  // locals of this test by reference, so the workers have to finish before the locals are read or
  // go out of scope.
  Workers::JoinAll();
  ASSERT_TRUE(stepRan);
  EXPECT_NE(checkedOn, std::this_thread::get_id());
  EXPECT_EQ(Analytics::DefaultInstance()->databasePath(), database());

  Reader db(database());
  // WAL mode is recorded in the database file, so a separate connection can see it.
  EXPECT_EQ(db.One("PRAGMA journal_mode"), "wal");
  EXPECT_EQ(db.Count("events"), 0);
  EXPECT_EQ(db.Count("screens"), 0);
  EXPECT_TRUE(errors().empty());
}

TEST_F(AnalyticsTest, EventRowsKeepEveryParameterAsAValueOfItsKindInOrder) {
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  // Quotes of both kinds and a piece of SQL come back unchanged only if the store treats the text
  // as a value and not as part of a statement.
  const std::string hostile = "Bob's \"cube\"'); DROP TABLE events; --";
  // 90.0 and 3.0 are whole numbers held as doubles. They must be stored with a fraction, or a
  // reader of the JSON would take them for integers like win.
  Event("completedLevel", {{"stage", hostile}, {"time", 90.0}, {"win", std::int64_t{1}}, {"lives", 3.0}});
  Analytics::SetCurrentScreen("TitleScreen", "Puzzle'); DROP TABLE screens; --");
  Analytics::Flush();

  Reader db(database());
  auto rows = db.Rows("SELECT session, time_utc, name, params FROM events");
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][0], Analytics::sessionId());
  EXPECT_FALSE(rows[0][0].empty());
  EXPECT_EQ(rows[0][1].back(), 'Z');
  EXPECT_EQ(rows[0][2], "completedLevel");
  // ordered_json keeps the order of the text. The plain json type sorts its keys, so lives would
  // come first and the check on stage could not show the stored order.
  auto params = nlohmann::ordered_json::parse(rows[0][3]);
  ASSERT_EQ(params.size(), 4u);
  EXPECT_EQ(params.begin().key(), "stage");
  EXPECT_EQ(params["stage"], hostile);
  EXPECT_TRUE(params["time"].is_number_float());
  EXPECT_EQ(params["time"].get<double>(), 90.0);
  EXPECT_TRUE(params["win"].is_number_integer());
  EXPECT_EQ(params["win"].get<std::int64_t>(), 1);
  EXPECT_TRUE(params["lives"].is_number_float()) << rows[0][3];

  auto screens = db.Rows("SELECT screen_name, screen_class FROM screens");
  ASSERT_EQ(screens.size(), 1u);
  EXPECT_EQ(screens[0][0], "TitleScreen");
  EXPECT_EQ(screens[0][1], "Puzzle'); DROP TABLE screens; --");
}

TEST_F(AnalyticsTest, GestureEventsOfADragAreWrittenInBatchesNotOneByOne) {
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  // The database file already exists here, since switching collection on has opened the store.
  // This reader stays open throughout and sees each batch once it is committed.
  Reader db(database());
  // Half a second of dragging: nothing is on disk yet.
  for (int i = 0; i < 30; ++i) {
    Event("playerGesture", {{"gestureType", std::string("rotate")}});
    Frames(1);
  }
  EXPECT_EQ(db.Count("events"), 0);
  // A second of frame time has passed: the whole batch lands at once.
  for (int i = 0; i < 31; ++i) {
    Event("playerGesture", {{"gestureType", std::string("rotate")}});
    Frames(1);
  }
  long afterFirstBatch = db.Count("events");
  // One event is logged before each frame, so the batch holds about 60. Adding up sixtieths in
  // floating point can reach the second a frame early or late, hence the range from 59 to 61.
  EXPECT_GE(afterFirstBatch, 59);
  EXPECT_LE(afterFirstBatch, 61);

  // A screen change writes what is queued at once...
  Event("playerGesture", {{"gestureType", std::string("tap")}});
  Analytics::SetCurrentScreen("Puzzle", "TitleScreen");
  // Both loops logged 30 + 31 = 61 events, and the tap makes 62, so nothing is left in the queue.
  EXPECT_EQ(db.Count("events"), 62);
  EXPECT_EQ(db.Count("screens"), 1);

  // ...and so does the end of the run.
  Event("playerGesture", {{"gestureType", std::string("scale")}});
  EXPECT_EQ(db.Count("events"), 62);
  world.reset();
  EXPECT_EQ(db.Count("events"), 63);
  EXPECT_TRUE(errors().empty());
}

TEST_F(AnalyticsTest, EventsBeforeCollectionIsOnAreIgnoredAndWithoutAWorldItThrows) {
  // Without a world the call is an error, but with a world and collection off, as below, the event
  // is ignored without one.
  EXPECT_THROW(Event("sessionStart"), AnalyticsError);
  StartWorld();
  EXPECT_FALSE(Analytics::collectionEnabled());
  EXPECT_EQ(Analytics::sessionId(), "");
  Event("sessionStart");
  Analytics::SetAnalyticsCollectionEnabled(true);
  Event("tutorialStarted");
  world.reset();
  Reader db(database());
  // All names are joined into one string, so an event kept from before collection was switched on
  // would show up in it.
  EXPECT_EQ(db.One("SELECT group_concat(name) FROM events"), "tutorialStarted");
}

TEST_F(AnalyticsTest, TheCapDropsTheOldestEventsAndCountsThemAcrossRuns) {
  Analytics::SetMaxEvents(10);
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  for (int i = 0; i < 25; ++i) Event("e" + std::to_string(i));
  Analytics::Flush();
  {
    Reader db(database());
    EXPECT_EQ(db.Count("events"), 10);
    // Of e0 to e24 the cap of 10 leaves e15 to e24, so 15 were dropped.
    EXPECT_EQ(db.One("SELECT name FROM events ORDER BY id LIMIT 1"), "e15");
    EXPECT_EQ(db.One("SELECT name FROM events ORDER BY id DESC LIMIT 1"), "e24");
    EXPECT_EQ(db.One("SELECT value FROM meta WHERE key = 'dropped_events'"), "15");
  }

  // The next run starts from what is stored, with a session of its own.
  std::string firstSession = Analytics::sessionId();
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  EXPECT_NE(Analytics::sessionId(), firstSession);
  for (int i = 0; i < 3; ++i) Event("next" + std::to_string(i));
  world.reset();
  Reader db(database());
  EXPECT_EQ(db.Count("events"), 10);
  EXPECT_EQ(db.One("SELECT name FROM events ORDER BY id LIMIT 1"), "e18");
  // Three new events push out e15, e16 and e17. The total is 15 + 3 = 18, which shows that the
  // count is read back from the database and carried on.
  EXPECT_EQ(db.One("SELECT value FROM meta WHERE key = 'dropped_events'"), "18");
}

TEST_F(AnalyticsTest, ADatabaseThatCannotBeOpenedIsAnErrorAndTheGameGoesOn) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& db)> spoil;
    DependencyStatus status;
  };
  auto foreignTables = [](const fs::path& db) {
    sqlite3* handle = nullptr;
    sqlite3_open(db.string().c_str(), &handle);
    // This is a sound SQLite file whose events table has other columns. It must be refused and
    // left in place, unlike a damaged file, which is moved aside.
    sqlite3_exec(handle, "CREATE TABLE events(what TEXT); INSERT INTO events VALUES('keep me');", nullptr, nullptr, nullptr);
    sqlite3_close(handle);
  };
  const Case cases[] = {
      {"its tables are not ours", foreignTables, DependencyStatus::UnavailableInvalid},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ec;
    fs::remove_all(database(), ec);
    log.Clear();
    c.spoil(database());

    EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync().Result(), c.status);
    // The check must log exactly one error, and the assertion also guards the errors()[0] below.
    ASSERT_EQ(errors().size(), 1u);
    EXPECT_NE(errors()[0].find(database().string()), std::string::npos) << errors()[0];

    StartWorld();
    EXPECT_THROW(Analytics::SetAnalyticsCollectionEnabled(true), AnalyticsError);
    EXPECT_FALSE(Analytics::collectionEnabled());
    Event("sessionStart");
    // 70 frames are more than a second, so the moment for writing a batch passes while the store
    // is unusable, and the game must not quit over it.
    Frames(70);
    EXPECT_FALSE(world->quitRequested());
    world.reset();
  }
  Reader db(database());
  // The other program's row is still there, so neither the check nor the run replaced its table.
  EXPECT_EQ(db.One("SELECT group_concat(what) FROM events"), "keep me");
}

std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<fs::path> SetAside(const fs::path& folder) {
  std::vector<fs::path> found;
  // A database that is moved aside may take its -wal file along. Leaving that one out makes each
  // damaged database count once.
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().starts_with("analytics.db.corrupt-") &&
        !entry.path().filename().string().ends_with("-wal"))
      found.push_back(entry.path());
  return found;
}

TEST_F(AnalyticsTest, ADamagedDatabaseIsKeptAsideOnceAndAFreshOneIsStarted) {
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  // The lambdas call database() when they run, not when the table is built, so each one spoils the
  // folder its case has just opened.
  const Case cases[] = {
      {"it is not a database",
       [this] { std::ofstream(database(), std::ios::binary) << std::string(4096, 'x'); }},
      {"it is a folder", [this] { fs::create_directories(database() / "inside"); }},
      {"it is a FIFO", [this] { ASSERT_EQ(::mkfifo(database().c_str(), 0644), 0); }},
      {"its pages are damaged",
       [this] {
         StartWorld();
         Analytics::SetAnalyticsCollectionEnabled(true);
         // 400 texts of 200 characters come to 80,000 bytes, enough to fill the part of the file
         // that is overwritten below.
         for (int i = 0; i < 400; ++i) Event("e", {{"text", std::string(200, 'a' + i % 26)}});
         world.reset();
         sqlite3* db = nullptr;
         sqlite3_open(database().string().c_str(), &db);
         // The checkpoint moves everything from the WAL into the main file and empties the WAL.
         // Otherwise good pages still in the WAL could stand in for the damaged ones.
         sqlite3_exec(db, "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
         std::fstream file(database(), std::ios::in | std::ios::out | std::ios::binary);
         // Writing starts at byte 12288, so the header at the start stays intact and the file
         // still looks like a database. Opening for both input and output keeps the rest of the
         // file.
         file.seekp(3 * 4096);
         file << std::string(2000, '\x5a');
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TestSupport::TempDir dir;
    folder = dir.path();
    ASSERT_TRUE(Preferences::Open(folder));
    c.spoil();
    // symlink_status looks at the entry without opening it. Just regular files are read back,
    // because reading the FIFO would block.
    const fs::file_type kind = fs::symlink_status(database()).type();
    const std::string damaged = kind == fs::file_type::regular ? ReadBytes(database()) : "";
    // The spoiling step may run a whole world, so the log is cleared after it and the count below
    // covers the check alone.
    log.Clear();

    EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync().Result(), DependencyStatus::Available);
    const auto aside = SetAside(folder);
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(fs::symlink_status(aside[0]).type(), kind) << "what was there is kept as it was";
    if (kind == fs::file_type::regular) {
      // The file is moved as it was, byte for byte, with no attempt at repair written into it.
      EXPECT_EQ(ReadBytes(aside[0]), damaged);
    }
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log.Contains(aside[0].string()));
    EXPECT_TRUE(errors().empty());

    StartWorld();
    Analytics::SetAnalyticsCollectionEnabled(true);
    Event("sessionStart");
    world.reset();
    // The reader is a temporary and closes at the end of this statement, before the store is
    // checked again.
    EXPECT_EQ(Reader(database()).Count("events"), 1);

    // The next start finds a good store: nothing more is moved.
    log.Clear();
    EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync().Result(), DependencyStatus::Available);
    // Still one: the fresh database passed the check and was not moved aside as well.
    EXPECT_EQ(SetAside(folder).size(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0);
  }
  // The last case's folder is gone with its TempDir, so the fixture's path goes back to the one
  // that still exists.
  folder = temp.path();
}

TEST_F(AnalyticsTest, TheStoreKeepsUnderItsByteCapByDroppingTheOldestEvents) {
  constexpr std::int64_t CAP = 64 * 1024;
  Analytics::SetMaxBytes(CAP);
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  for (int batch = 0; batch < 40; ++batch) {
    // 40 batches of 50 events with 300 characters each come to 600,000 bytes of text, about nine
    // times the cap of 65,536, so events have to be dropped along the way.
    for (int i = 0; i < 50; ++i) Event("e" + std::to_string(batch * 50 + i), {{"text", std::string(300, 'x')}});
    Analytics::Flush();
  }
  world.reset();
  Reader db(database());
  EXPECT_LE(static_cast<std::int64_t>(fs::file_size(database())), CAP);
  EXPECT_EQ(db.One("SELECT name FROM events ORDER BY id DESC LIMIT 1"), "e1999") << "the newest is kept";
  const long kept = db.Count("events");
  EXPECT_LT(kept, 2000);
  // Kept and dropped events must add up to the 2000 logged, so none may vanish without being
  // counted.
  EXPECT_EQ(std::stol(db.One("SELECT value FROM meta WHERE key = 'dropped_events'")), 2000 - kept);
}

TEST_F(AnalyticsTest, WithTooLittleFreeSpaceEventsAreNotStoredAndTheRecordsStillAre) {
  Analytics::SetFreeSpaceReserve(std::int64_t{1} << 60);  // more than any disk has free
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  for (int i = 0; i < 5; ++i) {
    Event("playerGesture", {{"gestureType", std::string("rotate")}});
    // Each round runs past a second, so five batches come due. They must lead to a single warning
    // between them.
    Frames(61);
  }
  Preferences::SetString("COMPLETED_LEVELS", R"({"LevelProgress":[{"Key":"Cup","Value":3.0}]})");
  world.reset();
  EXPECT_EQ(Reader(database()).Count("events"), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("bytes are free in " + folder.string()));
  EXPECT_TRUE(errors().empty());
  // Opening the folder again makes the record come from disk, which shows that the reserve holds
  // back events but not the player's records.
  ASSERT_TRUE(Preferences::Open(folder));
  EXPECT_EQ(Preferences::GetString("COMPLETED_LEVELS"), R"({"LevelProgress":[{"Key":"Cup","Value":3.0}]})");
}

TEST_F(AnalyticsTest, APreferencesFolderThatIsAFileIsAnErrorAndTheGameGoesOn) {
  fs::path file = folder / "not-a-folder";
  std::ofstream(file) << "x";
  Preferences::Open(file);
  log.Clear();
  // The status differs from the one for no folder at all in the next test: here a place is named,
  // but no database can be made in it, and that is logged as an error.
  EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync().Result(), DependencyStatus::UnavailableOther);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find((file / Analytics::DATABASE_FILE).string()), std::string::npos) << errors()[0];
  StartWorld();
  EXPECT_THROW(Analytics::SetAnalyticsCollectionEnabled(true), AnalyticsError);
  Frames(3);
  EXPECT_FALSE(world->quitRequested());
}

TEST_F(AnalyticsTest, WithoutAPreferencesFolderTheServiceIsDisabled) {
  Preferences::OpenInMemory();
  EXPECT_EQ(Analytics::CheckAndFixDependenciesAsync().Result(), DependencyStatus::UnavailableDisabled);
  StartWorld();
  EXPECT_THROW(Analytics::SetAnalyticsCollectionEnabled(true), AnalyticsError);
}

TEST_F(AnalyticsTest, AFailedWriteLogsOneErrorAndLaterEventsAreDroppedQuietly) {
  StartWorld();
  Analytics::SetAnalyticsCollectionEnabled(true);
  {
    // Another program (or a full disk) refuses every new row.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(database().string().c_str(), &db), SQLITE_OK);
    // The trigger is part of the database's schema, so it also applies to the store's own
    // connection, which is already open. Each insert is refused with this text, and the table can
    // still be read.
    ASSERT_EQ(sqlite3_exec(db,
                           "CREATE TRIGGER refuse BEFORE INSERT ON events BEGIN SELECT RAISE(ABORT, 'disk full'); END;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
  }
  Event("sessionStart");
  Frames(61);
  ASSERT_EQ(errors().size(), 1u);
  EXPECT_NE(errors()[0].find("disk full"), std::string::npos) << errors()[0];
  EXPECT_NE(errors()[0].find(database().string()), std::string::npos) << errors()[0];

  for (int i = 0; i < 3; ++i) {
    Event("playerGesture", {{"gestureType", std::string("tap")}});
    // Three more batches come due here, and then a screen change and the end of the world would
    // each write the queue. After all of these the log must still hold the one error.
    Frames(61);
  }
  Analytics::SetCurrentScreen("Puzzle", "TitleScreen");
  world.reset();
  EXPECT_EQ(errors().size(), 1u);
  Reader db(database());
  EXPECT_EQ(db.Count("events"), 0);
}

TEST_F(AnalyticsTest, AFailingCheckRaisesItsErrorThroughTheTask) {
  // The check is replaced by one that throws, so the error has to travel from the task to whoever
  // asks for its result.
  Analytics::SetDependencyCheck([](const fs::path&) -> DependencyStatus { throw AnalyticsError("no disk at all"); });
  auto task = Analytics::CheckAndFixDependenciesAsync();
  try {
    task.Result();
    // This is reached when Result returns normally, which would mean the exception was lost on the
    // way.
    FAIL() << "the check's failure was swallowed";
  } catch (const AnalyticsError& e) {
    EXPECT_STREQ(e.what(), "no disk at all");
  }
  // Raising the error does not use it up: the task still counts as faulted afterwards.
  EXPECT_TRUE(task.IsFaulted());
}

}  // namespace
