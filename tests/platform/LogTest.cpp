// The log: lines with their level prefix to the file, sinks that hear every line.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <thread>

#include <fcntl.h>
#include <unistd.h>

#include "platform/io/Log.h"

using namespace Engine;

namespace {

// Builds a name and creates nothing. The random number keeps test runs at the same time from
// writing to each other's files.
std::filesystem::path TempPath(const std::string& name) {
  std::random_device rd;
  return std::filesystem::temp_directory_path() / ("hintcube-log-" + std::to_string(rd()) + "-" + name);
}

// Opens the file anew, so it sees what has reached the file and not what the log still holds back.
// A file that cannot be opened reads as an empty text.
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
  // Closing brings the lines still waiting into the file, so it can be read right away. The line
  // logged after it must not show up there.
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
  // The file is still open in the log, so the warning must have been written out by the time its
  // call returned.
  EXPECT_EQ(ReadAll(path), "warning: slow frame\n");  // before anything else happens
  for (int i = 0; i < 3000; ++i) Log::Info("Box Count: " + std::to_string(i));
  const std::string last = "Box Count: 2999\n";
  // Plain lines may reach the file a little later. The loop looks again every 2 ms until the last
  // one is there and gives up after 5 seconds, so a lost line fails the test instead of hanging
  // it.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  std::string text = ReadAll(path);
  while (!text.ends_with(last) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    text = ReadAll(path);
  }
  EXPECT_TRUE(text.ends_with(last)) << text.size();
  EXPECT_TRUE(text.starts_with("warning: slow frame\nBox Count: 0\nBox Count: 1\n"));
  Log::Error("no such stage");
  // An error is written at once like a warning, and it must come behind the plain lines logged
  // before it.
  EXPECT_TRUE(ReadAll(path).ends_with(last + "error: no such stage\n"));
  Log::CloseFile();
  Log::SetStderrEnabled(true);
  std::filesystem::remove(path);
}

TEST(LogTest, AFileThatCannotBeOpenedIsAClearError) {
  // The folder in this path is never created, so opening the file has to fail.
  const auto path = TempPath("missing") / "run.log";
  std::string error;
  EXPECT_FALSE(Log::SetFile(path.string(), &error));
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

TEST(LogTest, SinksHearEveryLineAndMayRemoveThemselves) {
  Log::SetStderrEnabled(false);
  std::vector<std::string> heard;
  int once = 0;
  // The variable is captured by reference because AddSink returns the number only after the lambda
  // exists. It is set before the first line is logged.
  once = Log::AddSink([&](LogLevel, std::string_view line) {
    heard.push_back("once " + std::string(line));
    // The sink is removed while the log is calling it. The next sink must still hear the same
    // line, which gives "once a" followed by "info a".
    Log::RemoveSink(once);
  });
  int all = Log::AddSink([&](LogLevel level, std::string_view line) {
    // Sinks get the level and the bare text; the "error " here comes from the test, not from the
    // prefix used in the file.
    heard.push_back((level == LogLevel::Error ? "error " : "info ") + std::string(line));
  });
  Log::Info("a");
  Log::Error("b");
  Log::RemoveSink(all);
  Log::Info("c");
  Log::SetStderrEnabled(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"once a", "info a", "error b"}));
}

TEST(LogTest, ABoundedFileStopsAtItsBoundWithOneLineSayingSo) {
  const auto path = TempPath("bounded.log");
  Log::SetStderrEnabled(false);
  int heard = 0;
  const int sink = Log::AddSink([&](LogLevel, std::string_view) { ++heard; });
  ASSERT_TRUE(Log::SetFile(path.string(), nullptr, 100));
  for (int i = 0; i < 50; ++i) Log::Info("line " + std::to_string(i + 10));  // 8 bytes each
  Log::Error("late error");
  Log::CloseFile();
  Log::RemoveSink(sink);
  Log::SetStderrEnabled(true);
  const std::string text = ReadAll(path);
  EXPECT_TRUE(text.starts_with("line 10\nline 11\n")) << text;
  EXPECT_NE(text.find("line 21\n"), std::string::npos) << "twelve lines fit in 100 bytes: " << text;
  EXPECT_EQ(text.find("line 22"), std::string::npos) << text;
  EXPECT_TRUE(text.ends_with("size limit; later lines are left out\n")) << text;
  // The closing notice comes on top of the bound, so the file may be longer than 100 bytes, but it
  // has to stay short.
  EXPECT_LT(text.size(), 200u);
  // The 50 plain lines and the error make 51, so the sink does not hear the notice about the size
  // limit.
  EXPECT_EQ(heard, 51) << "listeners still hear every line";
  std::filesystem::remove(path);
}

TEST(LogTest, ARunFileKeepsTheRunsBeforeItAndDropsOlderOnes) {
  const auto folder = TempPath("runs");
  std::filesystem::create_directories(folder);
  Log::SetStderrEnabled(false);
  for (int run = 1; run <= 4; ++run) {
    // Each start moves the earlier files up by one number and keeps two of them. At the fourth
    // run, run 3 becomes .1, run 2 becomes .2 and run 1 is dropped.
    ASSERT_TRUE(Log::SetRunFile(folder, "game.log", 2, 0));
    Log::Info("run " + std::to_string(run));
    Log::CloseFile();
  }
  Log::SetStderrEnabled(true);
  EXPECT_EQ(ReadAll(folder / "game.log"), "run 4\n");
  EXPECT_EQ(ReadAll(folder / "game.log.1"), "run 3\n");
  EXPECT_EQ(ReadAll(folder / "game.log.2"), "run 2\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "game.log.3"));
  std::filesystem::remove_all(folder);
}

TEST(LogTest, StandardErrorCanBeKeptToWarningsWhileTheFileGetsEveryLine) {
  const auto path = TempPath("quiet.log");
  const auto err = TempPath("stderr.txt");
  ASSERT_TRUE(Log::SetFile(path.string()));
  Log::SetStderrLevel(LogLevel::Warning);
  // Empties the C buffer first, so that text written earlier does not end up in the captured file.
  std::fflush(stderr);
  // Descriptor 2 belongs to the whole process. This copy is what lets the test point standard
  // error back to where it was.
  const int saved = dup(2);
  const int fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  dup2(fd, 2);
  Log::Info("Break hint: 1");
  Log::Warning("slow frame");
  // Must come before descriptor 2 is switched back, or text still in the buffer would go to the
  // real standard error and be missing from the capture.
  std::fflush(stderr);
  dup2(saved, 2);
  close(fd);
  close(saved);
  // The level is shared like the descriptor, so it is put back for the tests that follow.
  Log::SetStderrLevel(LogLevel::Info);
  Log::CloseFile();
  EXPECT_EQ(ReadAll(err), "warning: slow frame\n");
  EXPECT_EQ(ReadAll(path), "Break hint: 1\nwarning: slow frame\n");
  std::filesystem::remove(path);
  std::filesystem::remove(err);
}

}  // namespace
