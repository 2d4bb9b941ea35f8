// The game as a player installs it: `cmake --install` into a staging folder, then the installed
// program run from there, on the data installed beside it, to a won stage.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

#include <gtest/gtest.h>

#include "model/StageAssets.h"
#include "model/StageDescription.h"
#include "platform/io/Resources.h"
#include "support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Not /usr: the installed game must find its data from wherever it was put.
constexpr const char* PREFIX = "/opt/hint cube";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string Quote(const fs::path& p) { return "'" + p.string() + "'"; }

int Shell(const std::string& command) {
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Wins a stage by peeling it from its far x side: with every slice beyond layer x hidden, each
// block of that layer shows its +x face to the camera unobstructed, so the taps never depend on
// how the shape hides its inside.
std::string WinningScript(const Game::Scripts::StageDescription& stage) {
  const Game::Scripts::V3 n = stage.StageSize;
  auto inObject = [&](int x, int y, int z) {
    for (const auto& c : stage.BelongsToObject)
      if (c.x == x && c.y == y && c.z == z) return true;
    return false;
  };
  std::string script = "wait 120\n";
  int left = 0;
  for (int x = 0; x < n.x; ++x)
    for (int y = 0; y < n.y; ++y)
      for (int z = 0; z < n.z; ++z) left += inObject(x, y, z) ? 0 : 1;
  for (int x = n.x - 1; x >= 0 && left > 0; --x) {
    for (int y = 0; y < n.y; ++y)
      for (int z = 0; z < n.z; ++z)
        if (!inObject(x, y, z)) {
          script += "tap-block " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z) + "\n";
          --left;
        }
    if (left > 0) script += "drag-handle x 1\n";
  }
  return script + "expect-log \"Box Count: 0\"\nwait 200\nexpect-log \"Saving data: \"\nquit\n";
}

class InstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Shell("DESTDIR=" + Quote(dir_ / "stage") + " '" CMAKE_COMMAND "' --install '" HINTCUBE_BUILD_DIR
                    "' --prefix " + Quote(PREFIX) + " >" + Quote(dir_ / "install.txt") + " 2>&1"),
              0)
        << ReadFile(dir_ / "install.txt");
  }

  fs::path Installed(const std::string& rel) const { return dir_ / "stage" / fs::path(PREFIX).relative_path() / rel; }

  // The installed game, headless, with its data folder in the test's folder; the terminal's
  // output is kept in terminal.txt.
  int Play(const std::string& options, const std::string& script) {
    std::ofstream(dir_ / "script.txt") << script;
    return Shell(Quote(Installed("bin/hintcube")) + " --headless --frames 20000 --prefs-dir " + Quote(dir_ / "data") +
                 " " + options + " --input " + Quote(dir_ / "script.txt") + " >" + Quote(dir_ / "terminal.txt") +
                 " 2>&1");
  }

  TestSupport::TempDir dir_;
};

TEST_F(InstallTest, TheInstalledGameWinsItsFirstStageOnTheDataInstalledBesideIt) {
  const fs::path data = Installed("share/hintcube");
  ASSERT_TRUE(fs::is_regular_file(data / "Stages" / "Worlds.json"));
  const fs::path oldRoot = Engine::Resources::Root();
  Engine::Resources::SetRoot(data);
  const std::vector<std::string> stages = Game::Scripts::ListStageAssets(1);
  Engine::Resources::SetRoot(oldRoot);
  ASSERT_FALSE(stages.empty());
  const auto stage = Game::Scripts::ReadStageFile((data / "Stages" / "World_1" / (stages[0] + ".json")).string());
  ASSERT_TRUE(stage) << stage.error;

  ASSERT_EQ(Play("--stage 1/" + stages[0], WinningScript(*stage.stage)), 0) << ReadFile(dir_ / "terminal.txt");
  const std::string log = ReadFile(dir_ / "data" / "hintcube.log");
  EXPECT_NE(log.find("Box Count: 0"), std::string::npos) << log;
  EXPECT_NE(log.find("Assets: " + data.string() + "\n"), std::string::npos) << "not the source tree's: " << log;
  EXPECT_NE(ReadFile(dir_ / "data" / "prefs.json").find(stages[0]), std::string::npos) << "the win is recorded";
  EXPECT_EQ(ReadFile(dir_ / "terminal.txt"), "") << "a good run keeps the terminal quiet";
}

TEST_F(InstallTest, AssetsGivenOnTheCommandLineStillWin) {
  const fs::path fixtures = fs::path(HINTCUBE_SOURCE_DIR) / "tests" / "fixtures";
  ASSERT_EQ(Play("--assets " + Quote(fixtures) + " --stage 1/Tiny",
                 ReadFile(fs::path(HINTCUBE_SOURCE_DIR) / "tests" / "scenarios" / "win.txt")),
            0)
      << ReadFile(dir_ / "terminal.txt");
}

TEST_F(InstallTest, TheMenuEntryAndTheMetainfoPassTheirValidators) {
  const fs::path desktop = Installed("share/applications/" HINTCUBE_APP_ID ".desktop");
  const fs::path metainfo = Installed("share/metainfo/" HINTCUBE_APP_ID ".metainfo.xml");
  EXPECT_EQ(Shell("desktop-file-validate " + Quote(desktop) + " >" + Quote(dir_ / "out.txt") + " 2>&1"), 0)
      << ReadFile(dir_ / "out.txt");
  EXPECT_EQ(Shell("appstreamcli validate --no-net " + Quote(metainfo) + " >" + Quote(dir_ / "out.txt") + " 2>&1"), 0)
      << ReadFile(dir_ / "out.txt");
  // The entry's icon is in the theme at every size a desktop asks for, and as SVG.
  for (const char* size : {"16x16", "32x32", "48x48", "64x64", "128x128", "256x256", "512x512"})
    EXPECT_TRUE(fs::is_regular_file(Installed(std::string("share/icons/hicolor/") + size + "/apps/" HINTCUBE_APP_ID ".png")))
        << size;
  EXPECT_TRUE(fs::is_regular_file(Installed("share/icons/hicolor/scalable/apps/" HINTCUBE_APP_ID ".svg")));
  for (const char* page : {"hintcube.6.gz", "hintcube-stage.6.gz"})
    EXPECT_EQ(Shell("gzip -t " + Quote(Installed(std::string("share/man/man6/") + page))), 0) << page;
}

}  // namespace
