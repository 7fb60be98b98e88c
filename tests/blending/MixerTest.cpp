// The blender on a stepped clock: the button's rule across orders, the rise and the pour, serving the drink
// to the right order, and the blender's own animation.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "BlenderRig.h"
#include "blending/MixerAnimation.h"
#include "platform/animation/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace jb::test {
namespace {

// The test framework builds a new fixture, and with it a new rig, for each test, so no order or
// juice carries over. The time scale is set through Time and not through the rig: a test that
// pauses sets it back to 1 itself.
class MixerTest : public ::testing::Test {
 protected:
  BlenderRig rig;
  GameManager& session() { return *rig.session; }
  Mixer& mixer() { return *rig.mixer; }
  // Puts this much into the open order's tally, half mango and half orange.
  void Fill(float total) {
    // Calls add up within one order. Fill(1.5) and then Fill(0.5) put in 0.75 + 0.25 of each
    // fruit; these fractions are exact in binary, so a test can land on a limit such as 2 without
    // rounding.
    session().UpdateOrder(FruitType::Mango, total / 2);
    session().UpdateOrder(FruitType::Naranja, total / 2);
  }
};

// The day has two customers so that a second order follows the cancelled one. The test walks the
// tally across the limit of 2 in the first order, then checks that the second starts from nothing
// and needs its own fruit before a press counts.
TEST_F(MixerTest, TheButtonFollowsTheTallyFromTheMomentAnOrderOpensOrCloses) {
  rig.OpenDay(2);
  EXPECT_FALSE(rig.button->isEnabled) << "a new order holds nothing to mix";
  Fill(1.5f);
  EXPECT_FALSE(rig.button->isEnabled);
  Fill(0.5f);
  EXPECT_TRUE(rig.button->isEnabled) << "a tally of exactly 2 can be mixed";

  // The customer's patience runs out with the button enabled; the next customer's order opens.
  session().CancelOrder(session().currentOrder->ID);
  EXPECT_FALSE(rig.button->isEnabled) << "a closed order cannot be mixed";
  // Cancelling closes the order but leaves it current; the customer's leaving is what opens the
  // next one. The button is therefore checked between the two calls and again after them.
  session().ClientLeave(LevelOfAngry::NoPay, Sprite{});
  ASSERT_EQ(session().currentOrder->ID, 1);
  EXPECT_FALSE(rig.button->isEnabled) << "nothing left over from the timed-out order enables the new one";

  // A press on the button of the empty blender does nothing.
  rig.PressButton();
  EXPECT_FALSE(mixer().mixing);
  EXPECT_FALSE(session().currentOrderClosed);
  EXPECT_FALSE(rig.juice->gameObject().activeSelf());

  Fill(2.5f);
  rig.PressButton();
  EXPECT_TRUE(mixer().mixing) << "the new order mixes once it holds enough";
  EXPECT_TRUE(session().currentOrderClosed);
  EXPECT_FALSE(rig.button->isEnabled);
}

// The button is disabled at a tally of 0, so the test calls Mix directly to reach the division by
// the total. The level must come out as 0 too, and not just the opacities.
TEST_F(MixerTest, MixingAnEmptyBlenderWritesNoDivisionByZeroIntoTheJuice) {
  rig.OpenDay(1);
  mixer().Mix();  // as a stray click would
  const Material& m = *rig.juice->material;
  for (const char* name : {"_Texture1Alpha", "_Texture2Alpha", "_Texture3Alpha"}) {
    EXPECT_FALSE(std::isnan(m.GetFloat(name))) << name;
    EXPECT_EQ(m.GetFloat(name), 0) << name;
  }
  EXPECT_EQ(mixer().targetJuiceAmmount, 0);
}

// The level aimed at is 3.4 × total ÷ 6.5, here 3.4 × 3.25 ÷ 6.5 = 1.7. One drink then goes
// through its whole course: rise, pause, hold, pour, pause, serve. The steps depend on each other,
// so a frame added in one place shifts the numbers after it.
TEST_F(MixerTest, TheJuiceRisesStandsStillWhilePausedAndPoursIntoTheGlass) {
  rig.OpenDay(1);
  Fill(3.25f);  // half the full blender: the juice rises to 1.7
  rig.PressButton();
  ASSERT_TRUE(mixer().mixing);
  EXPECT_FLOAT_EQ(mixer().targetJuiceAmmount, 1.7f);
  EXPECT_TRUE(rig.juice->gameObject().activeSelf());
  const Material& juice = *rig.juice->material;
  // Equal amounts: the later recipe entry (orange) wins the base.
  EXPECT_EQ(juice.GetTexture("_Texture1").path(), "juice_orange");
  EXPECT_EQ(juice.GetTexture("_Texture2").path(), "juice_mango");
  EXPECT_FLOAT_EQ(juice.GetFloat("_Texture2Alpha"), 0.5f);

  // Each frame shows the level reached by the frames before it: a quarter second is 1/8 of the rise.
  rig.Frames(4);
  EXPECT_NEAR(rig.JuiceLevel(), 1.7f * 3 / 8, 1e-5f);
  // The angles are copied, not referred to, because they are compared again after the paused
  // frames.
  const Vector3 blades = rig.mixer->knifes->transform.localEulerAngles;
  EXPECT_NE(blades.y, 0) << "the blades spin while the juice rises";

  Time::SetTimeScale(0);  // a popup opens
  rig.Frames(6);
  EXPECT_NEAR(rig.JuiceLevel(), 1.7f * 4 / 8, 1e-5f) << "the frame in flight shows where the rise stood";
  // currentTime is the share of the rise that is done, not seconds: four frames of a quarter
  // second out of a rise of 2 seconds give 0.5. The six paused frames add nothing to it.
  EXPECT_FLOAT_EQ(mixer().currentTime, 0.5f);
  EXPECT_EQ(rig.mixer->knifes->transform.localEulerAngles, blades) << "the blades stand still too";
  Time::SetTimeScale(1);

  // Four frames bring the rise from 0.5 to 1, and the fifth shows it, since the level drawn lags
  // one frame behind.
  rig.Frames(5);
  EXPECT_FLOAT_EQ(rig.JuiceLevel(), 1.7f) << "the rise is complete and holds";
  rig.Frames(3);
  EXPECT_FLOAT_EQ(rig.JuiceLevel(), 1.7f);

  mixer().Pour();
  EXPECT_EQ(rig.glassJuice->material->GetTexture("_Texture1").path(), "juice_orange")
      << "the glass takes the blender's picture";
  EXPECT_FLOAT_EQ(rig.glassJuice->material->GetFloat("_Texture2Alpha"), 0.5f);
  rig.Frames(4);
  EXPECT_FALSE(mixer().mixing);
  EXPECT_EQ(rig.mixer->knifes->transform.localEulerAngles, Vector3{}) << "the blades rest while pouring";
  // Unlike the rise, the pour shows its progress in the same frame: four of its eight steps leave
  // exactly half of 1.7. The glass gets 1.3 for each 1 the blender loses, so it stands at 0.85 ×
  // 1.3 = 1.105.
  EXPECT_NEAR(rig.JuiceLevel(), 0.85f, 1e-5f);
  EXPECT_NEAR(rig.glass->level(), 0.85f * 1.3f, 1e-5f);

  Time::SetTimeScale(0);
  rig.Frames(3);
  EXPECT_NEAR(rig.glass->level(), 0.85f * 1.3f, 1e-5f) << "the pour stands still while paused";
  Time::SetTimeScale(1);

  rig.Frames(4);
  EXPECT_FLOAT_EQ(rig.JuiceLevel(), 0);
  EXPECT_FLOAT_EQ(rig.glass->level(), 1.7f * 1.3f);
  EXPECT_FALSE(mixer().fillGlass) << "the pour ends when nothing is left";

  // The capture starts right before serving, so the check looks at what Finished itself logs.
  // Serving also empties the blender and the glass for the next order.
  LogCapture log;
  mixer().Finished();
  EXPECT_FALSE(log.Contains("not judged")) << "the open order is the one mixed: its customer judges it";
  EXPECT_FALSE(rig.juice->gameObject().activeSelf());
  EXPECT_EQ(rig.glass->level(), 0);
  EXPECT_EQ(mixer().targetJuiceAmmount, 0);
}

// A total of 10 is above 6.5, so the level stops at 3.4 instead of reaching 5.23. The glass is
// limited as well: 3.4 × 1.3 would be 4.42, but its brim is at 3.5.
TEST_F(MixerTest, AFullBlenderFillsTheGlassToTheBrim) {
  rig.OpenDay(1);
  Fill(10);
  mixer().Mix();
  EXPECT_FLOAT_EQ(mixer().targetJuiceAmmount, 3.4f) << "6.5 or more fills the blender";
  rig.Frames(9);
  mixer().Pour();
  rig.Frames(8);
  EXPECT_FLOAT_EQ(rig.glass->level(), 3.5f);
}

TEST_F(MixerTest, ATapWhileMixingDoesNotStartAgain) {
  rig.OpenDay(1);
  Fill(4);
  mixer().Mix();
  rig.Frames(3);
  const float time = mixer().currentTime;
  const float target = mixer().targetJuiceAmmount;
  const size_t tableSize = rig.audio->nowPlaying.size();
  // Mix disabled the button, so it is enabled by hand to stand for a second tap that still gets
  // through. No frame runs before the checks, which is why the time can be compared exactly.
  mixer().SetEnableMix(true);
  mixer().Mix();
  EXPECT_FALSE(rig.button->isEnabled) << "a second tap only disables the button again";
  EXPECT_EQ(mixer().currentTime, time);
  EXPECT_EQ(mixer().targetJuiceAmmount, target);
  EXPECT_EQ(rig.audio->nowPlaying.size(), tableSize);
}

// The customer times out while the juice is in the blender, and another order is open when the pour ends: the
// next customer of the day, or the next day's first (order IDs start again every day, so the mixer tells its
// drink by the session's running order number).
TEST(MixerServing, ADrinkServedAfterItsCustomerLeftIsNotJudgedByTheNextCustomer) {
  // A day with two orders opens the second one when the first customer leaves; a day with one
  // order ends there, and a new day has to be opened.
  struct Case {
    const char* what;
    int orders;
    bool newDay;
  };
  for (const Case c : {Case{"the next customer of the day", 2, false}, Case{"tomorrow's first customer", 1, true}}) {
    SCOPED_TRACE(c.what);
    BlenderRig rig;
    GameManager& session = *rig.session;
    rig.OpenDay(c.orders);
    session.UpdateOrder(FruitType::Mango, 2);
    session.UpdateOrder(FruitType::Naranja, 2);
    rig.mixer->Mix();
    // The number is taken when mixing starts and must stay with the drink, whatever order is open
    // when it is served.
    const int32_t mixed = rig.mixer->mixedOrder();
    EXPECT_EQ(mixed, session.Order());
    session.CancelOrder(session.currentOrder->ID);
    session.ClientLeave(LevelOfAngry::NoPay, Sprite{});
    if (c.newDay) {
      ASSERT_FALSE(session.currentOrder) << "the day ended";
      rig.OpenDay(1);
      // The new order has the same ID, 0, as the one that was mixed. Comparing IDs would hand the
      // old drink to this customer.
      ASSERT_EQ(session.currentOrder->ID, 0);
    } else {
      ASSERT_EQ(session.currentOrder->ID, 1);
    }
    LogCapture log;
    rig.mixer->Finished();
    EXPECT_TRUE(log.Contains("the drink of order " + std::to_string(mixed) + " is not judged")) << log.text();
  }
}

TEST_F(MixerTest, TheAnimationPoursAndServesOnceAtItsMoments) {
  Animator& animator = rig.mixer->gameObject().AddComponent<Animator>();
  animator.controller = MixerAnimation(mixer().juiceAppearInSeconds);
  mixer().Awake();  // in the scene the mixer wakes after every component of the blender is added
  rig.Frames(1);    // the animator takes up its controller
  // The start value -1 is no level the juice can have, so a pour event that did not come cannot
  // pass for a level of 0.
  int pours = 0, serves = 0;
  float levelAtPour = -1, fullestGlass = 0;
  animator.BindEvent("Pour", [&] {
    ++pours;
    levelAtPour = rig.JuiceLevel();
  });
  animator.BindEvent("Finished", [&] { ++serves; });

  rig.OpenDay(1);
  Fill(6.5f);
  LogCapture log;
  rig.PressButton(1 / 60.0);
  // Running on well past the end shows that the animation does not loop: a second round would
  // raise both counts to 2.
  for (int frame = 0; frame < 15 * 60; ++frame) {  // three times the animation, at 60 frames a second
    rig.stepped.Step(1, 1 / 60.0);
    // The highest level has to be followed frame by frame, because serving empties the glass
    // inside this loop and a look afterwards would find 0.
    fullestGlass = std::max(fullestGlass, rig.glass->level());
  }
  EXPECT_EQ(pours, 1);
  EXPECT_EQ(serves, 1);
  EXPECT_FLOAT_EQ(levelAtPour, 3.4f) << "the juice had risen completely when the pour began";
  EXPECT_FLOAT_EQ(fullestGlass, 3.5f) << "the pour was complete before the drink was served";
  EXPECT_EQ(rig.glass->level(), 0) << "serving empties the glass";
  EXPECT_FALSE(log.Contains("not judged"));
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_FALSE(rig.juice->gameObject().activeSelf());
  EXPECT_FALSE(mixer().mixing);
  EXPECT_FALSE(mixer().fillGlass);
}

TEST_F(MixerTest, ThePourStreamShowsTheDrinksJuiceOnlyWhileItFlows) {
  GameObject& stream = rig.stepped.scene().Create({.name = "PourStream", .active = false});
  SpriteShape& shape = stream.AddComponent<SpriteShape>();
  // The stream has a material of its own, so finding the juice's picture in it proves that the
  // picture was handed over and not merely shared.
  shape.material = std::make_shared<Material>();
  mixer().pourStream = &stream;

  rig.OpenDay(1);
  Fill(4);
  rig.PressButton();
  rig.Frames(8);
  EXPECT_FALSE(stream.activeSelf()) << "nothing flows while the juice rises";
  mixer().Pour();
  EXPECT_TRUE(stream.activeSelf());
  const std::string juice = rig.juice->material->GetTexture("_Texture1").path();
  // Two missing pictures would also compare equal, so the juice must have one before the
  // comparison means anything.
  EXPECT_FALSE(juice.empty());
  EXPECT_EQ(shape.material->GetTexture("_Texture1").path(), juice) << "the stream shows the drink's juice";
  rig.Frames(4);
  EXPECT_TRUE(stream.activeSelf()) << "half poured";
  rig.Frames(5);
  EXPECT_FALSE(mixer().fillGlass);
  EXPECT_FALSE(stream.activeSelf()) << "the blender is empty: the stream stops";
  // Pouring once more makes the stream flow again, so that ResetState has something to stop.
  mixer().Pour();
  mixer().ResetState();
  EXPECT_FALSE(stream.activeSelf()) << "emptying the blender at once stops it too";
}

TEST(MixerAnimation, ItLeansOverItsFootForThePourAndStandsBackWhereItWas) {
  SteppedScene stepped;
  const Vector3 rest{1.6f, -5.4f, 0};
  const Vector2 foot{1.09f, -2.18f};
  GameObject& blender = stepped.scene().Create({.name = "Blender", .position = rest});
  Animator& animator = blender.AddComponent<Animator>();
  animator.controller = MixerAnimation(2, MixerLean{.rest = rest, .foot = foot});
  stepped.Step(1, 1 / 60.0);
  animator.SetTrigger("Start");
  const MixerAnimationTimes t = MixerAnimationMoments(2);
  auto runTo = [&](float seconds) {
    while (Time::time() < seconds) stepped.Step(1, 1 / 60.0);
  };
  // The moments count from the trigger, while Time::time already includes the step before it, so
  // the start is added to each of them.
  const float start = static_cast<float>(Time::time());
  runTo(start + (t.pour + t.finished) / 2);
  EXPECT_NEAR(blender.transform.localEulerAngles.z, kPourTilt, 1e-3f) << "leaning in the middle of the pour";
  // Turning the blender about its own origin would swing the foot away, so the position has to
  // shift along with the lean. The foot must stay at rest + foot = (1.6 + 1.09, -5.4 - 2.18) =
  // (2.69, -7.58).
  const Vector2 footNow = blender.transform.TransformPoint({foot.x, foot.y, 0}).xy();
  EXPECT_NEAR(footNow.x, rest.x + foot.x, 1e-3f) << "the foot stays on the counter";
  EXPECT_NEAR(footNow.y, rest.y + foot.y, 1e-3f);
  runTo(start + t.length + 0.5f);
  EXPECT_EQ(animator.currentStateName(), "Idle");
  EXPECT_NEAR(blender.transform.localPosition.x, rest.x, 1e-5f);
  EXPECT_NEAR(blender.transform.localPosition.y, rest.y, 1e-5f);
  EXPECT_NEAR(blender.transform.localEulerAngles.z, 0, 1e-3f);
}

// For a rise of 2 seconds the pour may not begin before 2 and needs 2 more before serving, the
// eight quarter-second frames it takes above. The last check keeps the serving moment inside the
// animation.
TEST(MixerAnimation, PoursAfterTheRiseAndServesAfterThePour) {
  const MixerAnimationTimes t = MixerAnimationMoments(2);
  EXPECT_GE(t.pour, 2);
  EXPECT_GE(t.finished - t.pour, 2);
  EXPECT_GE(t.length, t.finished);
}

}  // namespace
}  // namespace jb::test
