// The video reward offers: a growing offer's stages on a stepped clock, what a completed and a skipped
// advert do, the fixed offer inside the out-of-money prompt, and the stored moment's odd cases.

#include <gtest/gtest.h>

#include "customers/CoinsCount.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/storage/KeyValueStore.h"
#include "popups/PopupScene.h"
#include "session/StoredMoment.h"

namespace jb::test {
namespace {

class VideoRewardTest : public ::testing::Test {
 protected:
  void SetUp() override { Advertising::isRewardedReady = true; }
  void TearDown() override { Advertising::isRewardedReady = false; }
  // Runs game time in quarter seconds (the offers count once a second).
  static void Run(PopupScene& s, double seconds) { s.world.RunFor(seconds, 0.25); }
  static bool Shows(const VideoReward& offer, size_t picture) {
    return offer.coins->sprite.texture == offer.coinImages[picture].texture;
  }
};

TEST_F(VideoRewardTest, AGrowingOfferGrowsByStagesFromTheStoredMoment) {
  PopupScene s;
  ASSERT_FALSE(Prefs::HasKey(VideoReward::kStoreKey));
  s.StartGrowingOffer();
  ASSERT_TRUE(Prefs::HasKey(VideoReward::kStoreKey));  // written at once
  const VideoReward& offer = *s.growingOffer;
  struct Mark {
    double at;  // seconds since the start
    float money;
    int32_t index;
  };
  // Each stage from exactly its second on.
  const Mark marks[] = {{9, 0, 0},   {10, 2, 0},   {11, 2, 0},   {59, 2, 0},    {60, 4, 1},    {61, 4, 1},
                        {179, 4, 1}, {180, 6, 2},  {181, 6, 2},  {299, 6, 2},   {300, 10, 3},  {900, 10, 3}};
  double now = 0;
  for (const Mark& m : marks) {
    Run(s, m.at - now);
    now = m.at;
    EXPECT_EQ(offer.money, m.money) << m.at;
    EXPECT_EQ(offer.index, m.index) << m.at;
    EXPECT_EQ(offer.moneyText->text, "+$ " + GameManager::FormatMoney(m.money)) << m.at << ": never blank";
    if (m.money > 0) {
      EXPECT_TRUE(Shows(offer, static_cast<size_t>(m.index))) << m.at;
    }
  }
}

TEST_F(VideoRewardTest, WithTwoPicturesTheUpperStagesShowTheSecond) {
  PopupScene s;
  s.growingOffer->coinImages.resize(2);
  s.StartGrowingOffer();
  for (double at : {61.0, 181.0, 301.0}) {
    Run(s, at - (at == 61.0 ? 0 : (at == 181.0 ? 61.0 : 181.0)));
    EXPECT_EQ(s.growingOffer->index, 1) << at;
    EXPECT_TRUE(Shows(*s.growingOffer, 1)) << at;
  }
}

TEST_F(VideoRewardTest, ACompletedAdvertCreditsTheAmountAndStartsTheGrowthAgain) {
  PopupScene s(20);
  s.StartGrowingOffer();
  VideoReward& offer = *s.growingOffer;
  Run(s, 185);
  ASSERT_EQ(offer.money, 6);
  const std::string before = Prefs::GetString(VideoReward::kStoreKey);
  offer.ShowAd();
  EXPECT_TRUE(offer.showingAd);
  s.advertising->OnRewardedComplete.Invoke(*s.advertising);
  EXPECT_FALSE(offer.showingAd);
  EXPECT_EQ(offer.money, 0);
  EXPECT_EQ(offer.index, 0);
  EXPECT_TRUE(Shows(offer, 0));
  EXPECT_NE(Prefs::GetString(VideoReward::kStoreKey), before);
  EXPECT_FLOAT_EQ(dynamic_cast<CoinsCount&>(*s.session().coins).currentMoney, 6);  // counted in by the coin counter
  Run(s, 5);
  EXPECT_FLOAT_EQ(s.session().Money(), 26);
  EXPECT_EQ(offer.money, 0);
  Run(s, 6);
  EXPECT_EQ(offer.money, 2);
}

TEST_F(VideoRewardTest, ASkippedAdvertCreditsNothingAndFreezesTheAmount) {
  PopupScene s(20);
  s.StartGrowingOffer();
  VideoReward& offer = *s.growingOffer;
  Run(s, 65);
  ASSERT_EQ(offer.money, 4);
  offer.ShowAd();
  Run(s, 200);  // no recalculation while the advert shows
  s.advertising->OnRewardedSkipOrFail.Invoke(*s.advertising);
  Run(s, 200);
  EXPECT_EQ(offer.money, 4);
  EXPECT_FALSE(offer.showingAd);
  EXPECT_FLOAT_EQ(s.session().Money(), 20);
  EXPECT_FLOAT_EQ(dynamic_cast<CoinsCount&>(*s.session().coins).currentMoney, 0);
}

TEST_F(VideoRewardTest, AnOfferOnItsOwnIsEnabledOnlyWithAReadyAdvertAndAnAmount) {
  PopupScene s;
  Advertising::isRewardedReady = false;
  s.StartGrowingOffer();
  const TintedButton& button = *s.growingOffer->button;
  EXPECT_TRUE(button.isDisabled);
  Run(s, 20);  // an amount, but no advert ready
  EXPECT_TRUE(button.isDisabled);
  Advertising::isRewardedReady = true;
  Run(s, 1.5);
  EXPECT_FALSE(button.isDisabled);
  s.growingOffer->ShowAd();  // showing it disables the button again until the amount is back
  EXPECT_TRUE(button.isDisabled);
}

TEST_F(VideoRewardTest, TheFixedOfferInThePromptPaysItsAmountAndClosesThePrompt) {
  for (const bool completed : {true, false}) {
    PopupScene s(3);
    PopupScene::Show(*s.noMoney);
    s.world.Step();
    VideoReward& offer = *s.fixedOffer;
    EXPECT_EQ(offer.money, 10);  // at once, although the prompt holds the game at time scale 0
    EXPECT_FALSE(offer.button->isDisabled);
    offer.ShowAd();
    if (completed)
      s.advertising->OnRewardedComplete.Invoke(*s.advertising);
    else
      s.advertising->OnRewardedSkipOrFail.Invoke(*s.advertising);
    s.world.RunFor(1.0);
    EXPECT_FALSE(s.noMoney->gameObject().activeSelf()) << completed;
    EXPECT_FLOAT_EQ(s.session().Money(), completed ? 13 : 3) << completed;
    EXPECT_EQ(offer.money, 10);
    EXPECT_EQ(Time::timeScale(), 1);
  }
}

TEST_F(VideoRewardTest, AnAdvertEndingWhileAnOfferIsHiddenDoesNotReachIt) {
  PopupScene s(20);
  s.StartGrowingOffer();
  Run(s, 15);
  ASSERT_EQ(s.growingOffer->money, 2);
  s.growingOffer->gameObject().SetActive(false);
  s.advertising->OnRewardedComplete.Invoke(*s.advertising);
  EXPECT_FLOAT_EQ(dynamic_cast<CoinsCount&>(*s.session().coins).currentMoney, 0);
  EXPECT_EQ(s.growingOffer->money, 2);
}

// One rewarded video pays the offer that asked for it: the prompt's video pays the prompt's 10, and the growing
// offer on the play screen, enabled all the while, takes nothing of it. A full-screen advert watched to its end
// still pays every enabled offer.
TEST_F(VideoRewardTest, ARewardedVideoPaysOnlyTheOfferThatAskedForIt) {
  PopupScene s(0);
  s.StartGrowingOffer();
  Run(s, 65);
  ASSERT_EQ(s.growingOffer->money, 4);
  PopupScene::Show(*s.noMoney);
  s.world.Step();
  s.fixedOffer->ShowAd();
  s.advertising->OnAdFinish(s.advertising->rewardedPlacementId, ShowResult::Finished);
  s.world.RunFor(1.0);
  EXPECT_FLOAT_EQ(s.session().Money(), 10) << "the prompt's amount, and no more";
  EXPECT_EQ(s.growingOffer->money, 4) << "the growing offer did not ask and keeps its amount";

  s.advertising->OnAdFinish("video", ShowResult::Finished);  // the full-screen advert
  s.world.RunFor(1.0);
  EXPECT_FLOAT_EQ(s.session().Money(), 14) << "a full-screen advert pays the enabled offer";
  EXPECT_EQ(s.growingOffer->money, 0);
}

TEST_F(VideoRewardTest, AStoredMomentThatIsNoNumberOrInTheFuture) {
  {
    // Not a moment: counted from now, and replaced by a moment.
    PopupScene s;
    Prefs::SetString(VideoReward::kStoreKey, "yesterday");
    s.StartGrowingOffer();
    EXPECT_TRUE(moment::Parse(Prefs::GetString(VideoReward::kStoreKey)).has_value());
    Run(s, 5);
    EXPECT_EQ(s.growingOffer->money, 0);
    Run(s, 7);
    EXPECT_EQ(s.growingOffer->money, 2);
  }
  {
    // In the future when the offer starts: counted from now, with one warning, rather than frozen at nothing for
    // as long as the clock was behind.
    PopupScene s;
    Prefs::SetString(VideoReward::kStoreKey, moment::ToText(Time::UtcUnixNow() + 3600));
    LogCapture log;
    s.StartGrowingOffer();
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
    Run(s, 11);
    EXPECT_EQ(s.growingOffer->money, 2);
  }
  {
    // Turned into the future while the offer runs: the amount stays as it is.
    PopupScene s;
    s.StartGrowingOffer();
    Run(s, 65);
    ASSERT_EQ(s.growingOffer->money, 4);
    Prefs::SetString(VideoReward::kStoreKey, moment::ToText(Time::UtcUnixNow() + 3600));
    Run(s, 30);
    EXPECT_EQ(s.growingOffer->money, 4);
  }
}

}  // namespace
}  // namespace jb::test
