// What happens in one frame, in order, and the frame time the world keeps.
#include <gtest/gtest.h>

#include <thread>

#include "Recorder.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

// Notes each backend call in the same journal as the components, which puts both in one sequence.
// The event counts in its entries show between which steps the input is visible.
class JournalBackend : public HeadlessBackend {
 public:
  explicit JournalBackend(Journal& journal) : HeadlessBackend(0.25f), journal_(journal) {}
  float NextFrameDelta() override {
    journal_.push_back("time");
    return HeadlessBackend::NextFrameDelta();
  }
  void PollEvents(World& world) override {
    journal_.push_back("poll");
    // Pushes a press and never a release, so finger 0 is still down when the frame ends.
    world.input().Push({PointerPhase::Down, 0, {5, 5}});
  }
  void Render(World& world) override {
    journal_.push_back("render, events " + std::to_string(world.input().events().size()));
  }

 private:
  Journal& journal_;
};

// A service with frame calls, as the gesture, tween and routine runners are.
struct JournalSystem : System {
  explicit JournalSystem(World&) {}
  void OnFrame(World&, FramePhase phase) override {
    // Indexed by the value of the phase, so the names must keep the order of FramePhase.
    const char* names[] = {"BeforeUpdate", "AfterUpdate", "EndOfFrame"};
    journal->push_back(names[static_cast<int>(phase)]);
  }
  // The world makes a service from nothing but itself, so the journal is handed over afterwards
  // and must be set before the first step.
  Journal* journal = nullptr;
};

TEST(FrameOrderTest, AFrameRunsInTheAgreedOrder) {
  Journal journal;
  JournalBackend backend(journal);
  World world(backend);
  world.Service<JournalSystem>().journal = &journal;
  world.AddInputSource([&](World& w) {
    journal.push_back("input source, events " + std::to_string(w.input().events().size()));
  });
  world.CreateObject("a").AddComponent<Recorder>(journal, "a");
  GameObject& doomed = world.CreateObject("doomed");
  // Destroying an object in its own Update lets that Update finish but takes away its LateUpdate.
  // OnDisable and OnDestroy follow after EndOfFrame and before rendering, so a destroyed object is
  // never drawn in that frame.
  doomed.AddComponent<Recorder>(journal, "doomed").onUpdate = [&] { world.Destroy(doomed); };
  // Drops what creating the objects wrote, leaving only the frame itself.
  journal.clear();

  world.Step();
  EXPECT_EQ(journal, (Journal{"time", "poll", "input source, events 1", "BeforeUpdate", "a.Start", "doomed.Start",
                              "a.Update", "doomed.Update", "AfterUpdate", "a.LateUpdate", "EndOfFrame",
                              "doomed.OnDisable", "doomed.OnDestroy", "render, events 1"}));
  EXPECT_TRUE(world.input().events().empty());  // forgotten after the frame
  EXPECT_EQ(world.input().touchCount(), 1);      // but the finger is still down
}

TEST(FrameOrderTest, FrameTimeIsScaledAndCounted) {
  HeadlessBackend backend(0.5f);
  World world(backend);
  EXPECT_EQ(world.time().frameCount, 0);
  world.Step();
  // Affects only the steps after it: scaled time is 0.5 + 0.5 * 0.5 = 0.75, while unscaled time
  // reaches 1.0.
  world.SetTimeScale(0.5f);
  world.Step();
  const FrameTime& t = world.time();
  EXPECT_FLOAT_EQ(t.unscaledDeltaTime, 0.5f);
  EXPECT_FLOAT_EQ(t.deltaTime, 0.25f);
  EXPECT_DOUBLE_EQ(t.time, 0.75);
  EXPECT_DOUBLE_EQ(t.unscaledTime, 1.0);
  EXPECT_EQ(t.frameCount, 2);
}

