// The order of lifecycle calls that components get from the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "platform/io/Log.h"
#include "platform/core/World.h"
#include "platform/headless/HeadlessBackend.h"
#include "Recorder.h"

using namespace Engine;
using EngineTest::Journal;
using EngineTest::Recorder;

namespace {

// A template with one recorder on its root.
Template Recorded(Journal& journal, const std::string& label, std::function<void(GameObject&)> more = {}) {
  // The template keeps its own copies of the label and the extra step but only a reference to the
  // journal, so the journal must outlive the template and the recorders it makes. The recorder
  // goes on before the extra step runs, so a step that builds children or moves the root already
  // finds it there.
  return Template{label, [&journal, label, more](GameObject& root) {
                    root.AddComponent<Recorder>(journal, label);
                    if (more) more(root);
                  }};
}

// One row of the table: run drives a fresh world, and expected is what the journal must hold when
// run returns, before the world is torn down.
struct LifecycleCase {
  const char* name;
  std::function<void(World&, Journal&)> run;
  Journal expected;
};

// Keeps the log off standard error while a test runs and turns it back on afterwards, since that
// switch is shared by the whole test program.
class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { Log::SetStderrEnabled(false); }
  void TearDown() override { Log::SetStderrEnabled(true); }
};

// Each case is a small script. The "--" entries it writes split the journal, so a call that comes
// one step too early or too late lands on the wrong side of a mark and fails the comparison.
TEST_F(LifecycleTest, CallsComeInTheOrderOfTheEngine) {
  const LifecycleCase cases[] = {
      {"an active object gets Awake and OnEnable when made, Start before its first Update",
       [](World& w, Journal& j) {
         w.Instantiate(Recorded(j, "a"));
         j.push_back("--");
         w.Step();
         w.Step();
       },
       {"a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate", "a.Update", "a.LateUpdate"}},

      {"an object made inactive gets nothing until it is activated, then Awake first",
       [](World& w, Journal& j) {
         // The root is switched off while the template is still being built, which is before its
         // Awake would run. That is why nothing is recorded until SetActive(true).
         GameObject& o = w.Instantiate(Recorded(j, "a", [](GameObject& root) { root.SetActive(false); }));
         w.Step();
         j.push_back("--");
         o.SetActive(true);
         j.push_back("--");
         w.Step();
       },
       {"--", "a.Awake", "a.OnEnable", "--", "a.Start", "a.Update", "a.LateUpdate"}},

      {"deactivating a parent disables its children and stops their frame calls",
       [](World& w, Journal& j) {
         GameObject& parent = w.CreateObject("parent");
         w.Instantiate(Recorded(j, "c"), &parent);
         w.Step();
         j.push_back("--");
         parent.SetActive(false);
         w.Step();
         j.push_back("--");
         // Waking up again gives OnEnable but neither a second Awake nor a second Start: those two
         // come once in the life of a component.
         parent.SetActive(true);
         w.Step();
       },
       {"c.Awake", "c.OnEnable", "c.Start", "c.Update", "c.LateUpdate", "--", "c.OnDisable", "--", "c.OnEnable",
        "c.Update", "c.LateUpdate"}},

      {"a child made inactive under an inactive parent wakes only when both are active",
       [](World& w, Journal& j) {
         GameObject& parent = w.CreateObject("parent");
         parent.SetActive(false);
         GameObject& child = w.Instantiate(Recorded(j, "c"), &parent);
         child.SetActive(false);
         // With the parent active the child is still off by its own switch, so nothing may be
         // recorded before the mark.
         parent.SetActive(true);
         j.push_back("--");
         child.SetActive(true);
       },
       {"--", "c.Awake", "c.OnEnable"}},

      {"a disabled component is awoken but gets no OnEnable or frame calls until enabled",
       [](World& w, Journal& j) {
         Recorder* r = nullptr;
         w.Instantiate(Template{"a", [&](GameObject& root) {
                                  r = &root.AddComponent<Recorder>(j, "a");
                                  // Disabled during the build, the component still gets Awake,
                                  // because its object is active. Start waits with OnEnable until
                                  // the component is enabled, so it is not used up by the first
                                  // step.
                                  r->SetEnabled(false);
                                }});
         w.Step();
         j.push_back("--");
         r->SetEnabled(true);
         w.Step();
         r->SetEnabled(false);
       },
       {"a.Awake", "--", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable"}},

      {"every Awake of a template runs after the whole tree is built",
       [](World& w, Journal& j) {
         w.Instantiate(Recorded(j, "root", [&](GameObject& root) {
           GameObject& child = w.CreateObject("child", &root);
           child.AddComponent<Recorder>(j, "child");
           // Written by the building step itself. It comes before root.Awake although the root's
           // recorder was added first, so an Awake may rely on finding the children of its
           // template.
           j.push_back("built");
         }));
       },
       {"built", "root.Awake", "root.OnEnable", "child.Awake", "child.OnEnable"}},

      {"an object moved out of a template while it is built is still awoken with it",
       [](World& w, Journal& j) {
         GameObject& elsewhere = w.CreateObject("elsewhere");
         w.Instantiate(Recorded(j, "root", [&](GameObject& root) {
           // An Instantiate inside a running build does not wake its object by itself. The object
           // waits for the outermost template, and leaving that tree must not make it miss its
           // Awake.
           GameObject& child = w.Instantiate(Recorded(j, "moved"), &root);
           child.SetParent(&elsewhere);
         }));
       },
       {"root.Awake", "root.OnEnable", "moved.Awake", "moved.OnEnable"}},

      {"a template whose root moves itself while it is built is awoken once, before what it made",
       [](World& w, Journal& j) {
         GameObject& elsewhere = w.CreateObject("elsewhere");
         w.Instantiate(Recorded(j, "root", [&](GameObject& root) {
           w.Instantiate(Recorded(j, "sibling"), &elsewhere);
           // The root now stands behind the sibling under the same parent, so waking in tree order
           // would give the sibling first. The expected order is that of making: root, then
           // sibling.
           root.SetParent(&elsewhere);
         }));
       },
       {"root.Awake", "root.OnEnable", "sibling.Awake", "sibling.OnEnable"}},

      {"an object destroyed during Update stays until the end of the frame and goes with its children",
       [](World& w, Journal& j) {
         GameObject& b = w.Instantiate(Recorded(j, "b", [&](GameObject& root) {
           w.Instantiate(Recorded(j, "b2"), &root);
         }));
         auto& a = *w.Instantiate(Recorded(j, "a")).GetComponent<Recorder>();
         // The closure holds a weak handle because it runs again in the second step, when b has
         // been freed. The lock then fails and it returns early, which is why the second frame
         // records nothing about b.
         a.onUpdate = [&w, ref = b.WeakSelf(), &j] {
           auto b = ref.lock();
           if (!b) return;
           w.Destroy(*b);
           w.Destroy(*b);  // asking twice destroys once
           // Right after Destroy the object is marked as destroyed but still belongs to its scene.
           // It gets no LateUpdate in this frame; OnDisable and OnDestroy follow after the
           // LateUpdate of the others, parent before child in both passes.
           j.push_back(b->scene() && b->isDestroyed() ? "b still there" : "b gone");
         };
         w.Step();
         j.push_back("--");
         w.Step();
       },
       {"b.Awake", "b.OnEnable", "b2.Awake", "b2.OnEnable", "a.Awake", "a.OnEnable", "b.Start", "b2.Start", "a.Start",
        "b.Update", "b2.Update", "a.Update", "b still there", "a.LateUpdate", "b.OnDisable", "b2.OnDisable",
        "b.OnDestroy", "b2.OnDestroy", "--", "a.Update", "a.LateUpdate"}},

      {"an object made during Update is awoken at once and starts on the next frame",
       [](World& w, Journal& j) {
         auto& a = *w.Instantiate(Recorded(j, "a")).GetComponent<Recorder>();
         bool made = false;
         a.onUpdate = [&] {
           // Awake and OnEnable of n run inside a's Update, but n does not join the frame in
           // progress. In the next step its Start comes before a's Update, since waiting Starts
           // run ahead of the Updates.
           if (!made) w.Instantiate(Recorded(j, "n"));
           made = true;
         };
         w.Step();
         j.push_back("--");
         w.Step();
       },
       {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "n.Awake", "n.OnEnable", "a.LateUpdate", "--", "n.Start",
        "a.Update", "n.Update", "a.LateUpdate", "n.LateUpdate"}},

      {"an exception in Update is logged and the frame goes on",
       [](World& w, Journal& j) {
         // The sink writes logged errors into the same journal, so the order of the message among
         // the calls is checked as well. It refers to this case's journal and has to be removed
         // before that journal goes away.
         int sink = Log::AddSink([&j](LogLevel level, std::string_view line) {
           if (level == LogLevel::Error) j.push_back("error: " + std::string(line));
         });
         // The recorder notes a.Update before it throws. The exception costs neither b its Update
         // nor a its own LateUpdate.
         w.Instantiate(Recorded(j, "a")).GetComponent<Recorder>()->throwInUpdate = true;
         w.Instantiate(Recorded(j, "b"));
         w.Step();
         Log::RemoveSink(sink);
       },
       {"a.Awake", "a.OnEnable", "b.Awake", "b.OnEnable", "a.Start", "b.Start", "a.Update",
        "error: exception in Update of \"a\": boom", "b.Update", "a.LateUpdate", "b.LateUpdate"}},

      {"destroying outside a frame is immediate",
       [](World& w, Journal& j) {
         GameObject& a = w.Instantiate(Recorded(j, "a"));
         // No frame is running, so there is nothing to wait for: the calls are made and the scene
         // is empty when Destroy returns.
         w.Destroy(a);
         j.push_back(w.activeScene().roots().empty() ? "gone" : "still there");
       },
       {"a.Awake", "a.OnEnable", "a.OnDisable", "a.OnDestroy", "gone"}},

      {"an object never activated is freed without calls",
       [](World& w, Journal& j) {
         GameObject& a = w.Instantiate(Recorded(j, "a", [](GameObject& root) { root.SetActive(false); }));
         w.Step();
         // Without an Awake there is no OnDisable or OnDestroy either, so the expected journal is
         // empty.
         w.Destroy(a);
       },
       {}},
  };

  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal and the backend are declared before the world and so outlive it. The world's
    // destructor still makes calls that write into the journal.
    Journal journal;
    HeadlessBackend backend;
    {
      World world(backend);
      c.run(world, journal);
      // The closing brace destroys the world and adds its teardown calls behind this mark. The
      // comparison below stops at the mark, so a case lists what its own script caused and nothing
      // else.
      journal.push_back("== teardown");
    }
    auto end = std::find(journal.begin(), journal.end(), "== teardown");
    EXPECT_EQ(Journal(journal.begin(), end), c.expected);
  }
}

TEST_F(LifecycleTest, TeardownRunsShutdownHooksThenDisablesAndDestroysEveryObject) {
  Journal journal;
  HeadlessBackend backend;
  {
    World world(backend);
    world.Instantiate(Recorded(journal, "a"));
    GameObject& kept = world.Instantiate(Recorded(journal, "kept"));
    // Being kept across scene loads does not save an object from teardown; it goes after the
    // objects of the scene.
    world.DontDestroyOnLoad(kept);
    world.Instantiate(Recorded(journal, "asleep", [](GameObject& root) { root.SetActive(false); }));
    world.AddShutdownHook([&] { journal.push_back("hook"); });
    world.Step();
    // Drops the calls of the start and the first frame, so what remains comes from the destructor.
    // The sleeping object leaves no entry there because it was never awoken.
    journal.clear();
  }
  EXPECT_EQ(journal, (Journal{"hook", "a.OnDisable", "a.OnDestroy", "kept.OnDisable", "kept.OnDestroy"}));
}

TEST_F(LifecycleTest, ComponentsAddedToALiveObjectAreAwokenAtOnce) {
  Journal journal;
  HeadlessBackend backend;
  World world(backend);
  GameObject& o = world.CreateObject("o");
  // The object is live and no template is being built, so both calls are made before AddComponent
  // returns.
  o.AddComponent<Recorder>(journal, "late");
  EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable"}));
}

TEST_F(LifecycleTest, ObjectsDestroyedInOneFrameLeaveTheirParentsInOrder) {
  Journal journal;
  HeadlessBackend backend;
  World world(backend);
  GameObject& parent = world.CreateObject("parent");
  std::vector<GameObject*> children;
  // The addresses are kept for the closure below. They stay valid until the end of the frame in
  // which the objects are destroyed.
  for (int i = 0; i < 5; ++i) children.push_back(&world.Instantiate(Recorded(journal, "c" + std::to_string(i)), &parent));
  GameObject& grandchild = world.Instantiate(Recorded(journal, "g"), children[2]);
  GameObject& other = world.CreateObject("other");
  auto& killer = other.AddComponent<Recorder>(journal, "killer");
  killer.onUpdate = [&] {
    world.Destroy(*children[1]);
    // The grandchild is named here and is also reached through its parent in the next line. The
    // counts of 1 below check that the two requests do not destroy it twice.
    world.Destroy(grandchild);
    world.Destroy(*children[2]);  // after its own child: each goes once
    world.Destroy(*children[4]);
    // Empties the hook so the second step does not use pointers to objects that were freed at the
    // end of the first.
    killer.onUpdate = {};
  };
  world.Step();
  std::vector<std::string> left;
  for (const auto& c : parent.children()) left.push_back(c->name);
  // With 1, 2 and 4 taken out of five children, c0 and c3 remain in their old order.
  EXPECT_EQ(left, (std::vector<std::string>{"c0", "c3"}));
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "g.OnDestroy"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "c2.OnDestroy"), 1);
  // The tree still works: the survivors update, and the parent can go as a whole.
  journal.clear();
  world.Step();
  EXPECT_EQ(journal, (Journal{"c0.Update", "c3.Update", "killer.Update", "c0.LateUpdate", "c3.LateUpdate",
                              "killer.LateUpdate"}));
  world.Destroy(parent);
  // The scene had two roots, parent and other. Outside a frame the parent goes at once with its
  // remaining children, which leaves one.
  EXPECT_EQ(world.activeScene().roots().size(), 1u);
}

