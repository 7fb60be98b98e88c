// The small display components: the patience dial, the ranged bar, the fruit meter and the tally label.

#include <gtest/gtest.h>

#include <cmath>

#include "customers/CustomerScene.h"
#include "customers/FruitMeterUI.h"
#include "customers/RangedProgressUI.h"
#include "customers/SetTextAmmount.h"
#include "platform/ui/RectTransform.h"

namespace jb::test {
namespace {

// Sets the value by hand and calls Redraw, so no day has to be started and patience doesn't
// overwrite it.
TEST(RadialProgress, TheRingsFillAndColourFollowTheValueClampedToZeroOne) {
  struct Case {
    float value, fill;
    Color color;
  };
  // The colours follow from the scene's red-to-green gradient: at 0.25 the ring is a quarter full,
  // with red 0.75 and green 0.25.
  const Case cases[] = {
      {1, 1, {0, 1, 0, 1}},
      {0.5f, 0.5f, {0.5f, 0.5f, 0, 1}},
      {0.25f, 0.25f, {0.75f, 0.25f, 0, 1}},
      {0, 0, {1, 0, 0, 1}},
      {-0.4f, 0, {1, 0, 0, 1}},  // patience overdrawn: an empty ring in the colour at 0
  };
  CustomerScene s;
  RadialProgress& dial = *s.card(0).time;
  for (const Case& c : cases) {
    dial.value = c.value;
    dial.Redraw();
    EXPECT_FLOAT_EQ(dial.radialImage->fillAmount, c.fill) << c.value;
    EXPECT_FLOAT_EQ(dial.radialImage->color.r, c.color.r) << c.value;
    EXPECT_FLOAT_EQ(dial.radialImage->color.g, c.color.g) << c.value;
    EXPECT_FLOAT_EQ(dial.radialImage->color.b, c.color.b) << c.value;
  }
}

// Amounts are turned into shares of the maximum: the target sets the window and the four fills,
// the order's tally sets the marker.
TEST(FruitMeter, TheBarsWindowAndShadingFollowTheTargetAndTheMarkerTheTally) {
  CustomerScene s;
  Scene& scene = s.scene();
  GameObject& obj = scene.Create({.name = "Meter"});
  obj.AddComponent<RectTransform>();
  FruitMeterUI& meter = obj.AddComponent<FruitMeterUI>();
  RangedProgressUI& bar = scene.Create({.name = "Bar", .parent = &obj}).AddComponent<RangedProgressUI>();
  auto fill = [&](const char* name) -> Image& {
    GameObject& o = scene.Create({.name = name, .parent = &bar.gameObject()});
    o.AddComponent<RectTransform>();
    return o.AddComponent<Image>();
  };
  bar.leftProgress1 = fill("L1");
  bar.leftProgress2 = fill("L2");
  bar.rightProgress1 = fill("R1");
  bar.rightProgress2 = fill("R2");
  meter.progress = bar;
  meter.fruitType = FruitType::Naranja;
  meter.maximum = 6;
  // A target of 3 with a margin of 1 gives a window from 2 to 4, which is 2/6 to 4/6 of the
  // maximum 6. It reaches the bar at once, without a frame.
  meter.SetTargetRange(3, 1);
  EXPECT_FLOAT_EQ(bar.minAmmount, 2.0f / 6);
  EXPECT_FLOAT_EQ(bar.maxAmmount, 4.0f / 6);

  s.StartDay();
  // The tally goes through the session, and the meter picks it up in the next frame: 1.5 of 6 is
  // 0.25.
  s.session().UpdateOrder(FruitType::Naranja, 1.5f);
  s.world.Step();
  EXPECT_FLOAT_EQ(bar.ammount, 1.5f / 6);
  // The outer left fill ends at the window's start, 2/6, and the second covers half of that, 1/6.
  // On the right the outer fill takes what lies past the window, 1 - 4/6 = 2/6, and the second
  // again half. None of them depends on the tally.
  EXPECT_FLOAT_EQ(bar.leftProgress1->fillAmount, 2.0f / 6);
  EXPECT_FLOAT_EQ(bar.leftProgress2->fillAmount, 1.0f / 6);
  EXPECT_FLOAT_EQ(bar.rightProgress1->fillAmount, 1 - 4.0f / 6);
  EXPECT_FLOAT_EQ(bar.rightProgress2->fillAmount, (1 - 4.0f / 6) * 0.5f);
}

TEST(RangedProgress, TheTargetMarkStandsAtTheWindowsMiddleInsideTheBar) {
  struct Case {
    float min, max, mark;
  };
  // The mark is the mean of both ends, clamped to the bar: 0.8 and 1.4 average 1.1, which becomes
  // 1, and -0.5 and 0.1 average -0.2, which becomes 0.
  const Case cases[] = {
      {2.0f / 6, 4.0f / 6, 0.5f},
      {0.1f, 0.3f, 0.2f},
      {0.8f, 1.4f, 1.0f},     // a window reaching past the bar's end: the mark stays on the bar
      {-0.5f, 0.1f, 0.0f},
      {NAN, 0.5f, 0.5f},       // a broken window puts the mark in the middle rather than off the screen
  };
  CustomerScene s;
  GameObject& obj = s.scene().Create({.name = "Bar"});
  obj.AddComponent<RectTransform>();
  RangedProgressUI& bar = obj.AddComponent<RangedProgressUI>();
  GameObject& mark = s.scene().Create({.name = "TargetMark", .parent = &obj});
  bar.targetMark = mark.AddComponent<RectTransform>();
  for (const Case& c : cases) {
    bar.minAmmount = c.min;
    bar.maxAmmount = c.max;
    bar.Redraw();
    // Both anchors share one x, so the mark sits at a point and doesn't stretch with the bar.
    EXPECT_FLOAT_EQ(bar.targetMark->anchorMin.x, c.mark) << c.min << ".." << c.max;
    EXPECT_FLOAT_EQ(bar.targetMark->anchorMax.x, c.mark) << c.min << ".." << c.max;
  }
}

TEST(SetTextAmmount, WritesTheTallyInItsShortestForm) {
  // Every placeholder is replaced, text without one passes through unchanged, and no trailing
  // zeros or float noise appear: 0.1f reads as 0.1.
  EXPECT_EQ(SetTextAmmount::Fill("{TOTAL} kg", 3.5f), "3.5 kg");
  EXPECT_EQ(SetTextAmmount::Fill("{TOTAL}/{TOTAL}", 2), "2/2");
  EXPECT_EQ(SetTextAmmount::Fill("none", 2), "none");
  EXPECT_EQ(SetTextAmmount::Fill("{TOTAL}", 0.1f), "0.1");

  CustomerScene s;
  GameObject& obj = s.scene().Create({.name = "Tally"});
  obj.AddComponent<RectTransform>();
  TextLabel& label = obj.AddComponent<TextLabel>();
  // The label's own text serves as the template, so it must still hold the placeholder when the
  // first order arrives.
  label.text = "Oranges: {TOTAL}";
  obj.AddComponent<SetTextAmmount>().fruitType = FruitType::Naranja;
  s.world.Step();
  EXPECT_EQ(label.text, "Oranges: {TOTAL}") << "no order: the template stays";
  s.StartDay();
  s.session().UpdateOrder(FruitType::Naranja, 1.25f);
  s.world.Step();
  EXPECT_EQ(label.text, "Oranges: 1.25");
}

}  // namespace
}  // namespace jb::test
