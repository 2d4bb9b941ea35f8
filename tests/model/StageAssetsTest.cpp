/*
 * Checks how a stage is looked up by world number and name, and how the stages of a world are
 * listed in play order. The path tests need no files; the others share a fixture that writes a
 * small asset tree into a temporary folder and points the global resource root at it until the
 * test ends. Lookups report failure through an error string, while listings still return what they
 * can and report trouble as log warnings. The listing tests therefore capture the log as well as
 * the result.
 */
#include "model/StageAssets.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

#include "platform/io/Resources.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Game::Scripts {
namespace {
namespace fs = std::filesystem;

const char* const CAT =
    R"({"version":1,"PaintColor":{"r":1,"g":0.5,"b":0,"a":1},"StageSize":{"x":2,"y":1,"z":1},)"
    R"("BelongsToObject":[{"x":1,"y":0,"z":0}],"Xhints":[{"x":0,"y":0,"z":1}],"Yhints":[],"Zhints":[],)"
    R"("FinishedModel":"Models/cat.vox"})";

// A small asset root of its own, so the tests do not depend on the shipped stages.
class StageAssetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The root is shared by the whole process, so the old one is remembered here and put back in
    // TearDown; otherwise later tests would read from a folder that belongs to this one.
    previous_ = Engine::Resources::Root();
    Write("Stages/World_2/Cat.json", CAT);
    Write("Stages/World_2/a.json", CAT);
    // With their extensions a-b.json sorts before a.json, because '-' comes before '.'. As bare
    // names a comes before a-b, so this pair shows that the listing sorts stage names and not file
    // names.
    Write("Stages/World_2/a-b.json", CAT);
    Write("Stages/World_2/Broken.json", R"({"version":1})");
    Write("Stages/World_2/notes.txt", "not a stage");
    // A folder with a stage's file name must be left out of the listing and refused by the lookup.
    fs::create_directories(tmp_ / "Stages/World_2/Folder.json");
    Write("Secret.json", CAT);
    Engine::Resources::SetRoot(tmp_.path());
  }
  void TearDown() override { Engine::Resources::SetRoot(previous_); }
  void Write(const std::string& rel, const std::string& text) {
    // An output stream does not make missing folders, so they are made first. An existing file is
    // replaced, which the play order cases use to swap Worlds.json.
    fs::create_directories((tmp_ / rel).parent_path());
    std::ofstream(tmp_ / rel) << text;
  }

  TestSupport::TempDir tmp_;
  fs::path previous_;
};

TEST(StageAssetPath, IsTheWorldFolderAndTheStageName) {
  std::string error;
  EXPECT_EQ(StageAssetPath(2, "Cat", &error), "Stages/World_2/Cat.json");
  EXPECT_EQ(StageAssetPath(-1, "Cat", &error), "Stages/World_-1/Cat.json");
  // Spaces and a single dot inside a name are allowed; two dots in a row are not, as the next test
  // shows with x..y.
  EXPECT_EQ(StageAssetPath(10, "a b.c", &error), "Stages/World_10/a b.c.json");
}

TEST(StageAssetPath, ANameThatCouldSteerThePathIsRefused) {
  // The last name is built with its length of 5, so the zero byte and the x after it stay in the
  // string. Without the length it would end at Cat, which is a valid name.
  const std::string names[] = {"", "..", "../Secret", "../../Secret", "a/b", "a\\b", "x..y", "/etc/passwd",
                               std::string("Cat\0x", 5)};
  for (const auto& name : names) {
    std::string error;
    EXPECT_FALSE(StageAssetPath(1, name, &error)) << name;
    EXPECT_NE(error.find("is not a plain name"), std::string::npos) << name << ": " << error;
    EXPECT_FALSE(FindStageAsset(1, name, &error)) << name;
  }
}

TEST_F(StageAssetsTest, FindsAStageByWorldAndName) {
  std::string error;
  auto stage = FindStageAsset(2, "Cat", &error);
  // The checks below dereference the stage, so the test must stop here if there is none.
  ASSERT_TRUE(stage) << error;
  EXPECT_EQ(stage->StageSize, V3(2, 1, 1));
  EXPECT_EQ(stage->BelongsToObject, (std::vector<V3>{{1, 0, 0}}));
  EXPECT_EQ(stage->FinishedModel, "Models/cat.vox");
}

