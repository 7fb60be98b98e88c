// The money and fruit counters: a grant is counted into the session in paced steps on real time, with a bump
// on the counter's animator for each step; and the buttons beside the fruit stock follow the day.

#include <gtest/gtest.h>

#include <vector>

#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "platform/animation/Animator.h"
#include "platform/core/Time.h"
#include "session/GameManager.h"
#include "support/SteppedScene.h"
#include "widgets/AnimatedButton.h"
#include "widgets/TintedButton.h"
#include "scene/SessionPart.h"

namespace jb::test {
namespace {

class Counters {
 public:
  explicit Counters(int32_t storedDay = 0) {
    if (storedDay > 0) world.store().SetInt("Day", storedDay);
    world.Restart([](Scene& s) {
      GameManager& gm = s.Create({.name = "GameManager"}).AddComponent<GameManager>();
      GameObject& money = s.Create({.name = "Money"});
      money.AddComponent<Animator>();
      gm.coins = money.AddComponent<CoinsCount>();
      GameObject& stock = s.Create({.name = "FruitStock"});
      stock.AddComponent<Animator>();
      FruitCount& fruits = stock.AddComponent<FruitCount>();
      fruits.buyButton = s.Create({.name = "Buy", .parent = &stock}).AddComponent<TintedButton>();
      fruits.plusButton = s.Create({.name = "Plus", .parent = &stock}).AddComponent<AnimatedButton>();
      gm.fruits = fruits;
    });
    world.scene().Build();
    world.Step();
  }

  GameManager& session() { return GameManager::Instance(); }
  CoinsCount& coins() { return *SessionPart<CoinsCount>(session().coins); }
  FruitCount& fruits() { return *SessionPart<FruitCount>(session().fruits); }

  // Runs frames of 1/60 s for `seconds` and lists what each frame that changed the money (or the stock)
  // added, checking that each such frame bumped the counter's animator and no other frame did.
  std::vector<float> MoneySteps(double seconds) {
    return Steps(seconds, *coins().animator, "AddCoin", [this] { return session().Money(); });
  }
  std::vector<float> FruitSteps(double seconds) {
    return Steps(seconds, *fruits().animator, "AddFruit",
                 [this] { return static_cast<float>(session().FruitAmmount()); });
  }

  SteppedScene world;

