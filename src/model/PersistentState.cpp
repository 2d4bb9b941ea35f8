#include "model/PersistentState.h"

#include "model/UserStages.h"

#include <cmath>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "model/RecordMerge.h"
#include "model/StageProgressFile.h"
#include "platform/io/DataFolder.h"
#include "platform/io/SafeFile.h"

#include "platform/io/Json.h"
#include "platform/io/Log.h"
#include "platform/io/Preferences.h"
#include "platform/render/Sprite.h"

namespace Game::Scripts {
namespace {

using nlohmann::json;
namespace Json = Engine::Json;
using Engine::Log;
using Engine::Preferences;

// Hint numbers 0..MAX_STAGE_SIZE have a picture: no row holds more object cells.
constexpr int HINT_PICTURES = 21;

// The slot is returned by reference so that Shared can fill it and ResetShared can empty it; as a
// function-local static it exists from the first call on.
std::shared_ptr<PersistentState>& SharedSlot() {
  static std::shared_ptr<PersistentState> shared;
  return shared;
}

Engine::SpriteRef BuiltIn(std::string name) { return std::make_shared<const Engine::Sprite>(Engine::Sprite{std::move(name), ""}); }

// Keeps a text under a key of its own before any save replaces it: the first free one of
// base, base_2, base_3 ..., or the one already holding it.
std::string KeepAside(const std::string& base, const std::string& text) {
  // Nothing already kept is overwritten. With A under base and B under base_2, keeping B again
  // returns base_2, while keeping C goes on to write base_3. So a damaged text met at loading and
  // again at the next save takes up one key, not two.
  for (int n = 1;; ++n) {
    std::string key = n == 1 ? base : base + "_" + std::to_string(n);
    if (!Preferences::HasKey(key)) {
      Preferences::SetString(key, text);
      return key;
    }
    if (Preferences::GetString(key) == text) return key;
  }
}

std::string KeepUnreadable(const std::string& text) { return KeepAside(PersistentState::COMPLETED_LEVELS_UNREADABLE, text); }

// Every game on the folder saves these tables whole; the rules keep each one's wins.
void RegisterMergeRules() {
  static std::once_flag once;
  std::call_once(once, [] {
    Preferences::SetMergeRule(PersistentState::COMPLETED_LEVELS,
                              TableMergeRule(TableForm::LevelProgress, TableCombine::Mine,
                                             PersistentState::COMPLETED_LEVELS_UNREADABLE));
    Preferences::SetMergeRule(PersistentState::BEST_TIMES, TableMergeRule(TableForm::Object, TableCombine::Smaller,
                                                                          PersistentState::BEST_TIMES_UNREADABLE));
    // A star is kept once any game has earned it; the stars this game added since it last
    // read or wrote the table go over what the folder holds (so a reset elsewhere stays one).
    Preferences::SetMergeRule(PersistentState::STARS, [](Preferences::Merge& m) {
      using Table = PersistentState::StarTable;
      std::string problem;
      auto read = [&](const std::optional<std::string>& text) { return text ? PersistentState::ParseStars(*text, &problem) : Table{}; };
      const std::optional<Table> mine = read(m.mine), base = read(m.base);
      std::optional<Table> stored = read(m.stored);
      if (!stored) {
        m.keep.emplace_back(PersistentState::STARS_UNREADABLE, *m.stored);
        stored = Table{};
      }
      Table result = *stored;
      if (mine)
        for (const auto& [stage, bits] : *mine) {
          const int before = base && base->contains(stage) ? base->at(stage) : 0;
          if (const int added = bits & ~before) result[stage] |= added;
        }
      m.result = PersistentState::WriteStars(result);
    });
  });
}

}  // namespace

std::shared_ptr<PersistentState> PersistentState::Shared() {
  auto& shared = SharedSlot();
  if (!shared) {
    shared = std::make_shared<PersistentState>();
    shared->ApplyStoredValues();
    shared->LoadState();
    shared->LoadBestTimes();
    shared->LoadStars();
  }
  return shared;
}

// Drops only the slot's own reference: whoever still holds the old pointer goes on using the old
// object, while the next Shared() loads a new one from the preferences.
void PersistentState::ResetShared() { SharedSlot().reset(); }

void PersistentState::ApplyStoredValues() {
  HintSprite.clear();
  // The index is the hint number, 0 to 20, so the pictures must be added in order, and to an
  // emptied list.
  for (int n = 0; n < HINT_PICTURES; ++n) HintSprite.push_back(BuiltIn("HintNumber" + std::to_string(n)));
  // Entry 0 would mark a single run, which shows no marker.
  BreakSprite = {nullptr, BuiltIn("RunMarkerTwo"), BuiltIn("RunMarkerMany")};
  DisabledHintColor = {0.5f, 0.5f, 0.5f, 1.0f};
  HintColor = {0.0f, 0.0f, 0.0f, 1.0f};
}

PersistentState::PersistentState() { RegisterMergeRules(); }

void PersistentState::LoadState() {
  // A value of the wrong kind (an integer) is read as its text, so it is kept like any other
  // unreadable text rather than replaced unseen.
  std::string text = Preferences::GetText(COMPLETED_LEVELS).value_or("{}");
  Log::Info("Loading Save: " + text);

  // Whatever cannot be read is kept aside first, so the next save loses it only visibly.
  auto keep = [&](const std::string& problem) {
    std::string key = KeepUnreadable(text);
    Log::Error("Loading Save: " + problem + "; the stored text is kept under the preference key '" + key + "'");
  };

  Json::Limits limits;
  limits.maxBytes = MAX_RECORD_TEXT_BYTES;
  limits.maxDepth = 4;
  auto parsed = Json::ParseUntrusted(text, COMPLETED_LEVELS, limits);
  recordsText_ = text;
  if (!parsed) return keep(parsed.error + "; no records are loaded");
  if (!parsed.value.is_object()) return keep(std::string(COMPLETED_LEVELS) + ": not a JSON object; no records are loaded");
  auto progress = parsed.value.find("LevelProgress");
  if (progress == parsed.value.end() || progress->is_null()) return;
  if (!progress->is_array()) {
    return keep(std::string(COMPLETED_LEVELS) + ": 'LevelProgress' is not an array; no records are loaded");
  }

  bool skipped = false;
  for (std::size_t i = 0; i < progress->size(); ++i) {
    const json& entry = (*progress)[i];
    std::string what = std::string(COMPLETED_LEVELS) + ": LevelProgress[" + std::to_string(i) + "]";
    std::string problem;
    std::optional<std::string> key;
    std::optional<double> value;
    if (Json::IsObject(entry, "the entry", &problem) && (key = Json::GetText(entry, "Key", &problem)) &&
        (value = Json::GetNumber(entry, "Value", &problem))) {
      if (CompletedLevels.contains(*key)) {
        Log::Warning(what + ": stage '" + *key + "' is listed again; this later time is kept");
      }
      CompletedLevels.Set(*key, *value);
    } else {
      Log::Warning(what + " is skipped: " + problem);
      skipped = true;
    }
  }
  if (skipped) keep("some records could not be read");
  recordsText_ = text;
}

void PersistentState::SetLevelRecord(std::string_view stage, double seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0) {
    Log::Error("Saving data: a time of " + std::to_string(seconds) + " s for '" + std::string(stage) + "' is not recorded");
    return;
  }
  TakeInStoredTables();
  CompletedLevels.Set(stage, seconds);
  SaveLevelRecordState();
  KeepBestTime(stage, seconds);
}

