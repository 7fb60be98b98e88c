#include "customers/CustomerScene.h"

#include <memory>

#include "customers/CustomerAnimations.h"
#include "i18n/I18n.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/PixelImage.h"
#include "platform/render/Texture.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UiAnimationBindings.h"

namespace jb::test {
namespace {

// 4800 mono samples at 48000 per second make a clip of a tenth of a second, built in memory so
// that no sound file is needed.
std::shared_ptr<AudioClip> Tone() {
  return AudioClip::FromSamples("tone", std::vector<float>(4800, 0.25f), 1, 48000);
}

// Each call makes its own texture, so the tests can tell pictures apart by comparing textures
// rather than pixels.
Sprite Picture(uint32_t rgba) {
  PixelImage pixels{.width = 2, .height = 2, .pixels = std::vector<uint32_t>(4, rgba)};
  Sprite sprite;
  sprite.texture = Texture::FromPixels(std::move(pixels), "avatar");
  return sprite;
}

// Creates a named child of the given parent with the RectTransform in place before the wanted
// component, and returns that component for wiring.
template <class T> T& Ui(Scene& s, GameObject& parent, const char* name) {
  GameObject& obj = s.Create({.name = name, .parent = &parent});
  obj.AddComponent<RectTransform>();
  return obj.AddComponent<T>();
}

}  // namespace

CustomerScene::CustomerScene()
    : happySound{.name = "happy", .clips = {Tone()}, .volume = 1},
      angrySound{.name = "angry", .clips = {Tone()}, .volume = 1},
      recipe{.name = "Sunrise", .fruitAmmounts = {{FruitType::Naranja, 3}, {FruitType::Frutilla, 2}}, .price = 2.5f} {
  I18n::SetFields({{"order_a", "One [JUICE], please."},
                   {"happy_a", "Delicious!"},
                   {"normal_a", "Fine."},
                   {"angry_a", "Yuck!"},
                   {"timeout_a", "Too slow!"}});
  UiAnimationBindings::RegisterAll();
  // One block of texts is shared by the four cards. Each list holds a single key, so the phrase is
  // known whichever way a card picks one.
  auto texts = std::make_shared<const ClientOrderText>(ClientOrderText{.phrases = {"order_a"},
                                                                       .happyGoodByePhrases = {"happy_a"},
                                                                       .normalGoodByePhrases = {"normal_a"},
                                                                       .angryGoodByePhrases = {"angry_a"},
                                                                       .timeOutPhrases = {"timeout_a"}});
  // The callback reads the recipe and the sounds through this, and holds its own reference to the
  // texts.
  world.Restart([this, texts](Scene& s) {
    GameObject& canvas = s.Create({.name = "CanvasUI"});
    canvas.AddComponent<Canvas>();

    GameObject& audioHolder = s.Create({.name = "AudioManager"});
    AudioManager& manager = audioHolder.AddComponent<AudioManager>();
    manager.uiAudioSource = s.Create({.name = "UI", .parent = &audioHolder}).AddComponent<AudioSource>();

    GameManager& gm = s.Create({.name = "GameManager"}).AddComponent<GameManager>();
    gm.day1recipe = gm.day2recipe = recipe;
    // Both early days and all five bands get the same recipe, so price and fruit don't depend on
    // the day a test starts.
    for (int band = 0; band < 5; ++band) gm.recipes.push_back({.recipes = {recipe}});
    gm.limits = {{FruitType::Naranja, 6}, {FruitType::Frutilla, 5}};

    GameObject& ticketObj = s.Create({.name = "Ticket", .parent = &canvas});
    ticketObj.AddComponent<RectTransform>();
    TicketUI& t = ticketObj.AddComponent<TicketUI>();
    // Has to run before the ticket's Animator is dereferenced below, for showOnStartLevel and for
    // the meter.
    AnimateTicket(t);
    t.orderNumber = Ui<TextLabel>(s, ticketObj, "OrderNumber");
    t.total = Ui<TextLabel>(s, ticketObj, "Total");
    GameObject& coinObj = s.Create({.name = "Coin", .parent = &canvas});
    coinObj.AddComponent<RectTransform>();
    coinObj.AddComponent<Image>();
    Animator& coinAnimator = coinObj.AddComponent<Animator>();
    coinAnimator.controller = CoinController();
    // On unscaled time the coin keeps moving while the time scale is 0.
    coinAnimator.updateMode = AnimatorUpdateMode::UnscaledTime;
    t.coinsAnimator = coinAnimator;
    gm.ticket = t;
    gm.showOnStartLevel.push_back(*t.GetComponent<Animator>());

    for (int i = 0; i < 4; ++i) {
      // Cards start hidden; those with a customer are active once StartDay has run.
      GameObject& cardObj = s.Create({.name = "Card" + std::to_string(i), .parent = &canvas, .active = false});
      cardObj.AddComponent<RectTransform>();
      OrderUI& card = AddOrderCard(cardObj);
      card.avatarImage = Ui<Image>(s, cardObj, "Avatar");
      card.text = Ui<TextLabel>(s, cardObj, "Bubble");
      Image& ring = Ui<Image>(s, cardObj, "Dial");
      ring.type = Image::Type::Filled;
      ring.fillMethod = Image::FillMethod::Radial360;
      RadialProgress& dial = ring.gameObject().AddComponent<RadialProgress>();
      dial.radialImage = ring;
      // Red at 0 and green at 1, blended in between: a value of 0.25 gives red 0.75 and green
      // 0.25.
      dial.gradient.keys = {{0.0f, Color{1, 0, 0, 1}}, {1.0f, Color{0, 1, 0, 1}}};
      card.time = dial;
      card.ticket = t;
      card.clientOrderTexts = texts;
      card.happySound = &happySound;
      card.angrySound = &angrySound;
      card.clientSprites = {Picture(0xff0000ff), Picture(0x00ff00ff), Picture(0x0000ffff)};
      gm.ordersUI.push_back(card);
    }

    GameObject& meterObj = s.Create({.name = "SatisfactionMeter", .parent = &canvas});
    meterObj.AddComponent<RectTransform>();
    SatisfactionMeterUI& meter = meterObj.AddComponent<SatisfactionMeterUI>();
    meter.image = Ui<Image>(s, meterObj, "Avatar");
    meter.progress = Ui<RangedProgressUI>(s, meterObj, "Bar");
    meter.ticketAnimator = *t.GetComponent<Animator>();
    gm.satisfactionMeter = meter;
  });
  // The index is static and would carry over from an earlier scene. From 0, the first card takes
  // clientSprites[1] and the second clientSprites[2].
  OrderUI::avatarIndex = 0;
  scene().Build();
  world.Step();
}

// The phrase table is global, so it is cleared here to keep these phrases out of later tests.
CustomerScene::~CustomerScene() { I18n::Reset(); }

void CustomerScene::StartDay(int32_t lastDay) {
  session().SetDay(lastDay);
  session().StartLevel();
  world.Step();
}

}  // namespace jb::test
