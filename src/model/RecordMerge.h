// Merge rules for the tables of stage -> number that every game on a data folder saves (latest
// win, best time, and the like): a save puts this game's own changes over what the others
// saved, so no game's win is lost, and an entry this game merely remembers gives way to what
// the folder holds now (a reset by another game stays a reset).
#pragma once

#include <optional>
#include <string>

#include "model/RecordTable.h"
#include "platform/io/Preferences.h"

namespace Game::Scripts {

// How a table is written: {"LevelProgress":[{"Key":..,"Value":..}]} (the record table) or a
// plain object {"Table": 42.5}.
enum class TableForm { LevelProgress, Object };

// Which number an entry keeps when this game changed it and the folder also holds one.
enum class TableCombine { Mine, Smaller, Larger };

// The entries of a table text in their written order; nothing when it is not such a table.
std::optional<RecordTable> ParseTable(TableForm form, const std::string& text);
// The text of a table, entries in their order.
std::string WriteTable(TableForm form, const RecordTable& table);

// The rule for a key holding such a table. An entry this game added or changed since it last
// read or wrote the key goes over the folder's (by `combine`), one it removed is removed, and
// every other entry is what the folder holds. Stored text that is not a table is kept under
// `keepUnreadableAs` and this game's table saved.
Engine::Preferences::MergeRule TableMergeRule(TableForm form, TableCombine combine, std::string keepUnreadableAs);

}  // namespace Game::Scripts
