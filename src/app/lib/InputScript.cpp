// Reading input scripts: text in, actions out, nothing of the engine (the fuzz target builds
// this file on its own). ScriptPlayer.cpp plays them.
#include "app/lib/InputScript.h"

#include <charconv>
#include <cmath>

#include "platform/RegularFile.h"

namespace Game::App {

namespace {

using Kind = ScriptAction::Kind;

// Splits a line into words; a double-quoted word may hold spaces; `#` outside quotes ends it.
bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* problem) {
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        *problem = "unterminated quoted text";
        return false;
      }
      words->emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
    words->emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

bool ToInt(const std::string& s, int* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

bool ToFloat(const std::string& s, float* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end && std::isfinite(*out);
}

struct CommandShape {
  const char* name;
  Kind kind;
  int args;
  const char* usage;
};

constexpr CommandShape COMMANDS[] = {
    {"wait", Kind::Wait, 1, "wait FRAMES"},
    {"tap", Kind::Tap, 2, "tap X Y"},
    {"drag", Kind::Drag, 5, "drag X0 Y0 X1 Y1 FRAMES"},
    {"pinch", Kind::Pinch, 2, "pinch FACTOR FRAMES"},
    {"wheel", Kind::Wheel, 1, "wheel NOTCHES"},
    {"key", Kind::Key, 1, "key escape"},
    {"tap-ui", Kind::TapUi, 1, "tap-ui NAME"},
    {"tap-block", Kind::TapBlock, 3, "tap-block X Y Z"},
    {"screenshot", Kind::Screenshot, 1, "screenshot PATH"},
    {"expect-log", Kind::ExpectLog, 1, "expect-log \"TEXT\""},
    {"quit", Kind::Quit, 0, "quit"},
};

// One action from the words of a line, or a problem.
std::optional<ScriptAction> ParseAction(const std::vector<std::string>& w, std::string* problem) {
  const CommandShape* shape = nullptr;
  for (const CommandShape& c : COMMANDS)
    if (w[0] == c.name) shape = &c;
  if (!shape) {
    *problem = "unknown action '" + w[0] + "'";
    return std::nullopt;
  }
  if (static_cast<int>(w.size()) - 1 != shape->args) {
    *problem = "expected '" + std::string(shape->usage) + "'";
    return std::nullopt;
  }
  ScriptAction a;
  a.kind = shape->kind;
  auto bad = [&](const std::string& what) {
    *problem = what + " in '" + std::string(shape->usage) + "'";
    return std::nullopt;
  };
  switch (a.kind) {
    case Kind::Wait:
      if (!ToInt(w[1], &a.frames) || a.frames < 0) return bad("a frame count of 0 or more expected");
      break;
    case Kind::Tap:
      if (!ToFloat(w[1], &a.from.x) || !ToFloat(w[2], &a.from.y)) return bad("numbers expected");
      break;
    case Kind::Drag:
      if (!ToFloat(w[1], &a.from.x) || !ToFloat(w[2], &a.from.y) || !ToFloat(w[3], &a.to.x) ||
          !ToFloat(w[4], &a.to.y))
        return bad("numbers expected");
      if (!ToInt(w[5], &a.frames) || a.frames < 1) return bad("a frame count of 1 or more expected");
      break;
    case Kind::Pinch:
      if (!ToFloat(w[1], &a.amount) || a.amount <= 0.0f) return bad("a factor above 0 expected");
      if (!ToInt(w[2], &a.frames) || a.frames < 1) return bad("a frame count of 1 or more expected");
      break;
    case Kind::Wheel:
      if (!ToFloat(w[1], &a.amount)) return bad("a number expected");
      break;
    case Kind::Key:
      if (w[1] != "escape") return bad("unknown key '" + w[1] + "'");
      a.text = w[1];
      break;
    case Kind::TapBlock:
      if (!ToInt(w[1], &a.cell.x) || !ToInt(w[2], &a.cell.y) || !ToInt(w[3], &a.cell.z))
        return bad("whole numbers expected");
      break;
    case Kind::TapUi:
    case Kind::Screenshot:
    case Kind::ExpectLog:
      if (w[1].empty()) return bad("text expected");
      a.text = w[1];
      break;
    case Kind::Quit:
      break;
  }
  return a;
}

}  // namespace

InputScriptResult ParseInputScript(std::string_view text, const std::string& source) {
  InputScriptResult result;
  InputScript script;
  script.source = source;
  int lineNumber = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    start = end + 1;
    std::vector<std::string> words;
    std::string problem;
    if (!SplitWords(line, &words, &problem)) {
      result.error = source + ":" + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    if (words.empty()) continue;
    auto action = ParseAction(words, &problem);
    if (!action) {
      result.error = source + ":" + std::to_string(lineNumber) + ": " + problem;
      return result;
    }
    action->line = lineNumber;
    script.actions.push_back(std::move(*action));
    if (end == text.size()) break;
  }
  result.script = std::move(script);
  return result;
}

InputScriptResult ReadInputScript(const std::filesystem::path& path) {
  // Only a regular file: a folder would read as an empty script that passes, a FIFO would hang.
  Engine::RegularFileRead read = Engine::ReadRegularFile(path, MAX_INPUT_SCRIPT_BYTES);
  if (!read) {
    InputScriptResult r;
    using Problem = Engine::RegularFileRead::Problem;
    switch (read.problem) {
      case Problem::Missing:
      case Problem::CannotOpen: r.error = path.string() + ": cannot open the input script"; break;
      case Problem::NotRegular: r.error = path.string() + ": the input script is not a regular file"; break;
      case Problem::TooLarge:
        r.error = path.string() + ": the input script is larger than the " + std::to_string(MAX_INPUT_SCRIPT_BYTES) +
                  " bytes allowed";
        break;
      case Problem::CannotRead:
      case Problem::None: r.error = path.string() + ": cannot read the input script"; break;
    }
    if (!read.detail.empty()) r.error += " (" + read.detail + ")";
    return r;
  }
  return ParseInputScript(*read.data, path.string());
}

}  // namespace Game::App
