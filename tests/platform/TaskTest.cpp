// Background tasks: a value or an exception, and completion steps on worker threads.
#include "platform/time/Task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>

namespace {

using Engine::Task;
using Engine::Workers;

// Result() can only return the worker's id once the work has ended, so the completion flags can be
// checked right after it without a race.
TEST(Task, CompletesWithTheValueOfItsWorkOnAnotherThread) {
  const std::thread::id main = std::this_thread::get_id();
  auto task = Task<std::thread::id>::Run([] { return std::this_thread::get_id(); });
  EXPECT_NE(task.Result(), main);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
  Workers::JoinAll();
}

TEST(Task, RethrowsTheExceptionOfWorkThatFailed) {
  // The return type is spelled out because a body that only throws would otherwise be deduced as
  // void.
  auto task = Task<int>::Run([]() -> int { throw std::runtime_error("no database"); });
  try {
    task.Result();
    FAIL() << "the failure was swallowed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "no database");
  }
  EXPECT_TRUE(task.IsFaulted());
  Workers::JoinAll();
}

TEST(Task, ACompletionStepRunsOnceOnAWorkerWhetherAttachedBeforeOrAfterCompletion) {
  std::atomic<bool> release{false};
  // The spin keeps the task unfinished until release is set, so the first step is certain to be
  // attached before completion.
  auto task = Task<int>::Run([&] {
    while (!release) std::this_thread::yield();
    return 7;
  });
  std::atomic<int> before{0}, after{0};
  std::atomic<bool> beforeOnMain{false}, afterOnMain{false};
  const std::thread::id main = std::this_thread::get_id();
  task.ContinueWith([&](const Task<int>& done) {
    before += done.Result();
    beforeOnMain = std::this_thread::get_id() == main;
  });
  release = true;
  // Waiting here makes the second step attach to a finished task.
  task.Result();
  task.ContinueWith([&](const Task<int>& done) {
    after += done.Result();
    afterOnMain = std::this_thread::get_id() == main;
  });
  // The steps write to locals by reference, so they must have ended before those are read or leave
  // scope.
  Workers::JoinAll();
  EXPECT_EQ(before, 7);
  EXPECT_EQ(after, 7);
  EXPECT_FALSE(beforeOnMain);
  EXPECT_FALSE(afterOnMain);
}

TEST(Task, JoinAllWaitsForWorkersThatStepsStartedThemselves) {
  std::atomic<bool> innerDone{false};
  auto outer = Task<int>::Run([] { return 1; });
  outer.ContinueWith([&](const Task<int>&) {
    Task<int>::Run([&] {
      // The sleep makes it likely that the inner work is still running when the outer step has
      // returned.
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      innerDone = true;
      return 2;
    });
  });
  Workers::JoinAll();
  EXPECT_TRUE(innerDone);
}

}  // namespace