TEST_F(StageAssetsTest, AMissingOrBrokenAssetYieldsNothingWithAMessage) {
  struct Case {
    int world;
    const char* stage;
    const char* expect;
  };
  // Each row fails at a different point: no file, no world folder, a file that lacks a required
  // member, and a folder in place of a file.
  const Case cases[] = {
      {2, "Dog", "'Stages/World_2/Dog.json' not found"},
      {3, "Cat", "'Stages/World_3/Cat.json' not found"},
      {2, "Broken", "Stages/World_2/Broken.json: missing member 'PaintColor'"},
      {2, "Folder", "'Stages/World_2/Folder.json' is not a file"},
  };
  for (const auto& c : cases) {
    std::string error;
    TestSupport::LogCapture log;
    EXPECT_FALSE(FindStageAsset(c.world, c.stage, &error)) << c.stage;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.stage << ": " << error;
  }
}

TEST_F(StageAssetsTest, ListsTheStagesOfAWorldSorted) {
  // The order is by byte value, so capitals come before small letters. Broken is listed although
  // it cannot be read as a stage, while notes.txt and Folder.json are left out.
  EXPECT_EQ(ListStageAssets(2), (std::vector<std::string>{"Broken", "Cat", "a", "a-b"}));
  EXPECT_TRUE(ListStageAssets(7).empty());
}

TEST_F(StageAssetsTest, ListsTheStagesInPlayOrderWithTheUnlistedOnesAfterByName) {
  struct Case {
    const char* name;
    const char* worlds;  // the text of Stages/Worlds.json
    std::vector<std::string> expected;
    const char* warning;  // part of the one warning expected, or nullptr for none
  };
  const std::vector<std::string> byName{"Broken", "Cat", "a", "a-b"};
  // Two kinds of mistake are told apart. A single unusable name is skipped and the rest of the
  // order still counts: Dog is dropped, a stays first. A file of the wrong shape is given up as a
  // whole, and the list falls back to byName.
  const Case cases[] = {
      {"listed first, as listed", R"({"Worlds": [{"World": 1, "Stages": ["a"]}, {"World": 2, "Stages": ["a-b", "Cat"]}]})",
       {"a-b", "Cat", "Broken", "a"}, nullptr},
      {"a name listed twice counts once", R"({"Worlds": [{"World": 2, "Stages": ["Cat", "a", "Cat"]}]})",
       {"Cat", "a", "Broken", "a-b"}, nullptr},
      {"a world the order leaves out", R"({"Worlds": [{"World": 1, "Stages": ["Cat"]}]})", byName, nullptr},
      {"a listed stage without a file", R"({"Worlds": [{"World": 2, "Stages": ["Dog", "a"]}]})",
       {"a", "Broken", "Cat", "a-b"}, "lists 'Dog' in world 2, but there is no Stages/World_2/Dog.json"},
      {"a name that would leave the folder", R"({"Worlds": [{"World": 2, "Stages": ["../Secret", "Cat"]}]})",
       {"Cat", "Broken", "a", "a-b"}, "lists '../Secret' in world 2"},
      {"not JSON", R"({"Worlds": [)", byName, "Stages/Worlds.json: not valid JSON"},
      {"no world list", R"({"worlds": []})", byName, "Stages/Worlds.json: missing member 'Worlds'"},
      {"a world list that is not a list", R"({"Worlds": {"World": 2}})", byName, "member 'Worlds' must be an array"},
      {"a world without its number", R"({"Worlds": [{"Stages": ["Cat"]}]})", byName, "Worlds[0]: missing member 'World'"},
      {"a stage list that is not a list", R"({"Worlds": [{"World": 2, "Stages": "Cat"}]})", byName,
       "Worlds[0]: member 'Stages' must be an array"},
      // A mistake in another world's entry still makes the whole file untrustworthy.
      {"a stage name that is not text", R"({"Worlds": [{"World": 2, "Stages": ["Cat"]}, {"World": 3, "Stages": [7]}]})",
       byName, "Worlds[1].Stages[0] must be a text"},
  };
  for (const Case& c : cases) {
    // The file changes between cases within one process, so the listing must read it afresh on
    // each call.
    Write("Stages/Worlds.json", c.worlds);
    TestSupport::LogCapture log;
    EXPECT_EQ(ListStageAssets(2), c.expected) << c.name;
    const auto warnings = log.Lines(Engine::LogLevel::Warning);
    if (c.warning) {
      ASSERT_EQ(warnings.size(), 1u) << c.name;
      EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << c.name << ": " << warnings[0];
    } else {
      EXPECT_TRUE(warnings.empty()) << c.name << ": " << (warnings.empty() ? "" : warnings[0]);
    }
  }
}

