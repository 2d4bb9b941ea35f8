// The scene list: loading by index and by name, at once and in the background, and the objects
// that survive loads.
#include <gtest/gtest.h>

#include "Recorder.h"
#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

// Gives each test a world with three listed scenes, First, Second and Third at indexes 0 to 2.
// Objects' lifecycle calls and the SceneLoaded event go to one journal, so a single comparison
// checks their order across both. Logged errors are collected separately.
class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetStderrEnabled(false);
    // The log is shared by the whole process and this sink points into the fixture, so TearDown
    // must remove it before the fixture goes.
    sink = Log::AddSink([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
    // Each scene has one object named after it, with a recorder.
    for (const char* name : {"First", "Second", "Third"}) {
      // The builder is kept and run again at each load of its scene. Capturing name as a bare
      // pointer works because it points to a string literal, which lives as long as the program.
      world.AddScene(name, [this, name](Scene& scene) {
        GameObject& o = scene.world().CreateObject(std::string(name) + "Object");
        o.AddComponent<Recorder>(journal, name);
      });
    }
    // Written once the scene has been built, so in the journals below it follows the Awake and
    // OnEnable of the scene's objects.
    world.SceneLoaded.Subscribe([this](Scene& s) { journal.push_back("loaded " + s.name()); });
  }
  void TearDown() override {
    Log::RemoveSink(sink);
    Log::SetStderrEnabled(true);
  }

  // Reads the active scene alone, so objects moved to the surviving scene do not appear.
  std::vector<std::string> RootNames() {
    std::vector<std::string> names;
    for (const auto& root : world.activeScene().roots()) names.push_back(root->name);
    return names;
  }

  // Declared before world, so it is destroyed after it: recorders hold a reference to it and may
  // still write while the world is torn down.
  Journal journal;
  std::vector<std::string> errors;
  int sink = 0;
  HeadlessBackend backend;
  World world{backend};
};

TEST_F(SceneTest, AWorldStartsWithAnEmptySceneOutsideTheList) {
  EXPECT_EQ(world.activeScene().name(), "Untitled");
  EXPECT_EQ(world.activeScene().buildIndex(), -1);
  EXPECT_EQ(world.sceneCount(), 3);
  EXPECT_EQ(world.SceneNameAt(1), "Second");
  // The valid indexes are 0 to 2, so 3 is one past the end and gives an empty name rather than a
  // failure. Looking up a name is case-sensitive and gives -1 when nothing matches.
  EXPECT_EQ(world.SceneNameAt(3), "");
  EXPECT_EQ(world.SceneIndexOf("Third"), 2);
  EXPECT_EQ(world.SceneIndexOf("third"), -1);
}

TEST_F(SceneTest, LoadingByIndexOrNameReplacesTheSceneAtOnceOutsideAFrame) {
  world.LoadScene(0);
  EXPECT_EQ(world.activeScene().name(), "First");
  EXPECT_EQ(world.activeScene().buildIndex(), 0);
  EXPECT_EQ(RootNames(), std::vector<std::string>{"FirstObject"});
  world.LoadScene("Third");
  EXPECT_EQ(world.activeScene().buildIndex(), 2);
  EXPECT_EQ(RootNames(), std::vector<std::string>{"ThirdObject"});
  // The old scene is taken down completely before the next one is built. There is no Start entry,
  // because no frame has run. The empty scene the world began with holds no recorder and so leaves
  // no trace.
  EXPECT_EQ(journal, (Journal{"First.Awake", "First.OnEnable", "loaded First", "First.OnDisable", "First.OnDestroy",
                              "Third.Awake", "Third.OnEnable", "loaded Third"}));
  // Loading the active scene again makes a fresh copy.
  journal.clear();
  world.LoadScene(2);
  EXPECT_EQ(journal, (Journal{"Third.OnDisable", "Third.OnDestroy", "Third.Awake", "Third.OnEnable", "loaded Third"}));
}

TEST_F(SceneTest, ALoadAskedDuringAFrameHappensAtItsEnd) {
  world.LoadScene(0);
  Recorder* first = world.FindObjectOfType<Recorder>();
  // The hook runs inside Update, where a load is put off. It journals the active scene's name
  // right after asking, to show that the scene has not changed yet.
  first->onUpdate = [this] {
    world.LoadScene("Second");
    journal.push_back("still " + world.activeScene().name());
  };
  journal.clear();
  world.Step();
  // The frame is finished first, LateUpdate included, and then the scenes are swapped. Second gets
  // no Start until another frame runs.
  EXPECT_EQ(journal, (Journal{"First.Start", "First.Update", "still First", "First.LateUpdate", "First.OnDisable",
                              "First.OnDestroy", "Second.Awake", "Second.OnEnable", "loaded Second"}));
  EXPECT_EQ(world.activeScene().name(), "Second");
}

