// The player's own stages in the data folder: names, reading, writing and listing.
#include "model/UserStages.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/mount.h>
#include <unistd.h>

#include "model/StageAssets.h"
#include "platform/io/Preferences.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace Game::Scripts {
namespace {
namespace fs = std::filesystem;

class UserStagesTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Engine::Preferences::Open(tmp_.path())); }
  // The preferences are global, so they are detached from the temporary folder before tmp_ is
  // destroyed.
  void TearDown() override { Engine::Preferences::OpenInMemory(); }
  // The tests look these files up through USER_WORLD, so the 100 spelled out here has to stay
  // equal to that constant.
  fs::path Folder() const { return tmp_.path() / "Stages" / "World_100"; }
  // Binary mode keeps the bytes as given, and writing directly goes around the name check of
  // WriteUserStage, so bad names and damaged text can be put in place.
  void Write(const std::string& file, const std::string& text) {
    fs::create_directories(Folder());
    std::ofstream(Folder() / file, std::ios::binary) << text;
  }
  static StageDescription Bar() {
    StageDescription s;
    s.StageSize = V3(2, 1, 1);
    s.BelongsToObject = {{0, 0, 0}, {1, 0, 0}};
    s.Xhints = {{0, 0, 2}};
    return s;
  }

  TestSupport::TempDir tmp_;
};

TEST(UserStageName, KeepsLettersDigitsSpacesAndDashesAndRefusesTheRest) {
  struct Case {
    const char* name;
    const char* kept;  // nullptr: refused
  };
  // Spaces at the ends are trimmed and those inside are kept. The two long names have 32 and 33
  // characters, which pins the limit at 32. A dot is refused here although the general stage
  // lookup accepts one.
  const Case cases[] = {
      {"Cat", "Cat"},        {"  My cat-2 ", "My cat-2"}, {"", nullptr},      {"   ", nullptr},
      {"../x", nullptr},     {"a/b", nullptr},           {"a.json", nullptr}, {"caf\xC3\xA9", nullptr},
      {"a\tb", nullptr},     {"12345678901234567890123456789012", "12345678901234567890123456789012"},
      {"123456789012345678901234567890123", nullptr},
  };
  for (const Case& c : cases) {
    std::string error;
    const auto kept = CheckUserStageName(c.name, &error);
    if (c.kept) {
      // Comparing whole optionals turns an unexpected refusal into a failed check instead of a
      // read of an empty optional.
      EXPECT_EQ(kept, std::optional<std::string>(c.kept)) << c.name;
    } else {
      EXPECT_FALSE(kept) << c.name;
      EXPECT_FALSE(error.empty()) << c.name;
    }
  }
  // A player who typed an accented letter is told which letters are taken.
  std::string error;
  EXPECT_FALSE(CheckUserStageName("caf\xC3\xA9", &error));
  EXPECT_NE(error.find("letters A to Z"), std::string::npos) << error;
}

TEST_F(UserStagesTest, AFileNameThatIsNotUtf8IsSkippedWithAWarningNamingItsBytes) {
  std::string error;
  ASSERT_TRUE(WriteUserStage("Bar", Bar(), &error)) << error;
  Write("Caf\xe9.json", "{}");
  TestSupport::LogCapture log;
  EXPECT_EQ(ListUserStages(), std::vector<std::string>{"Bar"});
  EXPECT_TRUE(log.Contains("\"Caf\\xe9.json\" is not valid UTF-8")) << "the name shown by its bytes";
}

TEST_F(UserStagesTest, AWrittenStageIsFoundByTheStageLookupAndListed) {
  std::string error;
  ASSERT_TRUE(WriteUserStage("Bar", Bar(), &error)) << error;
  Write("notes.txt", "not a stage");
  // The exclamation mark breaks the rule for names, so this file is passed over in the listing
  // although it ends in .json.
  Write("bad name!.json", "{}");
  auto found = FindStageAsset(USER_WORLD, "Bar", &error);
  ASSERT_TRUE(found) << error;
  EXPECT_EQ(found->BelongsToObject, Bar().BelongsToObject);
  EXPECT_EQ(found->Xhints, Bar().Xhints);
  EXPECT_EQ(ListUserStages(), std::vector<std::string>{"Bar"});
  EXPECT_EQ(ListStageAssets(USER_WORLD), std::vector<std::string>{"Bar"});
  // Written again in place; no temporary file is left beside it.
  StageDescription bigger = Bar();
  bigger.StageSize = V3(3, 1, 1);
  ASSERT_TRUE(WriteUserStage("Bar", bigger, &error)) << error;
  EXPECT_EQ(FindStageAsset(USER_WORLD, "Bar", &error)->StageSize, V3(3, 1, 1));
  int files = 0;
  // A name with a leading dot adds 100 and any other adds 1. The total of 3 stands for Bar.json,
  // notes.txt and bad name!.json; a hidden leftover would make it 103.
  for (const auto& entry : fs::directory_iterator(Folder())) files += entry.path().filename().string()[0] == '.' ? 100 : 1;
  EXPECT_EQ(files, 3);
}

