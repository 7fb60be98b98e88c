#include "popups/PopupScene.h"

#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Texture.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "scene/SceneKit.h"

namespace jb::test {
namespace {

// 480 samples at 48000 a second make a clip of 10 ms.
std::shared_ptr<AudioClip> Tone() { return AudioClip::FromSamples("tone", std::vector<float>(480, 0.25f), 1, 48000); }

// Each call creates a texture of its own, which lets a test tell which picture is shown by
// comparing textures. The pixel count, 4, has to match the 2 by 2 size.
Sprite Picture(uint32_t rgba) {
  PixelImage pixels{.width = 2, .height = 2, .pixels = std::vector<uint32_t>(4, rgba)};
  Sprite sprite;
  sprite.texture = Texture::FromPixels(std::move(pixels), "picture");
  return sprite;
}

// The object is created inactive, so the popup component and its animation are both in place
// before the object is first shown.
template <class P> P& MakePopup(Scene& s, GameObject& canvas, const char* name) {
  GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .active = false, .stretch = true});
  P& popup = obj.AddComponent<P>();
  AnimatePopup(popup);
  return popup;
}

Animator& Recorder(Scene& s, GameObject& parent, const char* name) {
  return s.Create({.name = name, .parent = &parent}).AddComponent<Animator>();
}

}  // namespace

