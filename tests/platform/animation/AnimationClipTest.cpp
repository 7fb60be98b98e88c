// Clips on their own: eased keys, value shorthands, and how tracks reach the objects they animate.

#include <gtest/gtest.h>

#include "AnimationTestKit.h"
#include "platform/core/Log.h"

namespace jb::test {
namespace {

struct EaseCase {
  Ease ease;
  float time;
  float expected;
};

class EasedKeys : public ::testing::TestWithParam<EaseCase> {};

// From 0 at 1 s to 10 at 3 s, the second key carrying the ease.
TEST_P(EasedKeys, ShapeTheStretchArrivingAtTheirKey) {
  const EaseCase& c = GetParam();
  AnimationTrack track("", Property::LocalRotationZ);
  track.Key(1, 0.0f).Key(3, 10.0f, c.ease);
  EXPECT_NEAR(track.Evaluate(c.time).x, c.expected, 1e-5f) << "time " << c.time;
}

INSTANTIATE_TEST_SUITE_P(
    Table, EasedKeys,
    ::testing::Values(EaseCase{Ease::Linear, 0, 0}, EaseCase{Ease::Linear, 2, 5}, EaseCase{Ease::Linear, 4, 10},
                      EaseCase{Ease::Constant, 2.9f, 0}, EaseCase{Ease::Constant, 3, 10},
                      EaseCase{Ease::In, 2, 2.5f}, EaseCase{Ease::In, 1.5f, 0.625f},
                      EaseCase{Ease::Out, 2, 7.5f}, EaseCase{Ease::Out, 1.5f, 4.375f},
                      EaseCase{Ease::InOut, 1.5f, 1.5625f}, EaseCase{Ease::InOut, 2, 5},
                      EaseCase{Ease::InOut, 2.5f, 8.4375f}, EaseCase{Ease::InOut, 3, 10}));

TEST(AnimationTrack, KeysAddedOutOfOrderAreSortedAndTwoAtOneMomentJump) {
  AnimationTrack track("", Property::Alpha);
  track.Key(1, 1.0f).Key(0, 0.0f).Key(1, 0.0f).Key(2, 1.0f);
  EXPECT_FLOAT_EQ(track.Evaluate(0.5f).x, 0.5f);
  EXPECT_FLOAT_EQ(track.Evaluate(1).x, 0);  // the later key of the moment holds from it on
  EXPECT_FLOAT_EQ(track.Evaluate(1.5f).x, 0.5f);
}

TEST(AnimationTrack, ALoneScaleIsUniformAndAnRgbColourIsOpaque) {
  AnimationTrack scale("", Property::LocalScale);
  scale.Key(0, 2.0f);
  EXPECT_EQ(scale.Evaluate(0).vector3(), Vector3(2, 2, 2));
  AnimationTrack colour("", Property::Color);
  colour.Key(0, {1, 0.5f, 0});
  EXPECT_EQ(colour.Evaluate(0).color(), (Color{1, 0.5f, 0, 1}));
}

TEST(AnimationClip, LengthDefaultsToTheLastKeyOrEventAndLoopsWrapTime) {
  AnimationClip clip("Bounce");
  clip.Track("", Property::LocalPosition).Key(0, {0, 0}).Key(0.5f, {0, 1});
  clip.Event(0.75f, "Step");
  EXPECT_FLOAT_EQ(clip.duration(), 0.75f);
  EXPECT_FLOAT_EQ(clip.LocalTime(1.0), 0.75f);
  clip.Loop();
  EXPECT_FLOAT_EQ(clip.LocalTime(1.0), 0.25f);
  EXPECT_GT(AnimationClip("Pose").duration(), 0);  // never a division by zero
}

// Tracks reach children by path; the property reaches the object's graphic through the registered appliers,
// tried in order; a path that leads nowhere or an object with nothing to take the value is warned about once.
TEST_F(AnimationTest, TracksReachTheirTargetsByPathAndThroughTheRegistry) {
  auto clip = std::make_shared<AnimationClip>("Show", 1.0f);
  clip->Track("", Property::LocalPosition).Key(0, {0, 0, 0}).Key(1, {4, 2, 0});
  clip->Track("Panel/Icon", Property::Alpha).Key(0, 0.0f).Key(1, 1.0f);
  clip->Track("Panel/Icon", Property::AnchoredPosition).Key(0, {0, 0}).Key(1, {100, 50});
  clip->Track("Panel", Property::Color).Key(0, {1, 0, 0}).Key(1, {0, 0, 1});
  clip->Track("Panel/Icon", Property::LocalEulerAngles).Key(0, {0, 0, 0}).Key(1, {0, 180, 90});
  clip->Track("Panel/Missing", Property::LocalScale).Key(0, 1.0f);
  clip->Track("Panel", Property::Alpha).Key(0, 1.0f);  // Panel has a graphic; the shared test applier is first
  clip->Track("Bare", Property::Alpha).Key(0, 1.0f);   // no graphic at all
  auto c = std::make_shared<AnimatorController>();
  c->State("Show", clip);

  int otherApplied = 0;
  AnimationTargets::Register(
      Property::Alpha, "test.Other", [&](GameObject&, const AnimationValue&) { return ++otherApplied, false; },
      [](const GameObject&, AnimationValue&) { return false; });

  Animator& a = MakeAnimator(c);
  GameObject& panel = scene().Create({.name = "Panel", .parent = &a.gameObject()});
  GameObject& icon = scene().Create({.name = "Icon", .parent = &panel});
  scene().Create({.name = "Bare", .parent = &a.gameObject()});
  TestGraphic& panelGraphic = panel.AddComponent<TestGraphic>();
  TestGraphic& iconGraphic = icon.AddComponent<TestGraphic>();

  LogCapture log;
  Step(4);  // half-way
  AnimationTargets::Unregister(Property::Alpha, "test.Other");

  EXPECT_EQ(a.transform().localPosition, Vector3(2, 1, 0));
  EXPECT_FLOAT_EQ(iconGraphic.color.a, 0.5f);
  EXPECT_EQ(iconGraphic.anchoredPosition, Vector2(50, 25));
  EXPECT_EQ(panelGraphic.color, (Color{0.5f, 0, 0.5f, 1}));
  EXPECT_EQ(icon.transform.localEulerAngles, Vector3(0, 90, 45));
  EXPECT_EQ(otherApplied, 4);  // asked only for Bare, which the test graphic turned down; four frames
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("Panel/Missing"));
  EXPECT_TRUE(log.Contains("'Bare' has nothing that takes Alpha"));
}

}  // namespace
}  // namespace jb::test
