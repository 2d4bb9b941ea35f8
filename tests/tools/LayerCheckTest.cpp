// scripts/check-layers on small trees of its own: an include that points up a layer fails the
// check and is named; includes down, within a layer and within a shared layer pass.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "ToolRun.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ToolTest::Quoted;
using ToolTest::ReadText;

// Writes a small source tree into a temporary folder, runs the layer script inside it through the
// shell and compares its exit code and output with what the case expects. Each case holds the
// files of one tree, while the list of layers is the same for all of them and is written by the
// test body. A case that names no output demands complete silence.
struct LayerCase {
  const char* name;
  std::map<std::string, std::string> files;  // under src/, with their text
  int exitCode;
  const char* named;  // what the output must say, or "" for nothing
};

// GoogleTest finds this function by the parameter's type and uses it to show a case by its name.
void PrintTo(const LayerCase& c, std::ostream* os) { *os << c.name; }

class LayerCheck : public ::testing::TestWithParam<LayerCase> {};

TEST_P(LayerCheck, JudgesTheIncludesOfATree) {
  const LayerCase& c = GetParam();
  TestSupport::TempDir tmp;
  const fs::path root = tmp.path();
  fs::create_directories(root / "src");
  // The list runs from the lowest layer to the highest. "stage input" is one entry with two
  // folders, which is why the SharedLayer case may include in both directions.
  std::ofstream(root / "src/CMakeLists.txt") << "set(HINTCUBE_LAYERS\n  \"base/io\"\n  \"base\"\n  \"model\"\n"
                                                "  \"stage input\"\n  \"app\")\n";
  for (const auto& [path, text] : c.files) {
    fs::create_directories((root / "src" / path).parent_path());
    std::ofstream(root / "src" / path) << text;
  }
  // The script starts in the root of the small tree, and its standard output and standard error
  // both land in out.txt. The order of the redirections matters: 2>&1 has to follow >out.txt to
  // reach the file.
  const std::string command = "cd " + Quoted(root.string()) + " && " +
                              Quoted(std::string(HINTCUBE_SOURCE_DIR) + "/scripts/check-layers") + " >out.txt 2>&1";
  const int status = std::system(command.c_str());
  const std::string out = ReadText(root / "out.txt");
  // std::system returns a wait status, not an exit code. A shell ended by a signal becomes -1,
  // which no case expects.
  EXPECT_EQ(WIFEXITED(status) ? WEXITSTATUS(status) : -1, c.exitCode) << out;
  if (*c.named) EXPECT_NE(out.find(c.named), std::string::npos) << out;
  else EXPECT_EQ(out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Trees, LayerCheck,
    ::testing::Values(
        LayerCase{"Down",
                  {{"app/Main.cpp", "#include \"model/Stage.h\"\n#include \"base/io/Log.h\"\n"},
                   {"model/Stage.h", "#include \"base/core/World.h\"\n#include <vector>\n"}},
                  0, ""},
        LayerCase{"SharedLayer",
                  {{"stage/Stage.h", "#include \"input/Input.h\"\n"}, {"input/Input.h", "#include \"stage/Stage.h\"\n"}},
                  0, ""},
        LayerCase{"Up",
                  {{"model/Stage.h", "#pragma once\n#include \"app/Theme.h\"\n"}},
                  1, "src/model/Stage.h:2: includes \"app/Theme.h\" (app) from below it (model)"},
        LayerCase{"UpWithinTheEngine",
                  {{"base/io/Log.cpp", "#include \"base/core/World.h\"\n"}},
                  1, "src/base/io/Log.cpp:1: includes \"base/core/World.h\" (base) from below it (base/io)"},
        LayerCase{"OutsideEveryLayer", {{"extra/Thing.cpp", "\n"}}, 1, "src/extra/Thing.cpp is in no layer"}),
    [](const ::testing::TestParamInfo<LayerCase>& info) { return info.param.name; });

}  // namespace
