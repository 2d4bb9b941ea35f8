// The merge of a stage table saved by several games on one folder: each game's own changes go
// over what the others saved, and what it merely remembers gives way.
#include "model/RecordMerge.h"

#include <gtest/gtest.h>

namespace Game::Scripts {
namespace {

using Engine::Preferences;

TEST(RecordMergeTest, OwnChangesGoOverTheFolderAndRememberedEntriesGiveWay) {
  // stored is the folder's text now, base is what this game last saw there, and mine is the table
  // it wants to save.
  struct Case {
    const char* name;
    TableCombine combine;
    const char* stored;
    const char* base;
    const char* mine;
    const char* result;
  };
  // An own change is an entry in mine that differs from base. In the first case A is 1 in both, so
  // C:3 is this game's one change; it goes over the stored A and B, and B survives although this
  // game never saw it.
  const Case cases[] = {
      {"another game's new entry is kept", TableCombine::Mine, R"({"A":1,"B":2})", R"({"A":1})", R"({"A":1,"C":3})",
       R"({"B":2,"A":1,"C":3})"},
      {"a later win elsewhere beats a remembered one", TableCombine::Mine, R"({"A":30})", R"({"A":9})", R"({"A":9})",
       R"({"A":30})"},
      {"this game's new win beats the folder's", TableCombine::Mine, R"({"A":30})", R"({"A":9})", R"({"A":7})",
       R"({"A":7})"},
      {"a reset elsewhere stays; only new wins come in", TableCombine::Mine, R"({})", R"({"A":1,"B":2})",
       R"({"A":1,"B":2,"C":3})", R"({"C":3})"},
      {"an entry this game's table lacks stays, though this game saw it", TableCombine::Mine, R"({"A":1,"B":2})",
       R"({"A":1,"B":2})", R"({"A":1})", R"({"A":1,"B":2})"},
      {"the smaller time is kept", TableCombine::Smaller, R"({"A":10})", R"({"A":15})", R"({"A":12})", R"({"A":10})"},
      {"a faster own time wins", TableCombine::Smaller, R"({"A":10})", R"({"A":15})", R"({"A":8})", R"({"A":8})"},
      {"the larger number is kept", TableCombine::Larger, R"({"A":3})", R"({"A":1})", R"({"A":2})", R"({"A":3})"},
      {"the first save has nothing to merge", TableCombine::Smaller, nullptr, nullptr, R"({"A":5})", R"({"A":5})"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Preferences::Merge merge;
    // A nullptr leaves the field unset, which stands for no saved text at all and differs from an
    // empty table such as {}.
    if (c.stored) merge.stored = c.stored;
    if (c.base) merge.base = c.base;
    merge.mine = c.mine;
    // The result starts as this game's own text, so a rule that finds nothing to merge can leave
    // it alone, as in the first save.
    merge.result = merge.mine;
    TableMergeRule(TableForm::Object, c.combine, "KEPT")(merge);
    ASSERT_TRUE(merge.result);
    const RecordTable got = ParseTable(TableForm::Object, *merge.result).value();
    const RecordTable want = ParseTable(TableForm::Object, c.result).value();
    // Equal sizes and a match for each wanted key together rule out extra entries. The order of
    // entries is not compared here.
    EXPECT_EQ(got.size(), want.size()) << *merge.result;
    for (const auto& [key, value] : want) EXPECT_EQ(got.find(key), value) << key;
    EXPECT_TRUE(merge.keep.empty());
  }
}

TEST(RecordMergeTest, TheRecordFormKeepsItsOrderAndUnreadableStoredTextIsKeptAside) {
  const std::string mine = R"({"LevelProgress":[{"Key":"Cup","Value":9.0},{"Key":"Cat","Value":2.5}]})";
  Preferences::Merge same;
  same.stored = same.base = same.mine = same.result = mine;
  TableMergeRule(TableForm::LevelProgress, TableCombine::Mine, "KEPT")(same);
  // The comparison is on text, not on parsed values, so a 9.0 rewritten as 9 would fail.
  EXPECT_EQ(same.result, mine) << "nothing new: the text stays as written";

  Preferences::Merge other;
  other.base = other.mine = other.result = mine;
  // Base equals mine, so this game has no change of its own and the folder's Dog comes in, at the
  // place the folder gives it.
  other.stored = R"({"LevelProgress":[{"Key":"Dog","Value":4.0},{"Key":"Cup","Value":9.0},{"Key":"Cat","Value":2.5}]})";
  TableMergeRule(TableForm::LevelProgress, TableCombine::Mine, "KEPT")(other);
  EXPECT_EQ(other.result, R"({"LevelProgress":[{"Key":"Dog","Value":4.0},{"Key":"Cup","Value":9.0},{"Key":"Cat","Value":2.5}]})");

  for (const char* damaged : {"{\"LevelProgress\":5}", "not json", "{\"LevelProgress\":[{\"Key\":1}]}"}) {
    SCOPED_TRACE(damaged);
    Preferences::Merge merge;
    merge.base = mine;
    merge.mine = merge.result = mine;
    merge.stored = damaged;
    TableMergeRule(TableForm::LevelProgress, TableCombine::Mine, "KEPT")(merge);
    EXPECT_EQ(merge.result, mine);
    ASSERT_EQ(merge.keep.size(), 1u);
    // The unreadable text is handed back unaltered under the name given to the rule, while the
    // result stays this game's own table.
    EXPECT_EQ(merge.keep[0], (std::pair<std::string, std::string>{"KEPT", damaged}));
  }
}

}  // namespace
}  // namespace Game::Scripts
