// The fader: alpha over game time from wherever the group stands, input flags only at the end, and two fades
// that run side by side. Frames of 0.125 s, so a 0.5 s fade is four steps with exact values.

#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Time.h"
#include "platform/ui/CanvasGroup.h"
#include "widgets/Fader.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

// Drives a Fader on a CanvasGroup frame by frame and reads alpha and the two input flags after the
// steps. FadeIn and FadeOut take their first step inside the call, so a four-step fade needs three
// more frames to reach its final alpha and one further frame to switch the flags. The fixture runs
// a frame beforehand, because that first step uses the frame time already in force.
constexpr double kFrame = 0.125;

class FaderTest : public ::testing::Test {
 protected:
  WidgetRig rig;
  GameObject& panel = rig.Rect("Panel", {540, 960}, {400, 400});
  CanvasGroup& group = panel.AddComponent<CanvasGroup>();
  Fader& fader = panel.AddComponent<Fader>();

  void SetUp() override { Frame(); }  // the frame time is now one step
  void Frame() { rig.Step(1, kFrame); }
  bool Input() const { return group.interactable && group.blocksRaycasts; }
  // Not the opposite of Input(): with just one flag on, both are false.
  bool NoInput() const { return !group.interactable && !group.blocksRaycasts; }
};

TEST_F(FaderTest, AFadeOutReachesZeroAtItsLastStepAndDropsInputAtTheNext) {
  fader.FadeOut();
  std::vector<float> alphas{group.alpha};
  for (int i = 0; i < 3; ++i) {
    Frame();
    alphas.push_back(group.alpha);
    EXPECT_TRUE(Input()) << "a group fading out still takes input, step " << i;
  }
  EXPECT_EQ(alphas, (std::vector<float>{0.75f, 0.5f, 0.25f, 0.0f}));
  Frame();
  EXPECT_TRUE(NoInput());
  EXPECT_EQ(group.alpha, 0);
}

TEST_F(FaderTest, AFadeInRunsFromTheAlphaItFindsOverTheWholeDuration) {
  group.alpha = 0.4f;
  group.interactable = group.blocksRaycasts = false;
  fader.FadeIn();
  // The missing 0.6 is spread over four steps of 0.15: 0.55, 0.7, 0.85, 1.
  EXPECT_FLOAT_EQ(group.alpha, 0.55f);
  Frame();
  EXPECT_FLOAT_EQ(group.alpha, 0.7f);
  EXPECT_TRUE(NoInput()) << "no input while fading in";
  Frame();
  Frame();
  EXPECT_FLOAT_EQ(group.alpha, 1);
  Frame();
  EXPECT_TRUE(Input());
}

TEST_F(FaderTest, WithNoDurationOnlyTheFlagsChange) {
  for (float duration : {0.0f, -1.0f}) {
    fader.duration = duration;
    group.alpha = 0.3f;
    fader.FadeOut();
    EXPECT_TRUE(NoInput()) << duration;
    fader.FadeIn();
    EXPECT_TRUE(Input()) << duration;
    Frame();
    // Alpha is untouched by both calls and by the frame after, so no fade step is left running.
    EXPECT_FLOAT_EQ(group.alpha, 0.3f) << duration;
  }
}

TEST_F(FaderTest, APausedGameHoldsTheFade) {
  Time::SetTimeScale(0);
  // Brings the zero frame time into force; without it the step inside FadeOut would still use
  // 0.125 and lower alpha to 0.75.
  Frame();
  fader.FadeOut();
  for (int i = 0; i < 10; ++i) Frame();
  EXPECT_EQ(group.alpha, 1);
  EXPECT_TRUE(Input());
  Time::SetTimeScale(1);
  // Four frames and not three, since the step taken inside the paused call moved nothing.
  Frame(), Frame(), Frame(), Frame();
  EXPECT_EQ(group.alpha, 0);
  Frame();
  EXPECT_TRUE(NoInput());
}

TEST_F(FaderTest, AFadeInDuringAFadeOutRunsBesideItAndEachSetsTheFlagsAtItsEnd) {
  fader.FadeOut();
  Frame();
  fader.FadeIn();  // from 0.5, one step behind the fade-out
  EXPECT_FLOAT_EQ(group.alpha, 0.625f);
  // The fade-out writes 0.25, then the fade-in writes 0.5 + 2 * 0.125 = 0.75.
  Frame();
  EXPECT_FLOAT_EQ(group.alpha, 0.75f) << "both write; the fade-in, started later, writes last";
  Frame();
  Frame();
  EXPECT_TRUE(NoInput()) << "the fade-out has ended";
  EXPECT_FLOAT_EQ(group.alpha, 1);
  Frame();
  EXPECT_TRUE(Input()) << "then the fade-in";
}

TEST(FaderWithoutGroup, FadesDoNothing) {
  WidgetRig rig;
  Fader& fader = rig.Rect("Bare", {}, {10, 10}).AddComponent<Fader>();
  fader.FadeIn();
  fader.FadeOut();
  rig.Step(10);
  EXPECT_EQ(fader.canvasGroup(), nullptr);
}

}  // namespace
}  // namespace jb::test
