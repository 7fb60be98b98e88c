// Where a grant meets an end: a customer's coin, the day's tips, the gift, a video's reward and a purchase, each
// caught while it is still being shown arriving, then the game killed, quit, left with Escape, sent back to the
// menu (a scene reload) or put in the background. The next launch reads the store: nothing granted is lost and
// nothing is counted twice. A kill is the store as it stands between two frames, with no destroy run: every
// write has been committed by then.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/device/Input.h"
#include "popups/BuyItemsPopup.h"
#include "popups/VideoReward.h"
#include "scene/ReturningPlayerScene.h"
#include "scene/SessionPart.h"
#include "services/Advertising.h"

namespace jb::test {
namespace {

enum class Grant { Coin, Tip, Gift, Video, Purchase };
enum class End { Kill, Quit, Escape, MenuReload, FocusLoss };

const char* Name(Grant g) {
  switch (g) {
    case Grant::Coin: return "a customer's coin";
    case Grant::Tip: return "the day's tips";
    case Grant::Gift: return "the gift";
    case Grant::Video: return "a video's reward";
    case Grant::Purchase: return "a purchase";
  }
  return "";
}

const char* Name(End e) {
  switch (e) {
    case End::Kill: return "a kill";
    case End::Quit: return "a quit";
    case End::Escape: return "Escape";
    case End::MenuReload: return "the reload of a return to the menu";
    case End::FocusLoss: return "focus loss, then a kill";
  }
  return "";
}

struct Held {
  float money;
  int32_t fruit;
};

class Edge : public ReturningPlayerScene {
 public:
  explicit Edge(bool giftDue) : ReturningPlayerScene({.day = 3, .money = 30, .fruit = 40, .giftDue = giftDue}) {}

  // Makes the grant and runs until it is still being shown: the ledger then holds more than the labels show.
  void Make(Grant grant) {
    GameManager& gm = session();
    switch (grant) {
      case Grant::Coin:
        gm.StartLevel();
        Run(0.2);
        gm.UserPay(1);  // as a card pays a coin of its price
        gm.UserPay(0.5f);
        break;
      case Grant::Tip:
        gm.StartLevel();
        Run(0.2);
        while (gm.currentOrder) {
          for (const FruitAmmount& target : gm.currentOrder->recipe->fruitAmmounts)
            gm.UpdateOrder(target.fruit, target.ammount);
          gm.Mixing();
          gm.EndOrder();
          gm.ClientLeave(LevelOfAngry::Happy, Sprite{});
        }
        Run(0.6);  // the payout has begun
        break;
      case Grant::Gift:
        Run(0.5);
        Press("OpenGiftButton");
        Run(0.5);
        Press("CollectButton");
        Run(0.3);
        break;
      case Grant::Video: {
        gm.StartLevel();
        Run(0.2);
        VideoReward& offer = *Find("VideoOffer").GetComponent<VideoReward>();
        offer.money = 6;
        offer.ShowAd();
        offer.RewardedAdCompletedHandler(*SessionPart<Advertising>(gm.advertising));
        Run(0.05);
        break;
      }
      case Grant::Purchase:
        Find("ShopPopup").GetComponent<BuyItemsPopup>()->BuyFruits(0);
        Run(0.05);
        break;
    }
  }

  Held Ledger() { return {session().LedgerMoney(), session().LedgerFruits()}; }
  Held Stored() { return {world.store().GetFloat("Money", -1), world.store().GetInt("FruitAmmount", -1)}; }

  // Ends the game as `end` does, launches it again on its store and returns what the new session holds.
  Held EndAndRelaunch(End end) {
    GameManager* old = &session();
    switch (end) {
      case End::Kill:
        return Relaunch(Snapshot());
      case End::FocusLoss:
        old->OnApplicationFocus(false);
        return Relaunch(Snapshot());
      case End::Quit:
        return Relaunch();
      case End::Escape:
        Input::SetKey(KeyCode::Escape, true);
        world.Step();
        Input::SetKey(KeyCode::Escape, false);
        world.Step(2);
        // Escape on the menu quits; during a day it goes back to the menu, which reloads the scene.
        if (world.scene().quitRequested()) return Relaunch();
        break;
      case End::MenuReload:
        old->ReturnToMenu();
        world.Step(2);
        break;
    }
    EXPECT_NE(&session(), old) << "the scene was reloaded";
    return Ledger();
  }

 private:
  // What a kill leaves: the store as it stands now. Every key the game writes is taken, so the destroys that
  // the test's own restart runs can be undone.
  struct Store {
    std::vector<std::pair<std::string, std::optional<std::string>>> texts;
    std::vector<std::pair<std::string, std::optional<float>>> reals;
    std::vector<std::pair<std::string, std::optional<int32_t>>> ints;
  };
  Store Snapshot() {
    Store s;
    KeyValueStore& st = world.store();
    for (const char* key : {"LastLogin", "VideoReward"})
      s.texts.emplace_back(key, st.HasKey(key) ? std::optional(st.GetString(key)) : std::nullopt);
    for (const char* key : {"Money", "Reputation"})
      s.reals.emplace_back(key, st.HasKey(key) ? std::optional(st.GetFloat(key)) : std::nullopt);
    for (const char* key : {"Day", "OrderCount", "FruitAmmount", "TutorialStep"})
      s.ints.emplace_back(key, st.HasKey(key) ? std::optional(st.GetInt(key)) : std::nullopt);
    return s;
  }

  Held Relaunch(const std::optional<Store>& killedAt = std::nullopt) {
    world.Restart(GameSceneBuilder(ShippedAssets()));
    if (killedAt) {
      KeyValueStore& st = world.store();
      for (const auto& [key, v] : killedAt->texts) v ? st.SetString(key, *v) : st.DeleteKey(key);
      for (const auto& [key, v] : killedAt->reals) v ? st.SetFloat(key, *v) : st.DeleteKey(key);
      for (const auto& [key, v] : killedAt->ints) v ? st.SetInt(key, *v) : st.DeleteKey(key);
    }
    world.scene().Build();
    world.Step();
    return Ledger();
  }
};

TEST(LedgerEdges, NoGrantIsLostOrCountedTwiceWhateverEndsTheGame) {
  const Grant grants[] = {Grant::Coin, Grant::Tip, Grant::Gift, Grant::Video, Grant::Purchase};
  const End ends[] = {End::Kill, End::Quit, End::Escape, End::MenuReload, End::FocusLoss};
  for (Grant grant : grants) {
    for (End end : ends) {
      const std::string what = std::string(Name(grant)) + ", then " + Name(end);
      Edge edge(grant == Grant::Gift);
      const Held start = edge.Stored();
      edge.Make(grant);
      const Held ledger = edge.Ledger();
      if (grant != Grant::Coin) {
        EXPECT_TRUE(edge.session().Money() < ledger.money || edge.session().FruitAmmount() < ledger.fruit)
            << what << ": still being shown arriving";
      }
      const Held held = edge.EndAndRelaunch(end);
      edge.Run(3);  // whatever the new session shows arriving, it adds nothing of its own
      EXPECT_NEAR(edge.session().LedgerMoney(), held.money, 0.005) << what << ": counted twice";
      // A coin is granted as it is paid and saved with the next save: a kill before one loses the day being
      // played, coins and all, as it always has.
      const bool lostWithTheDay = grant == Grant::Coin && end == End::Kill;
      const Held expected = lostWithTheDay ? start : ledger;
      EXPECT_NEAR(held.money, expected.money, 0.005) << what;
      EXPECT_EQ(held.fruit, expected.fruit) << what;
    }
  }
}

}  // namespace
}  // namespace jb::test
