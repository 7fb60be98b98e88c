#include "app/Autoplay.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "app/DayEnd.h"
#include "app/Program.h"
#include "blending/Mixer.h"
#include "customers/OrderUI.h"
#include "customers/SatisfactionMeterUI.h"
#include "platform/core/Accessibility.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/kits/ads/AdOverlay.h"
#include "platform/ui/RectTransform.h"
#include "popups/BuyItemsPopup.h"
#include "popups/ConfirmBuyPopup.h"
#include "popups/EndLevelPopup.h"
#include "popups/GiftPopup.h"
#include "popups/LevelSelectPopup.h"
#include "popups/StartDayPopup.h"
#include "popups/ShopButton.h"
#include "popups/Popup.h"
#include "popups/VideoReward.h"
#include "records/Fruit.h"
#include "session/GameManager.h"
#include "records/Hazzard.h"
#include "widgets/TintedButton.h"
#include "scene/SessionPart.h"
#include "session/Satisfaction.h"
#include "session/StoredProgress.h"

namespace jb {
namespace {

// A button the player can press now: shown and not disabled.
bool Offered(const TintedButton* button) {
  return button && button->gameObject().activeInHierarchy() && !button->isDisabled;
}

// The stock below which the player buys when the shop is offered.
constexpr int32_t kLowStock = 10;

// The shown descendant of `root` with this name.
GameObject* FindShown(const GameObject& root, std::string_view name) {
  for (RectTransform* r : root.GetComponentsInChildren<RectTransform>())
    if (r->gameObject().name == name && r->gameObject().activeInHierarchy()) return &r->gameObject();
  return nullptr;
}

Vector2 WorldToScreen(Vector2 world) {
  Camera* camera = Camera::main();
  return camera ? camera->WorldToScreenPoint({world.x, world.y, 0}).xy() : world;
}

// The recipe's target of a kind, and the tally so far (0 before any piece of it went in).
float TargetOf(const Order& order, FruitType kind) {
  for (const FruitAmmount& target : order.recipe->fruitAmmounts)
    if (target.fruit == kind) return target.ammount;
  return -1;
}

float TallyOf(const Order& order, FruitType kind) {
  for (const FruitAmmount& have : order.ammounts)
    if (have.fruit == kind) return have.ammount;
  return 0;
}

// The mass of pieces of this kind on their way down into the blender: cut, moving over the jar, not yet weighed.
float FallingInto(const Scene& scene, Vector2 blender, FruitType kind) {
  float mass = 0;
  for (Fruit* fruit : scene.FindObjectsOfType<Fruit>()) {
    if (fruit->fruitType != kind) continue;
    const GameObject& obj = fruit->gameObject();
    const Sliceable2D* sliceable = obj.GetComponent<Sliceable2D>();
    if (obj.isDestroying() || (sliceable && sliceable->isActiveAndEnabled())) continue;  // whole fruit
    const Rigidbody2D* body = obj.GetComponent<Rigidbody2D>();
    const Vector2 p = obj.transform.position().xy();
    // A piece at rest (caught on the jar's rim) is not on its way in.
    if (body && std::fabs(p.x - blender.x) < 1.3f && p.y > blender.y + 0.7f && body->velocity().magnitude() > 0.3f)
      mass += body->mass();
  }
  return mass;
}

// The quality the satisfaction meter would give once what is falling in and `extra` of `kind` have been
// weighed: the game's one satisfaction rule, asked about the foreseen tally.
float PredictQuality(const Scene& scene, const GameManager& gm, Vector2 blender, FruitType kind, float extra) {
  const Order& order = *gm.currentOrder;
  const float scale = gm.satisfactionMeter ? std::max(gm.satisfactionMeter->maximum, 0.01f) : 1.0f;
  std::vector<FruitAmmount> foreseen = order.ammounts;
  for (FruitAmmount& entry : foreseen) {
    if (TargetOf(order, entry.fruit) < 0) continue;  // the rule leaves it out: nothing to foresee
    entry.ammount += FallingInto(scene, blender, entry.fruit);
    if (entry.fruit == kind) entry.ammount += extra;
  }
  return SatisfactionQuality(SatisfactionLostSteps(order, foreseen, scale, gm.limits));
}

// A whole fruit the autoplayer may cut. First choice: a recipe kind whose tally, with what is already falling
// in and this fruit, stays inside its target window (the meters' green part). When that leaves the blender
// short of the weight it needs to mix, any recipe kind that keeps the drink pleasing.
bool WantsCut(const Scene& scene, const GameManager& gm, Vector2 blender, const Fruit& fruit, float mass,
              bool needWeight) {
  if (!gm.currentOrder || !gm.currentOrder->recipe) return false;
  const Order& order = *gm.currentOrder;
  const float target = TargetOf(order, fruit.fruitType);
  if (target < 0) return false;
  const float scale = gm.satisfactionMeter ? std::max(gm.satisfactionMeter->maximum, 0.01f) : 1.0f;
  const float after = TallyOf(order, fruit.fruitType) + FallingInto(scene, blender, fruit.fruitType) + mass;
  if (after <= target + scale * 0.95f) return true;
  return needWeight && PredictQuality(scene, gm, blender, fruit.fruitType, mass) > 0.5f;
}

// The weight in the blender and on its way in, against the 2 it needs to mix.
bool NeedsWeight(const Scene& scene, const GameManager& gm, Vector2 blender) {
  float total = gm.currentOrder->currentAmmount;
  for (const FruitAmmount& entry : gm.currentOrder->ammounts) total += FallingInto(scene, blender, entry.fruit);
  return total < 2.05f;
}

// The drink pleases the customer (the satisfaction meter shows more than half) and the blender can mix; or
// the customer is about to leave and the drink would at least be paid for.
bool ReadyToMix(const GameManager& gm) {
  if (!gm.currentOrder || !gm.currentOrder->recipe || gm.currentOrderClosed) return false;
  const Order& order = *gm.currentOrder;
  if (order.currentAmmount < 2 || !gm.mixer || !gm.mixer->mixEnabled()) return false;
  if (order.satisfactionLevel > 0.5f) return true;
  const auto* card = dynamic_cast<const OrderUI*>(gm.CardFor(order));
  const bool hurry = card && card->totalTime > 0 && card->currentTime > card->totalTime * 0.85f;
  return hurry && order.satisfactionLevel >= 0.5f;
}

// A misread order: the player takes the meters' ends for their targets and mixes once every kind of the recipe
// is past its window (the drink overfilled), or when the customer is about to leave, whatever the drink is.
bool ReadyToMixMisread(const GameManager& gm) {
  if (!gm.currentOrder || !gm.currentOrder->recipe || gm.currentOrderClosed) return false;
  const Order& order = *gm.currentOrder;
  if (order.currentAmmount < 2 || !gm.mixer || !gm.mixer->mixEnabled()) return false;
  const auto* card = dynamic_cast<const OrderUI*>(gm.CardFor(order));
  if (card && card->totalTime > 0 && card->currentTime > card->totalTime * 0.85f) return true;
  for (const FruitAmmount& target : order.recipe->fruitAmmounts)
    if (TallyOf(order, target.fruit) <= target.ammount + 1) return false;
  return true;
}

}  // namespace

// ---- the player ----------------------------------------------------------------------------------------

void Autoplay::Press(Vector2 screen) { script_.Press(screen); }

void Autoplay::PressObject(const GameObject& uiObject) { script_.PressObject(uiObject); }

void Autoplay::Swipe(Vector2 fromWorld, Vector2 toWorld) {
  script_.Swipe(WorldToScreen(fromWorld), WorldToScreen(toWorld));
  ++swipes_;
}

std::string Autoplay::DescribeScreen() const {
  const GameManager* gm = scene_.FindObjectOfType<GameManager>();
  if (!gm) return "no game session in the scene";
  std::string popups;
  for (Popup* popup : scene_.FindObjectsOfType<Popup>()) {
    if (!popups.empty()) popups += ", ";
    popups += popup->gameObject().name;
  }
  char line[256];
  std::string where;
  if (const AdOverlay* ad = scene_.FindObjectOfType<AdOverlay>()) {
    where = ad->rewarded ? "rewarded video" : "full-screen advert";
    if (!popups.empty()) where += " over popup " + popups;
  } else if (!popups.empty()) {
    where = "popup " + popups;
  } else if (gm->mainMenu || gm->isInMenu) {
    where = "menu";
  } else if (gm->currentOrder && gm->currentOrder->recipe) {
    std::snprintf(line, sizeof line, "order %d of %d, blender holds %.2f, satisfaction %.2f%s", gm->Order(),
                  gm->levelOrderCount, static_cast<double>(gm->currentOrder->currentAmmount),
                  static_cast<double>(gm->currentOrder->satisfactionLevel), gm->currentOrderClosed ? ", mixed" : "");
    where = line;
  } else {
    where = "no open order";
  }
  std::snprintf(line, sizeof line, "; money %.2f, fruit %d, time scale %.2f", static_cast<double>(gm->Money()),
                gm->FruitAmmount(), static_cast<double>(Time::timeScale()));
  return where + line;
}

// Counts the frames since a day last ended, and gives up once they pass the limit.
void Autoplay::WatchProgress(GameManager* gm) {
  const bool dayOver = gm && gm->endDay;
  if (dayOver && !dayWasOver_) framesSinceDayEnded_ = 0;
  dayWasOver_ = dayOver;
  if (++framesSinceDayEnded_ < stallFrames_ || stalled_) return;
  stalled_ = true;
  // The day being played, or the one the start button would begin.
  int day = gm ? gm->Day() : 0;
  if (gm && (gm->mainMenu || gm->isInMenu) && !gm->endDay && !gm->levelFailed) ++day;
  stallMessage_ = "autoplay: stalled on day " + std::to_string(day) + ": " + DescribeScreen();
}

bool Autoplay::PressOnce(const GameObject& popup, const GameObject& button) {
  for (const Answer& a : answered_)
    if (a.popup.get() == &popup && a.button.get() == &button) return true;
  answered_.push_back({Ref<GameObject>(const_cast<GameObject&>(popup)), Ref<GameObject>(const_cast<GameObject&>(button)),
                       frame_});
  PressObject(button);
  return true;
}

bool Autoplay::WatchAdvert() {
  const AdOverlay* ad = lookup_.Active<AdOverlay>();
  // Adverts carry their number in the run, so one built again after a reload is not counted twice.
  if (ad && ad->advertNumber != lastAdvert_) {
    lastAdvert_ = ad->advertNumber;
    if (!ad->rewarded) ++stats_.adverts;
  }
  // Rewarded videos are never skipped: one that leaves the screen was watched to the end.
  if (!ad && advertShowing_ && advertRewarded_ && lastVideo_ != lastAdvert_) {
    lastVideo_ = lastAdvert_;
    ++stats_.videos;
  }
  advertShowing_ = ad != nullptr;
  if (ad) advertRewarded_ = ad->rewarded;
  return ad != nullptr;
}

void Autoplay::WatchPurchase(const GameManager& gm) {
  if (!purchase_) return;
  // Bought: the fruit counter starts counting the offer in once the confirmation went through.
  if (confirmPressed_ && gm.FruitsIncomming()) {
    stats_.bought += purchase_->ammount;
    purchase_.reset();
    confirmPressed_ = false;
    return;
  }
  const bool confirmShown = lookup_.Active<ConfirmBuyPopup>() != nullptr;
  const bool shopShown = lookup_.Active<BuyItemsPopup>() != nullptr;
  // Nothing came of it: the offer's press was lost, or the shop and its confirmation closed without a sale.
  if ((!confirmShown && !confirmPressed_ && frame_ - purchase_->frame > kRepressFrames) ||
      (!confirmShown && !shopShown)) {
    purchase_.reset();
    confirmPressed_ = false;
  }
}

// A full-screen advert is skipped as soon as it offers the skip; a rewarded video is watched to the end.
bool Autoplay::HandleAdvert() {
  AdOverlay* ad = lookup_.Active<AdOverlay>();
  if (!ad) return false;
  if (!ad->rewarded)
    if (GameObject* skip = FindShown(ad->gameObject(), AdOverlay::kSkipButtonName)) PressOnce(ad->gameObject(), *skip);
  return true;
}

// The shop, or its in-game form that the session opens when the stock is out: the cheapest offer the money
// pays for, then the way back to the game.
bool Autoplay::HandleShop(GameManager& gm, BuyItemsPopup& shop) {
  GameObject& obj = shop.gameObject();
  if (purchase_ || gm.FruitsIncomming()) return true;  // a purchase is going through: the shop closes itself
  const Shop* best = nullptr;
  for (const Shop& offer : shop.shopItems) {
    const ShopButton* button = offer.buyButton.get();
    if (!button || !button->gameObject().activeInHierarchy() || !button->isEnabled) continue;
    if (offer.price > gm.Money()) continue;
    if (!best || offer.price < best->price) best = &offer;
  }
  const bool wantFruit = gm.FruitAmmount() < skill_.BuyBelow(kLowStock);
  if (best && wantFruit) {
    purchase_ = Purchase{.ammount = best->ammount, .frame = frame_};
    return PressOnce(obj, best->buyButton->gameObject());
  }
  if (Offered(shop.continueButton.get())) return PressOnce(obj, shop.continueButton->gameObject());
  for (RectTransform* r : obj.GetComponentsInChildren<RectTransform>())
    if (r->gameObject().activeInHierarchy() && r->gameObject().name.ends_with("CloseButton"))
      return PressOnce(obj, r->gameObject());
  return true;  // nothing to press: wait
}

bool Autoplay::HandlePopups(GameManager& gm) {
  if (HandleAdvert()) return true;
  // The confirmation draws over the shops: confirm the offer chosen.
  if (ConfirmBuyPopup* confirm = lookup_.Active<ConfirmBuyPopup>()) {
    if (GameObject* yes = FindShown(confirm->gameObject(), "ConfirmBuyButton"); yes && purchase_) {
      confirmPressed_ = true;
      PressOnce(confirm->gameObject(), *yes);
    } else if (GameObject* no = FindShown(confirm->gameObject(), "ConfirmCancelButton"); no && !purchase_) {
      // A confirmation it no longer knows the offer of (the purchase was given up while the shop hid behind
      // it): declined, so the shop comes back and the offer is chosen again, instead of waiting forever.
      PressOnce(confirm->gameObject(), *no);
    }
    return true;
  }
  // The end-of-day popup: continue once its buttons are offered.
  if (EndLevelPopup* end = SessionPart<EndLevelPopup>(gm.endLevelPopup); end && end->gameObject().activeInHierarchy()) {
    if (Offered(end->nextDayButton.get())) {
      if (WantsReplay(gm) && Offered(end->cancelButton.get())) {
        replayWanted_ = lastReplayed_ = gm.Day();
        PressOnce(end->gameObject(), end->cancelButton->gameObject());
      } else {
        PressOnce(end->gameObject(), end->nextDayButton->gameObject());
      }
    }
    return true;
  }
  if (HandleReplay()) return true;
  // The gift: open the box, then collect; it hides itself once everything is handed over.
  if (GiftPopup* gift = lookup_.Active<GiftPopup>()) {
    GameObject& obj = gift->gameObject();
    if (GameObject* box = FindShown(obj, "OpenGiftButton")) {
      PressOnce(obj, *box);
    } else if (GameObject* collect = FindShown(obj, "CollectButton")) {
      bool pressed = false;
      for (const Answer& a : answered_) pressed = pressed || a.button.get() == collect;
      if (!pressed) ++stats_.gifts;
      PressOnce(obj, *collect);
    }
    return true;
  }
  if (BuyItemsPopup* shop = lookup_.Active<BuyItemsPopup>()) return HandleShop(gm, *shop);
  // The out-of-money prompt: its video is the way on.
  if (PopupBase* broke = gm.noMoreMoneyPopup.get(); broke && broke->gameObject().activeInHierarchy()) {
    for (VideoReward* offer : scene_.FindObjectsOfType<VideoReward>())
      if (offer->popup.get() == broke && Offered(offer->button.get())) {
        PressOnce(broke->gameObject(), offer->button->gameObject());
        break;
      }
    return true;
  }
  // Any other popup (the settings, a prompt): its close control.
  for (Popup* popup : scene_.FindObjectsOfType<Popup>()) {
    GameObject& obj = popup->gameObject();
    for (RectTransform* r : obj.GetComponentsInChildren<RectTransform>())
      if (r->gameObject().activeInHierarchy() && r->gameObject().name.ends_with("CloseButton"))
        return PressOnce(obj, r->gameObject());
    return true;  // a popup without a close control: wait for it
  }
  return false;
}

bool Autoplay::WantsReplay(const GameManager& gm) const {
  return replayBelow_ > 0 && !gm.Replaying() && !gm.levelFailed && gm.Day() >= StoredProgress::kFirstReplayDay &&
         gm.Day() != lastReplayed_ && DayEnd::Rating(gm) < replayBelow_;
}

bool Autoplay::HandleReplay() {
  StartDayPopup* start = lookup_.Active<StartDayPopup>();
  LevelSelectPopup* levels = lookup_.Active<LevelSelectPopup>();
  if (start && !start->closing()) {
    if (start->day() == replayWanted_) {
      if (GameObject* play = FindShown(start->gameObject(), "StartDayPlayButton")) {
        replayWanted_ = 0;
        PressOnce(start->gameObject(), *play);
      }
      return true;
    }
    return false;  // not the day wanted: closed as any other popup
  }
  if (!levels || levels->closing() || replayWanted_ == 0) return false;
  const std::string title = StartDayPopup::DayTitle(replayWanted_);
  for (const LevelSelectPopup::Cell& cell : levels->cells)
    if (cell.root && cell.root->activeInHierarchy() && cell.dayText && cell.dayText->text == title)
      return PressOnce(levels->gameObject(), *cell.root);
  // The latest days' page is shown first; the day wanted (the last one ended) is on it, or it is gone.
  replayWanted_ = 0;
  return false;
}

bool Autoplay::PlayOrder(GameManager& gm) {
  if (!gm.currentOrder || gm.currentOrderClosed) return false;
  Mixer* mixer = SessionPart<Mixer>(gm.mixer);
  if (!mixer) return false;
  const int64_t orderKey = gm.currentOrder->ID + 1000 * static_cast<int64_t>(gm.Order());
  // One tap an order; again after a second and a half if the order is still open (a popup that opened just
  // then held the game, and the blender ignores taps while the game is held).
  const bool tappedLately = lastMixOrder_ == orderKey && frame_ - lastMixFrame_ < 90;
  // Below skill 1 some orders are misread from the start: cut past the meters' windows and mixed late.
  if (!skill_.perfect() && judgedOrder_ != orderKey) {
    judgedOrder_ = orderKey;
    misreadOrder_ = skill_.MisjudgesMeter();
  }
  const bool misread = !skill_.perfect() && misreadOrder_;
  if ((misread ? ReadyToMixMisread(gm) : ReadyToMix(gm)) && !tappedLately && Time::timeScale() > 0) {
    lastMixOrder_ = orderKey;
    lastMixFrame_ = frame_;
    Press(WorldToScreen(mixer->transform().position().xy()));
    ++taps_;
    return true;
  }
  const Vector2 blender = mixer->transform().position().xy();
  // The best fruit to cut: falling, over the blender, of a kind still needed, with no hazard near the swipe.
  std::vector<Hazzard*> hazards = scene_.FindObjectsOfType<Hazzard>();
  const bool needWeight = NeedsWeight(scene_, gm, blender);
  for (Fruit* fruit : scene_.FindObjectsOfType<Fruit>()) {
    GameObject& obj = fruit->gameObject();
    if (obj.isDestroying()) continue;
    const Sliceable2D* sliceable = obj.GetComponent<Sliceable2D>();
    if (!sliceable || !sliceable->isActiveAndEnabled()) continue;  // a piece, or a fruit already cut
    const Rigidbody2D* body = obj.GetComponent<Rigidbody2D>();
    if (!body) continue;
    const Vector2 p = obj.transform.position().xy();
    if (std::fabs(p.x - blender.x) > 0.9f || p.y < blender.y + 3.0f || p.y > blender.y + 9.0f) continue;
    if (body->velocity().y > 1.0f) continue;
    // A misread meter: a kind of the recipe cut past its window, hazards beside it or not.
    const bool misjudged = TargetOf(*gm.currentOrder, fruit->fruitType) >= 0 && (misread || Misjudged(obj));
    if (!misjudged && !WantsCut(scene_, gm, blender, *fruit, body->mass(), needWeight)) continue;
    const Vector2 from{p.x - 1.4f, p.y + 0.15f}, to{p.x + 1.4f, p.y - 0.15f};
    bool hazardNear = false;
    for (Hazzard* h : hazards) {
      const Vector2 hp = h->transform().position().xy();
      if (std::fabs(hp.y - p.y) < 1.0f && hp.x > from.x - 0.6f && hp.x < to.x + 0.6f) hazardNear = true;
    }
    if (hazardNear && !misjudged) continue;
    const Vector2 miss{0, skill_.SwipeError()};
    // A player who chose easy slicing taps the fruit instead, as such a player would.
    if (Accessibility::easySlicing) {
      Press(WorldToScreen(p + miss));
      ++swipes_;
      return true;
    }
    Swipe(from + miss, to + miss);
    return true;
  }
  return false;
}

bool Autoplay::Misjudged(GameObject& fruit) {
  if (skill_.perfect()) return false;
  std::erase_if(judged_, [](const Judged& j) { return !j.fruit; });
  for (const Judged& j : judged_)
    if (j.fruit.get() == &fruit) return j.misjudged;
  judged_.push_back({Ref<GameObject>(fruit), skill_.MisjudgesMeter()});
  return judged_.back().misjudged;
}

void Autoplay::BeforeFrame() {
  ++frame_;
  lookup_.NextFrame();
  GameManager* gm = lookup_.Active<GameManager>();
  WatchProgress(gm);
  WatchAdvert();
  if (gm) WatchPurchase(*gm);
  // Forget presses whose popup has gone, or that had no effect for a while (a video that was not ready yet).
  std::erase_if(answered_, [this](const Answer& a) {
    return !a.popup || !a.popup->activeInHierarchy() || !a.button || frame_ - a.frame > kRepressFrames;
  });
  if (script_.PlayNext()) return;
  if (cooldownFrames_ > 0) {
    --cooldownFrames_;
    return;
  }
  if (!gm || scene_.reloadPending()) return;
  if (HandlePopups(*gm)) {
    cooldownFrames_ = 20 + skill_.ReactionFrames();
    return;
  }
  if (gm->mainMenu) {
    GameObject* days = replayWanted_ != 0 ? scene_.Find("MenuDaysButton") : nullptr;
    if (days && days->activeInHierarchy())
      PressObject(*days);
    else if (GameObject* start = scene_.Find("StartButton"))
      PressObject(*start);
    if (!days || !days->activeInHierarchy()) replayWanted_ = 0;
    cooldownFrames_ = 30 + skill_.ReactionFrames();
    return;
  }
  if (PlayOrder(*gm)) cooldownFrames_ = 4 + skill_.ReactionFrames();
}

void Autoplay::BeforeFrame(Program& program) {
  BeforeFrame();
  if (!stalled_) return;
  std::fprintf(stderr, "%s\n", stallMessage_.c_str());
  program.Stop(kStalledExitCode);
}

}  // namespace jb
