// The events an analytics store holds, read back with SQLite, oldest first.
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

namespace TestSupport {

struct AnalyticsEvent {
  std::string name;
  std::string params;  // JSON object text
};

// Another program's database at the store's name: the store cannot use it and keeps it as it is.
inline void MakeForeignDatabase(const std::filesystem::path& database) {
  sqlite3* db = nullptr;
  sqlite3_open(database.string().c_str(), &db);
  sqlite3_exec(db, "CREATE TABLE events(what TEXT)", nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

inline std::vector<AnalyticsEvent> ReadAnalyticsEvents(const std::filesystem::path& database) {
  std::vector<AnalyticsEvent> events;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(database.string().c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return events;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name, params FROM events ORDER BY id", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      auto text = [&](int i) {
        const unsigned char* t = sqlite3_column_text(st, i);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
      };
      events.push_back({text(0), text(1)});
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return events;
}

// The parameters of every event of that name, in order.
inline std::vector<std::string> EventParams(const std::vector<AnalyticsEvent>& events, const std::string& name) {
  std::vector<std::string> out;
  for (const auto& e : events)
    if (e.name == name) out.push_back(e.params);
  return out;
}

}  // namespace TestSupport