void PersistentState::TakeInStoredTables() {
  // What this game last read or wrote, unless a save merged other games' entries in since.
  const std::optional<std::string> records = Preferences::GetText(COMPLETED_LEVELS);
  if (records && *records != recordsText_) {
    if (auto table = ParseTable(TableForm::LevelProgress, *records)) {
      // Stored last-first: reading them in reverse keeps the saved order.
      CompletedLevels.clear();
      std::vector<RecordTable::Entry> entries(table->begin(), table->end());
      for (auto it = entries.rbegin(); it != entries.rend(); ++it) CompletedLevels.Set(it->first, it->second);
      recordsText_ = *records;
    }
  }
  const std::optional<std::string> best = Preferences::GetText(BEST_TIMES);
  if (best && *best != bestTimesText_) {
    if (auto table = ParseTable(TableForm::Object, *best)) {
      bestTimes_ = *table;
      bestTimesText_ = *best;
    }
  }
}

std::optional<double> PersistentState::BestTime(std::string_view stage) const { return bestTimes_.find(stage); }

void PersistentState::LoadBestTimes() {
  bestTimes_.clear();
  if (!Preferences::HasKey(BEST_TIMES)) return;
  // Any kind the store keeps is read as its text, so a value of the wrong kind is kept aside
  // like an unreadable text rather than replaced unseen.
  const std::string text = Preferences::GetText(BEST_TIMES).value_or("{}");
  bestTimesText_ = text;
  Json::Limits limits;
  limits.maxBytes = MAX_RECORD_TEXT_BYTES;
  limits.maxDepth = 2;
  auto parsed = Json::ParseUntrusted(text, BEST_TIMES, limits);
  std::string problem = parsed ? "" : parsed.error;
  if (parsed && !parsed.value.is_object()) problem = std::string(BEST_TIMES) + ": not a JSON object";
  if (problem.empty()) {
    for (const auto& [stage, value] : parsed.value.items()) {
      if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() < 0.0) {
        problem = std::string(BEST_TIMES) + ": the time of '" + stage + "' is not a number of seconds";
        continue;
      }
      bestTimes_.Set(stage, value.get<double>());
    }
  }
  if (!problem.empty()) {
    const std::string key = KeepAside(BEST_TIMES_UNREADABLE, text);
    Log::Error("Loading best times: " + problem + "; the stored text is kept under the preference key '" + key + "'");
  }
}

