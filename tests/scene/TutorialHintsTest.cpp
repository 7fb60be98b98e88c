// One tutorial hint at a time: of the hints the session shows, the latest step's is seen and the others wait.

#include "scene/TutorialHints.h"

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

// Puts a TutorialHints component over three hidden hints, then switches hints on and off and steps
// frames to see which one shows. A hint's index in the component's list stands for its step, so
// the highest active index is expected to win. The tests read alpha for what is seen and the
// active flag for what was asked for, since the two differ while a hint waits.
struct Hints {
  Hints() {
    world.Restart([this](Scene& s) {
      GameObject& slot = s.Create({.name = "TutorialHints"});
      hints = &slot.AddComponent<TutorialHints>();
      for (const char* name : {"Step1Cut", "Step2FruitMeter", "Step3Mix"}) {
        GameObject& hint = s.Create({.name = name, .parent = &slot, .active = false});
        CanvasGroup& group = hint.AddComponent<CanvasGroup>();
        group.alpha = 0;
        hints->hints.push_back(group);
      }
    });
    world.scene().Build();
    world.Step();
  }
  GameObject& hint(int i) { return hints->hints[static_cast<size_t>(i)]->gameObject(); }
  float alpha(int i) { return hints->hints[static_cast<size_t>(i)]->alpha; }

  SteppedScene world;
  TutorialHints* hints = nullptr;
};

TEST(TutorialHints, TheLaterStepsHintIsSeenAndTheOtherWaitsForItToGo) {
  Hints h;
  h.hint(0).SetActive(true);
  h.world.Step();
  EXPECT_GT(h.alpha(0), 0);
  EXPECT_LT(h.alpha(0), 1) << "a hint fades in rather than pop up";
  h.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(h.alpha(0), 1);

  h.hint(2).SetActive(true);
  h.world.Step();
  // A single frame is enough here: the earlier hint drops from 1 to 0 at once, while the later one
  // has only begun its fade.
  EXPECT_FLOAT_EQ(h.alpha(0), 0) << "two hints never show on top of each other";
  EXPECT_GT(h.alpha(2), 0);
  h.hint(1).SetActive(true);  // an earlier step's hint shown later still waits
  h.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(h.alpha(1), 0);
  EXPECT_FLOAT_EQ(h.alpha(2), 1);
  EXPECT_TRUE(h.hint(0).activeSelf()) << "the session's flags are its own: a waiting hint still counts as shown";

  // Hints 0 and 1 are both still active, so index 1 takes over and 0 keeps waiting.
  h.hint(2).SetActive(false);
  h.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(h.alpha(1), 1) << "the latest of those still shown comes back";
  EXPECT_FLOAT_EQ(h.alpha(0), 0);
}

TEST(TutorialHints, FadeInOnRealTimeWhileAPopupHoldsTheGame) {
  Hints h;
  // At scale 0 scaled time stands still, so alpha can reach 1 only if the fade counts unscaled
  // time.
  Time::SetTimeScale(0);
  h.hint(1).SetActive(true);
  h.world.RunFor(0.5);
  EXPECT_FLOAT_EQ(h.alpha(1), 1);
  Time::SetTimeScale(1);
}

}  // namespace
}  // namespace jb::test
