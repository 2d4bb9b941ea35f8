/*
 * Runs a store of named integers and texts, kept as a JSON file with a backup, through ordinary
 * use, interrupted saves, damaged files and several processes on one folder. The store is one per
 * process and reached through static calls, so the tests share it, and the fixture returns it to
 * memory after each of its tests. Opening a folder again stands for a restart: unsaved changes are
 * settled and the values are read from disk. A Set may return before its change is on disk, so
 * tests call Flush, or open again, before they look at the files. Failures are made with real
 * means: a hook in the save, a file size limit, file locks and forked processes.
 */
#include "platform/io/Preferences.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/io/Json.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

// A file that can't be opened gives an empty string, the same as an empty file. Binary mode keeps
// the bytes as they are, which the damaged-file test compares.
std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces what the file held. The temporary stream closes at the end of the statement, so the
// text can be read as soon as this returns.
void WriteFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Finds files whose names end in something the test can't know beforehand. rfind with position 0
// matches at the start of the name and nowhere else; subfolders are not entered.
std::vector<fs::path> FilesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
  }
  return found;
}

class PreferencesTest : public ::testing::Test {
 protected:
  // Runs even when an ASSERT has ended the test early. The hook goes first, since it may refer to
  // locals of the test that no longer exist, and the store lets go of the folder before tmp_ is
  // destroyed.
  void TearDown() override {
    Preferences::SetWriteFaultHook(nullptr);
    Preferences::OpenInMemory();
  }
  fs::path File() const { return tmp_ / Preferences::FILE_NAME; }
  fs::path Backup() const { return tmp_ / Preferences::BACKUP_NAME; }

  // Declared before tmp_ and so destroyed after it: the log is still captured while the temporary
  // folder goes.
  TestSupport::LogCapture log_;
  TestSupport::TempDir tmp_;
};

