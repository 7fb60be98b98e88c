#include "app/Tour.h"

#include <algorithm>
#include <ctime>
#include <optional>
#include <string_view>
#include <utility>

#include "app/Autoplay.h"
#include "app/Program.h"
#include "platform/render/RenderSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "i18n/I18n.h"
#include "platform/device/Resources.h"
#include "platform/kits/ads/AdOverlay.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/RectTransform.h"
#include "popups/BuyItemsPopup.h"
#include "popups/ConfirmBuyPopup.h"
#include "popups/EndLevelPopup.h"
#include "popups/GiftPopup.h"
#include "popups/LevelSelectPopup.h"
#include "popups/PausePopup.h"
#include "popups/Popup.h"
#include "popups/SettingsPopup.h"
#include "popups/StartDayPopup.h"
#include "popups/ShopButton.h"
#include "popups/VideoReward.h"
#include "records/Fruit.h"
#include "session/GameManager.h"
#include "widgets/TintedButton.h"
#include "scene/SessionPart.h"

namespace jb {
namespace {

bool Offered(const TintedButton* button) {
  return button && button->gameObject().activeInHierarchy() && !button->isDisabled;
}

// A popup of this type on screen and not on its way out.
template <class T> T* Showing(const Scene& scene) {
  for (T* popup : scene.FindObjectsOfType<T>())
    if (!popup->closing()) return popup;
  return nullptr;
}

// The end-of-day popup with its payout done: its buttons are offered again.
bool EndOfDayShown(const Scene& scene, const GameManager* gm) {
  if (scene.FindObjectOfType<AdOverlay>()) return false;
  const EndLevelPopup* popup = gm ? SessionPart<EndLevelPopup>(gm->endLevelPopup) : nullptr;
  return gm && gm->endDay && popup && popup->gameObject().activeInHierarchy() && !popup->closing() &&
         Offered(popup->nextDayButton.get());
}

// The keys of the English table: a label showing one of them shows a key, whatever the language.
const I18n::Table& EnglishKeys() {
  static const I18n::Table keys = [] {
    const std::optional<std::string> text = Resources::LoadText("I18n/en");
    return text ? I18n::Parse(*text, "I18n/en") : I18n::Table{};
  }();
  return keys;
}

// Also a key missing from every table: lower-case words joined by "_", no spaces ("menu_start_day").
bool LooksLikeKey(std::string_view text) {
  if (text.find('_') == std::string_view::npos) return false;
  for (char c : text)
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

// How much of a label the player sees: its colour's alpha times its groups' up to the canvas, 0 when hidden.
float SeenAlpha(const TextLabel& label) {
  float alpha = label.color.a;
  for (const GameObject* o = &label.gameObject(); o; o = o->parent())
    if (const CanvasGroup* group = o->GetComponent<CanvasGroup>()) alpha *= group->alpha;
  return alpha;
}

std::string PathOf(const GameObject& obj) {
  std::string path = obj.name;
  for (const Transform* t = obj.transform.parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
  return path;
}

constexpr int64_t kMinute = 60 * 60;  // frames
constexpr double kIdleGrace = 1.0;    // seconds after a picture before its screen's idle stretch

// The CPU time of the whole process, every thread (the sound's too), as a battery pays for it.
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

int64_t FramesDrawn(const Scene& scene) {
  const RenderSystem* render = scene.FindSystem<RenderSystem>();
  return render ? render->framesDrawn() : 0;
}

}  // namespace

Tour::Tour(Scene& scene, std::string outPrefix, double idleSeconds)
    : scene_(scene), outPrefix_(std::move(outPrefix)), idleSeconds_(idleSeconds) {
  BuildSteps();
}

Tour::~Tour() = default;

GameManager* Tour::Session() const { return scene_.FindObjectOfType<GameManager>(); }

GameObject* Tour::FindShown(const std::string& name) const {
  for (RectTransform* r : scene_.FindObjectsOfType<RectTransform>())
    if (r->gameObject().name == name && r->gameObject().activeInHierarchy()) return &r->gameObject();
  return nullptr;
}

bool Tour::NoPopup() const {
  return scene_.FindObjectsOfType<Popup>().empty() && !scene_.FindObjectOfType<AdOverlay>();
}

void Tour::Press(const GameObject& uiObject) { script_.PressObject(uiObject); }

void Tour::PressNamed(const std::string& name) {
  if (GameObject* obj = FindShown(name))
    Press(*obj);
  else
    Fail("there is no " + name + " on screen to press");
}

std::string Tour::DescribeScreen() const { return Autoplay(scene_).DescribeScreen(); }

void Tour::Fail(const std::string& why) {
  if (failed_) return;
  failed_ = true;
  finished_ = true;
  const std::string screen = current_ < steps_.size() && !steps_[current_].screen.empty()
                                 ? steps_[current_].screen
                                 : "step " + std::to_string(current_ + 1);
  message_ = "tour: stopped at " + screen + ": " + why + " (" + DescribeScreen() + ")";
}

void Tour::LookForProblems(const std::string& screen) {
  for (Image* image : scene_.FindObjectsOfType<Image>())
    if (image->isActiveAndEnabled() && image->sprite.texture.valid() && !image->sprite.texture.loaded())
      problems_.push_back(screen + ": missing picture on " + PathOf(image->gameObject()));
  for (SpriteRenderer* sprite : scene_.FindObjectsOfType<SpriteRenderer>())
    if (sprite->isActiveAndEnabled() && sprite->sprite.texture.valid() && !sprite->sprite.texture.loaded())
      problems_.push_back(screen + ": missing picture on " + PathOf(sprite->gameObject()));
  for (TextLabel* label : scene_.FindObjectsOfType<TextLabel>()) {
    if (!label->isActiveAndEnabled() || label->text.empty()) continue;
    if (EnglishKeys().contains(label->text) || LooksLikeKey(label->text))
      problems_.push_back(screen + ": text key shown on " + PathOf(label->gameObject()) + ": " + label->text);
    if (SeenAlpha(*label) <= 0) continue;
    // A text must stay inside its box: a line over its ends, or lines over its top or bottom, run into the
    // art around it (a button's rounded ends, a card's edge, a window's header).
    const Rect box = label->rectTransform().rect();
    const Vector2 block = TextRenderer::MeasureBlock(label->text, label->style(), box.width);
    constexpr float kSlack = 1;
    if (block.x > box.width + kSlack || block.y > box.height + kSlack) {
      char size[96];
      std::snprintf(size, sizeof size, "%.0f x %.0f in a box of %.0f x %.0f", static_cast<double>(block.x),
                    static_cast<double>(block.y), static_cast<double>(box.width), static_cast<double>(box.height));
      problems_.push_back(screen + ": text runs outside its box on " + PathOf(label->gameObject()) + " (" + size +
                          "): " + label->text);
    }
  }
}

void Tour::BuildSteps() {
  Scene& s = scene_;
  auto gm = [this] { return Session(); };
  auto inMenu = [this, gm] { return gm() && gm()->mainMenu && NoPopup() && !scene_.reloadPending(); };
  auto playing = [this, gm] {
    GameManager* g = gm();
    return g && !g->isInMenu && g->currentOrder.has_value() && NoPopup();
  };

  steps_.push_back({.screen = "gift",
                    .ready = [&s, this] { return Showing<GiftPopup>(s) && FindShown("OpenGiftButton"); },
                    .act = [this] { PressNamed("OpenGiftButton"); },
                    .hint = "the gift is due only in a fresh data folder, or six hours after the last run"});
  steps_.push_back({.screen = "gift-open",
                    .ready = [&s, this] { return Showing<GiftPopup>(s) && FindShown("CollectButton"); },
                    .act = [this] { PressNamed("CollectButton"); },
                    .settleFrames = 150});
  steps_.push_back({.screen = "menu", .ready = inMenu, .act = [this] { PressNamed("MenuSettingsButton"); }});
  steps_.push_back({.screen = "settings",
                    .ready = [&s] { return Showing<SettingsPopup>(s) != nullptr; },
                    .act = [this] { PressNamed("SettingsCloseButton"); }});
  // The day card opens the start popup of the next day; the tour closes it and starts from the start button.
  steps_.push_back({.ready = inMenu, .act = [this] { PressNamed("DayCard"); }});
  steps_.push_back({.screen = "start-popup",
                    .ready = [&s] { return Showing<StartDayPopup>(s) != nullptr; },
                    .act = [this] { PressNamed("StartDayCloseButton"); }});
  steps_.push_back({.ready = inMenu, .act = [this] { PressNamed("StartButton"); }, .settleFrames = 30});
  // The change from the menu to play, caught in its middle (with --reduced-motion nothing slides in it).
  steps_.push_back({.screen = "play-start", .ready = [] { return true; }, .settleFrames = 14, .still = false});
  // Play: the built-in player cuts and mixes; the picture shows a fruit just cut.
  steps_.push_back({.screen = "play",
                    .ready = playing,
                    .settleFrames = 120,
                    .moment = [&s] {
                      // A fruit just cut: its pieces in the air, falling towards the blender.
                      for (Fruit* fruit : s.FindObjectsOfType<Fruit>()) {
                        const Sliceable2D* whole = fruit->gameObject().GetComponent<Sliceable2D>();
                        const Rigidbody2D* body = fruit->gameObject().GetComponent<Rigidbody2D>();
                        if (whole && !whole->isActiveAndEnabled() && body && body->velocity().y < -2.0f &&
                            fruit->transform().position().y > -1.0f)
                          return true;
                      }
                      return false;
                    },
                    .still = false,
                    .play = Step::Play::Throughout});
  // The pause: its three choices, and the question its menu button asks; the tour stays and resumes.
  steps_.push_back({.ready = playing, .act = [this] { PressNamed("PauseButton"); }, .settleFrames = 10});
  steps_.push_back({.screen = "pause",
                    .ready = [&s, this] { return Showing<PausePopup>(s) && FindShown("PauseMenuButton"); },
                    .act = [this] { PressNamed("PauseMenuButton"); }});
  steps_.push_back({.screen = "pause-leave",
                    .ready = [&s, this] { return Showing<PausePopup>(s) && FindShown("LeaveQuestion"); },
                    .act = [this] { PressNamed("PauseStayButton"); },
                    .settleFrames = 30});
  // The settings drawn over the pause, closed again.
  steps_.push_back({.ready = [&s, this] { return Showing<PausePopup>(s) && FindShown("PauseSettingsButton"); },
                    .act = [this] { PressNamed("PauseSettingsButton"); },
                    .settleFrames = 10});
  steps_.push_back({.screen = "pause-settings",
                    .ready = [&s] { return Showing<SettingsPopup>(s) != nullptr; },
                    .act = [this] { PressNamed("SettingsCloseButton"); }});
  steps_.push_back({.ready = [&s, this] {
                      return !Showing<SettingsPopup>(s) && Showing<PausePopup>(s) && FindShown("PauseResumeButton");
                    },
                    .act = [this] { PressNamed("PauseResumeButton"); },
                    .settleFrames = 10});
  // The rest of day 1, played by the built-in player.
  // Its next day is made the first that ends with an advert, with a stock that lasts it. On that day: the
  // shop from the fruit counter's cart (closed on day 1), declined; then no cut for the rest of the day.
  steps_.push_back({.screen = "day-end",
                    .ready = [&s, gm] { return EndOfDayShown(s, gm()); },
                    .act = [gm, this] {
                      GameManager* g = gm();
                      int32_t day = 1;
                      while (!GameManager::InterstitialAfterDay(day)) ++day;
                      g->SetDay(day - 1);
                      g->SetFruitAmmount(std::max(g->FruitAmmount(), 500));
                      g->RefreshUI();
                      g->SaveProgress(false);
                      Press(SessionPart<EndLevelPopup>(g->endLevelPopup)->nextDayButton->gameObject());
                    },
                    .limitFrames = 20 * kMinute,
                    .play = Step::Play::UntilReady});
  steps_.push_back({.ready = playing, .act = [this] { PressNamed("BuyButton"); }, .settleFrames = 120});
  steps_.push_back({.screen = "shop",
                    .ready = [&s] { return Showing<BuyItemsPopup>(s) != nullptr; },
                    .act = [&s, this] {
                      // The cheapest offer the money pays for, as a careful player would look at first.
                      const BuyItemsPopup* shop = Showing<BuyItemsPopup>(s);
                      const Shop* best = nullptr;
                      for (const Shop& offer : shop->shopItems) {
                        const ShopButton* b = offer.buyButton.get();
                        if (b && b->gameObject().activeInHierarchy() && b->isEnabled &&
                            (!best || offer.price < best->price))
                          best = &offer;
                      }
                      if (best)
                        Press(best->buyButton->gameObject());
                      else
                        Fail("the shop offers nothing the money pays for");
                    }});
  steps_.push_back({.screen = "shop-confirm",
                    .ready = [&s] { return Showing<ConfirmBuyPopup>(s) != nullptr; },
                    .act = [this] { PressNamed("ConfirmCancelButton"); }});
  steps_.push_back({.ready = [&s] { return !Showing<ConfirmBuyPopup>(s) && Showing<BuyItemsPopup>(s); },
                    .act = [this] { PressNamed("ShopCloseButton"); },
                    .settleFrames = 30});
  steps_.push_back({.ready = [this, playing] {
                      if (!playing()) return false;
                      // Pressed once it offers an amount; an offer of nothing is left alone.
                      GameObject* offer = FindShown("VideoOffer");
                      const VideoReward* reward = offer ? offer->GetComponent<VideoReward>() : nullptr;
                      return reward && reward->money > 0 && Offered(reward->button.get());
                    },
                    .act = [this] { PressNamed("VideoOfferButton"); },
                    .settleFrames = 30,
                    .limitFrames = 5 * kMinute});
  steps_.push_back({.screen = "video",
                    .ready = [&s] {
                      const AdOverlay* ad = s.FindObjectOfType<AdOverlay>();
                      return ad && ad->rewarded;
                    },
                    .still = false});
  steps_.push_back({.screen = "advert",
                    .ready = [&s, this] {
                      const AdOverlay* ad = s.FindObjectOfType<AdOverlay>();
                      return ad && !ad->rewarded && FindShown(AdOverlay::kSkipButtonName);
                    },
                    .act = [this] { PressNamed(AdOverlay::kSkipButtonName); },
                    .settleFrames = 30,
                    .limitFrames = 20 * kMinute,
                    .still = false});  // its countdown runs, and it ends by itself
  // Nothing left to buy fruit with: playing the day again brings up the out-of-money prompt.
  steps_.push_back({.screen = "day-failed",
                    .ready = [&s, gm] { return EndOfDayShown(s, gm()); },
                    .act = [gm, this] {
                      GameManager* g = gm();
                      g->SetMoney(0);
                      g->SetFruitAmmount(0);
                      g->RefreshUI();
                      g->SaveProgress(false);
                      Press(SessionPart<EndLevelPopup>(g->endLevelPopup)->nextDayButton->gameObject());
                    }});
  steps_.push_back({.screen = "no-money", .ready = [gm] {
                      const GameManager* g = gm();
                      const Popup* broke = g ? SessionPart<Popup>(g->noMoreMoneyPopup) : nullptr;
                      return broke && broke->gameObject().activeInHierarchy() && !broke->closing();
                    },
                    .act = [this] { PressNamed("WatchVideoButton"); }});
  // The prompt's video, watched to the end, pays its money; with no fruit, the in-game shop opens.
  steps_.push_back({.screen = "shop-in-game",
                    .ready = [&s] {
                      const BuyItemsPopup* shop = Showing<BuyItemsPopup>(s);
                      return shop && shop->inGame && !s.FindObjectOfType<AdOverlay>();
                    },
                    .act = [this] { PressNamed("InGameMenuButton"); }});
  // The prompt's way out without buying: back to the menu, the day taken back.
  steps_.push_back({.screen = "menu-from-prompt", .ready = inMenu, .act = [this] { PressNamed("MenuDaysButton"); },
                    .settleFrames = 60});
  // The days played so far, each with its best row; the latest is played again from its start popup.
  steps_.push_back({.screen = "level-select",
                    .ready = [&s, this] { return Showing<LevelSelectPopup>(s) && FindShown("DayCell0"); },
                    .act = [&s, this] {
                      const LevelSelectPopup* levels = Showing<LevelSelectPopup>(s);
                      GameObject* latest = nullptr;
                      for (const LevelSelectPopup::Cell& cell : levels->cells)
                        if (cell.root && cell.root->activeInHierarchy()) latest = cell.root.get();
                      if (latest)
                        Press(*latest);
                      else
                        Fail("the level-selection screen lists no day");
                    }});
  steps_.push_back({.screen = "start-popup-replay",
                    .ready = [&s, this] { return Showing<StartDayPopup>(s) && FindShown("BestRow"); },
                    .act = [gm, this] {
                      // Fruit to play the replay with (the prompt's way out left none).
                      gm()->SetFruitAmmount(100);
                      gm()->RefreshUI();
                      PressNamed("StartDayPlayButton");
                    }});
  steps_.push_back({.screen = "replay",
                    .ready = [gm, playing] { return playing() && gm()->Replaying(); },
                    .settleFrames = 60,
                    .still = false});
}

bool Tour::Lingering() {
  if (idleSeconds_ <= 0 || !steps_[current_].still) return false;
  const auto now = std::chrono::steady_clock::now();
  const double since = std::chrono::duration<double>(now - picturedAt_).count();
  if (since < kIdleGrace) return true;
  if (idleCpuFrom_ < 0) {
    idleCpuFrom_ = CpuSeconds();
    idleFramesFrom_ = Time::frameCount();
    idleDrawnFrom_ = FramesDrawn(scene_);
    return true;
  }
  if (since < kIdleGrace + idleSeconds_) return true;
  char line[256];
  std::snprintf(line, sizeof line, "idle: %s idle_cpu_s=%.3f idle_s=%.2f frames=%lld drawn=%lld",
                steps_[current_].screen.c_str(), CpuSeconds() - idleCpuFrom_, since - kIdleGrace,
                static_cast<long long>(Time::frameCount() - idleFramesFrom_),
                static_cast<long long>(FramesDrawn(scene_) - idleDrawnFrom_));
  idleLine_ = line;
  idleCpuFrom_ = -1;
  return false;
}

void Tour::BeforeFrame() {
  shot_.clear();
  shotScreen_.clear();
  if (finished_) return;
  if (script_.PlayNext()) return;
  if (current_ >= steps_.size()) {
    finished_ = true;
    return;
  }
  Step& step = steps_[current_];
  const bool ready = pictured_ || step.ready();
  if (step.play == Step::Play::Throughout || (step.play == Step::Play::UntilReady && !ready)) {
    if (!player_) player_ = std::make_unique<Autoplay>(scene_);
    player_->BeforeFrame();
  } else if (player_) {
    // The built-in player may have left the pointer down mid-swipe.
    player_.reset();
    Input::SetPointerButton(0, false);
    Input::SetTouchCount(0);
  }
  // A pictured screen left alone counts no frames towards its limit.
  if (pictured_ && Lingering()) return;
  if (++waited_ > step.limitFrames) {
    Fail("it did not show within " + std::to_string(step.limitFrames) + " frames" +
         (step.hint.empty() ? "" : "; " + step.hint));
    return;
  }
  settled_ = ready ? settled_ + 1 : 0;
  if (settled_ < step.settleFrames) return;
  if (!pictured_ && step.moment && !step.moment()) return;
  // The picture is of this frame; what the tour does about the screen waits for the next.
  if (!step.screen.empty() && !pictured_) {
    pictured_ = true;
    char number[16];  // room for any int, so the number is never cut
    std::snprintf(number, sizeof number, "%02d", ++pictures_);
    shot_ = outPrefix_ + number + "-" + step.screen + ".png";
    shotScreen_ = step.screen;
    shots_.emplace_back(step.screen, shot_);
    LookForProblems(step.screen);
    picturedAt_ = std::chrono::steady_clock::now();
    return;
  }
  pictured_ = false;
  // The player is stopped before the tour presses, so that the press is the tour's own.
  if (player_) {
    player_.reset();
    Input::SetPointerButton(0, false);
    Input::SetTouchCount(0);
  }
  if (step.act) step.act();
  ++current_;
  waited_ = 0;
  settled_ = 0;
}

void Tour::BeforeFrame(Program& program) {
  BeforeFrame();
  if (finished_) {
    program.Stop();
    return;
  }
  if (!shot_.empty()) program.render().RequestFrame();
}

void Tour::AfterFrame(Program& program) {
  if (!idleLine_.empty()) {
    std::printf("%s\n", idleLine_.c_str());
    std::fflush(stdout);
    idleLine_.clear();
  }
  if (shot_.empty()) return;
  program.SaveScreenshot(shot_);
  std::printf("tour: %s %s, frame %lld: %s\n", shotScreen_.c_str(), shot_.c_str(),
              static_cast<long long>(program.frames()), DescribeScreen().c_str());
  std::fflush(stdout);
}

void Tour::OnFinish(Program& program) {
  for (const std::string& problem : problems_) std::printf("tour: problem: %s\n", problem.c_str());
  std::printf("tour: %zu pictures, %zu problems\n", shots_.size(), problems_.size());
  if (failed_) {
    std::fprintf(stderr, "%s\n", message_.c_str());
    program.Fail(kFailedExitCode);
  } else if (!finished_) {
    std::fprintf(stderr, "juicebar: the tour was cut short after %zu pictures\n", shots_.size());
    program.Fail(kFailedExitCode);
  }
}

}  // namespace jb
