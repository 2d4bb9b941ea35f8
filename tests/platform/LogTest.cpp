// The log: lines with their level prefix to the file, sinks that hear every line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include "platform/io/Log.h"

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

TEST(LogTest, AnOpenFileHasWarningsAtOnceAndPlainLinesSoonAfter) {
  const auto path = TempPath("open.log");
  Log::SetStderrEnabled(false);
  ASSERT_TRUE(Log::SetFile(path.string()));
  Log::Warning("slow frame");
  EXPECT_EQ(ReadAll(path), "warning: slow frame\n");  // before anything else happens
  for (int i = 0; i < 3000; ++i) Log::Info("Box Count: " + std::to_string(i));
  const std::string last = "Box Count: 2999\n";
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string text = ReadAll(path);
  while (!text.ends_with(last) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    text = ReadAll(path);
  }
  EXPECT_TRUE(text.ends_with(last)) << text.size();
  EXPECT_TRUE(text.starts_with("warning: slow frame\nBox Count: 0\nBox Count: 1\n"));
  Log::Error("no such stage");
  EXPECT_TRUE(ReadAll(path).ends_with(last + "error: no such stage\n"));
  Log::CloseFile();
  Log::SetStderrEnabled(true);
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
