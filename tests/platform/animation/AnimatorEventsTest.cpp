// Animation events: when they fire, in which order, and what callbacks may do to the animators around them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AnimationTestKit.h"
#include "platform/core/Log.h"

namespace jb::test {
namespace {

// One animator whose default state plays `clip`, with every event of the clip logged by name.
class EventLog : public AnimationTest {
 protected:
  Animator& PlayLogged(std::shared_ptr<AnimationClip> clip, std::string name = "Popup") {
    auto c = std::make_shared<AnimatorController>();
    c->State("Only", clip);
    Animator& a = MakeAnimator(c, std::move(name));
    for (const auto& e : clip->events()) {
      const std::string n = e.name;
      a.BindEvent(n, [this, n] { log += n; });
    }
    return a;
  }
  std::string log;
};

struct EventCase {
  const char* name;
  bool loop;
  std::vector<double> frames;
  const char* fired;  // event names in firing order, one letter each
};

class EventTiming : public EventLog, public ::testing::WithParamInterface<EventCase> {};

// A 0.25 s clip with events a at 0, b at 1/16, c at 3/16 (and d at its end when not looping).
TEST_P(EventTiming, EachEventFiresOnceInTimeOrder) {
  const EventCase& tc = GetParam();
  auto clip = std::make_shared<AnimationClip>("Clip", 0.25f, tc.loop);
  clip->Event(0.1875f, "c").Event(0, "a").Event(0.0625f, "b");
  if (!tc.loop) clip->Event(0.25f, "d");
  PlayLogged(clip);
  for (double dt : tc.frames) Step(1, dt);
  EXPECT_EQ(log, tc.fired);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EventTiming,
    ::testing::Values(
        EventCase{"OneShotInOneBigFrame", false, {0.3125}, "abcd"},
        EventCase{"OneShotNeverAgainAfterItsEnd", false, {0.125, 0.125, 0.125, 0.125}, "abcd"},
        EventCase{"LoopWrapFiresTheStartEventAgain", true, {0.125, 0.125, 0.125}, "abcab"},
        EventCase{"LoopInSmallFrames", true, {0.0625, 0.0625, 0.0625, 0.0625, 0.0625}, "abcab"},
        EventCase{"LoopFrameLongerThanTheClipFiresEachOnce", true, {0.3125}, "cab"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(EventLog, SeveralBindingsRunInOrderAndUnboundEventsAreNotedOnce) {
  auto clip = std::make_shared<AnimationClip>("Clip", 0.25f, true);
  clip->Event(0.0625f, "Bound").Event(0.125f, "Unbound");
  Animator& a = PlayLogged(clip);
  a.UnbindEvent("Unbound");
  a.BindEvent("Bound", [this] { log += "2"; });
  LogCapture capture;
  Step(4);  // two passes
  EXPECT_EQ(log, "Bound2Bound2");
  EXPECT_EQ(capture.Count(LogLevel::Debug), 1);
  EXPECT_TRUE(capture.Contains("Unbound"));
}

enum class Removal { DestroyObject, DeactivateObject, DisableAnimator };
class EventRemoves : public EventLog, public ::testing::WithParamInterface<Removal> {};

// The first of three events at 0 takes the animator out: neither the event's second binding nor the later
// events run, now or in later frames.
TEST_P(EventRemoves, NothingFiresAfterTheAnimatorIsGone) {
  auto clip = std::make_shared<AnimationClip>("Clip", 0.25f, true);
  clip->Event(0, "a").Event(0, "b").Event(0.0625f, "c");
  Animator& a = PlayLogged(clip);
  GameObject& object = a.gameObject();
  a.BindEvent("a", [&] {
    switch (GetParam()) {
      case Removal::DestroyObject: scene().Destroy(object); break;
      case Removal::DeactivateObject: object.SetActive(false); break;
      case Removal::DisableAnimator: a.SetEnabled(false); break;
    }
  });
  a.BindEvent("a", [this] { log += "late"; });
  Step(4);
  EXPECT_EQ(log, "a");
}

INSTANTIATE_TEST_SUITE_P(How, EventRemoves,
                         ::testing::Values(Removal::DestroyObject, Removal::DeactivateObject,
                                           Removal::DisableAnimator));

TEST_F(EventLog, AnEventMayDestroyAnotherAnimatorBeforeItRuns) {
  auto first = std::make_shared<AnimationClip>("First", 0.25f);
  first->Event(0, "x");
  auto second = std::make_shared<AnimationClip>("Second", 0.25f);
  second->Event(0, "y");
  PlayLogged(first, "First").BindEvent("x", [this] { scene().Destroy(*scene().Find("Second")); });
  PlayLogged(second, "Second");
  Step(2);
  EXPECT_EQ(log, "x");
  EXPECT_EQ(scene().Find("Second"), nullptr);
}

// A coin counter shows the next popup and tells the wallet to pay, both from events: the popup's animator runs
// in the same frame, so its first pose is already set when the frame is drawn.
TEST_F(AnimationTest, AnEventMayShowAnotherAnimatorAndSetItsTriggers) {
  auto c = PopupController();
  Animator& counter = MakeAnimator(c, "Counter");
  Animator& next = MakeAnimator(c, "Next");
  next.gameObject().SetActive(false);
  next.transform().localScale = {5, 5, 5};
  Step();
  counter.BindEvent("Shown", [&] {
    next.gameObject().SetActive(true);
    next.SetTrigger("Show");
  });
  counter.SetTrigger("Show");
  Step(4);  // Shown fires in the fourth frame
  EXPECT_TRUE(next.IsInState("Show"));
  EXPECT_FLOAT_EQ(next.normalisedTime(), 0.25f);
  EXPECT_FLOAT_EQ(next.transform().localScale.x, 0.25f);
}

// Instantiate copies the controller and the bindings to components, mapped into the copy; bare functions stay
// with the original, and a component that binds in its own Awake gets its binding in every copy exactly once.
class Coin : public ComponentOf<Coin> {
 public:
  void Awake() override {
    if (auto* a = GetComponent<Animator>()) a->BindEvent("Land", [this] { ++landedByAwake; });
  }
  void Land() { ++landed; }
  int landed = 0;
  int landedByAwake = 0;
};

TEST_F(AnimationTest, InstantiatedCopiesKeepTheControllerAndMapTheirBindings) {
  auto clip = std::make_shared<AnimationClip>("Drop", 0.25f);
  clip->Event(0.125f, "Land");
  auto c = std::make_shared<AnimatorController>();
  c->State("Wait", nullptr);
  c->State("Drop", clip);
  c->Transition("Wait", "Drop").OnTrigger("Drop");

  GameObject& original = scene().Create({.name = "Coin"});
  Animator& a = original.AddComponent<Animator>();
  a.controller = c;
  Coin& coin = original.AddComponent<Coin>();
  a.BindEvent("Land", coin, &Coin::Land);
  a.BindEvent("Land", coin, &Coin::Land);  // binding the same target again replaces, never doubles
  int bare = 0;
  a.BindEvent("Land", [&] { ++bare; });
  Step();
  a.SetTrigger("Drop");

  GameObject& copy = scene().Instantiate(original);
  Animator& ca = *copy.GetComponent<Animator>();
  Coin& cc = *copy.GetComponent<Coin>();
  EXPECT_EQ(ca.controller, c);
  EXPECT_TRUE(ca.IsInState("Wait"));
  EXPECT_FALSE(ca.IsTriggerSet("Drop"));  // fresh state, not the original's
  ca.SetTrigger("Drop");
  Step(3);

  EXPECT_EQ(cc.landed, 1);
  EXPECT_EQ(cc.landedByAwake, 1);
  EXPECT_EQ(coin.landed, 1);
  EXPECT_EQ(coin.landedByAwake, 1);
  EXPECT_EQ(bare, 1);  // the original's only
}

}  // namespace
}  // namespace jb::test
