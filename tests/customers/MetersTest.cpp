// The small display components: the patience dial, the ranged bar, the fruit meter and the tally label.

#include <gtest/gtest.h>

#include "customers/CustomerScene.h"
#include "customers/FruitMeterUI.h"
#include "customers/RangedProgressUI.h"
#include "customers/SetTextAmmount.h"
#include "platform/ui/RectTransform.h"

namespace jb::test {
namespace {

TEST(RadialProgress, TheRingsFillAndColourFollowTheValueClampedToZeroOne) {
  struct Case {
    float value, fill;
    Color color;
  };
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
  meter.SetTargetRange(3, 1);
  EXPECT_FLOAT_EQ(bar.minAmmount, 2.0f / 6);
  EXPECT_FLOAT_EQ(bar.maxAmmount, 4.0f / 6);

  s.StartDay();
  s.session().UpdateOrder(FruitType::Naranja, 1.5f);
  s.world.Step();
  EXPECT_FLOAT_EQ(bar.ammount, 1.5f / 6);
  EXPECT_FLOAT_EQ(bar.leftProgress1->fillAmount, 2.0f / 6);
  EXPECT_FLOAT_EQ(bar.leftProgress2->fillAmount, 1.0f / 6);
  EXPECT_FLOAT_EQ(bar.rightProgress1->fillAmount, 1 - 4.0f / 6);
  EXPECT_FLOAT_EQ(bar.rightProgress2->fillAmount, (1 - 4.0f / 6) * 0.5f);
}

TEST(SetTextAmmount, WritesTheTallyInItsShortestForm) {
  EXPECT_EQ(SetTextAmmount::Fill("{TOTAL} kg", 3.5f), "3.5 kg");
  EXPECT_EQ(SetTextAmmount::Fill("{TOTAL}/{TOTAL}", 2), "2/2");
  EXPECT_EQ(SetTextAmmount::Fill("none", 2), "none");
  EXPECT_EQ(SetTextAmmount::Fill("{TOTAL}", 0.1f), "0.1");

  CustomerScene s;
  GameObject& obj = s.scene().Create({.name = "Tally"});
  obj.AddComponent<RectTransform>();
  TextLabel& label = obj.AddComponent<TextLabel>();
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