// Components that have only one of the two frame calls still get it on every frame.
struct OnlyUpdate : Component {
  // Counts the calls without a journal, as only their number matters here.
  int updates = 0;
  void Update() override { ++updates; }
};
struct OnlyLateUpdate : Component {
  int lateUpdates = 0;
  void LateUpdate() override { ++lateUpdates; }
};

TEST_F(LifecycleTest, AComponentWithOnlyOneFrameCallGetsItEveryFrame) {
  HeadlessBackend backend;
  World world(backend);
  GameObject& o = world.CreateObject("o");
  auto& u = o.AddComponent<OnlyUpdate>();
  auto& l = o.AddComponent<OnlyLateUpdate>();
  for (int i = 0; i < 3; ++i) world.Step();
  // Switched off and on again, they carry on.
  o.SetActive(false);
  // This step must not count: three steps before it and one after it make the expected 4.
  world.Step();
  o.SetActive(true);
  world.Step();
  EXPECT_EQ(u.updates, 4);
  EXPECT_EQ(l.lateUpdates, 4);
}

TEST_F(LifecycleTest, AnObjectOfDataOnlyComponentsWakesUpForAComponentAddedLater) {
  // A component that overrides none of the calls, so the world has nothing to run for its object.
  struct Data : Component {};
  Journal journal;
  HeadlessBackend backend;
  World world(backend);
  GameObject& o = world.CreateObject("o");
  o.AddComponent<Data>();
  world.Step();
  world.Step();
  // Two frames have passed with nothing to call on this object. A component added now must still
  // get the whole sequence, with Start and its first Update in the very next step.
  o.AddComponent<Recorder>(journal, "late");
  world.Step();
  EXPECT_EQ(journal, (Journal{"late.Awake", "late.OnEnable", "late.Start", "late.Update", "late.LateUpdate"}));
}

TEST_F(LifecycleTest, HandlesExpireWhenTheObjectIsFreed) {
  HeadlessBackend backend;
  World world(backend);
  Journal journal;
  GameObject& o = world.Instantiate(Recorded(journal, "a"));
  ObjectRef ref = o.WeakSelf();
  // A handle to the component, separate from the one to its object. Neither keeps anything alive,
  // and Destroy outside a frame frees at once, so both have expired when it returns.
  std::weak_ptr<Recorder> component = o.GetComponent<Recorder>()->WeakSelf<Recorder>();
  world.Destroy(o);
  EXPECT_TRUE(ref.expired());
  EXPECT_TRUE(component.expired());
}

}  // namespace
