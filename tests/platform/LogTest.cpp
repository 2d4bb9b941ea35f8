// The log: lines with their level prefix to the file, sinks that hear every line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/Log.h"

using namespace Engine;

namespace {

std::filesystem::path TempPath(const std::string& name) {
  std::random_device rd;
  return std::filesystem::temp_directory_path() / ("hintcube-log-" + std::to_string(rd()) + "-" + name);
}

std::string ReadAll(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(LogTest, LinesGoToTheFileWithTheirLevel) {
  const auto path = TempPath("run.log");
  Log::SetStderrEnabled(false);
  ASSERT_TRUE(Log::SetFile(path.string()));
  Log::Info("Box Count: 3");
  Log::Warning("slow frame");
  Log::Error("no such stage");
  Log::CloseFile();
  Log::Info("after close");
  Log::SetStderrEnabled(true);
  EXPECT_EQ(ReadAll(path), "Box Count: 3\nwarning: slow frame\nerror: no such stage\n");
  std::filesystem::remove(path);
}

TEST(LogTest, AFileThatCannotBeOpenedIsAClearError) {
  const auto path = TempPath("missing") / "run.log";
  std::string error;
  EXPECT_FALSE(Log::SetFile(path.string(), &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST(LogTest, SinksHearEveryLineAndMayRemoveThemselves) {
  Log::SetStderrEnabled(false);
  std::vector<std::string> heard;
  int once = 0;
  once = Log::AddSink([&](LogLevel, std::string_view line) {
    heard.push_back("once " + std::string(line));
    Log::RemoveSink(once);
  });
  int all = Log::AddSink([&](LogLevel level, std::string_view line) {
    heard.push_back((level == LogLevel::Error ? "error " : "info ") + std::string(line));
  });
  Log::Info("a");
  Log::Error("b");
  Log::RemoveSink(all);
  Log::Info("c");
  Log::SetStderrEnabled(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"once a", "info a", "error b"}));
}

}  // namespace
