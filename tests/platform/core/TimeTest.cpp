// Time, fixed steps, chance and transforms.

#include <gtest/gtest.h>

#include <set>

#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

class StepCounter : public ComponentOf<StepCounter> {
 public:
  int fixed = 0;
  float fixedDelta = 0;
  // Keeps the deltaTime seen inside the fixed step, which is the step's own length there and not
  // that of the frame.
  void FixedUpdate() override {
    ++fixed;
    fixedDelta = Time::deltaTime();
  }
};

TEST(Time, FixedStepsAreWholeStepsOfScaledTime) {
  test::SteppedScene world;
  auto& c = world.scene().Create({.name = "C"}).AddComponent<StepCounter>();
  world.Step(1);  // Start happens in the first frame's update, after its fixed steps
  c.fixed = 0;
  world.Step(60);  // one second at 60 frames per second
  // One second of game time in steps of 0.02 s gives 50, although 60 frames were drawn: some
  // frames run no fixed step.
  EXPECT_EQ(c.fixed, 50);
  EXPECT_FLOAT_EQ(c.fixedDelta, 0.02f);
  Time::SetTimeScale(0);
  world.Step(60);
  EXPECT_EQ(c.fixed, 50) << "no physics at time scale 0";
  EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_GT(Time::unscaledDeltaTime(), 0.0f);
  Time::SetTimeScale(0.5f);
  world.Step(60);
  // 60 frames at half speed are 0.5 s of game time, or 25 more steps on top of the 50.
  EXPECT_EQ(c.fixed, 75);
}

// A stall (a breakpoint, a dragged window) becomes at most a third of a second of play, not a burst of physics
// catch-up; the clock itself still moves by the whole stall.
TEST(Time, AStalledFrameIsCappedAtAThirdOfASecond) {
  test::SteppedScene world;
  auto& c = world.scene().Create({.name = "C"}).AddComponent<StepCounter>();
  world.Step(1);
  c.fixed = 0;
  const float before = Time::realtimeSinceStartup();
  world.Step(1, 5.0);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 1.0f / 3.0f);
  EXPECT_FLOAT_EQ(Time::deltaTime(), 1.0f / 3.0f);
  EXPECT_LE(c.fixed, 17) << "a third of a second of fixed steps at most";
  EXPECT_NEAR(Time::realtimeSinceStartup() - before, 5.0, 1e-3);
  world.Step(1, 0.25);
  EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.25f) << "a frame under the cap is as it was";
}

TEST(Time, LocalTimeFollowsTheSimulatedClock) {
  test::SteppedScene world({}, 1, 1.8e9);
  const double before = Time::UtcUnixNow();
  world.RunFor(6 * 3600.0, 60.0);
  // Only the difference is compared, 21600 s. A double near 1.8e9 still resolves well below a
  // microsecond, so the tolerance of a millisecond is a real check.
  EXPECT_NEAR(Time::UtcUnixNow() - before, 6 * 3600.0, 1e-3);
  EXPECT_NEAR(Time::realtimeSinceStartup(), 6 * 3600.0, 1.0);
}

TEST(Random, RangesAndRepeatability) {
  Random::InitState(42);
  std::set<int> seen;
  // With 2000 draws, missing one of the four values by chance is practically impossible, so the
  // size of the set below shows that both 0 and 3 are reached.
  for (int i = 0; i < 2000; ++i) {
    const int v = Random::Range(0, 4);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 4) << "the integer range is half-open";
    seen.insert(v);
    const float f = Random::Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_EQ(seen.size(), 4u);
  // An empty range gives back its lower bound and does not fail.
  EXPECT_EQ(Random::Range(5, 5), 5);
  Random::InitState(7);
  const float a = Random::value();
  const int b = Random::Range(0, 1000);
  // The same state must be followed by the same calls in the same order, here value and then
  // Range, for the results to repeat.
  Random::InitState(7);
  EXPECT_EQ(Random::value(), a);
  EXPECT_EQ(Random::Range(0, 1000), b);
}

TEST(Transform, WorldPlacementThroughTheHierarchy) {
  test::SteppedScene world;
  Scene& s = world.scene();
  GameObject& parent = s.Create({.name = "P", .position = {2, 0, 0}, .eulerAngles = {0, 0, 90}, .scale = {2, 2, 1}});
  GameObject& child = s.Create({.name = "C", .parent = &parent, .position = {1, 0, 0}});
  // The child's (1, 0, 0) is scaled by 2 to (2, 0, 0), turned by 90 degrees to (0, 2, 0) and moved
  // by the parent's (2, 0, 0), which gives (2, 2, 0).
  const Vector3 p = child.transform.position();
  EXPECT_NEAR(p.x, 2, 1e-5);
  EXPECT_NEAR(p.y, 2, 1e-5);
  // Setting a world position has to undo the parent's placement: world (0, 0, 0) becomes local (0,
  // 1, 0), since that scales to (0, 2, 0), turns to (-2, 0, 0) and moves back to the origin.
  child.transform.SetPosition({0, 0, 0});
  EXPECT_NEAR(child.transform.position().x, 0, 1e-5);
  EXPECT_NEAR(child.transform.position().y, 0, 1e-5);
  // A turn of 60 degrees about the vertical axis halves the width of what is drawn.
  GameObject& card = s.Create({.name = "Card", .eulerAngles = {0, 60, 0}});
  EXPECT_NEAR(card.transform.TransformDirection({1, 0, 0}).x, 0.5f, 1e-5);
  // Re-parenting with worldPositionStays keeps the world position.
  child.transform.localPosition = {1, 0, 0};
  const Vector3 before = child.transform.position();
  // Without a parent, local and world are the same, so the local position has to change from (1,
  // 0, 0) to about (2, 2, 0) for the object to stay in place.
  child.SetParent(nullptr, true);
  EXPECT_NEAR(child.transform.position().x, before.x, 1e-5);
  EXPECT_NEAR(child.transform.position().y, before.y, 1e-5);
}

TEST(Ref, ReadsAbsentOnceTheTargetIsDestroyed) {
  test::SteppedScene world;
  GameObject& obj = world.scene().Create({.name = "Obj"});
  auto& c = obj.AddComponent<StepCounter>();
  Ref<StepCounter> ref = c;
  // A reference to the base type follows the same target, so both must read absent together.
  Ref<Component> base = ref;
  Ref<StepCounter> empty;
  EXPECT_FALSE(empty);
  EXPECT_TRUE(ref && base);
  world.scene().Destroy(c);
  // Destroying a component is queued as well; the references go absent only once the frame has
  // ended.
  world.Step();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(base);
  EXPECT_NE(obj.IsAlive(), false) << "destroying a component leaves its object";
  EXPECT_EQ(obj.GetComponent<StepCounter>(), nullptr);
}

}  // namespace
}  // namespace jb