TEST_F(PreferencesTest, ValuesSurviveReopeningTheFolder) {
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_TRUE(Preferences::IsPersistent());
  EXPECT_EQ(Preferences::Folder(), tmp_.path());
  Preferences::SetInt("MUSIC_ENABLED", 0);
  // The lowest 32-bit integer, written as a subtraction because 2147483648 is not an int literal.
  Preferences::SetInt("BIG", -2147483647 - 1);
  Preferences::SetString("COMPLETED_LEVELS", "{\"LevelProgress\":[]}");
  Preferences::SetString("GONE", "x");
  Preferences::DeleteKey("GONE");

  // There is no Flush before this, so leaving the folder has to save what is outstanding. The
  // missing key on the next line shows that memory was emptied and later reads come from disk.
  Preferences::OpenInMemory();
  EXPECT_FALSE(Preferences::HasKey("MUSIC_ENABLED"));
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  // The default is the opposite of the stored value, so a lost key can't pass for a saved 0.
  EXPECT_EQ(Preferences::GetInt("MUSIC_ENABLED", 1), 0);
  EXPECT_EQ(Preferences::GetInt("BIG"), -2147483647 - 1);
  EXPECT_EQ(Preferences::GetString("COMPLETED_LEVELS"), "{\"LevelProgress\":[]}");
  EXPECT_FALSE(Preferences::HasKey("GONE"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, AKeyOfTheOtherKindReadsAsAbsent) {
  Preferences::Open(tmp_.path());
  Preferences::SetString("A", "text");
  Preferences::SetInt("B", 3);
  // A text is not converted to a number, nor a number to a text: the caller's default comes back
  // as if the key weren't there.
  EXPECT_EQ(Preferences::GetInt("A", 7), 7);
  EXPECT_EQ(Preferences::GetString("B", "none"), "none");
  EXPECT_EQ(Preferences::GetInt("missing", 9), 9);
  EXPECT_EQ(Preferences::GetString("missing", "d"), "d");
  Preferences::SetInt("A", 4);  // a Set replaces the kind too
  EXPECT_EQ(Preferences::GetInt("A"), 4);
}

TEST_F(PreferencesTest, TheFileIsAJsonObjectAndThePreviousOneIsTheBackup) {
  Preferences::Open(tmp_.path());
  Preferences::SetInt("A", 1);
  ASSERT_TRUE(Preferences::Flush());
  Preferences::SetInt("A", 2);
  // The second save turns the file with 1 into the backup and puts the one with 2 in its place.
  // Both are compared as parsed JSON, so the layout is free to change.
  ASSERT_TRUE(Preferences::Flush());
  auto current = nlohmann::json::parse(ReadAll(File()));
  auto backup = nlohmann::json::parse(ReadAll(Backup()));
  EXPECT_EQ(current, nlohmann::json::parse(R"({"A":2})"));
  EXPECT_EQ(backup, nlohmann::json::parse(R"({"A":1})"));
  EXPECT_FALSE(fs::exists(tmp_ / Preferences::TEMP_NAME));
}

// A save cut short at each of its steps, as a crash would cut it: prefs.json holds the old or
// the new content, whole, and a fresh start reads it.
TEST_F(PreferencesTest, ASaveInterruptedAtAnyStepLeavesTheOldOrTheNewContent) {
  // Pairs the step at which the save stops with what the file must then hold. Until the rename the
  // new text is not under the real name, so the first two steps leave the old content.
  struct Case {
    WriteStage stage;
    bool newContent;
  };
  const Case cases[] = {
      {WriteStage::TempWritten, false},
      {WriteStage::BackupKept, false},
      {WriteStage::Renamed, true},
  };
  for (const auto& c : cases) {
    TestSupport::TempDir dir;
    ASSERT_TRUE(Preferences::Open(dir.path()));
    Preferences::SetString("RECORD", "old");
    ASSERT_TRUE(Preferences::Flush());
    std::string oldFile = ReadAll(dir / Preferences::FILE_NAME);

    // Returning false stops the save at that step; the other steps go on.
    Preferences::SetWriteFaultHook([&](WriteStage stage) { return stage != c.stage; });
    Preferences::SetString("RECORD", "new");
    // The result is not checked, because the test is about what the stopped save leaves on disk
    // and in memory.
    Preferences::Flush();
    Preferences::SetWriteFaultHook(nullptr);
    EXPECT_EQ(Preferences::GetString("RECORD"), "new") << "memory keeps the value";

    if (c.newContent) {
      EXPECT_NE(ReadAll(dir / Preferences::FILE_NAME), oldFile);
    } else {
      EXPECT_EQ(ReadAll(dir / Preferences::FILE_NAME), oldFile) << static_cast<int>(c.stage);
    }
    ASSERT_TRUE(Preferences::Open(dir.path()));
    // Where the old content is expected, opening again must not finish the stopped save, although
    // memory still held the new value.
    EXPECT_EQ(Preferences::GetString("RECORD"), c.newContent ? "new" : "old") << static_cast<int>(c.stage);
    EXPECT_TRUE(FilesStartingWith(dir.path(), Preferences::TEMP_NAME).empty()) << "the left-over temporary file is cleared";
    EXPECT_TRUE(FilesStartingWith(dir.path(), "prefs.json.corrupt").empty());
  }
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

TEST_F(PreferencesTest, ADamagedFileIsMovedAsideAndTheBackupIsUsed) {
  // The brackets balance, so this is well-formed JSON that is refused for its depth alone.
  std::string tooDeep = "{\"A\":" + std::string(100, '[') + std::string(100, ']') + "}";
  // Also well-formed, but the key and quotes around the text take it 8 bytes over the limit.
  std::string tooLarge = "{\"A\":\"" + std::string(Preferences::MAX_FILE_BYTES, 'x') + "\"}";
  // Besides broken syntax there are an empty file, valid JSON that is not an object, and a byte
  // that is not valid UTF-8. All must take the same way out.
  const std::string damaged[] = {
      "not json at all", "{\"A\": 1", "[1, 2, 3]", "", "\"text\"", tooDeep, tooLarge, "{\"A\":\"\xff\"}",
  };
  for (const auto& text : damaged) {
    TestSupport::TempDir dir;
    WriteFile(dir / Preferences::FILE_NAME, text);
    WriteFile(dir / Preferences::BACKUP_NAME, R"({"A": 5, "B": "kept"})");
    log_.Clear();
    ASSERT_TRUE(Preferences::Open(dir.path()));
    EXPECT_EQ(Preferences::GetInt("A"), 5) << text.substr(0, 20);
    EXPECT_EQ(Preferences::GetString("B"), "kept");

    auto aside = FilesStartingWith(dir.path(), "prefs.json.corrupt-");
    ASSERT_EQ(aside.size(), 1u) << text.substr(0, 20);
    EXPECT_EQ(ReadAll(aside[0]), text) << "the damaged content is kept as it was";
    // Loading from the backup does not write the main file back; that is left to the next save.
    EXPECT_FALSE(fs::exists(dir / Preferences::FILE_NAME));
    EXPECT_TRUE(log_.Contains(aside[0].string())) << "the log says where it went";

    // The next save writes a good file again and keeps the damaged one.
    Preferences::SetInt("A", 6);
    // Opening the same folder again without a Flush has to save the change first, or 5 would be
    // read from the backup.
    ASSERT_TRUE(Preferences::Open(dir.path()));
    EXPECT_EQ(Preferences::GetInt("A"), 6);
    EXPECT_EQ(FilesStartingWith(dir.path(), "prefs.json.corrupt-").size(), 1u);
  }
}

TEST_F(PreferencesTest, WithBothFilesDamagedTheDefaultsAreUsedAndBothAreKept) {
  WriteFile(File(), "garbage");
  WriteFile(Backup(), "{{{");
  // Losing both files is no failure to open: the store starts empty and can still save.
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_FALSE(Preferences::HasKey("A"));
  EXPECT_EQ(Preferences::GetInt("A", 3), 3);
  EXPECT_EQ(FilesStartingWith(tmp_.path(), "prefs.json.corrupt-").size(), 1u);
  // The backup keeps its own name in front of the suffix, so the two prefixes don't match each
  // other's files and each count stands for one of them.
  EXPECT_EQ(FilesStartingWith(tmp_.path(), "prefs.json.bak.corrupt-").size(), 1u);
}

TEST_F(PreferencesTest, AMissingFileFallsBackToTheBackup) {
  WriteFile(Backup(), R"({"A": 5})");
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_EQ(Preferences::GetInt("A"), 5);
}

// Values of kinds the game never writes (a newer version's, or a hand's) are kept as they are,
// through any number of saves, and read as absent integers and texts.
TEST_F(PreferencesTest, ValuesOfOtherKindsAreKeptAsTheyWereThroughSaves) {
  struct Case {
    const char* key;
    const char* json;
  };
  // "wide" is above 2147483647, the largest 32-bit integer, and "unsigned" is above the largest
  // signed 64-bit one. "whole float" has an integer's value but must still not be read as one.
  const Case cases[] = {
      {"float", "1.5"},          {"whole float", "2.0"},    {"huge", "1e+300"},
      {"wide", "3000000000"},    {"very wide", "-9000000000"}, {"unsigned", "18446744073709551615"},
      {"bool", "true"},          {"null", "null"},          {"list", "[1,\"Table\"]"},
      {"object", "{\"LevelProgress\":[{\"Key\":\"Table\",\"Value\":3.5}]}"},
  };
  std::string file = "{";
  for (const auto& c : cases) file += "\"" + std::string(c.key) + "\": " + c.json + ", ";
  // Every entry before this ends in a comma, so these two close the object and also show that
  // ordinary values live beside the foreign ones.
  WriteFile(File(), file + "\"int\": -12, \"text\": \"x\"}");
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  // The second save starts from a file the store wrote itself, so a value that changed a little
  // each time would show.
  for (int save = 0; save < 2; ++save) {
    Preferences::SetInt("OTHER", save);
    ASSERT_TRUE(Preferences::Flush());
  }
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  const auto saved = nlohmann::json::parse(ReadAll(File()));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(saved.at(c.key), nlohmann::json::parse(c.json)) << "written back as it was";
    EXPECT_TRUE(Preferences::HasKey(c.key));
    EXPECT_EQ(Preferences::GetInt(c.key, 77), 77);
    EXPECT_EQ(Preferences::GetString(c.key, "d"), "d");
    // GetText hands out the JSON text of a value that neither GetInt nor GetString will return.
    EXPECT_EQ(nlohmann::json::parse(*Preferences::GetText(c.key)), nlohmann::json::parse(c.json));
  }
  EXPECT_EQ(Preferences::GetInt("int"), -12);
  EXPECT_EQ(Preferences::GetString("text"), "x");
  Preferences::SetInt("float", 3);  // a Set of the game's own replaces it
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_EQ(Preferences::GetInt("float"), 3);
  EXPECT_TRUE(FilesStartingWith(tmp_.path(), "prefs.json.corrupt").empty()) << "the file itself is fine";
  EXPECT_EQ(log_.Count(LogLevel::Warning), 0);
}

TEST_F(PreferencesTest, AFolderThatCannotBeMadeLeavesTheValuesInMemoryWithOneError) {
  WriteFile(tmp_ / "file", "I am a file");
  // The parent is a regular file, so the folder can't be made whatever rights the test runs with.
  EXPECT_FALSE(Preferences::Open(tmp_ / "file" / "prefs"));
  EXPECT_FALSE(Preferences::IsPersistent());
  Preferences::SetInt("A", 1);
  Preferences::SetString("B", "b");
  EXPECT_EQ(Preferences::GetInt("A"), 1);
  EXPECT_EQ(Preferences::GetString("B"), "b");
  // The failed Open is reported; the two Sets after it add nothing more to the log.
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

// A save that fails keeps its changes; they are saved with the next change once the folder
// can be written again.
TEST_F(PreferencesTest, AFolderThatStopsBeingWritableIsLoggedOnceAndSavedAgainWhenItComesBack) {
  fs::path folder = tmp_ / "prefs";
  ASSERT_TRUE(Preferences::Open(folder));
  Preferences::SetInt("A", 1);
  ASSERT_TRUE(Preferences::Flush());
  // The folder disappears under the game and a file takes its place.
  fs::remove_all(folder);
  // A file in the folder's place makes saving fail even for a user whom permissions would not
  // stop.
  WriteFile(folder, "not a folder");
  Preferences::SetInt("A", 2);
  EXPECT_FALSE(Preferences::Flush());
  Preferences::SetString("B", "won while it was gone");
  EXPECT_FALSE(Preferences::Flush());
  EXPECT_EQ(Preferences::GetInt("A"), 2);
  EXPECT_FALSE(Preferences::IsPersistent());
  auto errors = log_.Lines(LogLevel::Error);
  // Two saves failed, but the second is the same trouble and is not logged again.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(folder.string()), std::string::npos) << errors[0];

  fs::remove(folder);
  fs::create_directory(folder);
  // The new folder is empty, so A and B in the file below can only come from the changes kept in
  // memory.
  Preferences::SetInt("C", 3);
  EXPECT_TRUE(Preferences::Flush());
  EXPECT_TRUE(Preferences::IsPersistent());
  EXPECT_EQ(nlohmann::json::parse(ReadAll(folder / Preferences::FILE_NAME)),
            nlohmann::json::parse(R"({"A": 2, "B": "won while it was gone", "C": 3})"));
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
}

TEST_F(PreferencesTest, AWriteThatFailsHalfWayKeepsTheSavedFileWholeAndTriesAgain) {
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  Preferences::SetString("A", "small");
  ASSERT_TRUE(Preferences::Flush());
  std::string saved = ReadAll(File());

  // A file size limit makes the write of the temporary file fail part of the way.
  auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
  // With SIGXFSZ ignored, a write over the limit fails with an error instead of ending the
  // process.
  rlimit previous{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previous), 0);
  rlimit limit = previous;
  // Only the soft limit is lowered, so it can be raised again without special rights. The first
  // file is well under 64 bytes; one with 1000 letters is not.
  limit.rlim_cur = 64;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  Preferences::SetString("A", std::string(1000, 'y'));
  // The outcome is gathered while the limit holds and checked after it is lifted, because the
  // limit covers the whole process and would also hit test output going to a file.
  const bool flushed = Preferences::Flush();
  const std::string whileFull = ReadAll(File());
  const bool leftNothing = FilesStartingWith(tmp_.path(), Preferences::TEMP_NAME).empty();
  setrlimit(RLIMIT_FSIZE, &previous);
  std::signal(SIGXFSZ, previousSignal);

  EXPECT_FALSE(flushed);
  EXPECT_EQ(Preferences::GetString("A"), std::string(1000, 'y'));
  EXPECT_EQ(whileFull, saved);
  // The half-written temporary file must be cleared by the failed save itself, not by the next
  // start.
  EXPECT_TRUE(leftNothing);
  EXPECT_EQ(log_.Count(LogLevel::Error), 1);
  // The end of the run (or the next change) tries again, and now it fits.
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  // This value was never flushed with success, so opening again must have saved it before reading.
  EXPECT_EQ(Preferences::GetString("A"), std::string(1000, 'y'));
}

TEST_F(PreferencesTest, ASaveKeepsWhatAnotherGameSavedAndItsOwnChangesWin) {
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  Preferences::SetInt("MUSIC_ENABLED", 1);
  Preferences::SetString("GONE", "x");
  Preferences::DeleteKey("GONE");
  ASSERT_TRUE(Preferences::Flush());
  // Another game on the same folder saves after this one has loaded.
  WriteFile(File(), R"({"MUSIC_ENABLED": 0, "SOUND_ENABLED": 0, "GONE": "back", "PREVIOUS_SCENE": "Puzzle"})");
  // The one change not yet saved. The save reads the file again and puts just such changes over
  // it, so this key beats "Puzzle" while the others are taken from the file.
  Preferences::SetString("PREVIOUS_SCENE", "TitleScreen");
  ASSERT_TRUE(Preferences::Flush());
  EXPECT_EQ(Preferences::GetInt("SOUND_ENABLED", 1), 0) << "the other game's setting is read in";
  EXPECT_EQ(Preferences::GetInt("MUSIC_ENABLED", 1), 0) << "this game saved that key before; the later write wins";
  // The deletion was already saved by the Flush above, so it is no longer a change of this game
  // and the other game's value stands.
  EXPECT_EQ(Preferences::GetString("GONE"), "back");
  EXPECT_EQ(Preferences::GetString("PREVIOUS_SCENE"), "TitleScreen");

  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_EQ(Preferences::GetInt("SOUND_ENABLED", 1), 0);
  EXPECT_EQ(Preferences::GetString("PREVIOUS_SCENE"), "TitleScreen");
}

// Whatever stands at the lock's name, a change never waits in the caller and is never written
// without the lock: held by another game it waits until that one lets go; something no game can
// lock is kept aside and a lock file made.
TEST_F(PreferencesTest, NoSaveWaitsOnTheLockOrGoesOnWithoutIt) {
  // One case is a good lock that is busy; the other three are things that can't serve as the lock
  // file.
  enum class Lock { HeldByAnother, Folder, Symlink, Fifo };
  struct Case {
    const char* name;
    Lock lock;
  };
  const Case cases[] = {
      {"held by another game", Lock::HeldByAnother},
      {"a folder", Lock::Folder},
      {"a symlink", Lock::Symlink},
      {"a FIFO", Lock::Fifo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestSupport::TempDir dir;
    const fs::path lockPath = dir / Preferences::LOCK_NAME;
    ASSERT_TRUE(Preferences::Open(dir.path()));
    Preferences::SetInt("MINE", 0);
    // Saving once creates the lock file, which the open below relies on since it doesn't create
    // one, and gives the file the known content {"MINE": 0}.
    ASSERT_TRUE(Preferences::Flush());
    int other = -1;
    switch (c.lock) {
      case Lock::HeldByAnother:
        other = ::open(lockPath.c_str(), O_RDWR);
        ASSERT_GE(other, 0);
        // flock belongs to the open file and not to the process, so this second descriptor shuts
        // out the store's own just as another process would.
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        break;
      case Lock::Folder:
        fs::remove(lockPath);
        // Something inside lets the test see that the folder was moved whole and not emptied or
        // deleted.
        fs::create_directories(lockPath / "inside");
        break;
      case Lock::Symlink:
        fs::remove(lockPath);
        WriteFile(dir / "victim", "untouched");
        // The target is relative and lies in the same folder. A store that followed the link would
        // work on "victim" instead of a lock of its own.
        fs::create_symlink("victim", lockPath);
        break;
      case Lock::Fifo:
        fs::remove(lockPath);
        // Opening a FIFO can block until someone opens the other end, which would hang a store
        // that opened it without care.
        ASSERT_EQ(::mkfifo(lockPath.c_str(), 0644), 0);
        break;
    }
    ASSERT_TRUE(Preferences::Open(dir.path()));  // a fresh game meets the lock as it is
    log_.Clear();
    // These calls have to return although the lock may be taken. The last value, 8, is the one
    // that must reach the file.
    for (int n = 1; n <= 8; ++n) Preferences::SetInt("MINE", n);
    if (other >= 0) {
      // The time limit makes Flush give up and return false. The changes stay waiting, as the
      // later Flush shows.
      EXPECT_FALSE(Preferences::Flush(std::chrono::milliseconds(200)));
      EXPECT_EQ(nlohmann::json::parse(ReadAll(dir / Preferences::FILE_NAME)), nlohmann::json::parse(R"({"MINE": 0})"))
          << "nothing is written while another game holds the lock";
      EXPECT_EQ(log_.Count(LogLevel::Warning), 1) << "the wait is said once";
      // Written while the lock is still held, so the waiting save must read the file after it gets
      // the lock. One that used its earlier reading would lose THEIRS.
      WriteFile(dir / Preferences::FILE_NAME, R"({"MINE": 0, "THEIRS": 1})");  // its file lands, then it lets go
      ASSERT_EQ(::flock(other, LOCK_UN), 0);
      ::close(other);
    }
    ASSERT_TRUE(Preferences::Flush());
    ASSERT_TRUE(Preferences::Open(dir.path()));
    EXPECT_EQ(Preferences::GetInt("MINE"), 8);
    if (other >= 0) {
      EXPECT_EQ(Preferences::GetInt("THEIRS"), 1) << "the save read the other game's file after it let go";
    }
    // symlink_status looks at the link itself, so a symlink to a regular file would not pass.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lockPath))) << "a real lock file stands there now";
    if (c.lock == Lock::Symlink) {
      EXPECT_EQ(ReadAll(dir / "victim"), "untouched");
    }
    if (c.lock == Lock::Folder) {
      const auto aside = FilesStartingWith(dir.path(), std::string(Preferences::LOCK_NAME) + ".corrupt-");
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_TRUE(fs::exists(aside[0] / "inside")) << "what stood there is kept";
    }
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  }
}

// A run that ends while another game still holds the lock leaves its changes in a file of its
// own; the next run saves them.
TEST_F(PreferencesTest, ChangesThatOutwaitTheRunAreSavedByTheNextOne) {
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  Preferences::SetInt("MINE", 1);
  Preferences::SetString("GONE", "x");
  ASSERT_TRUE(Preferences::Flush());
  // Opened without O_CREAT: the Flush above has already made the lock file.
  const int other = ::open((tmp_ / Preferences::LOCK_NAME).c_str(), O_RDWR);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX), 0);
  Preferences::SetInt("MINE", 2);
  Preferences::DeleteKey("GONE");
  log_.Clear();
  // Has to return although the lock is held and is not going to be released by anyone else.
  Preferences::Close();
  // Read before the lock is released, so the check below proves that Close didn't write the main
  // file without it.
  const std::string whileHeld = ReadAll(File());
  ASSERT_EQ(::flock(other, LOCK_UN), 0);
  ::close(other);
  EXPECT_EQ(nlohmann::json::parse(whileHeld), nlohmann::json::parse(R"({"MINE": 1, "GONE": "x"})"));
  ASSERT_EQ(FilesStartingWith(tmp_.path(), Preferences::PENDING_NAME).size(), 1u);
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  EXPECT_TRUE(log_.Contains("for the next start"));

  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_EQ(Preferences::GetInt("MINE"), 2);
  // The waiting file has to carry deletions as well as values, or GONE would come back from the
  // main file.
  EXPECT_FALSE(Preferences::HasKey("GONE"));
  // No Flush comes before this, so Open itself saved the waiting changes.
  EXPECT_EQ(nlohmann::json::parse(ReadAll(File())), nlohmann::json::parse(R"({"MINE": 2})"));
  EXPECT_TRUE(FilesStartingWith(tmp_.path(), Preferences::PENDING_NAME).empty()) << "saved, so gone";
}

TEST_F(PreferencesTest, GamesSavingAtOnceOnOneFolderLoseNoKeyAndNoFile) {
  constexpr int GAMES = 6;
  constexpr int SAVES = 20;
  std::vector<pid_t> games;
  for (int g = 0; g < GAMES; ++g) {
    // Separate processes, because the store is shared within one and could not play several games
    // at once.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      // Each child is one game: it loads the folder and saves its own key again and again.
      bool ok = Preferences::Open(tmp_.path());
      // Each game has a key of its own, so one save overwriting another's would show as a missing
      // or lower number.
      for (int n = 1; n <= SAVES; ++n) Preferences::SetInt("GAME_" + std::to_string(g), n);
      ok = ok && Preferences::Flush() && Preferences::IsPersistent();
      // Leaves at once, without destructors or exit handlers: the child has a copy of the fixture,
      // whose folder the others still use, and must not go on to further tests.
      std::_Exit(ok ? 0 : 1);
    }
    games.push_back(pid);
  }
  for (pid_t pid : games) {
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    // A child ended by a signal has no exit status of its own, so WIFEXITED is asked first.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every save of every game succeeded";
  }
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  for (int g = 0; g < GAMES; ++g) EXPECT_EQ(Preferences::GetInt("GAME_" + std::to_string(g)), SAVES) << g;
  EXPECT_TRUE(FilesStartingWith(tmp_.path(), "prefs.json.corrupt").empty()) << "no good file was moved aside";
  EXPECT_TRUE(FilesStartingWith(tmp_.path(), Preferences::TEMP_NAME).empty());
}