void PersistentState::KeepBestTime(std::string_view stage, double seconds) {
  const std::optional<double> best = bestTimes_.find(stage);
  // An equal or slower time changes nothing and writes nothing: with a best of 40, a 45 is ignored
  // and a 38 is stored. A stage without a best time takes whatever comes first.
  if (best && *best <= seconds) return;
  bestTimes_.Set(stage, seconds);
  SaveBestTimes();
}

void PersistentState::SaveBestTimes() {
  bestTimesText_ = WriteTable(TableForm::Object, bestTimes_);
  Preferences::SetString(BEST_TIMES, bestTimesText_);
}

int PersistentState::CountStars(int stars) {
  return ((stars & STAR_WON) ? 1 : 0) + ((stars & STAR_NO_LIFE_LOST) ? 1 : 0) + ((stars & STAR_WITHIN_PAR) ? 1 : 0);
}

int PersistentState::Stars(std::string_view stage) const {
  auto it = stars_.find(std::string(stage));
  const int kept = it == stars_.end() ? 0 : it->second;
  return kept | (CompletedLevels.contains(stage) ? STAR_WON : 0);
}

std::optional<PersistentState::StarTable> PersistentState::ParseStars(const std::string& text, std::string* problem) {
  StarTable stars;
  Json::Limits limits;
  limits.maxBytes = MAX_RECORD_TEXT_BYTES;
  limits.maxDepth = 3;
  auto parsed = Json::ParseUntrusted(text, STARS, limits);
  if (!parsed) {
    *problem = parsed.error;
    return std::nullopt;
  }
  if (!parsed.value.is_object()) {
    *problem = std::string(STARS) + ": not a JSON object";
    return std::nullopt;
  }
  for (const auto& [stage, list] : parsed.value.items()) {
    int bits = 0;
    bool good = list.is_array();
    if (good)
      for (const json& star : list) {
        if (!star.is_number_integer() || star.get<long long>() < 1 || star.get<long long>() > MAX_STARS) {
          good = false;
          break;
        }
        bits |= 1 << (star.get<int>() - 1);
      }
    if (!good) {
      *problem = std::string(STARS) + ": the stars of '" + stage + "' are not a list of star numbers 1 to 3";
      return std::nullopt;
    }
    stars[stage] = bits;
  }
  return stars;
}

std::string PersistentState::WriteStars(const StarTable& stars) {
  // Sorted by name, so the stored text does not change with the order of the map.
  std::map<std::string, int> sorted(stars.begin(), stars.end());
  json object = json::object();
  for (const auto& [name, bits] : sorted) {
    json list = json::array();
    for (int star = 1; star <= MAX_STARS; ++star)
      if (bits & (1 << (star - 1))) list.push_back(star);
    object[name] = list;
  }
  return object.dump(-1, ' ', false, json::error_handler_t::replace);
}

void PersistentState::LoadStars() {
  stars_.clear();
  const auto text = Preferences::GetText(STARS);
  if (!text) return;
  std::string problem;
  if (auto stored = ParseStars(*text, &problem)) {
    stars_ = std::move(*stored);
    return;
  }
  const std::string key = KeepAside(STARS_UNREADABLE, *text);
  Log::Error("Loading stars: " + problem + "; the stored text is kept under the preference key '" + key + "'");
}