// A link planted for the stages folder leads nowhere: nothing outside the data folder is
// listed, read, written or removed through it.
TEST_F(UserStagesTest, AStagesFolderThatIsALinkIsNotFollowed) {
  // The target lies beside the data folder, not in it, and so is not removed along with it; the
  // test deletes it at the end. Its name is derived from the temporary folder's to keep runs
  // apart.
  const fs::path outside = tmp_.path().parent_path() / (tmp_.path().filename().string() + "-outside");
  fs::create_directories(outside / ("World_" + std::to_string(USER_WORLD)));
  const fs::path theirs = outside / ("World_" + std::to_string(USER_WORLD)) / "Bar.json";
  // The file behind the link is a complete, readable stage, so a failed lookup can't be put down
  // to a missing or damaged file.
  std::ofstream(theirs) << Game::Scripts::WriteStageFile(Bar());
  // The link takes the place of Stages itself, one level above the world folder. Nothing may have
  // made Stages before this, or creating the link would throw.
  fs::create_directory_symlink(outside, Folder().parent_path());
  std::string error;
  EXPECT_TRUE(ListUserStages().empty());
  EXPECT_FALSE(FindStageAsset(USER_WORLD, "Bar", &error));
  EXPECT_FALSE(DeleteUserStage("Bar", &error));
  EXPECT_FALSE(WriteUserStage("Other", Bar(), &error));
  // The text checked is the one left by the last call, the refused write.
  EXPECT_NE(error.find("not followed"), std::string::npos) << error;
  EXPECT_TRUE(fs::exists(theirs));
  EXPECT_FALSE(fs::exists(outside / ("World_" + std::to_string(USER_WORLD)) / "Other.json"));
  fs::remove_all(outside);
}

TEST_F(UserStagesTest, ADamagedOrMissingStageIsAClearErrorAndTheFileIsKept) {
  Write("Broken.json", R"({"version":1,"StageSize":)");
  std::string error;
  EXPECT_FALSE(FindStageAsset(USER_WORLD, "Broken", &error));
  EXPECT_NE(error.find("Broken.json"), std::string::npos) << error;
  // A failed read must leave the player's damaged file where it is.
  EXPECT_TRUE(fs::exists(Folder() / "Broken.json"));
  EXPECT_FALSE(FindStageAsset(USER_WORLD, "Missing", &error));
  EXPECT_NE(error.find("Missing.json"), std::string::npos) << error;
  EXPECT_FALSE(FindStageAsset(USER_WORLD, "../prefs", &error));
  EXPECT_FALSE(WriteUserStage("../prefs", Bar(), &error));
  // This is where ../prefs would have ended up, one level above the world folder.
  EXPECT_FALSE(fs::exists(tmp_.path() / "Stages" / "prefs.json"));
}

// A data folder that cannot be written: a read-only mount as root (who may write anywhere
// else), a folder without write permission otherwise.
bool MakeReadOnly(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  // Permission bits do not hold root back, hence the mount. Where mounting is not allowed the
  // result is false and the caller skips its test.
  if (::geteuid() == 0) return ::mount("none", folder.c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
  // Read and execute rights let the folder be opened and entered, but nothing can be created in
  // it.
  std::filesystem::permissions(folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  return true;
}

TEST_F(UserStagesTest, OnAReadOnlyDataFolderTheSaveNamesTheFolderItCannotMake) {
  const std::filesystem::path data = tmp_ / "data";
  if (!MakeReadOnly(data)) GTEST_SKIP() << "no read-only folder can be made here";
  ASSERT_TRUE(Engine::Preferences::Open(data));
  std::string error;
  EXPECT_FALSE(WriteUserStage("Bar", Bar(), &error));
  // The order matters: the preferences let go of the folder first, then the mount is taken off,
  // and then the permissions are restored on the plain folder beneath, so that it can be deleted.
  Engine::Preferences::OpenInMemory();
  if (::geteuid() == 0) ::umount(data.c_str());
  std::filesystem::permissions(data, std::filesystem::perms::owner_all);
  // The folder named is Stages, the first one that could not be made, not the world folder below
  // it.
  EXPECT_NE(error.find("cannot make the folder " + (data / "Stages").string()), std::string::npos) << error;
  // This would be the reason from a later step, trying to use a folder that was never made, and
  // would hide the real cause.
  EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
}

TEST_F(UserStagesTest, WithoutADataFolderNothingIsWrittenAndTheReasonIsGiven) {
  // SetUp has opened a folder, so the test has to switch to memory to be without one.
  Engine::Preferences::OpenInMemory();
  std::string error;
  EXPECT_FALSE(WriteUserStage("Bar", Bar(), &error));
  EXPECT_NE(error.find("data folder"), std::string::npos) << error;
  EXPECT_TRUE(ListUserStages().empty());
}

}  // namespace
}  // namespace Game::Scripts
