/*
 * Checks that asset reads, lookups and folder listings work by relative path and stay inside one
 * root folder. The root is global state in Resources, so the fixture points it at a temporary tree
 * before each test and puts the old one back afterwards. Symbolic links in that tree lead both
 * inside and outside the root, which tests the resolved target as well as the spelling of a path.
 * Failures come back as an empty result with a message in the error string.
 */
#include "platform/io/Resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"

namespace Engine {
namespace {
namespace fs = std::filesystem;

// Taken before any test can change it.
const fs::path INITIAL_ROOT = Resources::Root();

// Makes the parent folders first, because ofstream does not create them. Binary mode keeps the
// byte count equal to the text length, which the size limit test relies on.
void WriteFile(const fs::path& path, const std::string& text) {
  fs::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// An asset root inside a temporary folder, with a secret file beside it that no asset path
// may reach.
class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = Resources::Root();
    root_ = tmp_ / "assets";
    WriteFile(root_ / "top.txt", "hello");
    WriteFile(root_ / "Stages/World_1/A.json", "{}");
    WriteFile(root_ / "Stages/World_1/B.json", "{}");
    fs::create_directories(root_ / "Stages/World_1/Sub");
    WriteFile(tmp_ / "secret.txt", "secret");
    // Link targets are relative to the folder holding the link: from assets, one step up reaches
    // the secret file.
    fs::create_symlink("../secret.txt", root_ / "link-out");
    fs::create_symlink("top.txt", root_ / "link-in");
    fs::create_directory_symlink("..", root_ / "dir-out");
    // From assets/Stages/World_1 it takes three steps up to reach the folder that holds the
    // secret.
    fs::create_symlink("../../../secret.txt", root_ / "Stages/World_1/C.json");
    Resources::SetRoot(root_);
  }
  // Without this, later tests in the process would go on using a root that is deleted along with
  // tmp_.
  void TearDown() override { Resources::SetRoot(previous_); }

  TestSupport::TempDir tmp_;
  fs::path root_;
  fs::path previous_;
};

// Compares the saved value, not Resources::Root(), so the result does not depend on which tests
// ran before.
TEST(ResourcesRoot, StartsAtTheBuildsAssetFolder) { EXPECT_EQ(INITIAL_ROOT, fs::path(HINTCUBE_ASSET_DIR)); }

TEST_F(ResourcesTest, ReadsFilesByRelativePath) {
  std::string error;
  // Dots and doubled slashes are fine as long as the path does not climb above the root: the
  // fourth goes two folders down and two up. link-in is allowed because its target is inside.
  const char* paths[] = {"top.txt", "./top.txt", "Stages/../top.txt", "Stages//World_1/../../top.txt", "link-in"};
  for (const char* path : paths) {
    auto text = Resources::ReadText(path, &error);
    ASSERT_TRUE(text) << path << ": " << error;
    EXPECT_EQ(*text, "hello") << path;
  }
  auto bytes = Resources::ReadBytes("top.txt", &error);
  ASSERT_TRUE(bytes) << error;
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "hello");
  EXPECT_TRUE(Resources::Exists("Stages/World_1/A.json"));
}

TEST_F(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
  struct Case {
    std::string path;
    const char* expect;
  };
  // Paths that climb out by their spelling "leave" the root: Stages/../../ goes to depth 1, 0,
  // then -1. The link cases look harmless as text and are "outside" just once the links are
  // followed. The last path needs its length, 7 + 1 + 1 = 9, or the string would end at the NUL.
  const Case cases[] = {
      {"", "empty"},
      {(tmp_ / "secret.txt").string(), "absolute"},
      {"/etc/passwd", "absolute"},
      {"..", "leaves the asset root"},
      {"../secret.txt", "leaves the asset root"},
      {"Stages/../../secret.txt", "leaves the asset root"},
      {"Stages/World_1/../../../secret.txt", "leaves the asset root"},
      {"link-out", "outside the asset root"},
      {"dir-out/secret.txt", "outside the asset root"},
      {"Stages/World_1/C.json", "outside the asset root"},
      {"Stages\\World_1\\A.json", "'\\'"},
      {std::string("top.txt\0x", 9), "NUL"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_FALSE(Resources::ReadText(c.path, &error)) << c.path;
    EXPECT_NE(error.find(c.expect), std::string::npos) << c.path << ": " << error;
    // An empty path would be found in any message, and one with a NUL is not expected back
    // verbatim, so both are left out.
    if (!c.path.empty() && c.path.find('\0') == std::string::npos) {
      EXPECT_NE(error.find(c.path), std::string::npos) << "the message names the path: " << error;
    }
    EXPECT_FALSE(Resources::ReadBytes(c.path, &error)) << c.path;
    EXPECT_FALSE(Resources::Exists(c.path)) << c.path;
    EXPECT_FALSE(Resources::Resolve(c.path, &error)) << c.path;
  }
}

TEST_F(ResourcesTest, MissingFilesFoldersAndOversizedReadsGiveMessages) {
  std::string error;
  EXPECT_FALSE(Resources::ReadText("Stages/World_1/Nope.json", &error));
  EXPECT_NE(error.find("'Stages/World_1/Nope.json' not found"), std::string::npos) << error;
  EXPECT_FALSE(Resources::Exists("Stages/World_1/Nope.json"));

  EXPECT_FALSE(Resources::ReadText("Stages", &error));
  EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
  EXPECT_FALSE(Resources::Exists("Stages"));

  // The file holds 5 bytes, so a limit of 4 fails and a limit of 5 passes: the limit itself is
  // allowed.
  EXPECT_FALSE(Resources::ReadText("top.txt", &error, 4));
  EXPECT_NE(error.find("larger than the 4 bytes allowed"), std::string::npos) << error;
  EXPECT_TRUE(Resources::ReadText("top.txt", &error, 5));
}

TEST_F(ResourcesTest, AMissingRootIsReported) {
  // Setting a missing root is not itself an error; the failure shows at the first read.
  Resources::SetRoot(tmp_ / "no-such-folder");
  std::string error;
  EXPECT_FALSE(Resources::ReadText("top.txt", &error));
  EXPECT_NE(error.find("asset root"), std::string::npos) << error;
}

TEST_F(ResourcesTest, ListsTheFilesOfAFolderSortedAndInsideTheRoot) {
  std::string error;
  auto names = Resources::ListFiles("Stages/World_1", &error);
  ASSERT_TRUE(names) << error;
  // Sub is left out as a folder and C.json as a link that leads outside.
  EXPECT_EQ(*names, (std::vector<std::string>{"A.json", "B.json"}));
  auto top = Resources::ListFiles(".", &error);
  ASSERT_TRUE(top) << error;
  // link-in is listed under its own name, since its target is inside; link-out, dir-out and Stages
  // are not.
  EXPECT_EQ(*top, (std::vector<std::string>{"link-in", "top.txt"}));
  EXPECT_FALSE(Resources::ListFiles("Stages/World_9", &error));
  EXPECT_NE(error.find("not found"), std::string::npos) << error;
  EXPECT_FALSE(Resources::ListFiles("dir-out", &error));
  EXPECT_FALSE(Resources::ListFiles("..", &error));
}

}  // namespace
}  // namespace Engine
