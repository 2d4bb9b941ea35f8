#include "model/RecordMerge.h"

#include <algorithm>
#include <cmath>

#include "platform/io/Json.h"

namespace Game::Scripts {
namespace {

using nlohmann::json;

constexpr std::size_t MAX_TABLE_BYTES = 1024u * 1024u;

std::string Number(double value) { return json(value).dump(); }
std::string Key(const std::string& key) { return json(key).dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace

std::optional<RecordTable> ParseTable(TableForm form, const std::string& text) {
  Engine::Json::Limits limits;
  limits.maxBytes = MAX_TABLE_BYTES;
  limits.maxDepth = 4;
  auto parsed = Engine::Json::ParseUntrusted(text, "table", limits);
  if (!parsed || !parsed.value.is_object()) return std::nullopt;
  RecordTable table;
  if (form == TableForm::Object) {
    for (const auto& [key, value] : parsed.value.items()) {
      if (!value.is_number() || !std::isfinite(value.get<double>())) return std::nullopt;
      table.Set(key, value.get<double>());
    }
    return table;
  }
  auto progress = parsed.value.find("LevelProgress");
  if (progress == parsed.value.end() || progress->is_null()) return table;
  if (!progress->is_array()) return std::nullopt;
  for (const json& entry : *progress) {
    if (!entry.is_object()) return std::nullopt;
    auto key = entry.find("Key");
    auto value = entry.find("Value");
    if (key == entry.end() || value == entry.end() || !key->is_string() || !value->is_number() ||
        !std::isfinite(value->get<double>())) {
      return std::nullopt;
    }
    table.Set(key->get<std::string>(), value->get<double>());
  }
  return table;
}

std::string WriteTable(TableForm form, const RecordTable& table) {
  std::string text = form == TableForm::Object ? "{" : "{\"LevelProgress\":[";
  bool first = true;
  for (const auto& [key, value] : table) {
    if (!first) text += ",";
    first = false;
    if (form == TableForm::Object) {
      text += Key(key) + ":" + Number(value);
    } else {
      text += "{\"Key\":" + Key(key) + ",\"Value\":" + Number(value) + "}";
    }
  }
  return text + (form == TableForm::Object ? "}" : "]}");
}

Engine::Preferences::MergeRule TableMergeRule(TableForm form, TableCombine combine, std::string keepUnreadableAs) {
  return [form, combine, keepUnreadableAs](Engine::Preferences::Merge& merge) {
    if (!merge.mine || !merge.stored) return;  // a delete, or nothing stored to merge with
    const std::optional<RecordTable> mine = ParseTable(form, *merge.mine);
    if (!mine) return;
    const std::optional<RecordTable> stored = ParseTable(form, *merge.stored);
    if (!stored) {
      // Unless this game has seen it already (and kept it when it loaded it).
      if (merge.stored != merge.base) merge.keep.emplace_back(keepUnreadableAs, *merge.stored);
      return;
    }
    const std::optional<RecordTable> base = merge.base ? ParseTable(form, *merge.base) : std::nullopt;
    auto changedHere = [&](const std::string& key, double value) {
      const std::optional<double> was = base ? base->find(key) : std::nullopt;
      return !was || *was != value;
    };
    // The folder's own entries first, then this game's, each in its order. An entry this
    // game's table lacks is kept: no game takes single entries out (a reset replaces the whole
    // text), and a table taken in just before a save merged another game's entry into the
    // store lacks that entry without meaning to remove it.
    RecordTable result;
    for (const auto& [key, value] : *stored) {
      if (!mine->contains(key)) result.Set(key, value);
    }
    for (const auto& [key, value] : *mine) {
      const std::optional<double> theirs = stored->find(key);
      if (!changedHere(key, value)) {
        if (theirs) result.Set(key, *theirs);
        continue;
      }
      double kept = value;
      if (theirs && combine == TableCombine::Smaller) kept = std::min(kept, *theirs);
      if (theirs && combine == TableCombine::Larger) kept = std::max(kept, *theirs);
      result.Set(key, kept);
    }
    // Nothing of the others' to add: this game's text stays as it wrote it.
    if (!std::equal(result.begin(), result.end(), mine->begin(), mine->end())) merge.result = WriteTable(form, result);
  };
}

}  // namespace Game::Scripts