TEST_F(StageAssetsTest, WithoutAPlayOrderTheStagesAreListedByNameAndTheGapIsLogged) {
  TestSupport::LogCapture log;
  EXPECT_EQ(ListStageAssets(2), (std::vector<std::string>{"Broken", "Cat", "a", "a-b"}));
  ASSERT_EQ(log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("Stages/Worlds.json")) << log.Lines()[0];
  EXPECT_TRUE(log.Contains("the stages of world 2 are listed by name")) << log.Lines()[0];

  // A folder where the file should be is no play order either.
  fs::create_directories(tmp_ / "Stages/Worlds.json");
  // Clearing the log makes the count below belong to the second listing alone.
  log.Clear();
  EXPECT_EQ(ListStageAssets(2), (std::vector<std::string>{"Broken", "Cat", "a", "a-b"}));
  EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 1);
}

TEST_F(StageAssetsTest, AStageFileNameThatIsNotUtf8IsSkippedWithAWarningNamingItsBytes) {
  Write("Stages/World_2/Caf\xe9.json", CAT);  // Latin-1, as an old tool would have written it
  Write("Stages/World_2/Caf\xc3\xa9.json", CAT);
  TestSupport::LogCapture log;
  const auto stages = ListStageAssets(2);
  EXPECT_EQ(stages, (std::vector<std::string>{"Broken", "Caf\xc3\xa9", "Cat", "a", "a-b"}));
  // The expected text holds a backslash, an x and the two hex digits, not the raw byte.
  // Worlds.json is absent here too and gives its own warning, so the text is searched for instead
  // of counting warnings.
  EXPECT_TRUE(log.Contains("\"Caf\\xe9.json\" is not valid UTF-8")) << "the name shown by its bytes";
  std::string error;
  EXPECT_FALSE(FindStageAsset(2, "Caf\xe9", &error));
  EXPECT_NE(error.find("Caf\\xe9"), std::string::npos) << error;
  EXPECT_TRUE(FindStageAsset(2, "Caf\xc3\xa9", &error)) << error;
}

TEST_F(StageAssetsTest, SomethingOtherThanAFileAtAStageOrPlayOrderNameIsAnErrorNotAHang) {
  // Opening a FIFO for reading normally blocks until somebody opens it for writing, and nobody
  // does here. The kind of file has to be settled without such an open, or the test would hang
  // instead of failing.
  ASSERT_EQ(::mkfifo((tmp_ / "Stages/World_2/Pipe.json").c_str(), 0644), 0);
  ASSERT_EQ(::mkfifo((tmp_ / "Stages/Worlds.json").c_str(), 0644), 0);
  TestSupport::LogCapture log;
  std::string error;
  EXPECT_FALSE(FindStageAsset(2, "Pipe", &error));
  EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
  EXPECT_EQ(ListStageAssets(2), (std::vector<std::string>{"Broken", "Cat", "a", "a-b"}));
  EXPECT_TRUE(log.Contains("Worlds.json' is not a file")) << "the play order is named";
  // The reader is also called directly with a full path, because it has to refuse the FIFO by
  // itself, without the lookup in front of it.
  const auto read = ReadStageFile((tmp_ / "Stages/World_2/Pipe.json").string());
  EXPECT_NE(read.error.find("Pipe.json: not a regular file"), std::string::npos) << read.error;
}

}  // namespace
}  // namespace Game::Scripts
