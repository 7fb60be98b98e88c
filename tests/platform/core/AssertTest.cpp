// Programmer errors stop the debug and test builds with a message saying what was misused, instead of a
// crash somewhere later or a step that quietly does nothing. And a reference the scene forgot to set is
// named once, at Start.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/RequireRef.h"
#include "platform/core/Scene.h"
#include "platform/core/Singleton.h"
#include "support/SteppedScene.h"

namespace jb {
namespace {

class Target : public ComponentOf<Target> {
 public:
  int value = 7;
};

// The one instance of its type, as the session and the audio manager are reached.
class OnlyOne : public Singleton<OnlyOne> {};

// Needs its `target` set by the scene; its step is skipped while it is not.
class Needy : public ComponentOf<Needy> {
 public:
  void Start() override { RequireRef(target, "Needy", "target"); }
  void Update() override {
    if (target) ++target->value;
  }
  Ref<Target> target;
};

class AssertDeathTest : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out of this build";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(AssertDeathTest, TheMacroStopsWithItsMessageAndTheCondition) {
  const int stock = -1;
  EXPECT_DEATH(JB_ASSERT(stock >= 0, "the stock went below nothing"),
               "programmer error: the stock went below nothing.*stock >= 0");
  JB_ASSERT(stock < 0, "a true condition goes on");
}

TEST_F(AssertDeathTest, ARefUsedAfterItsTargetDiedSaysSo) {
  test::SteppedScene world;
  GameObject& object = world.scene().Create({.name = "Target"});
  Ref<Target> ref = object.AddComponent<Target>();
  EXPECT_EQ(ref->value, 7);
  world.scene().Destroy(object);
  world.Step();
  ASSERT_FALSE(ref) << "a Ref to a destroyed object reads as absent";
  EXPECT_EQ(ref.get(), nullptr);
  EXPECT_DEATH((void)ref->value, "Ref was used after its target was destroyed");
  EXPECT_DEATH((void)(*ref).value, "Ref was used after its target was destroyed");
}

TEST_F(AssertDeathTest, ARefNeverSetSaysSo) {
  Ref<Target> ref;
  EXPECT_DEATH((void)ref->value, "absent Ref \\(never set\\)");
}

TEST_F(AssertDeathTest, TheSingletonReachedWithNoSceneSaysSo) {
  ASSERT_EQ(Scene::Current(), nullptr);
  EXPECT_DEATH(OnlyOne::Instance(), "Singleton::Instance: reached before any scene exists");
}

TEST_F(AssertDeathTest, AParentThatWouldMakeACycleSaysSo) {
  test::SteppedScene world;
  GameObject& parent = world.scene().Create({.name = "Parent"});
  GameObject& child = world.scene().Create({.name = "Child", .parent = &parent});
  EXPECT_DEATH(parent.SetParent(&child), "SetParent: the new parent is this object or one of its children");
  EXPECT_DEATH(parent.SetParent(&parent), "SetParent: the new parent is this object");
}

TEST_F(AssertDeathTest, AnObjectMadeUnderAParentOfAnotherSceneSaysSo) {
  test::SteppedScene one;
  GameObject& parent = one.scene().Create({.name = "Parent"});
  EXPECT_DEATH(
      {
        Scene other;
        other.Create({.name = "Child", .parent = &parent});
      },
      "Create: the parent is an object of another scene");
}

TEST_F(AssertDeathTest, TheObjectOfAComponentThatBelongsToNoneSaysSo) {
  const Target loose;
  EXPECT_DEATH((void)loose.gameObject(), "component that belongs to no object");
}

TEST(RequireRef, AMissingReferenceIsNamedOnceAtStartAndItsStepSkipped) {
  std::vector<std::string> warnings;
  Log::SetSink([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning) warnings.emplace_back(message);
  });
  test::SteppedScene world;
  GameObject& wired = world.scene().Create({.name = "Wired"});
  Target& target = wired.AddComponent<Target>();
  wired.AddComponent<Needy>().target = target;
  world.scene().Create({.name = "Unwired"}).AddComponent<Needy>();
  world.Step(30);
  Log::SetSink({});

  ASSERT_EQ(warnings.size(), 1u) << "one warning for the one missing reference, not one a frame";
  EXPECT_NE(warnings[0].find("Needy"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("'target'"), std::string::npos) << warnings[0];
  EXPECT_EQ(target.value, 7 + 30) << "the wired one runs its step every frame";
}

}  // namespace
}  // namespace jb
