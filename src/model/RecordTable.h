// The record table of completed stages: stage name -> seconds of its latest win. Enumerates
// in insertion order (a replaced time keeps its place), which the saved form relies on.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Game::Scripts {

class RecordTable {
 public:
  using Entry = std::pair<std::string, double>;

  bool contains(std::string_view stage) const { return index_.count(std::string(stage)) != 0; }
  std::optional<double> find(std::string_view stage) const {
    auto it = index_.find(std::string(stage));
    if (it == index_.end()) return std::nullopt;
    return entries_[it->second].second;
  }
  // Inserts at the end, or replaces the time in place.
  void Set(std::string_view stage, double seconds) {
    auto [it, inserted] = index_.try_emplace(std::string(stage), entries_.size());
    if (inserted) {
      entries_.emplace_back(std::string(stage), seconds);
    } else {
      entries_[it->second].second = seconds;
    }
  }
  void clear() {
    entries_.clear();
    index_.clear();
  }

  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }

 private:
  std::vector<Entry> entries_;
  std::unordered_map<std::string, std::size_t> index_;
};

}  // namespace Game::Scripts
