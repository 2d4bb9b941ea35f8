// The key-value preferences store: one JSON file (prefs.json) in the user's data folder.
// Integers and texts are what the game reads and writes; a value of any other JSON kind is kept
// as it was read and written back unchanged. Every change is saved soon after, atomically, on
// a thread of the store's own, so no frame ever waits on the disk or on another game; a damaged
// file is moved aside and kept, and the previous good file (prefs.json.bak) is used instead.
// A save that fails (a full disk) keeps its changes and is tried again at the next change and
// on Flush, so what failed reaches the file once it can.
//
// Several games may share one data folder. A save takes an advisory lock on the folder
// (prefs.lock), reads what the others saved, puts this game's changed keys over it (the last
// write of a key wins, unless the key has a merge rule) and writes through a temporary file of
// its own. While the lock cannot be had the changes wait; nothing is ever written without it.
#pragma once

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
  // Changes a run could not save before it ended (another game held the lock): this name, a
  // dash and a unique suffix; the next run on the folder saves them.
  static constexpr const char* PENDING_NAME = "prefs.json.pending";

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
  // False without a folder, and while the latest save has failed (its changes wait in memory).
  static bool IsPersistent();

  // A key that holds a value of the other kind reads as absent.
  static int GetInt(std::string_view key, int defaultValue = 0);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static bool HasKey(std::string_view key);
  // The value as text whatever its kind: a text as it is, an integer in decimal, any other
  // JSON value as its JSON text; nothing when the key is absent.
  static std::optional<std::string> GetText(std::string_view key);
  static void SetInt(std::string_view key, int value);
  static void SetString(std::string_view key, std::string_view value);
  static void DeleteKey(std::string_view key);

  // How a key changed by this game is put over what the folder holds when it is saved. The
  // rule sees the value's text as stored now, as this game last read or wrote it (`base`), and
  // as this game has it (`mine`), each none when absent, and sets `result` (none deletes the
  // key). Texts it must not lose (stored text it cannot read) go into `keep`: each is saved
  // under the first free key of `name`, `name`_2, ... (or the one already holding it). Runs
  // on the store's thread, with the lock held: it may only look at what it is given.
  struct Merge {
    std::optional<std::string> stored, base, mine;
    std::optional<std::string> result;
    std::vector<std::pair<std::string, std::string>> keep;
  };
  using MergeRule = std::function<void(Merge&)>;
  static void SetMergeRule(std::string_view key, MergeRule rule);
  // Sets a text that replaces what the folder holds at the next save, whatever the key's merge
  // rule (a reset of what every game has). The stored text it replaces is kept like a rule's
  // `keep`, under `keepStoredAs` (and its numbered followers).
  static void ReplaceString(std::string_view key, std::string_view value, std::string_view keepStoredAs);

  // Saves what is waiting now (again, after a failed save) and waits until it is on disk, or
  // until `wait` has passed (another game holds the lock). False when changes remain unsaved.
  static bool Flush(std::chrono::milliseconds wait = std::chrono::milliseconds(10000));
  // Flush with a short wait; then stops the store's thread. What stays unsaved (another game
  // holds the lock) is left in a file of its own for the next run to save, and said in the log.
  // For the end of a run.
  static void Close();

  // How long Close waits for another game's lock before the run ends without its changes.
  static constexpr int LOCK_WAIT_MS = 2000;

  // The largest preferences file that is read; a bigger one counts as damaged, and a save that
  // would write one is refused.
  static constexpr std::size_t MAX_FILE_BYTES = 4u * 1024u * 1024u;

  // Tests only: called at each stage of a save (on the store's thread); returning false stops
  // the save right there, as a crash would (no clean-up, no log, nothing tried again), leaving
  // the values in memory.
  using WriteFaultHook = std::function<bool(WriteStage)>;
  static void SetWriteFaultHook(WriteFaultHook hook);
};

}  // namespace Engine
