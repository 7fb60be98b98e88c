// The layout fix for the S10 family: which device names lower the panel, and by how much on screen.

#include <gtest/gtest.h>

#include <string>

#include "platform/device/Resources.h"
#include "widgets/DetectDeviceType.h"
#include "WidgetRig.h"

namespace jb::test {
namespace {

// Checks which device names move a panel down and by how far, measured on the canvas. Each test
// gives a DetectDeviceType its panel through panelToFix and compares LocalToCanvas before and
// after. The name comes either straight from ApplyFor or from the platform when the component
// first becomes active. The panel has to be set before either path runs, or nothing moves.
struct NameCase {
  const char* name;
  bool fixes;
};

class DetectDeviceTypeTest : public ::testing::TestWithParam<NameCase> {
 protected:
  WidgetRig rig;
  // Built through rig, so it has to stay declared after it.
  RectTransform& panel = *rig.Rect("Panel", {540, 1500}, {800, 200}).GetComponent<RectTransform>();
  Vector2 OnScreen() const { return panel.LocalToCanvas({0, 0}); }
};

TEST_P(DetectDeviceTypeTest, LowersThePanelBy100WhenTheNameHoldsS10) {
  DetectDeviceType& fix = rig.Rect("Fix", {}, {1, 1}).AddComponent<DetectDeviceType>();
  fix.panelToFix = panel;
  const Vector2 before = OnScreen();
  EXPECT_EQ(fix.ApplyFor(GetParam().name), GetParam().fixes);
  EXPECT_FLOAT_EQ(OnScreen().x, before.x);
  EXPECT_FLOAT_EQ(OnScreen().y, before.y - (GetParam().fixes ? 100.0f : 0.0f));
}

// The match is case-sensitive and may sit anywhere in the name: "S10e" and "S10+" count, while
// "s10" and "S1O", with a letter O, do not.
INSTANTIATE_TEST_SUITE_P(Names, DetectDeviceTypeTest,
                         ::testing::Values(NameCase{"S10", true}, NameCase{"SM-G973F Galaxy S10", true},
                                           NameCase{"Galaxy S10e", true}, NameCase{"Galaxy S10+ (SM-G975F)", true},
                                           NameCase{"galaxy s10", false}, NameCase{"Galaxy S1O", false},
                                           NameCase{"Pixel 7", false}, NameCase{"", false}));

TEST(DetectDeviceType, UnderAScaledParentThePanelStillDrops100OnScreen) {
  WidgetRig rig;
  GameObject& parent = rig.Rect("Scaled", {540, 960}, {1000, 1000});
  // At scale 2 a drop of 100 on the canvas is 50 in the parent's units; taking 100 off the local
  // position would move the panel by 200.
  parent.transform.localScale = {2, 2, 1};
  RectTransform& panel = *rig.Rect("Panel", {0, 200}, {300, 100}, &parent).GetComponent<RectTransform>();
  DetectDeviceType& fix = rig.Rect("Fix", {}, {1, 1}).AddComponent<DetectDeviceType>();
  fix.panelToFix = panel;
  const Vector2 before = panel.LocalToCanvas({0, 0});
  ASSERT_TRUE(fix.ApplyFor("Galaxy S10"));
  EXPECT_NEAR(panel.LocalToCanvas({0, 0}).y, before.y - 100, 1e-3f);
  EXPECT_NEAR(panel.LocalToCanvas({0, 0}).x, before.x, 1e-3f);
}

TEST(DetectDeviceType, WhenFirstActiveItReadsThePlatformsDeviceName) {
  WidgetRig rig;
  RectTransform& panel = *rig.Rect("Panel", {540, 1500}, {800, 200}).GetComponent<RectTransform>();
  // Created inactive so that panelToFix is in place before the component wakes.
  GameObject& holder = rig.scene.Create({.name = "Fix", .active = false});
  holder.AddComponent<DetectDeviceType>().panelToFix = panel;
  const float before = panel.LocalToCanvas({0, 0}).y;
  holder.SetActive(true);
  rig.Step();
  const bool fixes = DetectDeviceType::NeedsFix(DeviceInfo::DeviceName());
  EXPECT_FLOAT_EQ(panel.LocalToCanvas({0, 0}).y, before - (fixes ? 100.0f : 0.0f)) << DeviceInfo::DeviceName();
}

TEST(DetectDeviceType, WithoutAPanelNothingHappens) {
  WidgetRig rig;
  DetectDeviceType& fix = rig.Rect("Fix", {}, {1, 1}).AddComponent<DetectDeviceType>();
  // The name matches, so the false comes from the missing panel.
  EXPECT_FALSE(fix.ApplyFor("Galaxy S10"));
  rig.Step();
}

}  // namespace
}  // namespace jb::test
