#include "model/StageAssets.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/Resources.h"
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
    previous_ = Engine::Resources::Root();
    Write("Stages/World_2/Cat.json", CAT);
    Write("Stages/World_2/a.json", CAT);
    Write("Stages/World_2/a-b.json", CAT);
    Write("Stages/World_2/Broken.json", R"({"version":1})");
    Write("Stages/World_2/notes.txt", "not a stage");
    fs::create_directories(tmp_ / "Stages/World_2/Folder.json");
    Write("Secret.json", CAT);
    Engine::Resources::SetRoot(tmp_.path());
  }
  void TearDown() override { Engine::Resources::SetRoot(previous_); }
  void Write(const std::string& rel, const std::string& text) {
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
  EXPECT_EQ(StageAssetPath(10, "a b.c", &error), "Stages/World_10/a b.c.json");
}

TEST(StageAssetPath, ANameThatCouldSteerThePathIsRefused) {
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
  EXPECT_EQ(ListStageAssets(2), (std::vector<std::string>{"Broken", "Cat", "a", "a-b"}));
  EXPECT_TRUE(ListStageAssets(7).empty());
}

}  // namespace
}  // namespace Game::Scripts
