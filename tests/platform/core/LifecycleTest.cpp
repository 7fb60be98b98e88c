// The lifecycle of components: what runs when, in which order, through showing, hiding, cloning,
// destroying and reloading.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

// Every Recorder in every scene appends here in the order its hooks run, so a test can compare one
// flat sequence across several objects. It outlives each scene, hence the clearing before each
// test and again wherever earlier hooks would blur the next check.
std::vector<std::string> gLog;

// Writes "<object>:<hook>" for every hook it gets.
class Recorder : public ComponentOf<Recorder> {
 public:
  void Awake() override { Note("Awake"); }
  void OnEnable() override { Note("OnEnable"); }
  void Start() override { Note("Start"); }
  void Update() override {
    // Update runs each frame, so it is logged on request only; otherwise every comparison of the
    // whole log would depend on how many frames were stepped.
    if (logUpdates) Note("Update");
  }
  void OnDisable() override { Note("OnDisable"); }
  void OnDestroy() override { Note("OnDestroy"); }
  bool logUpdates = false;

 private:
  // The name is read from the object when the hook runs, so a clone logs under the name it took
  // over from its template.
  void Note(const char* hook) { gLog.push_back(gameObject().name + ":" + hook); }
};

class LifecycleTest : public ::testing::Test {
 protected:
  void SetUp() override { gLog.clear(); }
};

TEST_F(LifecycleTest, HelloScene) {
  // A scene is built by a builder; hooks run once it has wired everything, Start before the first Update.
  test::SteppedScene world([](Scene& s) {
    GameObject& root = s.Create({.name = "Root"});
    root.AddComponent<Recorder>().logUpdates = true;
    s.Create({.name = "Child", .parent = &root}).AddComponent<Recorder>();
    EXPECT_TRUE(gLog.empty()) << "no hook may run while the builder is still wiring";
  });
  world.scene().Build();
  // Waking goes object by object, parent first, and each object gets Awake and OnEnable together
  // before its child gets either.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Root:Awake", "Root:OnEnable", "Child:Awake", "Child:OnEnable"}));
  gLog.clear();
  world.Step();
  // Both Starts come before the first Update, even though Root is ahead of Child in the tree.
  // Child leaves no Update entry because its logUpdates is still false.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Root:Start", "Child:Start", "Root:Update"}));
}

TEST_F(LifecycleTest, InactiveObjectAwakesAtFirstActivationAndHidingRunsOnDisableDownTheTree) {
  test::SteppedScene world;
  Scene& s = world.scene();
  // Created inactive, so adding components to it or to anything below it runs no hook until the
  // parent is shown.
  GameObject& parent = s.Create({.name = "Parent", .active = false});
  parent.AddComponent<Recorder>();
  GameObject& child = s.Create({.name = "Child", .parent = &parent});
  child.AddComponent<Recorder>();
  EXPECT_TRUE(gLog.empty());
  // The child's own flag stays true while the parent hides it. That is why showing the parent
  // alone is enough to wake the child below.
  EXPECT_TRUE(child.activeSelf());
  EXPECT_FALSE(child.activeInHierarchy());

  parent.SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Parent:Awake", "Parent:OnEnable", "Child:Awake", "Child:OnEnable"}));
  gLog.clear();

  parent.SetActive(false);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Parent:OnDisable", "Child:OnDisable"}));
  gLog.clear();

  // A second showing runs OnEnable only: Awake is once in a lifetime.
  parent.SetActive(true);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Parent:OnEnable", "Child:OnEnable"}));
  gLog.clear();

  // Hiding a child that is already hidden by nobody else; hiding the parent then skips it.
  child.SetActive(false);
  parent.SetActive(false);
  // The first entry comes from the child's own SetActive, the second from the parent's. A second
  // Child:OnDisable here would mean that hooks follow the call rather than a real change of
  // visibility.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Child:OnDisable", "Parent:OnDisable"}));
}

TEST_F(LifecycleTest, DisablingAComponentRunsOnlyItsOwnHooks) {
  test::SteppedScene world;
  GameObject& obj = world.scene().Create({.name = "Obj"});
  Recorder& r = obj.AddComponent<Recorder>();
  gLog.clear();
  r.logUpdates = true;
  // Awake and the first OnEnable ran when the component was added and were cleared from the log.
  // Disabling before any frame means Start is still owed: the first Step logs nothing, and the
  // second runs Start and then Update, after the OnEnable from SetEnabled(true).
  r.SetEnabled(false);
  world.Step();
  r.SetEnabled(true);
  world.Step();
  EXPECT_EQ(gLog, (std::vector<std::string>{"Obj:OnDisable", "Obj:OnEnable", "Obj:Start", "Obj:Update"}));
}

