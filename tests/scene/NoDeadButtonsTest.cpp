// No dead buttons: a disabled button looks disabled, the out-of-fruit prompt has a way out, the gift opens by
// its word as well as its box, the video offer always says what it pays, and the blender shows when it can mix.

#include <gtest/gtest.h>

#include "blending/ReadyGlow.h"
#include "blending/SpriteButton.h"
#include "platform/core/Time.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "popups/BuyItemsPopup.h"
#include "popups/GiftPopup.h"
#include "popups/ShopButton.h"
#include "scene/ReturningPlayerScene.h"
#include "scene/SceneKit.h"

namespace jb::test {
namespace {

bool SameColor(Color a, Color b) {
  return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
         std::abs(a.a - b.a) < 1e-4f;
}

// Out of fruit with money to buy some, during a day: the in-game shop prompt is up.
class OutOfFruit : public ReturningPlayerScene {
 public:
  OutOfFruit() : ReturningPlayerScene({.day = 4, .money = 30, .fruit = 0, .giftDue = false}) {
    session().StartLevel();
    Run(1.0);
  }
  BuyItemsPopup& prompt() { return *Find("PriceInGamePopup").GetComponent<BuyItemsPopup>(); }
};

TEST(NoDeadButtons, TheOutOfFruitPromptsContinueLooksDisabledAndItsMenuButtonLeaves) {
  OutOfFruit game;
  ASSERT_TRUE(game.prompt().gameObject().activeSelf()) << "the prompt opened";
  GameObject& cont = game.Find("InGameContinueButton");
  ASSERT_TRUE(cont.GetComponent<TintedButton>()->isDisabled);
  EXPECT_TRUE(SameColor(cont.GetComponent<Image>()->color, kDisabledButton)) << "it looks as dead as it is";
  game.Press("InGameMenuButton");
  game.world.Step(2);
  EXPECT_TRUE(game.session().mainMenu) << "back in the menu";
  EXPECT_EQ(game.session().Day(), 4) << "the day is taken back";
  EXPECT_EQ(Time::timeScale(), 1);
}

TEST(NoDeadButtons, AnOfferBecomesLiveAsTheMoneyForItCountsIn) {
  OutOfFruit game;
  BuyItemsPopup& shop = game.prompt();
  ASSERT_TRUE(shop.gameObject().activeSelf());
  const Shop* dearest = nullptr;
  for (const Shop& offer : shop.shopItems)
    if (!dearest || offer.price > dearest->price) dearest = &offer;
  ASSERT_NE(dearest, nullptr);
  ASSERT_FALSE(dearest->buyButton->isEnabled);
  game.session().SetMoney(dearest->price);
  game.Run(0.1);
  EXPECT_TRUE(dearest->buyButton->isEnabled) << "no need to close and reopen the shop";
}

class GiftScene : public ReturningPlayerScene {
 public:
  explicit GiftScene(int32_t day) : ReturningPlayerScene({.day = day, .money = 5, .fruit = 20, .giftDue = true}) {
    Run(1.0);
  }
};

TEST(NoDeadButtons, TheGiftOpensByItsWordAndShowsAFruitRowOnlyWhenItHoldsFruit) {
  struct Case {
    int32_t day;
    const char* press;
    bool fruitRow;
  };
  for (const Case& c : {Case{0, "OpenGiftWordButton", false}, Case{0, "OpenGiftButton", false},
                        Case{3, "OpenGiftWordButton", true}}) {
    GiftScene game(c.day);
    GiftPopup& gift = *game.Find("PrizePopup").GetComponent<GiftPopup>();
    ASSERT_TRUE(gift.gameObject().activeSelf()) << c.day;
    game.Press(c.press);
    game.Run(0.5);
    EXPECT_TRUE(game.Shown("CollectButton")) << c.press << " opened the gift, day " << c.day;
    EXPECT_FALSE(game.Shown("OpenGiftWordButton"));
    EXPECT_EQ(game.Shown("FruitRow"), c.fruitRow) << "day " << c.day;
    if (!c.fruitRow) {
      EXPECT_EQ(gift.fruits->text, "+ 0") << "the hidden row still reads what the gift holds";
    }
  }
}

TEST(NoDeadButtons, ThePlayScreensVideoOfferAlwaysSaysWhatItPays) {
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
  game.session().StartLevel();
  game.Run(0.2);
  const TextLabel& caption = *game.Find("VideoOfferButton").FindChild("Caption")->GetComponent<TextLabel>();
  EXPECT_EQ(caption.text, "+$ 0.00");
  game.Run(12);
  EXPECT_EQ(caption.text, "+$ 2.00");
  const Image& back = *game.Find("VideoOffer").FindChild("Back")->GetComponent<Image>();
  EXPECT_TRUE(back.sprite.texture.valid()) << "art of its own, not a flat square";
}

TEST(NoDeadButtons, TheBlenderGlowsWhileItCanMix) {
  ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
  game.session().StartLevel();
  game.Run(0.5);
  ReadyGlow& glow = *game.Find("ReadyGlow").GetComponent<ReadyGlow>();
  SpriteButton& button = *glow.button;
  button.isEnabled = false;
  game.Run(0.3);
  EXPECT_FALSE(glow.glowing());
  EXPECT_EQ(glow.glow->color.a, 0);
  button.isEnabled = true;
  float lowest = 1, highest = 0;
  for (int i = 0; i < 60; ++i) {
    game.world.Step();
    lowest = std::min(lowest, glow.glow->color.a);
    highest = std::max(highest, glow.glow->color.a);
  }
  EXPECT_TRUE(glow.glowing());
  EXPECT_GT(highest - lowest, 0.3f) << "it pulses, not a steady tint";
  EXPECT_GT(lowest, 0) << "and never goes out while it can mix";
}

}  // namespace
}  // namespace jb::test
