// Reading input scripts: text in, actions out, nothing of the engine (the fuzz target builds
// this file on its own). ScriptPlayer.cpp plays them.
#include "app/lib/InputScript.h"

#include <charconv>
#include <cmath>

#include "platform/io/RegularFile.h"

namespace Game::App {

namespace {

using Kind = ScriptAction::Kind;

// Splits a line into words; a double-quoted word may hold spaces; `#` outside quotes ends it.
bool SplitWords(std::string_view line, std::vector<std::string>* words, std::string* problem) {
  // Walks the line once; i stands at the start of a word or on a blank between words. The line
  // `type "a b" # note` gives the words type and a b.
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    if (c == '"') {
      // The next quote closes the text, as there is no escape for a quote inside it. A quote in
      // the middle of a bare word is an ordinary character, because quotes are looked for only
      // where a word starts.
      const std::size_t end = line.find('"', i + 1);
      if (end == std::string_view::npos) {
        *problem = "unterminated quoted text";
        return false;
      }
      // An empty pair of quotes still adds an empty word, so `type ""` has its one argument.
      words->emplace_back(line.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    // A bare word also ends at #, so "wait 5#note" gives wait and 5; the next round then sees the
    // # and stops.
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r' && line[end] != '#') ++end;
    words->emplace_back(line.substr(i, end - i));
    i = end;
  }
  return true;
}

// The whole word must be the number: "5s" and "+5" both fail, as does a value that does not fit an
// int.
bool ToInt(const std::string& s, int* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end;
}

// from_chars accepts "inf" and "nan", so the finite test is needed before callers compare the
// value with their limits.
bool ToFloat(const std::string& s, float* out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, *out);
  return ec == std::errc() && p == end && std::isfinite(*out);
}

// Every number a line takes has a range, so no count or step can overflow what is done with it.
constexpr int MAX_FRAMES = 100'000'000;  // over two weeks of frames at 60 a second
constexpr int MAX_SLICES = 10'000;
constexpr int MAX_CELL = 10'000;
constexpr float MAX_COORDINATE = 1.0e6f;

// The range is tested only after the word has parsed. A value out of range is still written to
// out, so callers drop the action on false.
bool ToIntIn(const std::string& s, int min, int max, int* out) { return ToInt(s, out) && *out >= min && *out <= max; }
bool ToCoordinate(const std::string& s, float* out) { return ToFloat(s, out) && std::fabs(*out) <= MAX_COORDINATE; }

// Gives the phrase for a refused number, such as "a frame count from 0 to 100000000 expected".
std::string Range(const char* what, long long min, long long max) {
  return what + std::string(" from ") + std::to_string(min) + " to " + std::to_string(max) + " expected";
}

// One row of the grammar: args counts the required words after the action's name, and usage is
// quoted in the error messages.
struct CommandShape {
  const char* name;
  Kind kind;
  int args;
  const char* usage;
  int optional = 0;  // words that may follow the required ones
};

// ParseAction checks the word count against this table before its switch indexes the words, so a
// changed count needs the matching case changed too. The optional count is in words: "hold FRAMES
// right" makes 3 for a tap.
constexpr CommandShape COMMANDS[] = {
    {"wait", Kind::Wait, 1, "wait FRAMES"},
    {"tap", Kind::Tap, 2, "tap X Y [hold FRAMES] [right]", 3},
    {"drag", Kind::Drag, 5, "drag X0 Y0 X1 Y1 FRAMES [right|middle] [hold]", 2},
    {"pinch", Kind::Pinch, 2, "pinch FACTOR FRAMES"},
    {"wheel", Kind::Wheel, 1, "wheel NOTCHES [X Y]", 2},
    {"key", Kind::Key, 1, "key NAME"},
    {"type", Kind::Type, 1, "type \"TEXT\""},
    {"tap-ui", Kind::TapUi, 1, "tap-ui NAME"},
    {"slide", Kind::Slide, 2, "slide NAME PERCENT"},
    {"tap-block", Kind::TapBlock, 3, "tap-block X Y Z [hold FRAMES] [right]", 3},
    {"drag-handle", Kind::DragHandle, 2, "drag-handle x|y|z SLICES"},
    {"screenshot", Kind::Screenshot, 1, "screenshot PATH"},
    {"expect-log", Kind::ExpectLog, 1, "expect-log \"TEXT\""},
    {"expect-text", Kind::ExpectText, 2, "expect-text NAME \"TEXT\""},
    {"quit", Kind::Quit, 0, "quit"},
};

// The words after a tap's point: `hold FRAMES` and `right`, in any order.
bool ParsePressOptions(const std::vector<std::string>& w, std::size_t from, ScriptAction& a, std::string* problem) {
  for (std::size_t i = from; i < w.size(); ++i) {
    if (w[i] == "right") {
      a.button = Engine::PointerButton::Secondary;
    } else if (w[i] == "hold" && i + 1 < w.size()) {
      // Steps onto the count, so the loop does not meet it again as an option. A hold with nothing
      // after it fails the test above and is reported as unexpected.
      if (!ToIntIn(w[++i], 1, MAX_FRAMES, &a.hold)) {
        *problem = Range("a hold in frames", 1, MAX_FRAMES);
        return false;
      }
    } else {
      *problem = "unexpected '" + w[i] + "' (expected hold FRAMES or right)";
      return false;
    }
  }
  return true;
}

bool ParseDragButton(const std::vector<std::string>& w, ScriptAction& a, std::string* problem) {
  // The words start with the action's name and five required arguments, so the optional ones begin
  // at index 6. They may come in either order, and of two buttons the last one wins.
  for (std::size_t i = 6; i < w.size(); ++i) {
    if (w[i] == "right") a.button = Engine::PointerButton::Secondary;
    else if (w[i] == "middle") a.button = Engine::PointerButton::Middle;
    else if (w[i] == "hold") a.keepDown = true;
    else {
      *problem = "unexpected '" + w[i] + "' (expected right, middle or hold)";
      return false;
    }
  }
  return true;
}

bool ParseDragHandle(const std::vector<std::string>& w, ScriptAction& a, std::string* problem) {
  const std::string axes = "xyz";
  // The length test comes first: it keeps an empty word from being indexed and stops "xy" from
  // passing as x.
  if (w[1].size() != 1 || axes.find(w[1][0]) == std::string::npos) {
    *problem = "an axis x, y or z expected";
    return false;
  }
  // The position in "xyz" is the axis number: x is 0, y is 1, z is 2.
  a.axis = static_cast<int>(axes.find(w[1][0]));
  // The slice count travels in the frames field, and may be negative here, unlike a frame count.
  if (!ToIntIn(w[2], -MAX_SLICES, MAX_SLICES, &a.frames)) {
    *problem = Range("a whole number of slices", -MAX_SLICES, MAX_SLICES);
    return false;
  }
  return true;
}

// One action from the words of a line, or a problem.
std::optional<ScriptAction> ParseAction(const std::vector<std::string>& w, std::string* problem) {
  // The words must not be empty, since w[0] is read at once; ParseInputScript skips lines without
  // words.
  const CommandShape* shape = nullptr;
  for (const CommandShape& c : COMMANDS)
    if (w[0] == c.name) shape = &c;
  if (!shape) {
    *problem = "unknown action '" + w[0] + "'";
    return std::nullopt;
  }
  const int given = static_cast<int>(w.size()) - 1;
  // For tap, with 2 required and 3 optional words, 2 to 5 words may follow the name.
  if (given < shape->args || given > shape->args + shape->optional) {
    *problem = "expected '" + std::string(shape->usage) + "'";
    return std::nullopt;
  }
  ScriptAction a;
  a.kind = shape->kind;
  // Adds the action's usage to a problem and returns nullopt, so a case can refuse its line in one
  // statement.
  auto bad = [&](const std::string& what) {
    *problem = what + " in '" + std::string(shape->usage) + "'";
    return std::nullopt;
  };
  switch (a.kind) {
    case Kind::Wait:
      if (!ToIntIn(w[1], 0, MAX_FRAMES, &a.frames)) return bad(Range("a frame count", 0, MAX_FRAMES));
      break;
    case Kind::Tap:
      if (!ToCoordinate(w[1], &a.from.x) || !ToCoordinate(w[2], &a.from.y)) return bad("numbers within a million expected");
      // The option parsers have already written their own problem, so it is passed on without the
      // usage text.
      if (!ParsePressOptions(w, 3, a, problem)) return std::nullopt;
      break;
    case Kind::Drag:
      if (!ToCoordinate(w[1], &a.from.x) || !ToCoordinate(w[2], &a.from.y) || !ToCoordinate(w[3], &a.to.x) ||
          !ToCoordinate(w[4], &a.to.y))
        return bad("numbers within a million expected");
      if (!ToIntIn(w[5], 1, MAX_FRAMES, &a.frames)) return bad(Range("a frame count", 1, MAX_FRAMES));
      if (!ParseDragButton(w, a, problem)) return std::nullopt;
      break;
    case Kind::Pinch:
      if (!ToFloat(w[1], &a.amount) || a.amount <= 0.0f || a.amount > 1000.0f) return bad("a factor above 0 and up to 1000 expected");
      if (!ToIntIn(w[2], 1, MAX_FRAMES, &a.frames)) return bad(Range("a frame count", 1, MAX_FRAMES));
      break;
    case Kind::Wheel:
      if (!ToFloat(w[1], &a.amount) || std::fabs(a.amount) > 1000.0f) return bad("a number of notches within 1000 expected");
      // The table allows one to three arguments, which would let an X through without its Y. After
      // this test only 2 or 4 words remain.
      if (w.size() == 3) return bad("both X and Y expected");
      if (w.size() == 4 && (!ToCoordinate(w[2], &a.from.x) || !ToCoordinate(w[3], &a.from.y)))
        return bad("numbers within a million expected");
      // Records whether a point was given, since a wheel at 0 0 could not be told from one without
      // a point by the coordinates alone.
      a.at = w.size() == 4;
      break;
    case Kind::Key: {
      auto key = ScriptKey(w[1]);
      if (!key) return bad("unknown key '" + w[1] + "'");
      a.key = *key;
      a.text = w[1];
      break;
    }
    case Kind::Type:
      a.text = w[1];  // may be empty: types nothing
      break;
    case Kind::TapBlock:
      if (!ToIntIn(w[1], -MAX_CELL, MAX_CELL, &a.cell.x) || !ToIntIn(w[2], -MAX_CELL, MAX_CELL, &a.cell.y) ||
          !ToIntIn(w[3], -MAX_CELL, MAX_CELL, &a.cell.z))
        return bad(Range("whole numbers", -MAX_CELL, MAX_CELL));
      if (!ParsePressOptions(w, 4, a, problem)) return std::nullopt;
      break;
    case Kind::DragHandle:
      // The lambda's argument is the problem string that it assigns to. That works because the new
      // text is built in full before the assignment.
      if (!ParseDragHandle(w, a, problem)) return bad(*problem);
      break;
    case Kind::TapUi:
    case Kind::Screenshot:
    case Kind::ExpectLog:
      // An empty quoted word satisfies the argument count, so it has to be refused here.
      if (w[1].empty()) return bad("text expected");
      a.text = w[1];
      break;
    case Kind::Slide:
      if (w[1].empty()) return bad("a name expected");
      if (!ToFloat(w[2], &a.amount) || a.amount < 0.0f || a.amount > 100.0f) return bad("a percent from 0 to 100 expected");
      a.text = w[1];
      break;
    case Kind::ExpectText:
      if (w[1].empty()) return bad("a name expected");
      a.text = w[1];
      // May be empty, unlike the name: `expect-text NAME ""` is accepted.
      a.expected = w[2];
      break;
    case Kind::Quit:
      break;
  }
  return a;
}

}  // namespace

// Takes at most one modifier prefix and then needs an exact, lower-case match. "ctrl+z" gives Z
// with ctrl set; "ctrl+alt+z" fails because "alt+z" is not in the table. A bare "+" is the plus
// key, and "ctrl++" is plus with ctrl.
std::optional<Engine::KeyPress> ScriptKey(std::string_view name) {
  using Engine::Key;
  struct Named {
    std::string_view name;
    Key key;
  };
  // Punctuation keys such as comma and plus have a spelled-out name as well as their sign.
  static constexpr Named KEYS[] = {
      {"escape", Key::Escape},   {"space", Key::Space},       {"tab", Key::Tab},
      {"left", Key::Left},       {"right", Key::Right},       {"up", Key::Up},
      {"down", Key::Down},       {"[", Key::LeftBracket},     {"]", Key::RightBracket},
      {"pageup", Key::PageUp},   {"pagedown", Key::PageDown}, {",", Key::Comma},
      {".", Key::Period},        {"+", Key::Plus},            {"-", Key::Minus},
      {"home", Key::Home},       {"z", Key::Z},               {"f1", Key::F1},
      {"?", Key::Question},      {"comma", Key::Comma},       {"period", Key::Period},
      {"plus", Key::Plus},       {"minus", Key::Minus},       {"1", Key::Num1},
      {"2", Key::Num2},          {"3", Key::Num3},            {"4", Key::Num4},
      {"s", Key::S},             {"backspace", Key::Backspace}, {"return", Key::Return},
      {"f11", Key::F11},
  };
  Engine::KeyPress press;
  if (name.starts_with("ctrl+")) {
    press.ctrl = true;
    name.remove_prefix(5);
  } else if (name.starts_with("alt+")) {
    press.alt = true;
    name.remove_prefix(4);
  }
  for (const Named& k : KEYS)
    if (k.name == name) {
      press.key = k.key;
      return press;
    }
  return std::nullopt;
}

// Stops at the first bad line with an error like "source:3: unknown action 'x'". The script is
// built aside and moved into the result at the end, so a failure never hands back part of one.
InputScriptResult ParseInputScript(std::string_view text, const std::string& source) {
  InputScriptResult result;
  InputScript script;
  script.source = source;
  int lineNumber = 0;
  std::size_t start = 0;
  // The test includes text.size(), so a text ending in a newline gets one more, empty line that
  // adds nothing. An empty text passes as a script without actions.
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
    // Blank and comment lines have been counted by now, so later errors still name the right line.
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
      // A failed read that names no problem still gets a message, so the result is not left
      // without both script and error.
      case Problem::None: r.error = path.string() + ": cannot read the input script"; break;
    }
    if (!read.detail.empty()) r.error += " (" + read.detail + ")";
    return r;
  }
  // The path becomes the source name that starts each parse error.
  return ParseInputScript(*read.data, path.string());
}

}  // namespace Game::App