TEST_F(LifecycleTest, InstantiateClonesTheTreeAndRunsItsHooksBeforeReturning) {
  test::SteppedScene world;
  Scene& s = world.scene();
  GameObject& tmpl = s.CreateTemplate({.name = "Fruit", .position = {1, 2, 0}});
  tmpl.AddComponent<Recorder>();
  // A child created under a template with plain Create belongs to the template too: it gets no
  // hooks, and Find passes over it.
  s.Create({.name = "Leaf", .parent = &tmpl}).AddComponent<Recorder>();
  EXPECT_TRUE(gLog.empty()) << "templates get no hooks";
  EXPECT_EQ(s.Find("Fruit"), nullptr) << "templates are not found";

  GameObject& holder = s.Create({.name = "Holder", .position = {10, 0, 0}});
  GameObject& copy = s.Instantiate(tmpl, &holder);
  EXPECT_EQ(gLog, (std::vector<std::string>{"Fruit:Awake", "Fruit:OnEnable", "Leaf:Awake", "Leaf:OnEnable"}));
  EXPECT_EQ(copy.parent(), &holder);
  // The template's position is kept as the local position under the new parent: holder (10, 0, 0)
  // plus (1, 2, 0) gives (11, 2, 0).
  EXPECT_EQ(copy.transform.position(), (Vector3{11, 2, 0}));
  ASSERT_EQ(copy.children().size(), 1u);
  EXPECT_NE(copy.GetComponent<Recorder>(), tmpl.GetComponent<Recorder>());
  // Two objects are called Leaf by now, one in the template and one in the copy; Find must answer
  // the live one.
  EXPECT_EQ(s.Find("Leaf"), copy.children()[0]);
}

// A component that refers to another inside its own template.
class Pointer : public ComponentOf<Pointer> {
 public:
  Ref<Recorder> target;
  Ref<GameObject> outside;
  // A clone starts with references equal to the template's. Remap swaps a reference for its
  // counterpart when the target was cloned along with it, and leaves it alone when the target lies
  // outside the tree. A component that holds references and skips this would go on pointing into
  // the template.
  void OnCloned(const CloneMap& map) override {
    map.Remap(target);
    map.Remap(outside);
  }
};

TEST_F(LifecycleTest, InstantiateRemapsReferencesInsideTheTreeAndKeepsOnesOutside) {
  test::SteppedScene world;
  Scene& s = world.scene();
  GameObject& shared = s.Create({.name = "Shared"});
  GameObject& tmpl = s.CreateTemplate({.name = "T"});
  Recorder& inner = s.Create({.name = "Inner", .parent = &tmpl}).AddComponent<Recorder>();
  Pointer& p = tmpl.AddComponent<Pointer>();
  p.target = inner;
  p.outside = shared;

  GameObject& copy = s.Instantiate(tmpl);
  Pointer* cp = copy.GetComponent<Pointer>();
  ASSERT_NE(cp, nullptr);
  // The copy's target must be the Recorder on the copy's own child, not the one on the template's
  // Inner.
  EXPECT_EQ(cp->target.get(), copy.children()[0]->GetComponent<Recorder>());
  EXPECT_EQ(cp->outside.get(), &shared);
  // Instantiate of a component answers the copy's counterpart.
  Pointer& second = s.Instantiate(p);
  EXPECT_NE(&second, &p);
  EXPECT_EQ(second.target.get(), second.gameObject().children()[0]->GetComponent<Recorder>());
}

TEST_F(LifecycleTest, DestroyIsQueuedToTheEndOfTheFrameChildrenFirst) {
  test::SteppedScene world;
  Scene& s = world.scene();
  GameObject& parent = s.Create({.name = "Parent"});
  Recorder& pr = parent.AddComponent<Recorder>();
  pr.logUpdates = true;
  GameObject& child = s.Create({.name = "Child", .parent = &parent});
  child.AddComponent<Recorder>();
  // One frame is stepped first so that Start is already done; what the log shows afterwards comes
  // from the destruction alone.
  world.Step();
  gLog.clear();

  // These references let the test ask whether the targets still exist; the plain references parent
  // and pr must not be used once the next Step has destroyed the objects.
  Ref<GameObject> parentRef = parent;
  Ref<Recorder> recorderRef = pr;
  s.Destroy(parent);
  EXPECT_TRUE(parentRef) << "still there until the end of the frame";
  EXPECT_TRUE(gLog.empty());
  world.Step();
  // The parent logs its updates, yet no Update appears: being queued takes it out of the walk at
  // once, although it is destroyed only at the end of the frame. Each object finishes both hooks
  // before the next one begins, the child first.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Child:OnDisable", "Child:OnDestroy", "Parent:OnDisable",
                                            "Parent:OnDestroy"}))
      << "a queued object gets no Update, only OnDisable and OnDestroy";
  EXPECT_FALSE(parentRef);
  EXPECT_FALSE(recorderRef);
  EXPECT_EQ(recorderRef.get(), nullptr);
  EXPECT_EQ(s.Find("Child"), nullptr);
}

