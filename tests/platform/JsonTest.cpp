/*
 * Feeds JSON text and parsed values to the checking helpers and pins both what they accept and how
 * they word a refusal. Text goes through ParseUntrusted, whose result tests as true or false and
 * carries a value or an error that starts with the source name. Values go on to ToInt, the Get
 * calls and the Is calls, which answer with an empty or false result and write the reason into a
 * string the caller passes in. The tests share no state, so they can run in any order.
 */
#include "platform/io/Json.h"

#include <gtest/gtest.h>

#include <string>

namespace Engine::Json {
namespace {

TEST(Json, ParsesValidTextWithWhiteSpaceAnywhere) {
  auto r = ParseUntrusted(" \n{ \"a\" :\t[1 , 2] }\r\n", "test.json");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.value["a"][1], 2);
}

TEST(Json, RefusesBadTextWithTheSourceInTheMessage) {
  struct Case {
    const char* name;
    std::string text;
    Limits limits;
    const char* expect;
  };
  Limits small;
  // The text of the "too large" case is 13 bytes long, so it breaks this bound although it is
  // valid JSON.
  small.maxBytes = 10;
  Limits shallow;
  // Four nested arrays around the 1 are one level too many.
  shallow.maxDepth = 3;
  const Case cases[] = {
      {"syntax error", "{\"a\":}", {}, "not valid JSON"},
      {"trailing garbage", "{} x", {}, "not valid JSON"},
      {"empty text", "", {}, "not valid JSON"},
      {"too large", "[1,2,3,4,5,6]", small, "more than the 10 allowed"},
      {"too deep", "[[[[1]]]]", shallow, "deeper than 3"},
      {"invalid UTF-8", "\"\xff\"", {}, "not valid JSON"},
      {"number beyond a double", "[1e400]", {}, "number overflow"},
  };
  for (const auto& c : cases) {
    auto r = ParseUntrusted(c.text, "prefs.json", c.limits);
    EXPECT_FALSE(r) << c.name;
    // A search that may only start at position 0 makes this a prefix test: the source name has to
    // lead the message, not just occur in it.
    EXPECT_EQ(r.error.rfind("prefs.json: ", 0), 0u) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(Json, DepthCountsOnlyBracketsOutsideStrings) {
  Limits shallow;
  shallow.maxDepth = 2;
  // The real nesting is one array and one object, which just fits. The escaped quote must not end
  // the string, or the brackets after it would be counted too.
  EXPECT_TRUE(ParseUntrusted(R"([{"a":"[[[[{{{{\"]]"}])", "t", shallow));
  EXPECT_TRUE(ParseUntrusted("[[1]]", "t", shallow));
  EXPECT_FALSE(ParseUntrusted("[[[1]]]", "t", shallow));
}

TEST(Json, AHugeNestingIsRefusedWithoutExhaustingTheStack) {
  // One stack frame for each of the million brackets would exhaust the stack, so the depth has to
  // be checked without recursing that far. No limits are passed, so the 32 in the message is the
  // default.
  std::string text(1000000, '[');
  text += std::string(1000000, ']');
  auto r = ParseUntrusted(text, "deep.json");
  EXPECT_FALSE(r);
  EXPECT_NE(r.error.find("deeper than 32"), std::string::npos) << r.error;
}

TEST(Json, IntegersMustBeWrittenAsIntegersInRange) {
  struct Case {
    const char* text;
    bool ok;
    std::int64_t value;
  };
  const Case cases[] = {
      {"7", true, 7},         {"-3", true, -3},        {"0", true, 0},      {"10", true, 10},
      {"1.9", false, 0},      {"2.0", false, 0},       {"1e300", false, 0}, {"1e2", false, 0},
      {"\"3\"", false, 0},    {"true", false, 0},      {"null", false, 0},  {"[1]", false, 0},
      {"11", false, 0},       {"-4", false, 0},        {"18446744073709551615", false, 0},
  };
  for (const auto& c : cases) {
    auto v = nlohmann::json::parse(c.text);
    std::string error;
    // Both ends of the range are allowed: -3 and 10 pass, -4 and 11 do not. 2.0 and 1e2 are whole
    // numbers but parse as floating point, so they are refused. 18446744073709551615 parses as
    // unsigned and would turn into -1 in a signed 64-bit integer, which lies inside the range, so
    // it has to be caught before the conversion.
    auto n = ToInt(v, "member 'n'", -3, 10, &error);
    EXPECT_EQ(n.has_value(), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(*n, c.value) << c.text;
    } else {
      EXPECT_NE(error.find("member 'n' must be an integer in -3..10"), std::string::npos) << c.text << ": " << error;
    }
  }
}

TEST(Json, FullRangeIntegersConvert) {
  std::string error;
  auto big = nlohmann::json::parse("9223372036854775807");
  // The range check must not overflow when the bounds are the limits of the type itself.
  EXPECT_EQ(ToInt(big, "v", INT64_MIN, INT64_MAX, &error), INT64_MAX);
  auto low = nlohmann::json::parse("-9223372036854775808");
  EXPECT_EQ(ToInt(low, "v", INT64_MIN, INT64_MAX, &error), INT64_MIN);
}

TEST(Json, NumbersTextsArraysAndObjectsAreChecked) {
  auto v = nlohmann::json::parse(R"({"f":1.5,"i":2,"s":"x","a":[],"o":{}})");
  std::string error;
  EXPECT_EQ(GetNumber(v, "f", &error), 1.5);
  // A number written as an integer is accepted where a floating-point one is asked for, but ToInt
  // does not allow the reverse.
  EXPECT_EQ(GetNumber(v, "i", &error), 2.0);
  EXPECT_FALSE(GetNumber(v, "s", &error));
  EXPECT_NE(error.find("member 's' must be a number"), std::string::npos) << error;
  EXPECT_EQ(GetText(v, "s", &error), "x");
  EXPECT_FALSE(GetText(v, "i", &error));
  EXPECT_NE(error.find("member 'i' must be a text"), std::string::npos) << error;
  EXPECT_TRUE(IsArray(v["a"], "a", &error));
  EXPECT_FALSE(IsArray(v["o"], "member 'o'", &error));
  EXPECT_NE(error.find("member 'o' must be an array"), std::string::npos) << error;
  EXPECT_TRUE(IsObject(v["o"], "o", &error));
  EXPECT_FALSE(IsObject(v["a"], "member 'a'", &error));
  EXPECT_NE(error.find("member 'a' must be an object"), std::string::npos) << error;
}

TEST(Json, MissingMembersAreNamed) {
  std::string error;
  auto object = nlohmann::json::parse(R"({"a":1})");
  EXPECT_EQ(Member(object, "b", &error), nullptr);
  EXPECT_EQ(error, "missing member 'b'");
  EXPECT_FALSE(GetInt(object, "StageSize", 0, 1, &error));
  EXPECT_EQ(error, "missing member 'StageSize'");
  auto notObject = nlohmann::json::parse("[1]");
  // An array has no members by name. Asking it for one gives the same error as a missing member,
  // not an exception.
  EXPECT_EQ(Member(notObject, "a", &error), nullptr);
  EXPECT_EQ(error, "missing member 'a'");
  EXPECT_NE(Member(object, "a", &error), nullptr);
}

TEST(Json, ExcerptsCutLongValues) {
  EXPECT_EQ(Excerpt(nlohmann::json::parse("[1,2]")), "[1,2]");
  std::string longText(200, 'a');
  // The value is 202 characters as JSON text, quotes included, and has to come out under 60 with
  // the dots at its end.
  std::string excerpt = Excerpt(nlohmann::json(longText));
  EXPECT_LT(excerpt.size(), 60u);
  EXPECT_EQ(excerpt.substr(excerpt.size() - 3), "...");
}

}  // namespace
}  // namespace Engine::Json
