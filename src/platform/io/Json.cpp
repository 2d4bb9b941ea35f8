/*
 * Turns text into JSON values behind two checks, size and then bracket depth, both made before the
 * parser runs. The getters chain Member, which finds the value, with a To function, which checks
 * its type and copies it out. Failures come back as an empty result plus a message that quotes the
 * value through Excerpt. The error pointer may be null, since the getters write through SetError.
 */
#include "platform/io/Json.h"

#include <limits>

namespace Engine::Json {
namespace {

// Finds how deeply arrays and objects nest without building anything, so a hostile text of a
// million '[' is refused before the parser (or the destructor of its result) sees it.
int NestingDepth(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (char c : text) {
    // Brackets inside strings do not nest: ["[[["] has depth 1. The escaped flag keeps \" from
    // ending a string.
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    switch (c) {
      case '"': inString = true; break;
      case '[':
      case '{':
        if (++depth > deepest) {
          deepest = depth;
          // With stopAbove 32, the 33rd open bracket returns 33 without reading the rest.
          if (deepest > stopAbove) return deepest;
        }
        break;
      case ']':
      // Brackets are counted, not matched; a stray or mismatched closer is left to the parser,
      // which rejects the text there.
      case '}': --depth; break;
      default: break;
    }
  }
  return deepest;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the rest is for people.
std::string Readable(const std::string& what) {
  if (!what.empty() && what.front() == '[') {
    auto close = what.find("] ");
    if (close != std::string::npos) return what.substr(close + 2);
  }
  return what;
}

void SetError(std::string* error, std::string message) {
  if (error) *error = std::move(message);
}

const char* KindName(const nlohmann::json& v) {
  // Tested first because type_name() says "number" for both kinds; 3 is shown as integer, 3.5 as
  // number.
  if (v.is_number_integer()) return "integer";
  if (v.is_number_float()) return "number";
  return v.type_name();
}

}  // namespace

ParseResult ParseUntrusted(std::string_view text, std::string_view source, const Limits& limits) {
  ParseResult result;
  std::string prefix = std::string(source) + ": ";
  if (text.size() > limits.maxBytes) {
    result.error = prefix + "is " + std::to_string(text.size()) + " bytes, more than the " +
                   std::to_string(limits.maxBytes) + " allowed";
    return result;
  }
  // The parser's result is destroyed level by level, so depth has to be bounded before anything is
  // built.
  if (NestingDepth(text, limits.maxDepth) > limits.maxDepth) {
    result.error = prefix + "nests arrays and objects deeper than " + std::to_string(limits.maxDepth) + " levels";
    return result;
  }
  try {
    result.value = nlohmann::json::parse(text.begin(), text.end());
    result.ok = true;
  } catch (const std::exception& e) {
    result.value = nullptr;
    result.error = prefix + "not valid JSON: " + Readable(e.what());
  }
  return result;
}

std::optional<std::int64_t> ToInt(const nlohmann::json& v, std::string_view what, std::int64_t min,
                                  std::int64_t max, std::string* error) {
  auto fail = [&] {
    SetError(error, std::string(what) + " must be an integer in " + std::to_string(min) + ".." +
                        std::to_string(max) + " (got " + Excerpt(v) + ")");
    return std::nullopt;
  };
  std::int64_t n = 0;
  // The parser stores non-negative integers as unsigned and negative ones as signed, so both forms
  // are read. This test must come first, since is_number_integer() is true for unsigned values as
  // well.
  if (v.is_number_unsigned()) {
    auto u = v.get<std::uint64_t>();
    // 9223372036854775808 is one past the largest int64; it is refused before the cast could make
    // it negative and slip past the range check.
    if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return fail();
    n = static_cast<std::int64_t>(u);
  } else if (v.is_number_integer()) {
    n = v.get<std::int64_t>();
  } else {
    return fail();
  }
  if (n < min || n > max) return fail();
  return n;
}

std::optional<double> ToNumber(const nlohmann::json& v, std::string_view what, std::string* error) {
  if (!v.is_number()) {
    SetError(error, std::string(what) + " must be a number (got " + KindName(v) + " " + Excerpt(v) + ")");
    return std::nullopt;
  }
  // Integers are accepted too; beyond 2^53 they may be rounded.
  return v.get<double>();
}

std::optional<std::string> ToText(const nlohmann::json& v, std::string_view what, std::string* error) {
  if (!v.is_string()) {
    SetError(error, std::string(what) + " must be a text (got " + KindName(v) + " " + Excerpt(v) + ")");
    return std::nullopt;
  }
  return v.get<std::string>();
}

bool IsArray(const nlohmann::json& v, std::string_view what, std::string* error) {
  if (v.is_array()) return true;
  SetError(error, std::string(what) + " must be an array (got " + KindName(v) + " " + Excerpt(v) + ")");
  return false;
}

bool IsObject(const nlohmann::json& v, std::string_view what, std::string* error) {
  if (v.is_object()) return true;
  SetError(error, std::string(what) + " must be an object (got " + KindName(v) + " " + Excerpt(v) + ")");
  return false;
}

const nlohmann::json* Member(const nlohmann::json& object, std::string_view name, std::string* error) {
  if (object.is_object()) {
    auto it = object.find(name);
    // Points into object, so it is valid only while object lives and that member stays in place.
    if (it != object.end()) return &*it;
  }
  SetError(error, "missing member '" + std::string(name) + "'");
  return nullptr;
}

std::optional<std::int64_t> GetInt(const nlohmann::json& object, std::string_view name, std::int64_t min,
                                   std::int64_t max, std::string* error) {
  const nlohmann::json* v = Member(object, name, error);
  if (!v) return std::nullopt;
  // On failure error names the member, as in "member 'x' must be an integer in 1..9 (got 12)".
  return ToInt(*v, "member '" + std::string(name) + "'", min, max, error);
}

std::optional<double> GetNumber(const nlohmann::json& object, std::string_view name, std::string* error) {
  const nlohmann::json* v = Member(object, name, error);
  if (!v) return std::nullopt;
  return ToNumber(*v, "member '" + std::string(name) + "'", error);
}

std::optional<std::string> GetText(const nlohmann::json& object, std::string_view name, std::string* error) {
  const nlohmann::json* v = Member(object, name, error);
  if (!v) return std::nullopt;
  return ToText(*v, "member '" + std::string(name) + "'", error);
}

std::string Excerpt(const nlohmann::json& v) {
  constexpr std::size_t LIMIT = 40;
  std::string text;
  try {
    // Invalid UTF-8 is replaced rather than thrown on, so a message can still be made for such a
    // value.
    text = v.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  } catch (const std::exception&) {
    return "?";
  }
  // The limit counts bytes of the dumped text, quotes included; a 50-byte dump becomes 40 bytes
  // plus the dots.
  if (text.size() > LIMIT) text = text.substr(0, LIMIT) + "...";
  return text;
}

}  // namespace Engine::Json