// Destroys a list of objects and creates a new one from its Update.
class Churner : public ComponentOf<Churner> {
 public:
  std::vector<Ref<GameObject>> victims;
  int made = 0;
  void Update() override {
    // The list is never emptied, so from the second Update on it holds references to objects
    // already destroyed. The test on each reference skips those before it is dereferenced.
    for (auto& v : victims)
      if (v) scene().Destroy(*v);
    GameObject& spawned = scene().Create({.name = "Spawned"});
    spawned.AddComponent<Recorder>().logUpdates = true;
    ++made;
  }
};

TEST_F(LifecycleTest, CreatingAndDestroyingDuringTheWalkNeverDisturbsIt) {
  test::SteppedScene world;
  Scene& s = world.scene();
  // Created before the victims so that its Update comes first in the walk. Were it created last,
  // the victims would have updated before being queued, and the count of zero below would fail.
  GameObject& churnObj = s.Create({.name = "Churn"});
  Churner& churn = churnObj.AddComponent<Churner>();
  for (int i = 0; i < 5; ++i) {
    GameObject& v = s.Create({.name = "Victim"});
    v.AddComponent<Recorder>().logUpdates = true;
    churn.victims.push_back(v);
  }
  gLog.clear();
  world.Step();
  // The victims were queued before their turn: no Update. The spawned object waits for the next frame.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Victim:Update"), 0);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Spawned:Update"), 0);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Victim:OnDestroy"), 5);
  gLog.clear();
  world.Step();
  // The second step makes another Spawned object, but that one waits a frame as well. Only the
  // object from the first step starts and updates, so each count is 1 and not 2.
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Spawned:Start"), 1);
  EXPECT_EQ(std::count(gLog.begin(), gLog.end(), "Spawned:Update"), 1);
}

TEST_F(LifecycleTest, ReloadDestroysEverythingAtTheEndOfTheFrameAndBuildsAgain) {
  // The builder captures this counter by reference and runs again on reload, so it is declared
  // before the world and outlives it.
  int builds = 0;
  test::SteppedScene world([&builds](Scene& s) {
    ++builds;
    s.Create({.name = "Session"}).AddComponent<Recorder>();
  });
  world.scene().Build();
  Ref<GameObject> first = world.scene().Find("Session");
  gLog.clear();
  world.scene().Reload();
  world.scene().Reload();  // twice in one frame is one reload
  // Reload only leaves a request; the old object lives until the frame ends.
  EXPECT_TRUE(first);
  world.Step();
  // One build from Build and one from the two merged reloads.
  EXPECT_EQ(builds, 2);
  EXPECT_FALSE(first);
  GameObject* second = world.scene().Find("Session");
  ASSERT_NE(second, nullptr);
  // The old Session still lives through its frame and so gets its Start before it is torn down.
  // The new one wakes within the same step, but its Start is left for the next frame, so the log
  // ends at OnEnable.
  EXPECT_EQ(gLog, (std::vector<std::string>{"Session:Start", "Session:OnDisable", "Session:OnDestroy",
                                            "Session:Awake", "Session:OnEnable"}));
}

TEST_F(LifecycleTest, TeardownRunsOnDestroyOfEveryObject) {
  test::SteppedScene world;
  world.scene().Create({.name = "A"}).AddComponent<Recorder>();
  world.scene().Create({.name = "Hidden", .active = false}).AddComponent<Recorder>();
  gLog.clear();
  // Teardown acts at once, with no frame stepped in between, unlike Destroy and Reload.
  world.scene().Teardown();
  // An object never shown never woke, so it gets no OnDestroy either.
  EXPECT_EQ(gLog, (std::vector<std::string>{"A:OnDisable", "A:OnDestroy"}));
  EXPECT_TRUE(world.scene().roots().empty());
}

// Has no behaviour of its own; it gives the search by type something to find that no other object
// in the scene carries.
class Finder : public ComponentOf<Finder> {};

TEST_F(LifecycleTest, FindAndFindObjectOfTypeSkipInactiveUnlessAsked) {
  test::SteppedScene world;
  Scene& s = world.scene();
  GameObject& hidden = s.Create({.name = "Thing", .active = false});
  hidden.AddComponent<Finder>();
  EXPECT_EQ(s.Find("Thing"), nullptr);
  // The second argument of Find, like the only one of FindObjectOfType, widens the search to
  // inactive objects.
  EXPECT_EQ(s.Find("Thing", true), &hidden);
  EXPECT_EQ(s.FindObjectOfType<Finder>(), nullptr);
  EXPECT_NE(s.FindObjectOfType<Finder>(true), nullptr);
  hidden.SetActive(true);
  EXPECT_EQ(s.FindObjectOfType<Finder>(), hidden.GetComponent<Finder>());
}

}  // namespace
}  // namespace jb