void PersistentState::KeepStars(std::string_view stage, int stars) {
  stars_[std::string(stage)] |= stars;
  Preferences::SetString(STARS, WriteStars(stars_));
}

void PersistentState::ClearRecords() {
  if (Preferences::HasKey(COMPLETED_LEVELS)) {
    const std::string key = KeepAside(COMPLETED_LEVELS_CLEARED, *Preferences::GetText(COMPLETED_LEVELS));
    Log::Info("Reset progress: the records are kept under the preference key '" + key + "'");
  }
  if (Preferences::HasKey(BEST_TIMES)) KeepAside(BEST_TIMES_CLEARED, *Preferences::GetText(BEST_TIMES));
  CompletedLevels.clear();
  bestTimes_.clear();
  recordsText_ = SavedForm();
  bestTimesText_ = WriteTable(TableForm::Object, bestTimes_);
  Log::Info("Saving data: " + recordsText_);
  // A reset replaces what every game on the folder saved, not only what this one knows; what
  // the others saved since is kept aside too.
  Preferences::ReplaceString(COMPLETED_LEVELS, recordsText_, COMPLETED_LEVELS_CLEARED);
  Preferences::ReplaceString(BEST_TIMES, bestTimesText_, BEST_TIMES_CLEARED);
  stars_.clear();
  Preferences::ReplaceString(STARS, WriteStars(stars_), STARS_CLEARED);
  KeepProgressAside();
}

void PersistentState::KeepProgressAside() {
  const std::filesystem::path folder = Preferences::Folder();
  std::error_code ec;
  if (folder.empty() || !std::filesystem::exists(std::filesystem::symlink_status(folder / PROGRESS_FOLDER, ec))) return;
  Engine::FileWriter::Flush();  // a save of a stage may still be on its way
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y%m%dT%H%M%SZ", &utc);
  std::string error;
  if (auto aside = Engine::KeepAsideBeneath(folder, PROGRESS_FOLDER, std::string(".cleared-") + stamp, &error)) {
    Log::Info("Reset progress: the stages in progress are kept in " + (folder / *aside).string());
  } else {
    Log::Error("Reset progress: " + error + "; the stages in progress stay");
  }
}

std::string PersistentState::SavedForm() const {
  // Entries go from the last element backwards: the first enumerated ends up last.
  std::vector<const RecordTable::Entry*> entries;
  // The pointers refer to entries of CompletedLevels, so the table must not change until the text
  // is built.
  for (const auto& entry : CompletedLevels) entries.push_back(&entry);
  std::string text = "{\"LevelProgress\":[";
  for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
    if (it != entries.rbegin()) text += ",";
    // nlohmann writes the shortest text that reads back as the same double.
    text += "{\"Key\":" + json((*it)->first).dump(-1, ' ', false, json::error_handler_t::replace) +
            ",\"Value\":" + json((*it)->second).dump() + "}";
  }
  return text + "]}";
}

void PersistentState::SaveLevelRecordState() {
  // The store's merge rule takes in what other games saved meanwhile.
  recordsText_ = SavedForm();
  Log::Info("Saving data: " + recordsText_);
  Preferences::SetString(COMPLETED_LEVELS, recordsText_);
}

void PersistentState::PublishAnalyticsApp(std::shared_ptr<Engine::AnalyticsApp> app) {
  AnalyticsApp = std::move(app);
  // The pointer is set before the flag is released, so a thread that sees true through an
  // acquiring load also sees the finished pointer.
  analyticsReady_.store(true, std::memory_order_release);
}

bool PersistentState::PlaysEditorStage() const {
  // Editor is tested before its name is read; the match is by name, within the user world only.
  return !EditMode && Editor && PlayStage && World == USER_WORLD && Stage == Editor->name;
}

std::string PersistentState::RecordKey() const { return RecordKeyOf(World, Stage); }

std::string PersistentState::RecordKeyOf(int world, const std::string& stage) {
  if (stage.empty()) return "";
  // The prefix keeps a user's stage apart from a stage of the same name elsewhere: if USER_WORLD
  // were 9, "Cat" would become "World_9/Cat". Other worlds use the bare name, so equal names there
  // share one record.
  if (world == USER_WORLD) return "World_" + std::to_string(USER_WORLD) + "/" + stage;
  return stage;
}

}  // namespace Game::Scripts
