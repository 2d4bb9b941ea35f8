// The key-value preferences store: integers and texts in one JSON file (prefs.json) in the
// user's data folder. Every Set saves at once, atomically; a damaged file is moved aside and
// kept, and the previous good file (prefs.json.bak) is used instead. When the folder cannot be
// written the store logs one error and goes on with the values in memory.
//
// Several games may share one data folder. A save takes an advisory lock on the folder
// (prefs.lock), reads what the others saved, puts this game's changed keys over it (the last
// write of a key wins) and writes through a temporary file of its own, so no save ever replaces
// another game's keys or half-writes a file that another is about to rename.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

// The steps of a save, in order, at which a test hook may stop it.
enum class WriteStage {
  TempWritten,  // the new content is in the temporary file, flushed; nothing renamed yet
  BackupKept,   // the old file is also prefs.json.bak now; the new one is not yet in place
  Renamed,      // the new file is in place; the folder is not yet flushed
};

class Preferences {
 public:
  static constexpr const char* FILE_NAME = "prefs.json";
  static constexpr const char* BACKUP_NAME = "prefs.json.bak";
  // Temporary files are this name, a dash and a unique suffix.
  static constexpr const char* TEMP_NAME = "prefs.json.tmp";
  static constexpr const char* LOCK_NAME = "prefs.lock";

  // $XDG_DATA_HOME/hintcube, else $HOME/.local/share/hintcube (an empty or relative
  // XDG_DATA_HOME is ignored); nothing, with *error set, when there is no usable HOME either.
  static std::optional<std::filesystem::path> DefaultFolder(std::string* error);

  // Drops what is in memory and loads the store of `folder` (made if missing). Returns false
  // when the store can only live in memory (the reason is logged as an error).
  static bool Open(const std::filesystem::path& folder);
  // Open(DefaultFolder()), or memory only with a logged error when there is no folder.
  static bool OpenDefault();
  // An empty store that never touches the disk.
  static void OpenInMemory();

  // The folder of the open store; empty when in memory only.
  static std::filesystem::path Folder();
  // False once the store has given up on its folder (or never had one).
  static bool IsPersistent();

  // A key that holds a value of the other kind reads as absent.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  // The value as text whatever its kind: a text as it is, an integer in decimal; nothing when
  // the key is absent.
  static std::optional<std::string> GetText(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);

  // Holds the data folder's lock while it lives, for a read-change-write of a value that other
  // games may also change (the record table): taking it brings the values in memory up to what
  // the folder holds (this game's unsaved changes stay on top), and no other game saves until
  // it goes. Saves inside it take the lock again without waiting. Main thread.
  class FolderLock {
   public:
    FolderLock();
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

   private:
    bool holding_ = false;
  };

  // How long a save waits for another game's lock before it goes on without it (a game stopped
  // in a debugger must not hang every other one).
  static constexpr int LOCK_WAIT_MS = 2000;

  // The largest preferences file that is read; a bigger one counts as damaged, and a save that
  // would write one is refused.
  static constexpr std::size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

  // Tests only: called at each stage of a save; returning false stops the save right there,
  // as a crash would (no clean-up, no log), leaving the values in memory.
  using WriteFaultHook = std::function<bool(WriteStage)>;
  static void SetWriteFaultHook(WriteFaultHook hook);
};

}  // namespace Engine