TEST_F(PreferencesTest, AFolderAtTheBackupOrTemporaryNameIsMovedAsideOnceAndSavingGoesOn) {
  for (const char* name : {Preferences::BACKUP_NAME, Preferences::TEMP_NAME}) {
    SCOPED_TRACE(name);
    TestSupport::TempDir dir;
    // A file can't be renamed over a folder, and one that isn't empty can't be removed with a
    // plain rmdir, so the save has to move it out of the way.
    fs::create_directories(dir / name / "inside");
    WriteFile(dir / Preferences::FILE_NAME, R"({"A": 1})");
    log_.Clear();
    ASSERT_TRUE(Preferences::Open(dir.path()));
    Preferences::SetInt("A", 2);
    ASSERT_TRUE(Preferences::Flush());
    Preferences::SetInt("A", 3);
    // The second save needs both names again, and the single warning below shows that nothing was
    // moved a second time.
    ASSERT_TRUE(Preferences::Flush());
    EXPECT_TRUE(Preferences::IsPersistent());
    ASSERT_TRUE(Preferences::Open(dir.path()));
    EXPECT_EQ(Preferences::GetInt("A"), 3);
    const auto aside = FilesStartingWith(dir.path(), std::string(name) + ".corrupt-");
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_TRUE(fs::exists(aside[0] / "inside")) << "what was there is kept";
    EXPECT_EQ(log_.Count(LogLevel::Warning), 1);
    EXPECT_TRUE(log_.Contains(aside[0].string()));
    EXPECT_EQ(log_.Count(LogLevel::Error), 0);
  }
}

