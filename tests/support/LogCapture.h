// Collects the log lines written while it lives (and keeps them off standard error).
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/io/Log.h"

namespace TestSupport {

// Registers a sink with the engine's log on construction and removes it on destruction, so it
// stores the lines the log passes on between the two. Standard error is switched off for that span
// and switched on at the end, whatever its state was before. The query methods read one shared
// list in order of arrival, and Clear empties it without ending the capture.
class LogCapture {
 public:
  LogCapture() {
    Engine::Log::SetStderrEnabled(false);
    // The line arrives as a view, so its text is copied here to stay valid after the call.
    id_ = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view line) {
      lines_.emplace_back(level, std::string(line));
    });
  }
  ~LogCapture() {
    Engine::Log::RemoveSink(id_);
    Engine::Log::SetStderrEnabled(true);
  }
  // The sink keeps this object's address, so a copy would receive no lines of its own and its
  // destructor would remove the same sink a second time.
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<std::string> Lines() const {
    std::vector<std::string> out;
    for (const auto& [level, line] : lines_) out.push_back(line);
    return out;
  }
  std::vector<std::string> Lines(Engine::LogLevel level) const {
    std::vector<std::string> out;
    for (const auto& [l, line] : lines_)
      if (l == level) out.push_back(line);
    return out;
  }
  // True when some line contains `part`.
  bool Contains(std::string_view part) const {
    return std::any_of(lines_.begin(), lines_.end(),
                       [&](const auto& entry) { return entry.second.find(part) != std::string::npos; });
  }
  int Count(Engine::LogLevel level) const {
    return static_cast<int>(std::count_if(lines_.begin(), lines_.end(), [&](const auto& e) { return e.first == level; }));
  }
  void Clear() { lines_.clear(); }
  // Every line, one per line (for failure messages).
  std::string Text() const {
    std::string text;
    for (const auto& [level, line] : lines_) text += line + "\n";
    return text;
  }

 private:
  int id_ = 0;
  std::vector<std::pair<Engine::LogLevel, std::string>> lines_;
};

}  // namespace TestSupport
