// Reading JSON that comes from outside (files, pasted text, stored preferences): size and
// nesting caps, and checked getters whose messages name the source and the member.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Engine::Json {

struct Limits {
  std::size_t maxBytes = 4u * 1024u * 1024u;
  int maxDepth = 32;  // nested arrays/objects; the top-level value is depth 1
};

struct ParseResult {
  nlohmann::json value;
  std::string error;  // "<source>: <problem>" when parsing failed
  bool ok = false;
  explicit operator bool() const { return ok; }
};

// Never throws. Duplicate object members: the last one wins (the parser's rule).
ParseResult ParseUntrusted(std::string_view text, std::string_view source, const Limits& limits = {});

// Checked conversions. `what` names the value in messages (e.g. "member 'StageSize.x'");
// on failure they return nothing and set *error to "<what> must be ...".
// An integer must be written as one: 1.9, 2.0, 1e300 and "3" are all refused.
std::optional<std::int64_t> ToInt(const nlohmann::json& v, std::string_view what, std::int64_t min,
                                  std::int64_t max, std::string* error);
std::optional<double> ToNumber(const nlohmann::json& v, std::string_view what, std::string* error);
std::optional<std::string> ToText(const nlohmann::json& v, std::string_view what, std::string* error);
bool IsArray(const nlohmann::json& v, std::string_view what, std::string* error);
bool IsObject(const nlohmann::json& v, std::string_view what, std::string* error);

// The member `name` of an object, or null with *error "missing member '<name>'"
// (also when `object` is not an object).
const nlohmann::json* Member(const nlohmann::json& object, std::string_view name, std::string* error);

// Member + conversion in one step; messages name the member.
std::optional<std::int64_t> GetInt(const nlohmann::json& object, std::string_view name, std::int64_t min,
                                   std::int64_t max, std::string* error);
std::optional<double> GetNumber(const nlohmann::json& object, std::string_view name, std::string* error);
std::optional<std::string> GetText(const nlohmann::json& object, std::string_view name, std::string* error);

// A short excerpt of a value for messages (long values are cut).
std::string Excerpt(const nlohmann::json& v);

}  // namespace Engine::Json
