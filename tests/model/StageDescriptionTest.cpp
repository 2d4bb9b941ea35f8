/*
 * Checks how a stage description moves between memory, the compact stage text, the stage file and
 * its minified form. The tests build a stage or a deliberately damaged text, pass it through the
 * writers and readers, and compare fields, log lines or error messages. ReadString takes its input
 * from the stage's own InputString and reports through the log, while ParseStageFile and
 * ReadStageFile return a result that holds a stage or an error. The bad-input tables are made by
 * changing one member of a good text, so they depend on the small stage staying valid. A
 * LogCapture has to exist before the call whose log lines a test reads.
 */
#include "model/StageDescription.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <random>

#include <nlohmann/json.hpp>

#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Game::Scripts {
namespace {

using Engine::LogLevel;
using TestSupport::LogCapture;

// Must match SmallStage() byte for byte, because one test compares ToString() with it and others
// use it as the good text to damage. It has no white space, and the two empty hint lists are
// written out.
const char* const SMALL_TEXT =
    R"({"StageSize":{"x":2,"y":1,"z":1},"BelongsToObject":[{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0}],)"
    R"("Xhints":[{"x":0,"y":0,"z":2}],"Yhints":[],"Zhints":[]})";

// In a hint entry x and y name the row and z holds the hint value. Here the row along x at (0, 0)
// has two object cells, hence {0, 0, 2}; a value of 3 would be refused, as the row is only 2 long.
StageDescription SmallStage() {
  StageDescription s;
  s.StageSize = {2, 1, 1};
  s.BelongsToObject = {{0, 0, 0}, {1, 0, 0}};
  s.Xhints = {{0, 0, 2}};
  return s;
}

// Compares just the five members that the stage text carries. The version, colour, model path and
// input string are left out, so tests that care about them check them separately. EXPECT is used
// so that one run shows all differing lists.
void ExpectSameStageData(const StageDescription& a, const StageDescription& b) {
  EXPECT_EQ(a.StageSize, b.StageSize);
  EXPECT_EQ(a.BelongsToObject, b.BelongsToObject);
  EXPECT_EQ(a.Xhints, b.Xhints);
  EXPECT_EQ(a.Yhints, b.Yhints);
  EXPECT_EQ(a.Zhints, b.Zhints);
}

// ---- The stage text ---------------------------------------------------------------------

TEST(StageText, IsCompactJsonInDeclaredMemberOrder) { EXPECT_EQ(SmallStage().ToString(), SMALL_TEXT); }

// A reader refuses a text that lacks a hint list, so the writer has to put out [] for an empty one
// instead of dropping the member.
TEST(StageText, EmptyHintListsStillAppear) {
  StageDescription s;
  s.StageSize = {1, 1, 1};
  EXPECT_EQ(s.ToString(), R"({"StageSize":{"x":1,"y":1,"z":1},"BelongsToObject":[],"Xhints":[],"Yhints":[],"Zhints":[]})");
}

// Comparing the whole list of lines also proves that nothing else is logged.
TEST(StageText, GenerateStringLogsTheText) {
  LogCapture log;
  SmallStage().GenerateString();
  EXPECT_EQ(log.Lines(), std::vector<std::string>{SMALL_TEXT});
}

// ReadString replaces the five stage members and leaves the others as they were. The target is
// filled with values unlike the source, so a member that is wrongly kept or wrongly reset shows
// up.
TEST(StageText, ReadStringRestoresWhatToStringWroteAndKeepsTheRest) {
  StageDescription source = SmallStage();
  source.Yhints = {{1, 0, 1}, {0, 0, 1}};
  source.Zhints = {{1, 0, 1}};

  StageDescription target;
  // These three members are not in the stage text and must survive the read.
  target.version = 7;
  target.PaintColor = {0.1f, 0.2f, 0.3f, 0.4f};
  target.FinishedModel = "Models/cat.vox";
  // Old size and cells that must be replaced, not merged: a leftover cell (3, 3, 3) would even lie
  // outside the new 2x1x1 grid.
  target.StageSize = {9, 9, 9};
  target.BelongsToObject = {{3, 3, 3}};
  // Set last, since ReadString parses this member of the target itself and takes no argument.
  target.InputString = source.ToString();

  LogCapture log;
  ASSERT_TRUE(target.ReadString());
  ExpectSameStageData(target, source);
  EXPECT_EQ(target.version, 7);
  EXPECT_EQ(target.PaintColor, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
  EXPECT_EQ(target.FinishedModel, "Models/cat.vox");
  // The order matters: the first line comes before parsing, and the "Read Value:" line belongs to
  // a successful read, as the test of bad texts shows.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{"Will read string", "Read Value:" + source.ToString()}));
}

// Hand-edited text must read like generated text. The sample mixes line feeds, a CR LF, a tab,
// reversed members, coordinates given as z, y, x and an extra "Comment" member.
TEST(StageText, ReadStringAcceptsWhiteSpaceAnyMemberOrderAndUnknownMembers) {
  StageDescription s;
  s.InputString = "\n{ \"Zhints\" : [ ] ,\r\n \"Yhints\":[],\t\"Xhints\": [ {\"z\":2, \"y\":0, \"x\":0} ],"
                  " \"BelongsToObject\": [{\"x\":0,\"y\":0,\"z\":0}, {\"x\":1,\"y\":0,\"z\":0}],"
                  " \"Comment\": \"made by hand\", \"StageSize\": {\"x\": 2, \"y\": 1, \"z\": 1} }\n";
  LogCapture log;
  ASSERT_TRUE(s.ReadString());
  ExpectSameStageData(s, SmallStage());
}

TEST(StageText, HintRowsOutsideTheGridAreKept) {
  // Minify leaves hints of rows beside the object's box outside the grid; the set-up skips them.
  StageDescription s;
  // The x hint names row (3, 0), whose first coordinate runs along y, and y has just 3 layers
  // (0..2), so the row is outside. Its value 4 still fits the row length 5 taken from StageSize.x.
  s.InputString = R"({"StageSize":{"x":5,"y":3,"z":2},"BelongsToObject":[],"Xhints":[{"x":3,"y":0,"z":4}],)"
                  R"("Yhints":[{"x":-1,"y":0,"z":0},{"x":7,"y":9,"z":0}],"Zhints":[]})";
  LogCapture log;
  ASSERT_TRUE(s.ReadString());
  // The entries come back unchanged and in order, neither clamped to the grid nor dropped.
  EXPECT_EQ(s.Xhints, (std::vector<V3>{{3, 0, 4}}));
  EXPECT_EQ(s.Yhints, (std::vector<V3>{{-1, 0, 0}, {7, 9, 0}}));
}

// The small stage text with one member replaced by `value`, or removed when it is empty.
std::string TextWith(const std::string& member, const std::string& value) {
  // ordered_json keeps members in the order they were written; plain json would sort them by name.
  auto j = nlohmann::ordered_json::parse(SMALL_TEXT);
  // Empty means no characters at all. To set a member to an empty JSON string, pass the two quote
  // characters.
  if (value.empty()) {
    j.erase(member);
  } else {
    // The value has to be valid JSON by itself, or parse throws here. Replacing an existing member
    // keeps its place, and a new name would go to the end.
    j[member] = nlohmann::ordered_json::parse(value);
  }
  return j.dump();
}

// These two wrappers let a table row say whether it changes or removes a member.
std::string WithMember(const std::string& member, const std::string& value) { return TextWith(member, value); }
std::string WithoutMember(const std::string& member) { return TextWith(member, ""); }

// One row of the refusal table. The name labels failures, and expect is a fragment to be found in
// the error, so the rest of the wording may change freely.
struct BadText {
  const char* name;
  std::string text;
  const char* expect;
};

// Apart from the texts that are not a stage at all, a row spoils one member of the small stage, so
// its error can only come from that member. Row lengths and grid bounds in the messages therefore
// follow from the 2x1x1 size.
std::vector<BadText> BadStageTexts() {
  // Limits are probed just past their edge: sizes 0 and 21 for 1..20, hints -1 and 300 for 0..299.
  // 4294967296 is 2^32, which would become a valid 0 if cut to 32 bits. Hint 102 is refused in a
  // row of length 1, although 101 is accepted in a row of length 2 further down, so the value is
  // not simply compared with the length. The oversized text is blank, so getting the size message
  // shows that the length is checked before the JSON is parsed.
  return {
      {"not JSON", "{\"StageSize\":", "not valid JSON"},
      {"not an object", "[1,2,3]", "the stage must be an object"},
      {"no size", WithoutMember("StageSize"), "missing member 'StageSize'"},
      {"no cells", WithoutMember("BelongsToObject"), "missing member 'BelongsToObject'"},
      {"no Zhints", WithoutMember("Zhints"), "missing member 'Zhints'"},
      {"size not an object", WithMember("StageSize", "[2,1,1]"), "StageSize must be an object"},
      {"size without z", WithMember("StageSize", R"({"x":2,"y":1})"), "StageSize: missing member 'z'"},
      {"size 0", WithMember("StageSize", R"({"x":0,"y":1,"z":1})"), "StageSize.x must be 1..20 (got 0)"},
      {"size 21", WithMember("StageSize", R"({"x":2,"y":21,"z":1})"), "StageSize.y must be 1..20 (got 21)"},
      {"negative size", WithMember("StageSize", R"({"x":2,"y":1,"z":-1})"), "StageSize.z must be 1..20"},
      {"size as float", WithMember("StageSize", R"({"x":2.0,"y":1,"z":1})"), "StageSize.x must be an integer"},
      {"size as text", WithMember("StageSize", R"({"x":"2","y":1,"z":1})"), "StageSize.x must be an integer"},
      {"coordinate beyond 32 bits", WithMember("Xhints", R"([{"x":4294967296,"y":0,"z":2}])"),
       "Xhints[0].x must be an integer"},
      {"cells not a list", WithMember("BelongsToObject", "{}"), "member 'BelongsToObject' must be an array"},
      {"cell not an object", WithMember("BelongsToObject", "[5]"), "BelongsToObject[0] must be an object"},
      {"cell outside", WithMember("BelongsToObject", R"([{"x":2,"y":0,"z":0}])"),
       "BelongsToObject[0] V3(x:2, y:0, z:0) lies outside the 2x1x1 grid"},
      {"negative cell", WithMember("BelongsToObject", R"([{"x":0,"y":-1,"z":0}])"), "lies outside the 2x1x1 grid"},
      {"cell twice", WithMember("BelongsToObject", R"([{"x":1,"y":0,"z":0},{"x":0,"y":0,"z":0},{"x":1,"y":0,"z":0}])"),
       "BelongsToObject[2] V3(x:1, y:0, z:0) is listed twice"},
      {"hint -1", WithMember("Xhints", R"([{"x":0,"y":0,"z":-1}])"), "Xhints[0].z, the hint value, must be 0..299"},
      {"hint 300", WithMember("Yhints", R"([{"x":0,"y":0,"z":300}])"), "Yhints[0].z, the hint value, must be 0..299"},
      {"count longer than the row", WithMember("Xhints", R"([{"x":0,"y":0,"z":3}])"), "at most the row length 2 (got 3)"},
      {"two runs too many cells", WithMember("Zhints", R"([{"x":0,"y":0,"z":102}])"), "row length 1 (got 102)"},
      {"row twice", WithMember("Xhints", R"([{"x":0,"y":0,"z":2},{"x":0,"y":0,"z":1}])"),
       "Xhints[1] repeats the hint of row (0, 0)"},
      {"too deep", WithMember("Zhints", std::string(50, '[') + std::string(50, ']')), "deeper than 8"},
      {"too large", std::string(MAX_STAGE_TEXT_BYTES + 1, ' '), "bytes, more than the"},
  };
}

// A refused text must leave the stage as it was, even when members read before the fault were
// good.
TEST(StageText, ReadStringRefusesBadTextAndKeepsEveryValue) {
  for (const auto& c : BadStageTexts()) {
    StageDescription s = SmallStage();
    // A hint list that SMALL_TEXT leaves empty, so that a partial read which already replaced
    // Yhints would be noticed.
    s.Yhints = {{1, 0, 1}};
    // Copied before the bad text is stored; the comparison below does not look at InputString.
    StageDescription before = s;
    s.InputString = c.text;
    LogCapture log;
    EXPECT_FALSE(s.ReadString()) << c.name;
    ExpectSameStageData(s, before);
    auto errors = log.Lines(LogLevel::Error);
    // ASSERT, because errors[0] below must exist. Exactly one error is allowed, so a reader that
    // goes on after the first fault fails here.
    ASSERT_EQ(errors.size(), 1u) << c.name;
    // rfind with start position 0 can match at the very beginning and nowhere else, which makes
    // this a "starts with" test.
    EXPECT_EQ(errors[0].rfind("InputString: ", 0), 0u) << c.name << ": " << errors[0];
    EXPECT_NE(errors[0].find(c.expect), std::string::npos) << c.name << ": " << errors[0];
    EXPECT_FALSE(log.Contains("Read Value:")) << c.name;
  }
}

// ---- Minify -----------------------------------------------------------------------------

TEST(Minify, MovesTheObjectBoxToTheOriginWithItsHintRows) {
  StageDescription s;
  s.StageSize = {20, 20, 20};
  // The box runs from (5, 5, 5) to (6, 5, 5). Both ends count, so the size is 6-5+1 = 2 by 1 by 1,
  // and the cells move by (5, 5, 5).
  s.BelongsToObject = {{5, 5, 5}, {6, 5, 5}};
  // Of a hint just the row coordinates move: (5, 5, 2) becomes (0, 0, 2). Shifting z as well would
  // destroy the hint value.
  s.Xhints = {{5, 5, 2}};
  s.Yhints = {{6, 5, 1}};
  s.Zhints = {{5, 5, 1}};
  LogCapture log;
  s.Minify();
  EXPECT_EQ(s.StageSize, V3(2, 1, 1));
  EXPECT_EQ(s.BelongsToObject, (std::vector<V3>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_EQ(s.Xhints, (std::vector<V3>{{0, 0, 2}}));
  EXPECT_EQ(s.Yhints, (std::vector<V3>{{1, 0, 1}}));
  EXPECT_EQ(s.Zhints, (std::vector<V3>{{0, 0, 1}}));
  // The log shows the x, y and z hint lists before the move, a slash, and the same lists after it,
  // between two rulers.
  EXPECT_EQ(log.Lines(), (std::vector<std::string>{
                             "=========",
                             "[V3(x:5, y:5, z:2)]",
                             "[V3(x:6, y:5, z:1)]",
                             "[V3(x:5, y:5, z:1)]",
                             "/",
                             "[V3(x:0, y:0, z:2)]",
                             "[V3(x:1, y:0, z:1)]",
                             "[V3(x:0, y:0, z:1)]",
                             "=========",
                         }));
}

// Smallest box: the shift is zero and the size is 0-0+1 = 1 on each axis, so forgetting the +1
// would give an empty stage.
TEST(Minify, ASingleCellAtTheOriginStaysPut) {
  StageDescription s;
  s.StageSize = {20, 20, 20};
  s.BelongsToObject = {{0, 0, 0}};
  s.Xhints = {{0, 0, 1}};
  LogCapture log;
  s.Minify();
  EXPECT_EQ(s.StageSize, V3(1, 1, 1));
  EXPECT_EQ(s.BelongsToObject, (std::vector<V3>{{0, 0, 0}}));
  EXPECT_EQ(s.Xhints, (std::vector<V3>{{0, 0, 1}}));
}

TEST(Minify, HintRowsBesideTheBoxLandOutsideTheGrid) {
  StageDescription s;
  // Two cells that differ in x and y span a box of 2x3x1, although most of that box is not part of
  // the object.
  s.BelongsToObject = {{5, 5, 5}, {6, 7, 5}};
  // The box begins at x 5 and is 2 wide. Row 4 becomes -1 and row 9 becomes 4, both outside 0..1,
  // and the entries stay in the list all the same.
  s.Yhints = {{4, 5, 0}, {9, 5, 0}};
  LogCapture log;
  s.Minify();
  EXPECT_EQ(s.StageSize, V3(2, 3, 1));
  EXPECT_EQ(s.Yhints, (std::vector<V3>{{-1, 0, 0}, {4, 0, 0}}));
}

// With no cells there is no box to measure, so size and hints have to stay untouched rather than
// be computed from nothing.
TEST(Minify, WithoutObjectCellsChangesNothingAndWarns) {
  StageDescription s;
  s.StageSize = {20, 20, 20};
  s.Xhints = {{5, 5, 0}};
  StageDescription before = s;
  LogCapture log;
  s.Minify();
  ExpectSameStageData(s, before);
  // The early exit is reported with one warning, so the caller can see why nothing moved.
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

// MinifyList subtracts the offset in place from x, y and z alike: (1, 1, 1) - (1, 2, 3) = (0, -1,
// -2). A hint list thus needs an offset with z 0 to keep its values. Duplicates stay, and an empty
// list is fine.
TEST(Minify, MinifyListShiftsEveryEntryInOrder) {
  std::vector<V3> list{{3, 4, 5}, {1, 1, 1}, {3, 4, 5}};
  StageDescription::MinifyList(list, V3(1, 2, 3));
  EXPECT_EQ(list, (std::vector<V3>{{2, 2, 2}, {0, -1, -2}, {2, 2, 2}}));
  std::vector<V3> empty;
  StageDescription::MinifyList(empty, V3(1, 2, 3));
  EXPECT_TRUE(empty.empty());
}

TEST(Minify, TheMinifiedTextReadsBack) {
  StageDescription s;
  // The box starts at (7, 3, 9) and is 2x2x2, giving cells (0, 0, 0), (1, 0, 0) and (1, 1, 1). An
  // x row is named by y and z, so (3, 9) becomes (0, 0); a z row is named by x and y, so (8, 3)
  // becomes (1, 0).
  s.BelongsToObject = {{7, 3, 9}, {8, 3, 9}, {8, 4, 10}};
  s.Xhints = {{3, 9, 2}};
  s.Zhints = {{8, 3, 1}};
  LogCapture log;
  s.Minify();
  StageDescription back;
  back.InputString = s.ToString();
  // ReadString checks sizes, cells and hint values, so success also shows that Minify left a stage
  // within those rules.
  ASSERT_TRUE(back.ReadString());
  ExpectSameStageData(back, s);
}

// ---- The stage file ---------------------------------------------------------------------

StageDescription FullStage() {
  // Starts from the small stage, so messages that mention the 2x1x1 grid hold for the file tests
  // too.
  StageDescription s = SmallStage();
  s.version = 3;
  // 0.1 and 0.3 have no exact float form, and 1.0 is a whole number; both matter for how the
  // writer prints them.
  s.PaintColor = {0.1f, 0.25f, 1.0f, 0.3f};
  s.Zhints = {{1, 0, 1}};
  s.FinishedModel = "Models/two.vox";
  // Quotes, a line feed and non-ASCII letters force the writer to escape the text and the reader
  // to undo it.
  s.InputString = "pasted \"text\"\nwith ünïcode";
  return s;
}

TEST(StageFile, WritesIndentedMembersWithOneCoordinatePerLine) {
  StageDescription s = FullStage();
  // An empty input string is not written at all, which is why the expected text ends with
  // FinishedModel.
  s.InputString.clear();
  // The exact layout is fixed here: 0.1f is printed as 0.1 and not with its full double digits,
  // 1.0f as 1, an empty list as [] on the member's own line, and the file ends with a line feed.
  EXPECT_EQ(WriteStageFile(s),
            "{\n"
            "  \"version\": 3,\n"
            "  \"PaintColor\": {\"r\": 0.1, \"g\": 0.25, \"b\": 1, \"a\": 0.3},\n"
            "  \"StageSize\": {\"x\": 2, \"y\": 1, \"z\": 1},\n"
            "  \"BelongsToObject\": [\n"
            "    {\"x\": 0, \"y\": 0, \"z\": 0},\n"
            "    {\"x\": 1, \"y\": 0, \"z\": 0}\n"
            "  ],\n"
            "  \"Xhints\": [\n"
            "    {\"x\": 0, \"y\": 0, \"z\": 2}\n"
            "  ],\n"
            "  \"Yhints\": [],\n"
            "  \"Zhints\": [\n"
            "    {\"x\": 1, \"y\": 0, \"z\": 1}\n"
            "  ],\n"
            "  \"FinishedModel\": \"Models/two.vox\"\n"
            "}\n");
}

TEST(StageFile, ReadsBackEveryFieldItWrote) {
  StageDescription s = FullStage();
  auto r = ParseStageFile(WriteStageFile(s), "two.json");
  ASSERT_TRUE(r) << r.error;
  ExpectSameStageData(*r.stage, s);
  EXPECT_EQ(r.stage->version, 3);
  // Exact comparison is intended: the digits in the file must be enough to get the same float
  // back.
  EXPECT_EQ(r.stage->PaintColor, s.PaintColor);
  EXPECT_EQ(r.stage->FinishedModel, s.FinishedModel);
  EXPECT_EQ(r.stage->InputString, s.InputString);
}

// Stage files are read by a direct pass for the usual layout and by the general reader for
// anything unusual; every way of writing the same stage must give the same description.
TEST(StageFile, EveryLayoutOfTheSameStageReadsTheSame) {
  // The stage that the cases below describe. The texts are put together by hand, so a change here
  // has to be repeated in the strings that follow.
  StageDescription base;
  base.version = 2;
  base.PaintColor = Color{1.0f, 0.5f, 0.25f, 1.0f};
  base.StageSize = {3, 2, 2};
  base.BelongsToObject = {{0, 0, 0}, {2, 1, 1}};
  base.Xhints = {{0, 0, 1}, {1, 1, 1}};
  base.Yhints = {{0, 0, 1}};
  // The row along z is 2 cells long, and 101 is still a legal hint value for it.
  base.Zhints = {{2, 1, 101}};
  base.FinishedModel = "Models/cat.vox";
  // Has to end with a non-empty Zhints list: two cases cut off the last two characters "}]" to add
  // a member to the last coordinate, or the last "]" to add another entry.
  const std::string lists =
      R"("StageSize":{"x":3,"y":2,"z":2},"BelongsToObject":[{"x":0,"y":0,"z":0},{"x":2,"y":1,"z":1}],)"
      R"("Xhints":[{"x":0,"y":0,"z":1},{"x":1,"y":1,"z":1}],"Yhints":[{"x":0,"y":0,"z":1}],)"
      R"("Zhints":[{"x":2,"y":1,"z":101}])";
  const std::string colour = R"("PaintColor":{"r":1,"g":0.5,"b":0.25,"a":1})";
  const std::string model = R"("FinishedModel":"Models/cat.vox")";
  // A null change means that the text describes the base stage exactly.
  struct Case {
    const char* name;
    std::string text;
    std::function<void(StageDescription&)> change;  // what differs from the base stage
  };
  std::string spaced = WriteStageFile(base);
  std::string crlf;
  // Turns each line feed into CR LF plus a tab, so line ends and indentation both differ from what
  // the writer produces.
  for (char c : spaced) crlf += c == '\n' ? std::string("\r\n\t") : std::string(1, c);
  const std::vector<Case> cases = {
      {"as written", spaced, nullptr},
      {"compact", "{\"version\":2," + colour + "," + lists + "," + model + "}", nullptr},
      {"members reordered", "{" + model + "," + lists + "," + colour + ",\"version\":2}", nullptr},
      {"CR LF and tabs", crlf, nullptr},
      {"colour in other number forms",
       "{\"version\":2,\"PaintColor\":{\"a\":1.0,\"b\":25e-2,\"g\":0.50,\"r\":1E0}," + lists + "," + model + "}", nullptr},
      {"with an input string", "{\"version\":2," + colour + "," + lists + "," + model + ",\"InputString\":\"{}\"}",
       [](StageDescription& s) { s.InputString = "{}"; }},
      {"escaped model path", "{\"version\":2," + colour + "," + lists + R"(,"FinishedModel":"Models\/c\u0061t.vox"})",
       nullptr},
      {"unicode model path", "{\"version\":2," + colour + "," + lists + ",\"FinishedModel\":\"Models/k\xc3\xa4t.vox\"}",
       [](StageDescription& s) { s.FinishedModel = "Models/k\xc3\xa4t.vox"; }},
      {"a coordinate with an extra member",
       "{\"version\":2," + colour + "," + lists.substr(0, lists.size() - 2) + ",\"w\":9}]," + model + "}", nullptr},
      {"a repeated member, the last one counts", "{\"version\":7,\"version\":2," + colour + "," + lists + "," + model + "}",
       nullptr},
      {"version as minus zero", "{\"version\":-0," + colour + "," + lists + "," + model + "}",
       [](StageDescription& s) { s.version = 0; }},
      {"colour as minus zero", "{\"version\":2,\"PaintColor\":{\"r\":1,\"g\":0.5,\"b\":0.25,\"a\":-0}," + lists + "," + model + "}",
       [](StageDescription& s) { s.PaintColor.a = 0.0f; }},
      {"a hint row far outside the grid",
       "{\"version\":2," + colour + "," + lists.substr(0, lists.size() - 1) + R"(,{"x":-4,"y":30,"z":0}],)" + model + "}",
       [](StageDescription& s) { s.Zhints.push_back({-4, 30, 0}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh copy per case, so one case's change cannot leak into the next.
    StageDescription expect = base;
    // Calling an empty std::function would throw, hence the test.
    if (c.change) c.change(expect);
    LogCapture log;
    auto r = ParseStageFile(c.text, "cat.json");
    ASSERT_TRUE(r) << r.error;
    ExpectSameStageData(*r.stage, expect);
    EXPECT_EQ(r.stage->version, expect.version);
    EXPECT_EQ(r.stage->PaintColor, expect.PaintColor);
    EXPECT_EQ(r.stage->FinishedModel, expect.FinishedModel);
    EXPECT_EQ(r.stage->InputString, expect.InputString);
    // Accepted variants are silent, even the extra "w" inside a coordinate; the warning about
    // unknown members is tested below with a member at the top level.
    EXPECT_TRUE(log.Lines().empty());
  }
}

TEST(StageFile, InputStringMayBeAbsentAndUnknownMembersAreIgnoredWithAWarning) {
  StageDescription s = FullStage();
  s.InputString.clear();
  std::string text = WriteStageFile(s);
  // Puts the stranger in front of the first known member, so reading has to carry on correctly
  // after skipping it.
  text.insert(text.find("\"version\""), "\"Author\": \"me\", ");
  LogCapture log;
  auto r = ParseStageFile(text, "two.json");
  ASSERT_TRUE(r) << r.error;
  EXPECT_EQ(r.stage->InputString, "");
  EXPECT_TRUE(log.Contains("two.json: ignoring the unknown member 'Author'"));
}

// The file counterpart of TextWith: an empty value removes the member. dump(2) puts each
// coordinate member on its own line, so these texts also differ in layout from what WriteStageFile
// puts out.
std::string StageFileWith(const std::string& member, const std::string& value) {
  nlohmann::ordered_json j = nlohmann::ordered_json::parse(WriteStageFile(FullStage()));
  if (value.empty()) {
    j.erase(member);
  } else {
    j[member] = nlohmann::ordered_json::parse(value);
  }
  return j.dump(2);
}

TEST(StageFile, RefusesBadFilesNamingTheFileAndTheProblem) {
  struct Case {
    const char* name;
    std::string text;
    const char* expect;
  };
  // The colour rows step just outside 0..1 or drop a channel. The truncated row keeps 80 bytes,
  // which ends inside the name StageSize on the fourth line.
  std::vector<Case> cases = {
      {"not an object", "\"stage\"", "a stage file must be an object"},
      {"no version", StageFileWith("version", ""), "missing member 'version'"},
      {"version as float", StageFileWith("version", "1.5"), "member 'version' must be an integer"},
      {"no colour", StageFileWith("PaintColor", ""), "missing member 'PaintColor'"},
      {"colour as list", StageFileWith("PaintColor", "[1,1,1,1]"), "member 'PaintColor' must be an object"},
      {"colour without alpha", StageFileWith("PaintColor", R"({"r":1,"g":1,"b":1})"), "PaintColor: missing member 'a'"},
      {"colour above 1", StageFileWith("PaintColor", R"({"r":1.5,"g":1,"b":1,"a":1})"),
       "PaintColor: member 'r' must be a number in 0..1"},
      {"colour below 0", StageFileWith("PaintColor", R"({"r":1,"g":-0.1,"b":1,"a":1})"), "member 'g' must be a number in 0..1"},
      {"colour as text", StageFileWith("PaintColor", R"({"r":1,"g":1,"b":"1","a":1})"), "member 'b' must be a number"},
      {"no model", StageFileWith("FinishedModel", ""), "missing member 'FinishedModel'"},
      {"model as number", StageFileWith("FinishedModel", "3"), "member 'FinishedModel' must be a text"},
      {"input as number", StageFileWith("InputString", "3"), "member 'InputString' must be a text"},
      {"size 21", StageFileWith("StageSize", R"({"x":21,"y":1,"z":1})"), "StageSize.x must be 1..20"},
      {"cell outside", StageFileWith("BelongsToObject", R"([{"x":0,"y":1,"z":0}])"), "lies outside the 2x1x1 grid"},
      {"cell twice", StageFileWith("BelongsToObject", R"([{"x":0,"y":0,"z":0},{"x":0,"y":0,"z":0}])"), "is listed twice"},
      {"no Xhints", StageFileWith("Xhints", ""), "missing member 'Xhints'"},
      {"truncated", WriteStageFile(FullStage()).substr(0, 80), "not valid JSON"},
  };
  for (const auto& c : cases) {
    auto r = ParseStageFile(c.text, "Stages/World_1/Two.json");
    EXPECT_FALSE(r) << c.name;
    // The path passed to ParseStageFile serves as a label here: the text is given directly, and
    // the message must start with that label.
    EXPECT_EQ(r.error.rfind("Stages/World_1/Two.json: ", 0), 0u) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(StageFile, RefusesBadHintListsNamingTheEntry) {
  struct Case {
    const char* name;
    std::string text;
    const char* expect;
  };
  // The first row expects the 0..299 wording though 3 is within it, because one message states
  // both that range and the row length 2. In the "row twice" case both values are legal alone, so
  // the repeated row is the sole fault.
  const std::vector<Case> cases = {
      {"hint above the row", StageFileWith("Xhints", R"([{"x":0,"y":0,"z":3}])"), "Xhints[0].z, the hint value, must be 0..299"},
      {"hint value too large", StageFileWith("Yhints", R"([{"x":0,"y":0,"z":300}])"), "Yhints[0].z, the hint value"},
      {"negative hint", StageFileWith("Zhints", R"([{"x":0,"y":0,"z":-1}])"), "Zhints[0].z, the hint value"},
      {"row twice", StageFileWith("Xhints", R"([{"x":0,"y":0,"z":1},{"x":0,"y":0,"z":2}])"),
       "Xhints[1] repeats the hint of row (0, 0)"},
      {"coordinate as float", StageFileWith("Zhints", R"([{"x":0,"y":0.5,"z":1}])"), "Zhints[0].y must be an integer"},
      {"coordinate beyond 32 bits", StageFileWith("BelongsToObject", R"([{"x":4294967296,"y":0,"z":0}])"),
       "BelongsToObject[0].x must be an integer"},
      {"trailing text", WriteStageFile(FullStage()) + "x", "not valid JSON"},
  };
  for (const auto& c : cases) {
    auto r = ParseStageFile(c.text, "Stages/World_1/Two.json");
    EXPECT_FALSE(r) << c.name;
    EXPECT_EQ(r.error.rfind("Stages/World_1/Two.json: ", 0), 0u) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
  }
}

TEST(StageFile, ReadsFromDiskAndNamesAMissingFile) {
  TestSupport::TempDir tmp;
  auto path = (tmp / "stage.json").string();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is read.
  std::ofstream(path) << WriteStageFile(FullStage());
  auto r = ReadStageFile(path);
  ASSERT_TRUE(r) << r.error;
  ExpectSameStageData(*r.stage, FullStage());

  auto missing = ReadStageFile((tmp / "none.json").string());
  EXPECT_FALSE(missing);
  EXPECT_NE(missing.error.find("none.json: cannot be opened"), std::string::npos) << missing.error;

  // Opening the path again empties the old file. The blanks exceed the limit by 10 bytes, and the
  // message must be about size, not about bad JSON.
  std::ofstream(path) << std::string(MAX_STAGE_TEXT_BYTES + 10, ' ');
  auto huge = ReadStageFile(path);
  EXPECT_FALSE(huge);
  EXPECT_NE(huge.error.find("larger than"), std::string::npos) << huge.error;
}

// Random damage to a good file: every result is a clear error or a stage that holds only
// what a stage may hold; nothing crashes or reads past the text (the sanitizers watch).
TEST(StageFile, DamagedBytesGiveAnErrorOrASoundStage) {
  const std::string good = WriteStageFile(FullStage());
  // Characters that carry meaning in JSON, so an insertion is likely to hit the parser's decisions
  // rather than the inside of a string.
  const char tokens[] = "{}[],:\"-0123456789e.xyz ";
  // A fixed seed makes the same damage on each run, so a failure can be repeated.
  std::mt19937 rng(20261222);
  TestSupport::LogCapture log;
  int accepted = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string text = good;
    // One to four edits. The emptiness test is needed because an erase can remove the last
    // characters, and rng() % 0 would be undefined.
    for (int edits = 1 + static_cast<int>(rng() % 4); edits > 0 && !text.empty(); --edits) {
      std::size_t at = rng() % text.size();
      switch (rng() % 3) {
        // May be a zero byte or break a UTF-8 sequence.
        case 0: text[at] = static_cast<char>(rng()); break;
        // Removes one to eight bytes; erase stops at the end of the text when fewer are left.
        case 1: text.erase(at, 1 + rng() % 8); break;
        // sizeof counts the closing zero of the array, hence the -1.
        default: text.insert(at, 1, tokens[rng() % (sizeof tokens - 1)]); break;
      }
    }
    auto r = ParseStageFile(text, "fuzz.json");
    if (!r) {
      EXPECT_EQ(r.error.rfind("fuzz.json: ", 0), 0u) << r.error;
      continue;
    }
    ++accepted;
    const StageDescription& s = *r.stage;
    for (int c : {s.StageSize.x, s.StageSize.y, s.StageSize.z}) {
      EXPECT_TRUE(c >= 1 && c <= MAX_STAGE_SIZE) << text;
    }
    for (const V3& c : s.BelongsToObject) {
      EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.z >= 0 && c.x < s.StageSize.x && c.y < s.StageSize.y &&
                  c.z < s.StageSize.z)
          << text;
    }
    // Row coordinates are deliberately not checked, since rows outside the grid are legal; the
    // value in z is what has to stay in range.
    for (const auto* list : {&s.Xhints, &s.Yhints, &s.Zhints}) {
      for (const V3& h : *list) EXPECT_TRUE(h.z >= 0 && h.z <= MAX_HINT_VALUE) << text;
    }
  }
  // Without an accepted round the checks above would never have run, and the test would pass
  // without showing anything about stages.
  EXPECT_GT(accepted, 0) << "some damage is harmless (white space, digits in a text)";
}

}  // namespace
}  // namespace Game::Scripts