PopupScene::PopupScene(float money)
    : oneStar{.name = "one", .clips = {Tone()}, .volume = 1},
      twoStar{.name = "two", .clips = {Tone()}, .volume = 1},
      threeStar{.name = "three", .clips = {Tone()}, .volume = 1},
      avatarA(Picture(0xff0000ff)),
      avatarB(Picture(0x00ff00ff)) {
  Prefs::SetFloat("Money", money);
  world.Restart([this](Scene& s) {
    GameObject& canvasObj = UiObject(s, {.name = "CanvasUI"});
    canvasObj.AddComponent<Canvas>();
    GameObject& holder = s.Create({.name = "GameManager"});
    GameManager& gm = holder.AddComponent<GameManager>();
    GameObject& audioHolder = s.Create({.name = "AudioManager"});
    AudioManager& manager = audioHolder.AddComponent<AudioManager>();
    manager.uiAudioSource = s.Create({.name = "UI", .parent = &audioHolder}).AddComponent<AudioSource>();
    advertising = s.Create({.name = "Advertising"}).AddComponent<Advertising>();
    gm.advertising = advertising;

    GameObject& coinsObj = s.Create({.name = "Coins", .parent = &canvasObj});
    coinsObj.AddComponent<Animator>();
    gm.coins = coinsObj.AddComponent<CoinsCount>();
    GameObject& fruitsObj = s.Create({.name = "Fruits", .parent = &canvasObj});
    fruitsObj.AddComponent<Animator>();
    gm.fruits = fruitsObj.AddComponent<FruitCount>();

    // The shop: offers of 20 for 5, 50 for 10, 120 for 20 and 300 for 40.
    BuyItemsPopup& shopPopup = MakePopup<BuyItemsPopup>(s, canvasObj, "ShopPopup");
    const std::pair<int32_t, float> offers[] = {{20, 5}, {50, 10}, {120, 20}, {300, 40}};
    for (const auto& [ammount, price] : offers) {
      GameObject& b = s.Create({.name = "Offer", .parent = &shopPopup.gameObject()});
      b.AddComponent<Image>();
      shopPopup.shopItems.push_back({.name = "offer", .ammount = ammount, .price = price,
                                     .buyButton = b.AddComponent<ShopButton>()});
    }
    shopPopup.continueButton = s.Create({.name = "Continue", .parent = &shopPopup.gameObject()})
                                   .AddComponent<TintedButton>();
    shop = shopPopup;
    confirm = MakePopup<ConfirmBuyPopup>(s, canvasObj, "ConfirmBuyPopup");

    GiftPopup& giftPopup = MakePopup<GiftPopup>(s, canvasObj, "GiftPopup");
    giftPopup.money = s.Create({.name = "Money", .parent = &giftPopup.gameObject()}).AddComponent<TextLabel>();
    giftPopup.fruits = s.Create({.name = "Fruits", .parent = &giftPopup.gameObject()}).AddComponent<TextLabel>();
    giftPopup.coinsAnimator = coinsObj.GetComponent<Animator>();
    giftPopup.fruitsAnimator = fruitsObj.GetComponent<Animator>();
    giftPopup.minMoney = 5;
    giftPopup.maxMoney = 10;
    giftPopup.minFruits = 2;
    giftPopup.maxFruits = 4;
    gift = giftPopup;

    EndLevelPopup& end = MakePopup<EndLevelPopup>(s, canvasObj, "EndLevelPopup");
    GameObject& e = end.gameObject();
    end.titleText = s.Create({.name = "Title", .parent = &e}).AddComponent<TextLabel>();
    end.tipText = s.Create({.name = "Tip", .parent = &e}).AddComponent<TextLabel>();
    end.avatar = s.Create({.name = "Avatar", .parent = &e}).AddComponent<Image>();
    end.nextDayButton = s.Create({.name = "Next", .parent = &e}).AddComponent<TintedButton>();
    end.cancelButton = s.Create({.name = "Menu", .parent = &e}).AddComponent<TintedButton>();
    end.animator = tipPanel = Recorder(s, e, "TipPanel");
    end.coinsAnimator = coinsObj.GetComponent<Animator>();
    end.oneStar = &oneStar;
    end.twoStar = &twoStar;
    end.threeStar = &threeStar;
    endLevel = end;
    gm.endLevelPopup = end;

    SettingsPopup& set = MakePopup<SettingsPopup>(s, canvasObj, "SettingsPopup");
    set.musicOn = UiObject(s, {.name = "Music", .parent = &set.gameObject()}).AddComponent<Slider>();
    set.soundOn = UiObject(s, {.name = "Sound", .parent = &set.gameObject()}).AddComponent<Slider>();
    set.vibration = UiObject(s, {.name = "Vibration", .parent = &set.gameObject()}).AddComponent<Toggle>();
    set.notifications = UiObject(s, {.name = "Notifications", .parent = &set.gameObject()}).AddComponent<Toggle>();
    set.reducedMotion = UiObject(s, {.name = "ReducedMotion", .parent = &set.gameObject()}).AddComponent<Toggle>();
    set.easySlicing = UiObject(s, {.name = "EasySlicing", .parent = &set.gameObject()}).AddComponent<Toggle>();
    set.textSizeText = UiObject(s, {.name = "TextSize", .parent = &set.gameObject()}).AddComponent<TextLabel>();
    settings = set;

    Popup& prompt = MakePopup<Popup>(s, canvasObj, "NoMoreMoneyPopup");
    VideoReward& fixed = s.Create({.name = "Video", .parent = &prompt.gameObject()}).AddComponent<VideoReward>();
    fixed.button = s.Create({.name = "Watch", .parent = &fixed.gameObject()}).AddComponent<TintedButton>();
    fixed.fixedAmmountOfMoney = 10;
    fixed.popup = prompt;
    fixed.advertising = advertising;
    noMoney = prompt;
    fixedOffer = fixed;

    GameObject& growing = s.Create({.name = "GrowingVideo", .parent = &canvasObj, .active = false});
    VideoReward& grow = growing.AddComponent<VideoReward>();
    grow.button = s.Create({.name = "Watch", .parent = &growing}).AddComponent<TintedButton>();
    grow.coins = s.Create({.name = "Coins", .parent = &growing}).AddComponent<Image>();
    grow.coinImages = {Picture(0x111111ff), Picture(0x222222ff), Picture(0x333333ff), Picture(0x444444ff)};
    grow.advertising = advertising;
    grow.moneyText = s.Create({.name = "Amount", .parent = &growing}).AddComponent<TextLabel>();
    growingOffer = grow;
  });
  scene().Build();
  world.Step();
}

// Activation comes before Open, so the popup is already active when it opens. No frame runs here:
// a caller that wants to see the animation or the per-frame updates must step the world itself.
void PopupScene::Show(Popup& popup) {
  popup.gameObject().SetActive(true);
  popup.Open();
}

void PopupScene::StartGrowingOffer() {
  growingOffer->gameObject().SetActive(true);
  world.Step();
}

}  // namespace jb::test
