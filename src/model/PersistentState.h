// The shared game state: the chosen stage handed from the menus to the puzzle scene, the
// record table of completed stages (the only part saved, in the preferences store), the
// hint pictures and colours, and the analytics app handle.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "model/RecordTable.h"
#include "model/StageDescription.h"
#include "platform/render/Color.h"

// Only named here: the model holds them for the layers above and never looks inside, so the
// solver and the stage tool link without the engine.
namespace Engine {
class AnalyticsApp;
struct Sprite;
using SpriteRef = std::shared_ptr<const Sprite>;
}  // namespace Engine

namespace Game::Scripts {

class PersistentState {
 public:
  // Preference key of the record table.
  static constexpr const char* COMPLETED_LEVELS = "COMPLETED_LEVELS";
  // Where a stored record text that cannot be read is kept (then "..._2", "..._3", ...), so a
  // save never replaces it unseen.
  static constexpr const char* COMPLETED_LEVELS_UNREADABLE = "COMPLETED_LEVELS_UNREADABLE";
  // Record texts longer than this are not read (they are kept like unreadable ones).
  static constexpr std::size_t MAX_RECORD_TEXT_BYTES = 1024u * 1024u;

  // Preference key of the best time of each stage: {"Table": 42.5, ...}. The record table
  // keeps the latest win's time (stored files rely on that); this keeps the fastest.
  static constexpr const char* BEST_TIMES = "BEST_TIMES";
  static constexpr const char* BEST_TIMES_UNREADABLE = "BEST_TIMES_UNREADABLE";
  // Where "Reset progress" keeps the texts it clears (then "..._2", ...).
  static constexpr const char* COMPLETED_LEVELS_CLEARED = "COMPLETED_LEVELS_CLEARED";
  static constexpr const char* BEST_TIMES_CLEARED = "BEST_TIMES_CLEARED";

  // Preference key of the stars each stage has ever earned: {"Table": [1, 3], ...}, by star
  // number. A game sharing the folder keeps every star either game earned.
  static constexpr const char* STARS = "STARS";
  static constexpr const char* STARS_UNREADABLE = "STARS_UNREADABLE";
  static constexpr const char* STARS_CLEARED = "STARS_CLEARED";
  // The stars of a stage, as bits: won; won without losing a life; won within the par time.
  static constexpr int STAR_WON = 1;
  static constexpr int STAR_NO_LIFE_LOST = 2;
  static constexpr int STAR_WITHIN_PAR = 4;
  static constexpr int MAX_STARS = 3;
  static int CountStars(int stars);
  using StarTable = std::unordered_map<std::string, int>;
  // The stars of a stored text; nothing, with *problem, when it is not such a table.
  static std::optional<StarTable> ParseStars(const std::string& text, std::string* problem);
  static std::string WriteStars(const StarTable& stars);

  std::string Stage;
  int World = 1;
  bool EditMode = false;
  // The tutorial just played to its last line (not skipped): the tutorial world offers the
  // next one, once.
  std::string FinishedTutorial;

  // The stage editor's work while its scene is left for a moment (the author plays the stage,
  // or starts the editor again): shape and hinted rows in editor grid coordinates, the name
  // it is saved under (empty before the first save) and whether it changed since.
  struct EditorWork {
    StageDescription grid;
    std::string name;
    bool unsaved = false;
  };
  std::optional<EditorWork> Editor;
  // The editor's stage as exported, handed to the puzzle scene as it is: the author plays
  // what they made without saving it. Used only while the editor's work is kept and the
  // chosen stage is that work (PlaysEditorStage).
  std::optional<StageDescription> PlayStage;
  bool PlaysEditorStage() const;
  // The key of the chosen stage's record: its name, with the world in front for the
  // player's own stages so that they never share a record with a shipped stage. Empty for a
  // stage that has no name yet.
  std::string RecordKey() const;
  static std::string RecordKeyOf(int world, const std::string& stage);
  RecordTable CompletedLevels;
  std::vector<Engine::SpriteRef> HintSprite;   // entry n pictures the hint number n
  std::vector<Engine::SpriteRef> BreakSprite;  // entry 1: two runs, entry 2: three or more; 0 null
  Engine::Color DisabledHintColor{0.5f, 0.5f, 0.5f, 1.0f};
  Engine::Color HintColor{0.0f, 0.0f, 0.0f, 1.0f};
  // Written by the start-up's worker through PublishAnalyticsApp; read on the main thread only
  // after analyticsReady() has returned true.
  std::shared_ptr<Engine::AnalyticsApp> AnalyticsApp;

  PersistentState();
  PersistentState(const PersistentState&) = delete;
  PersistentState& operator=(const PersistentState&) = delete;

  // The one instance of the run, made on first use with the values stored with the asset
  // (sprites, colours) and its record table loaded.
  static std::shared_ptr<PersistentState> Shared();
  // Forgets the shared instance (tests, world teardown); the next Shared() makes a new one.
  static void ResetShared();
  // The values stored with the asset: the built-in hint and run-marker pictures.
  void ApplyStoredValues();

  // Fills CompletedLevels from the preferences store.
  void LoadState();
  // Stores the time of the stage's latest win and saves the table.
  void SetLevelRecord(std::string_view stage, double seconds);
  // Writes the whole table to the preferences store; its save takes in the records that other
  // games on the same data folder have saved meanwhile (a stage won here since the last save
  // keeps this game's time: it is the later win).
  void SaveLevelRecordState();

  // Brings the tables up to what the store holds once a save has merged other games' wins in
  // (done before every win; the menus call it to show them).
  void TakeInStoredTables();

  // The fastest win of a stage, if it has one.
  std::optional<double> BestTime(std::string_view stage) const;
  // Fills the best times from the preferences store (done by Shared()).
  void LoadBestTimes();

  // The stars a stage has ever earned (bits as above). A stage won before stars were kept
  // has at least the first.
  int Stars(std::string_view stage) const;
  // Adds the stars of a win to the stage's and saves them; the store's merge rule keeps those
  // other games have saved meanwhile.
  void KeepStars(std::string_view stage, int stars);
  // Fills the stars from the preferences store (done by Shared()).
  void LoadStars();
  // Forgets every record, best time, star and stage in progress. The texts they were stored as are
  // kept aside under COMPLETED_LEVELS_CLEARED, BEST_TIMES_CLEARED and STARS_CLEARED, and the stages in progress
  // in the data folder's progress.cleared-STAMP, so a reset by mistake can be undone by hand.
  void ClearRecords();
  // The saved form of the table: {"LevelProgress":[{"Key":..,"Value":..}]}, entries in the
  // reverse of enumeration order.
  std::string SavedForm() const;

  // Worker thread: sets AnalyticsApp, then raises the ready flag (release).
  void PublishAnalyticsApp(std::shared_ptr<Engine::AnalyticsApp> app);
  // Main thread: true once AnalyticsApp has been published (acquire).
  bool analyticsReady() const { return analyticsReady_.load(std::memory_order_acquire); }

 private:
  // Keeps seconds as the stage's best time when it is faster (or the first), and saves.
  void KeepBestTime(std::string_view stage, double seconds);
  void SaveBestTimes();
  void KeepProgressAside();

  std::atomic<bool> analyticsReady_{false};
  RecordTable bestTimes_;
  StarTable stars_;
  // The texts this game last read or wrote, to see when a save brought in other games' entries.
  std::string recordsText_, bestTimesText_;
};

}  // namespace Game::Scripts