 private:
  template <class Read>
  std::vector<float> Steps(double seconds, Animator& animator, const char* trigger, Read read) {
    std::vector<float> steps;
    for (double t = 0; t < seconds; t += 1.0 / 60.0) {
      const float before = read();
      world.Step();
      const float added = read() - before;
      EXPECT_EQ(animator.IsTriggerSet(trigger), added != 0) << trigger << " at " << t << " s";
      animator.ResetTrigger(trigger);
      if (added != 0) steps.push_back(added);
    }
    return steps;
  }
};

TEST(CoinsCount, CountsAGrantInCoinsOfOneAndClearsTheFlagTheFrameAfterTheLast) {
  Counters c;
  const float start = c.session().Money();
  c.session().AddMoney(2.5f, /*animate=*/true);
  EXPECT_TRUE(c.session().MoneyIncomming());
  EXPECT_FLOAT_EQ(c.session().Money(), start) << "nothing is credited at once";

  // One coin per 0.03 s plus a frame: at 60 frames a second, every third frame.
  std::vector<float> steps;
  bool flagDuringCount = true;
  for (int frame = 0; frame < 9; ++frame) {
    const float before = c.session().Money();
    c.world.Step();
    if (c.session().Money() != before) steps.push_back(c.session().Money() - before);
    if (frame < 8) flagDuringCount = flagDuringCount && c.session().MoneyIncomming();
    c.coins().animator->ResetTrigger("AddCoin");
  }
  EXPECT_EQ(steps, (std::vector<float>{1, 1, 0.5f}));
  EXPECT_TRUE(flagDuringCount) << "set for the whole count";
  EXPECT_TRUE(c.session().MoneyIncomming()) << "still set on the frame of the last coin";
  c.world.Step();
  EXPECT_FALSE(c.session().MoneyIncomming()) << "cleared on the frame after it";
  EXPECT_FLOAT_EQ(c.session().Money(), start + 2.5f);
}

TEST(CoinsCount, ASecondGrantWhileCountingIsAddedToWhatIsStillOwed) {
  Counters c;
  const float start = c.session().Money();
  c.session().AddMoney(3, true);
  EXPECT_EQ(c.MoneySteps(0.05), (std::vector<float>{1}));
  // Two rewards credited in the same frame, on top of the 2 still counting.
  c.session().AddMoney(1.5f, true);
  c.session().AddMoney(0.25f, true);
  EXPECT_FLOAT_EQ(c.coins().currentMoney, 3.75f) << "what is still to show";
  EXPECT_EQ(c.MoneySteps(1), (std::vector<float>{1, 1, 1, 0.75f}));
  EXPECT_FLOAT_EQ(c.session().Money(), start + 4.75f);
  EXPECT_FALSE(c.session().MoneyIncomming());
}

TEST(CoinsCount, CountsOnRealTimeWhileAPopupHoldsGameTime) {
  Counters c;
  Time::SetTimeScale(0);
  c.session().AddMoney(2, true);
  EXPECT_EQ(c.MoneySteps(0.2), (std::vector<float>{1, 1}));
  Time::SetTimeScale(1);
}

TEST(FruitCount, CountsAGrantInStepsOfTenAndAddsALaterOneToTheRemainder) {
  struct Case {
    std::vector<int32_t> grants;  // given one after another in the first frame
    std::vector<float> steps;
  };
  const Case cases[] = {
      {{25}, {10, 10, 5}},
      {{100}, {10, 10, 10, 10, 10, 10, 10, 10, 10, 10}},
      {{7}, {7}},
      {{11}, {10, 1}},  // the last single unit is counted, not left behind
      {{1}, {1}},
      {{5, 12}, {10, 7}},  // a purchase landing in the frame of a gift
  };
  for (const Case& k : cases) {
    Counters c;
    for (int32_t g : k.grants) c.session().AddFruits(g, /*animate=*/true);
    EXPECT_TRUE(c.session().FruitsIncomming());
    EXPECT_EQ(c.FruitSteps(2), k.steps) << k.grants.front();
    EXPECT_FALSE(c.session().FruitsIncomming());
    EXPECT_EQ(c.fruits().currentFruits, 0);
  }
}

TEST(FruitCount, ASecondGrantMidCountIsCountedInFull) {
  Counters c;
  const int32_t start = c.session().FruitAmmount();
  c.session().AddFruits(25, true);
  EXPECT_EQ(c.FruitSteps(0.05), (std::vector<float>{10}));
  c.session().AddFruits(30, true);
  EXPECT_EQ(c.fruits().currentFruits, 45) << "what is still owed, for a save";
  EXPECT_EQ(c.FruitSteps(1), (std::vector<float>{10, 10, 10, 10, 5}));
  EXPECT_EQ(c.session().FruitAmmount(), start + 55);
}

TEST(FruitCount, TheBuyAndPlusButtonsWorkFromTheSecondDay) {
  struct Case {
    int32_t storedDay;
    bool usable;
  };
  for (const Case& k : {Case{0, false}, Case{1, false}, Case{2, true}, Case{40, true}}) {
    Counters c(k.storedDay);
    EXPECT_EQ(c.fruits().buyButton->isDisabled, !k.usable) << "day " << k.storedDay;
    EXPECT_EQ(c.fruits().plusButton->isEnabled, k.usable) << "day " << k.storedDay;
  }

  // The rule follows the new-day event both ways.
  Counters c(1);
  c.session().SetDay(2);
  c.session().onNewDay.Invoke();
  EXPECT_FALSE(c.fruits().buyButton->isDisabled);
  EXPECT_TRUE(c.fruits().plusButton->isEnabled);
  c.session().SetDay(1);
  c.session().onNewDay.Invoke();
  EXPECT_TRUE(c.fruits().buyButton->isDisabled);
  EXPECT_FALSE(c.fruits().plusButton->isEnabled);
}

}  // namespace
}  // namespace jb::test