TEST(FrameOrderTest, ComponentsSeeTheFrameTimeOfTheirFrame) {
  Journal journal;
  HeadlessBackend backend(0.5f);
  World world(backend);
  auto& r = world.CreateObject("a").AddComponent<Recorder>(journal, "a");
  r.onUpdate = [&] {
    // In the first frame the count is still 0 but the time is already 0.5: time moves on before
    // the components run, the count only after them.
    journal.push_back(std::to_string(world.time().frameCount) + " " + std::to_string(world.time().time));
  };
  journal.clear();
  world.Step();
  world.Step();
  EXPECT_EQ(journal, (Journal{"a.Start", "a.Update", "0 0.500000", "a.LateUpdate", "a.Update", "1 1.000000",
                              "a.LateUpdate"}));
}

TEST(FrameOrderTest, QuitCanBeAskedFromAnotherThread) {
  HeadlessBackend backend;
  World world(backend);
  EXPECT_FALSE(world.quitRequested());
  // Joined at once, so the request is complete before the main thread reads it.
  std::thread([&] { world.RequestQuit(3); }).join();
  EXPECT_TRUE(world.quitRequested());
  EXPECT_EQ(world.exitCode(), 3);
}

TEST(FrameOrderTest, ServicesAreMadeOnceAndFoundAfterwards) {
  HeadlessBackend backend;
  World world(backend);
  // Looking for a service must not create it; only Service does that, on the first request.
  EXPECT_EQ(world.FindService<JournalSystem>(), nullptr);
  JournalSystem& a = world.Service<JournalSystem>();
  EXPECT_EQ(&world.Service<JournalSystem>(), &a);
  EXPECT_EQ(world.FindService<JournalSystem>(), &a);
}

// Services that note their end, and whether the one they were made after is still there.
struct FirstService {
  explicit FirstService(World&) {}
};
struct SecondService {
  // Asking for the other service here makes it during this constructor, so it is complete first
  // and must outlive this one.
  explicit SecondService(World& w) : world(w) { w.Service<FirstService>(); }
  // Looks the other service up while the world is being taken down, so services must stay findable
  // until their own turn to end.
  ~SecondService() { journal->push_back(world.FindService<FirstService>() ? "second ends, first there" : "second ends alone"); }
  World& world;
  Journal* journal = nullptr;
};

TEST(FrameOrderTest, ServicesEndNewestFirstAfterTheObjects) {
  Journal journal;
  HeadlessBackend backend;
  {
    // The inner block ends the world while the journal is still alive to receive the last entries.
    World world(backend);
    world.Service<SecondService>().journal = &journal;
    world.CreateObject("a").AddComponent<Recorder>(journal, "a");
    journal.clear();
  }
  EXPECT_EQ(journal, (Journal{"a.OnDisable", "a.OnDestroy", "second ends, first there"}));
}

TEST(FrameOrderTest, TheCurrentWorldIsTheLatestAlive) {
  HeadlessBackend backend;
  World outer(backend);
  EXPECT_EQ(World::Current(), &outer);
  {
    // Worlds nest: the newest becomes current, and its end gives the place back to the one before
    // it.
    World inner(backend);
    EXPECT_EQ(World::Current(), &inner);
  }
  EXPECT_EQ(World::Current(), &outer);
}

TEST(FrameOrderTest, AFailingSystemOrInputSourceIsLoggedAndTheFrameGoesOn) {
  Journal journal;
  HeadlessBackend backend;
  World world(backend);
  Log::SetStderrEnabled(false);
  int sink = Log::AddSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) journal.push_back(std::string(line));
  });
  // The throw comes before any component has run, so the entries of "a" after the error prove that
  // the world caught it and carried on with the same frame.
  world.AddInputSource([](World&) { throw std::runtime_error("bad script"); });
  world.CreateObject("a").AddComponent<Recorder>(journal, "a");
  journal.clear();
  world.Step();
  // Taken off before the test ends, since the sink writes to a local journal.
  Log::RemoveSink(sink);
  Log::SetStderrEnabled(true);
  EXPECT_EQ(journal, (Journal{"exception in an input source: bad script", "a.Start", "a.Update", "a.LateUpdate"}));
}

}  // namespace