TEST_F(PreferencesTest, SomethingOtherThanAFileAtThePreferencesNameIsAClearErrorNotAHang) {
  ASSERT_EQ(::mkfifo(File().c_str(), 0644), 0);
  WriteFile(Backup(), R"({"A": 5})");
  // Nobody writes to the FIFO, so opening it for reading in the usual way would block here.
  // Reaching the next line shows that the kind of file is looked at first.
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_EQ(Preferences::GetInt("A"), 5);
  EXPECT_TRUE(log_.Contains(File().string() + ": not a regular file"));
  EXPECT_EQ(FilesStartingWith(tmp_.path(), "prefs.json.corrupt-").size(), 1u) << "the FIFO is moved aside";
  Preferences::SetInt("A", 6);
  // The change goes to a regular file under the name the FIFO had, and is read back from there.
  ASSERT_TRUE(Preferences::Open(tmp_.path()));
  EXPECT_EQ(Preferences::GetInt("A"), 6);
}

TEST_F(PreferencesTest, AnInMemoryStoreTouchesNoDisk) {
  Preferences::OpenInMemory();
  Preferences::SetInt("A", 1);
  EXPECT_EQ(Preferences::GetInt("A"), 1);
  // An empty path stands for having no folder, and IsPersistent is false although no error has
  // occurred.
  EXPECT_TRUE(Preferences::Folder().empty());
  EXPECT_FALSE(Preferences::IsPersistent());
  EXPECT_EQ(log_.Count(LogLevel::Error), 0);
}