TEST_F(SceneTest, ABackgroundLoadRunsOverFramesAndReportsWhenDone) {
  world.LoadScene(0);
  journal.clear();
  // Even outside a frame this just registers the load; the frames that follow carry it out.
  auto op = world.LoadSceneAsync("Second");
  ASSERT_TRUE(op);
  EXPECT_FALSE(op->isDone());
  EXPECT_EQ(op->progress(), 0.0f);
  EXPECT_TRUE(world.sceneLoadPending());

  world.Step();
  EXPECT_FALSE(op->isDone());
  // Checked as a range, so the test does not depend on how progress is divided between the frames.
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_LT(op->progress(), 1.0f);
  EXPECT_EQ(world.activeScene().name(), "First");

  world.Step();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(world.activeScene().name(), "Second");
  EXPECT_FALSE(world.sceneLoadPending());
  // The old scene ran both frames; the new one was built at the end of the second.
  EXPECT_EQ(journal, (Journal{"First.Start", "First.Update", "First.LateUpdate", "First.Update", "First.LateUpdate",
                              "First.OnDisable", "First.OnDestroy", "Second.Awake", "Second.OnEnable",
                              "loaded Second"}));
}

TEST_F(SceneTest, AReplacedBackgroundLoadIsDoneWhenTheLaterOneIs) {
  world.LoadScene(0);
  auto first = world.LoadSceneAsync(1);
  auto second = world.LoadSceneAsync(2);
  world.Step();
  world.Step();
  // The replaced load is reported done although Third is the scene that ends up active, so code
  // waiting on the first handle is not left hanging.
  EXPECT_TRUE(first->isDone());
  EXPECT_TRUE(second->isDone());
  EXPECT_EQ(world.activeScene().name(), "Third");
}

TEST_F(SceneTest, ObjectsMarkedToSurviveKeepTheirStateAcrossLoads) {
  world.LoadScene(0);
  GameObject& keeper = world.CreateObject("Keeper");
  GameObject& child = world.CreateObject("KeeperChild", &keeper);
  // Put on the child, so the journal shows that a nested object goes on getting its calls after
  // the move.
  child.AddComponent<Recorder>(journal, "keeper");
  world.DontDestroyOnLoad(child);  // moves the whole tree
  // Lets the keeper have its Start before the journal is cleared; a second Start after the load
  // would then stand out.
  world.Step();
  journal.clear();

  world.LoadScene("Second");
  world.Step();
  // The child was the one marked, yet its parent must be in the same scene, which shows that the
  // tree moved as a whole.
  ASSERT_EQ(keeper.scene(), child.scene());
  EXPECT_EQ(keeper.scene()->name(), "DontDestroyOnLoad");
  EXPECT_EQ(keeper.scene()->buildIndex(), -1);
  EXPECT_EQ(RootNames(), std::vector<std::string>{"SecondObject"});
  // Not awoken again, not started again: it just goes on.
  EXPECT_EQ(journal, (Journal{"First.OnDisable", "First.OnDestroy", "Second.Awake", "Second.OnEnable", "loaded Second",
                              "Second.Start", "Second.Update", "keeper.Update", "Second.LateUpdate",
                              "keeper.LateUpdate"}));
  // Surviving objects are found like any other.
  EXPECT_NE(world.FindObjectOfType<Recorder>(), nullptr);
  bool seen = false;
  // Compares addresses, so it must be the same object that lived through the load and not another
  // with its name.
  world.VisitObjects([&](GameObject& o) { seen = seen || &o == &child; });
  EXPECT_TRUE(seen);
}

