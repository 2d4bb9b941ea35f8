/*
 * Turns argv into an Options value, or into the text of the first problem it meets. Two tables
 * inside the parser drive the work, one for flags that stand alone and one for options that take a
 * value, and their handlers write straight into the result being built. The small parsers before
 * them refuse text that they cannot use to its last character. Parsing stops at the first error
 * with earlier options already stored, so the options count only when the error is empty. The help
 * text is a separate literal, so an option added to a table needs its own line there.
 */
#include "app/lib/CommandLine.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <map>
#include <string_view>
#include <system_error>

namespace Game::App {
namespace {

// The longest headless frame time accepted: longer frames would make tweens jump.
constexpr float MAX_DT = 1.0f;
// Bounds the safe-area insets as well as both window sides.
constexpr int MAX_WINDOW_SIDE = 16384;

// Succeeds when the number fills the whole text: "12px" stops at the "p" and fails, as does a
// value too large for T. from_chars takes no leading space or plus sign and ignores the locale.
// After "12px" out already holds 12, so a caller must not use it on false.
template <class T>
bool ParseNumber(std::string_view text, T& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Splits at the first x: "540x1170" gives 540 and 1170, while "540x1170x2" fails because "1170x2"
// is not a number to its end.
bool ParseWindow(std::string_view text, int& width, int& height) {
  const auto x = text.find('x');
  if (x == std::string_view::npos) return false;
  return ParseNumber(text.substr(0, x), width) && ParseNumber(text.substr(x + 1), height) && width > 0 &&
         height > 0 && width <= MAX_WINDOW_SIDE && height <= MAX_WINDOW_SIDE;
}

// Four whole pixel counts, 0 or more, apart by commas.
bool ParseSafeArea(std::string_view text, Options& o) {
  // Collected in a local, so the options change only when all four numbers pass.
  glm::vec4 insets(0.0f);
  for (int i = 0; i < 4; ++i) {
    const auto comma = text.find(',');
    // The first three rounds need a comma and the fourth must have none: "0,0,0" fails in the
    // third round, "0,0,0,80,1" in the fourth.
    if ((i < 3) != (comma != std::string_view::npos)) return false;
    int value = 0;
    if (!ParseNumber(text.substr(0, comma), value) || value < 0 || value > MAX_WINDOW_SIDE) return false;
    insets[i] = static_cast<float>(value);
    if (comma != std::string_view::npos) text.remove_prefix(comma + 1);
  }
  o.safeArea = insets;
  return true;
}

// "1/Cat" gives world 1 and stage "Cat". The split is at the first slash, so in "1/a/b" the name
// would be "a/b", which the check for separators refuses.
bool ParseStage(std::string_view text, Options& o) {
  const auto slash = text.find('/');
  if (slash == std::string_view::npos) return false;
  int world = 0;
  if (!ParseNumber(text.substr(0, slash), world) || world < 0) return false;
  const std::string_view name = text.substr(slash + 1);
  // A stage name becomes part of a resource path: keep it to one plain file name.
  if (name.empty() || name == "." || name == ".." || name.find_first_of("/\\") != std::string_view::npos)
    return false;
  o.stageWorld = world;
  o.stageName = std::string(name);
  return true;
}

}  // namespace

std::string Usage() {
  return "usage: hintcube [options]\n"
         "  --headless        run without a window or sound, with a fixed time step\n"
         "  --frames N        stop after N frames\n"
         "  --dt SECONDS      the headless frame time (default 1/60)\n"
         "  --assets DIR      read the game's data from DIR\n"
         "  --log FILE        write the log to FILE (default: hintcube.log in the data folder)\n"
         "  --verbose         print every log line, not only warnings and errors\n"
         "  --prefs-dir DIR   keep settings and records in DIR\n"
         "  --stage W/NAME    open stage NAME of world W right after start-up\n"
         "  --edit            open the stage editor (with --stage: that stage in it)\n"
         "  --scene NAME      open the scene NAME right after start-up (e.g. Settings)\n"
         "  --input FILE      play the input script FILE\n"
         "  --window WxH      window size in pixels (headless: the screen size)\n"
         "  --fullscreen      start in full screen\n"
         "  --safe-area L,B,R,T  keep the interface clear of strips this many pixels deep\n"
         "                    along the left, bottom, right and top edges (a notch)\n"
         "  --stats           report frame statistics\n"
         "  --help            show this help\n"
         "  --version         show the version\n";
}

ParsedCommandLine ParseCommandLine(int argc, const char* const* argv) {
  ParsedCommandLine result;
  Options& o = result.options;

  using Flag = std::function<void()>;
  using Valued = std::function<bool(std::string_view)>;  // false: a bad value
  const std::map<std::string_view, Flag> flags = {
      {"--headless", [&] { o.headless = true; }}, {"--fullscreen", [&] { o.fullscreen = true; }},
      {"--stats", [&] { o.stats = true; }},       {"--help", [&] { o.help = true; }},
      {"--edit", [&] { o.edit = true; }},        {"--verbose", [&] { o.verbose = true; }},
      {"--version", [&] { o.version = true; }},
  };
  // The text beside each handler completes both error messages: "--dt needs ..." and "bad value
  // for --dt ... (expected ...)".
  const std::map<std::string_view, std::pair<const char*, Valued>> valued = {
      {"--frames", {"a whole number of frames, 0 or more",
                    [&](std::string_view v) {
                      long long n = 0;
                      if (!ParseNumber(v, n) || n < 0) return false;
                      o.frames = n;
                      return true;
                    }}},
      {"--dt", {"seconds above 0 and at most 1",
                [&](std::string_view v) {
                  float dt = 0.0f;
                  // from_chars also reads "nan" and "inf". NaN compares false with both limits, so
                  // the isfinite test is what refuses it.
                  if (!ParseNumber(v, dt) || !std::isfinite(dt) || dt <= 0.0f || dt > MAX_DT) return false;
                  o.dt = dt;
                  return true;
                }}},
      {"--assets", {"a folder", [&](std::string_view v) { o.assets = v; return !v.empty(); }}},
      {"--log", {"a file", [&](std::string_view v) { o.log = v; return !v.empty(); }}},
      {"--prefs-dir", {"a folder", [&](std::string_view v) { o.prefsDir = v; return !v.empty(); }}},
      {"--input", {"a file", [&](std::string_view v) { o.inputScript = v; return !v.empty(); }}},
      {"--scene", {"a scene name, e.g. Settings", [&](std::string_view v) { o.sceneName = v; return !v.empty(); }}},
      {"--stage", {"WORLD/NAME, e.g. 1/Cat", [&](std::string_view v) { return ParseStage(v, o); }}},
      {"--safe-area", {"LEFT,BOTTOM,RIGHT,TOP pixels, e.g. 0,0,0,80",
                       [&](std::string_view v) { return ParseSafeArea(v, o); }}},
      {"--window", {"WIDTHxHEIGHT, e.g. 540x1170",
                    [&](std::string_view v) { return ParseWindow(v, o.windowWidth, o.windowHeight); }}},
  };

  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i] ? argv[i] : "";
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    // Splits at the first equals sign, so "--log=a=b" gives the value "a=b". Without the leading
    // dashes the argument stays whole and ends as an unexpected argument.
    if (const auto eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
      name = arg.substr(0, eq);
      inlineValue = arg.substr(eq + 1);
    }
    if (auto f = flags.find(name); f != flags.end()) {
      // Tests that a value was given, not that it has text: "--stats=" is refused too.
      if (inlineValue) {
        result.error = std::string(name) + " takes no value";
        return result;
      }
      f->second();
      continue;
    }
    auto v = valued.find(name);
    if (v == valued.end()) {
      result.error = arg.starts_with("-") ? "unknown option " + std::string(arg)
                                          : "unexpected argument " + std::string(arg);
      return result;
    }
    std::string_view value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < argc && argv[i + 1]) {
      // The next word is the value even if it starts with dashes. Advancing i keeps the loop from
      // reading it again as an option.
      value = argv[++i];
    } else {
      result.error = std::string(name) + " needs " + v->second.first;
      return result;
    }
    if (!v->second.second(value)) {
      result.error = "bad value for " + std::string(name) + ": \"" + std::string(value) + "\" (expected " +
                     v->second.first + ")";
      return result;
    }
  }
  return result;
}

}  // namespace Game::App