// Restores an environment variable when it goes.
class ScopedEnv {
 public:
  // Keeps the name as a pointer, so it must outlive this object; the callers pass literals. A null
  // value unsets the variable, while an empty string sets it to empty.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    value ? setenv(name, value, 1) : unsetenv(name);
  }
  ~ScopedEnv() { old_ ? setenv(name_, old_->c_str(), 1) : unsetenv(name_); }

 private:
  const char* name_;
  // A copy, since the pointer from getenv may not survive the next setenv. Having no value means
  // the variable was unset, which differs from empty and is restored as such.
  std::optional<std::string> old_;
};

TEST(PreferencesFolder, FollowsXdgDataHomeOnlyWhenItIsAnAbsolutePath) {
  ScopedEnv home("HOME", "/home/player");
  struct Case {
    const char* xdg;
    const char* expect;
  };
  const Case cases[] = {
      {"/data/xdg", "/data/xdg/hintcube"},
      {nullptr, "/home/player/.local/share/hintcube"},
      {"", "/home/player/.local/share/hintcube"},
      {"relative/dir", "/home/player/.local/share/hintcube"},
  };
  for (const auto& c : cases) {
    // Made inside the loop, so each case puts the variable back before the next one sets it. HOME
    // stays fixed for all of them.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    std::string error;
    auto folder = Preferences::DefaultFolder(&error);
    ASSERT_TRUE(folder) << error;
    // The null case needs its own text, because a null pointer can't be printed as a string.
    EXPECT_EQ(*folder, fs::path(c.expect)) << (c.xdg ? c.xdg : "(unset)");
  }
}

TEST(PreferencesFolder, NeverTheFilesystemRoot) {
  ScopedEnv xdg("XDG_DATA_HOME", "");
  ScopedEnv home("HOME", "/");
  std::string error;
  auto folder = Preferences::DefaultFolder(&error);
  // What happens depends on the account the test runs under, so either a folder elsewhere or an
  // explained failure is accepted.
  if (folder) {
    // The account's own home from the password database took over.
    EXPECT_NE(folder->parent_path().parent_path().parent_path(), fs::path("/"));
  } else {
    EXPECT_FALSE(error.empty());
  }
}

}  // namespace
}  // namespace Engine