TEST_F(SceneTest, AnUnknownSceneLogsAnErrorAndLoadsNothing) {
  world.LoadScene(0);
  journal.clear();
  world.LoadScene("Nowhere");
  world.LoadScene(3);
  // Both indexes lie just outside the list of three: 3 is one past the last and -1 one before the
  // first.
  world.LoadScene(-1);
  auto op = world.LoadSceneAsync("Nowhere");
  EXPECT_TRUE(op->isDone());  // a loading screen waiting on it must not hang
  world.Step();
  EXPECT_EQ(world.activeScene().name(), "First");
  // Four refused requests, three direct and one in the background, give one error apiece. The Step
  // in between adds none.
  ASSERT_EQ(errors.size(), 4u);
  EXPECT_NE(errors[0].find("\"Nowhere\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("3"), std::string::npos) << errors[1];
  EXPECT_EQ(journal, (Journal{"First.Start", "First.Update", "First.LateUpdate"}));
}

TEST_F(SceneTest, AFailingSceneLoadedHandlerIsLoggedAndTheLoadStands) {
  // Added next to the fixture's own handler. The exception must not escape from LoadScene or undo
  // the scene that has just been built.
  world.SceneLoaded.Subscribe([](Scene&) { throw std::runtime_error("handler broke"); });
  world.LoadScene("Second");
  EXPECT_EQ(world.activeScene().name(), "Second");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("handler broke"), std::string::npos);
}

TEST_F(SceneTest, ADuplicateSceneNameIsRefused) {
  // The name is taken, so the call adds nothing to the list and logs one error.
  world.AddScene("First", {});
  EXPECT_EQ(world.sceneCount(), 3);
  EXPECT_EQ(errors.size(), 1u);
}

TEST_F(SceneTest, AWalkEndsWhenTheVisitorSaysSo) {
  world.LoadScene(0);
  for (int i = 0; i < 3; ++i) world.CreateObject("extra");
  int visited = 0;
  world.VisitObjectsWhile([&](GameObject& o) {
    ++visited;
    // Returning false ends the walk. Four objects exist, but the first "extra" stops it after 2.
    return o.name != "extra";
  });
  EXPECT_EQ(visited, 2);  // FirstObject, then the first extra
}

TEST_F(SceneTest, FindObjectOfTypeSkipsInactiveObjectsUnlessAsked) {
  world.LoadScene(0);
  // Deactivates the whole object, not the component. The plain search then finds nothing, while
  // passing true includes inactive objects.
  world.FindObjectOfType<Recorder>()->gameObject().SetActive(false);
  EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
  EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(SceneTest, AnExceptionInASceneBuilderIsLoggedAndTheRestOfTheSceneStands) {
  world.AddScene("Broken", [this](Scene& scene) {
    scene.world().CreateObject("before").AddComponent<Recorder>(journal, "before");
    // Thrown after the first object is complete. That object is kept, the scene becomes active and
    // SceneLoaded still fires, as the journal below shows.
    throw std::runtime_error("no such model");
  });
  world.LoadScene("Broken");
  EXPECT_EQ(world.activeScene().name(), "Broken");
  EXPECT_EQ(RootNames(), std::vector<std::string>{"before"});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("no such model"), std::string::npos);
  EXPECT_EQ(journal, (Journal{"before.Awake", "before.OnEnable", "loaded Broken"}));
}

TEST_F(SceneTest, AVisitorMayDestroyWhatItVisits) {
  world.LoadScene(0);
  GameObject& parent = world.CreateObject("parent");
  for (int i = 0; i < 3; ++i) world.CreateObject("child", &parent);
  int visited = 0;
  world.VisitObjects([&](GameObject& o) {
    ++visited;
    // Destroying parent during its own visit must not cut the walk short: its three children are
    // still visited, which makes 1 + 1 + 3 = 5.
    world.Destroy(o);
  });
  EXPECT_EQ(visited, 5);  // FirstObject, parent and its three children
  // Empty without a Step, so the destruction has been carried out by the time the walk is over and
  // not at some later frame.
  EXPECT_TRUE(world.activeScene().roots().empty());
  EXPECT_EQ(journal, (Journal{"First.Awake", "First.OnEnable", "loaded First", "First.OnDisable", "First.OnDestroy"}));
}

// A component that asks for a scene as soon as it is made, as a start-up scene may.
class LoadOnAwake : public Component {
 public:
  explicit LoadOnAwake(std::string scene) : scene_(std::move(scene)) {}

 protected:
  // Runs while the builder is still making the scene, so the world has to hold the request back
  // until that scene is complete.
  void Awake() override { world().LoadScene(scene_); }

 private:
  std::string scene_;
};

TEST_F(SceneTest, ASceneThatAsksForAnotherAsItIsMadeIsReplacedOnceItIsComplete) {
  world.AddScene("Hop", [this](Scene& scene) {
    scene.world().CreateObject("hop").AddComponent<LoadOnAwake>("Second");
    // Made after the request for Second, yet it gets its Awake and OnEnable and the scene its
    // "loaded Hop" before the swap. That shows the builder runs to its end first.
    scene.world().CreateObject("HopObject").AddComponent<Recorder>(journal, "Hop");
  });
  world.LoadScene("Hop");
  EXPECT_EQ(world.activeScene().name(), "Second");
  EXPECT_EQ(journal, (Journal{"Hop.Awake", "Hop.OnEnable", "loaded Hop", "Hop.OnDisable", "Hop.OnDestroy",
                              "Second.Awake", "Second.OnEnable", "loaded Second"}));
  EXPECT_TRUE(errors.empty());
}

TEST_F(SceneTest, ASceneThatKeepsReloadingItselfIsStoppedWithAnError) {
  // Each build makes a new LoadOnAwake that asks for the same scene again. Without a limit, the
  // LoadScene call below would not return.
  world.AddScene("Loop", [](Scene& scene) { scene.world().CreateObject("loop").AddComponent<LoadOnAwake>("Loop"); });
  world.LoadScene("Loop");
  EXPECT_EQ(world.activeScene().name(), "Loop");
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("keeps asking"), std::string::npos) << errors[0];
  // The frames go on; the loop runs once per frame end, not forever at once.
  world.Step();
  EXPECT_EQ(world.activeScene().name(), "Loop");
}

}  // namespace
