// The game scene. Sections: the world (camera, play area, blender, spawner, thrown templates), the interface
// (top bar, customer cards, meters, ticket, menu, hints), the popups, and the session's wiring.

#include "scene/GameScene.h"

#include "audio/AudioManager.h"
#include "blending/Glass.h"
#include "blending/Mixer.h"
#include "blending/MixerAnimation.h"
#include "blending/SpriteButton.h"
#include "blending/WaveController.h"
#include "customers/CoinsCount.h"
#include "customers/FruitCount.h"
#include "customers/FruitMeterUI.h"
#include "customers/OrderUI.h"
#include "customers/SatisfactionMeterUI.h"
#include "customers/StarsFillUI.h"
#include "customers/TicketUI.h"
#include "localisation/I18n.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"
#include "popups/EndLevelPopup.h"
#include "popups/Popup.h"
#include "scene/SceneKit.h"
#include "services/Advertising.h"
#include "services/AnalyticsManager.h"
#include "session/CallStartGame.h"
#include "session/Fruit.h"
#include "session/GameManager.h"
#include "session/Hazzard.h"
#include "slicing/RecycleObjectOnTouch.h"
#include "slicing/Spawner.h"

namespace jb {
namespace {

constexpr Color kInk{0.22f, 0.16f, 0.12f, 1};
constexpr Color kCream{1.0f, 0.97f, 0.90f, 1};
constexpr Color kDim{0.04f, 0.04f, 0.04f, 0.55f};

// Sprites are drawn at 100 logical pixels per world unit; an SVG's natural size decides its world size, so
// the art is scaled here to the size the play area wants.
SpriteRenderer& WorldSprite(Scene& s, GameObject& obj, const std::string& art, float worldWidth, int order) {
  SpriteRenderer& r = obj.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Load(art);
  const Vector2 natural = r.sprite.worldSize();
  const float k = natural.x > 0 ? worldWidth / natural.x : 1;
  obj.transform.localScale = {k, k, 1};
  r.sortingOrder = order;
  (void)s;
  return r;
}

// ---- the world -------------------------------------------------------------------------------------------

struct World {
  Spawner* spawner = nullptr;
  Mixer* mixer = nullptr;
  GameObject* intake = nullptr;
};

// A juice body: a rectangle of spline points from `low` to `high` (local units), with a material of its own.
SpriteShape& JuiceShape(GameObject& obj, Vector2 low, Vector2 high, int order) {
  SpriteShape& shape = obj.AddComponent<SpriteShape>();
  const int top = 5;
  shape.points.push_back({.position = {low.x, low.y}});
  shape.points.push_back({.position = {high.x, low.y}});
  for (int i = top; i >= 0; --i)
    shape.points.push_back({.position = {low.x + (high.x - low.x) * static_cast<float>(i) / top, high.y}});
  shape.material = std::make_shared<Material>();
  shape.color = {1.0f, 0.62f, 0.2f, 0.92f};
  shape.sortingOrder = order;
  return shape;
}

void BuildThrownTemplates(Scene& s, const GameContent& content, GameManager& gm, Spawner& spawner) {
  GameObject& library = s.CreateTemplate({.name = "Templates"});
  for (FruitObject& entry : gm.fruitObjects) {
    const FruitDefinition* def = content.Fruit(entry.fruitType);
    if (!def) continue;
    GameObject& t = s.Create({.name = std::string(FruitTypeName(def->kind)), .parent = &library, .layer = kLayerThrown});
    WorldSprite(s, t, def->art, 1.3f, 10);
    t.transform.localScale = {1, 1, 1};  // the outline is in world units; the sprite is scaled on its own child
    auto& body = t.AddComponent<Rigidbody2D>();
    body.SetMass(def->mass);
    t.AddComponent<PolygonCollider2D>().SetPoints(def->outline);
    Fruit& fruit = t.AddComponent<Fruit>();
    fruit.fruitType = def->kind;
    fruit.color = def->color;
    entry.fruitPrefab = &t;
  }
  for (const HazardDefinition& def : content.hazards) {
    GameObject& t = s.Create({.name = def.name, .parent = &library, .layer = kLayerThrown});
    WorldSprite(s, t, def.art, 1.2f, 11);
    t.transform.localScale = {1, 1, 1};
    t.AddComponent<Rigidbody2D>().SetMass(def.mass);
    t.AddComponent<PolygonCollider2D>().SetPoints(def.outline);
    t.AddComponent<Hazzard>().damage = def.damage;
    spawner.hazzards.push_back(&t);
  }
}

World BuildWorld(Scene& s, const GameAssets& assets, GameManager& gm) {
  const GameContent& content = *assets.content;
  World w;
  GameObject& camera = s.Create({.name = "Main Camera"});
  camera.AddComponent<Camera>();

  GameObject& background = s.Create({.name = "Background"});
  WorldSprite(s, background, "art/background.svg", 10.8f, -100);

  // Splats stay painted on the wall behind the play for the rest of the scene.
  s.Create({.name = "SplatManager"}).AddComponent<SplatManager>().sortingOrder = -50;

  GameObject& counter = s.Create({.name = "Counter", .position = {0, -7.6f, 0}});
  WorldSprite(s, counter, "art/counter.svg", 10.8f, -10);

  // The blender stands on the counter, right of the middle; thrown fruit arcs over it from the left.
  GameObject& blender = s.Create({.name = "Blender", .position = {1.6f, -5.4f, 0}, .layer = kLayerBlender});
  GameObject& blades = s.Create({.name = "Blades", .parent = &blender, .position = {0, -0.75f, 0}});
  WorldSprite(s, blades, "art/blender_blades.svg", 1.2f, 1);
  // The juice rises from the jar's floor: its height is the object's vertical scale.
  GameObject& juice = s.Create({.name = "Juice", .parent = &blender, .position = {0, -0.95f, 0},
                                .scale = {1, 0, 1}});
  SpriteShape& juiceShape = JuiceShape(juice, {-1.05f, 0}, {1.05f, 0.55f}, -1);
  WaveController& wave = juice.AddComponent<WaveController>();
  wave.juice = juiceShape;
  wave.waveDuration = content.tuning.wave.waveDuration;
  wave.waveLenght = content.tuning.wave.waveLenght;
  wave.scrollSpeed = content.tuning.wave.scrollSpeed;

  // The tap button is the blender itself (its body greys while mixing is not possible), on a layer of its own.
  GameObject& buttonObj = s.Create({.name = "MixButton", .parent = &blender, .layer = kLayerButton});
  WorldSprite(s, buttonObj, "art/blender_body.svg", 2.8f, 2);
  auto& buttonArea = buttonObj.AddComponent<BoxCollider2D>();
  const float k = buttonObj.transform.localScale.x;  // the collider is scaled with the sprite
  buttonArea.SetSize({2.6f / k, 3.4f / k});
  buttonArea.SetIsTrigger(true);
  SpriteButton& button = buttonObj.AddComponent<SpriteButton>();
  button.layer = Physics2D::LayerMask(kLayerButton);
  button.enabledColor = Color::white();
  button.disabledColor = {0.62f, 0.58f, 0.56f, 1};

  // The jar's walls keep pieces in; the trigger inside weighs them.
  const float jarHalf = 1.15f;
  for (float side : {-1.0f, 1.0f}) {
    GameObject& wall = s.Create({.name = "JarWall", .parent = &blender, .position = {side * jarHalf, 0.3f, 0},
                                 .layer = kLayerBlender});
    wall.AddComponent<BoxCollider2D>().SetSize({0.15f, 2.6f});
  }
  GameObject& jarFloor = s.Create({.name = "JarFloor", .parent = &blender, .position = {0, -1.0f, 0},
                                   .layer = kLayerBlender});
  jarFloor.AddComponent<BoxCollider2D>().SetSize({2.3f, 0.2f});
  GameObject& intake = s.Create({.name = "BlenderIntake", .parent = &blender, .position = {0, -0.1f, 0},
                                 .layer = kLayerAreas});
  auto& intakeArea = intake.AddComponent<BoxCollider2D>();
  intakeArea.SetSize({2.1f, 1.6f});
  intakeArea.SetIsTrigger(true);
  w.intake = &intake;

  GameObject& glassObj = s.Create({.name = "Glass", .position = {4.1f, -6.0f, 0}});
  GameObject& glassSprite = s.Create({.name = "GlassSprite", .parent = &glassObj});
  WorldSprite(s, glassSprite, "art/glass.svg", 1.3f, 2);
  GameObject& glassJuice = s.Create({.name = "GlassJuice", .parent = &glassObj, .position = {0, -0.75f, 0},
                                     .scale = {1, 0, 1}});
  JuiceShape(glassJuice, {-0.5f, 0}, {0.5f, 0.42f}, 1);
  Glass& glass = glassObj.AddComponent<Glass>();
  glass.content = glassJuice;
  glass.maxCapacity = content.tuning.glass.maxCapacity;

  Mixer& mixer = blender.AddComponent<Mixer>();
  mixer.content = juice;
  mixer.knifes = blades;
  mixer.button = button;
  mixer.glass = glass;
  mixer.blendSound = assets.sounds.Get(content.tuning.mixer.blendSound);
  mixer.hazzardsTexture = Texture::Load(content.tuning.mixer.hazzardsTexture);
  mixer.juiceAppearInSeconds = content.tuning.mixer.juiceAppearInSeconds;
  Animator& blenderAnimation = blender.AddComponent<Animator>();
  blenderAnimation.controller = MixerAnimation(mixer.juiceAppearInSeconds);
  Ref<Mixer> mixerRef = mixer;
  button.onClick.AddListener([mixerRef] {
    if (mixerRef) mixerRef->Mix();
  });
  w.mixer = &mixer;

  // Everything thrown is a child of the spawner below the play area.
  GameObject& spawnerObj = s.Create({.name = "Spawner", .position = {-3.4f, -10.6f, 0}});
  Spawner& spawner = spawnerObj.AddComponent<Spawner>();
  spawner.force = content.tuning.spawner.force;
  spawner.minTorque = content.tuning.spawner.minTorque;
  spawner.maxTorque = content.tuning.spawner.maxTorque;
  spawner.timerRequired = content.tuning.spawner.timerRequired;
  spawner.throwSound = assets.sounds.Get(content.tuning.spawner.throwSound);
  w.spawner = &spawner;
  BuildThrownTemplates(s, content, gm, spawner);

  // The recycle area encloses the play area; the spawner sits below it, so what is thrown enters it first.
  GameObject& recycle = s.Create({.name = "RecycleArea", .position = {0, 1.0f, 0}, .layer = kLayerAreas});
  auto& area = recycle.AddComponent<BoxCollider2D>();
  area.SetSize({16.0f, 22.0f});
  area.SetIsTrigger(true);
  recycle.AddComponent<RecycleObjectOnTouch>();

  Physics2D::IgnoreLayerCollision(kLayerThrown, kLayerThrown, true);
  return w;
}

// ---- the interface ---------------------------------------------------------------------------------------

std::string Text(std::string_view key) { return I18n::GetText(key); }

struct Interface {
  GameObject* canvas = nullptr;
};

void BuildTopBar(Scene& s, GameObject& canvas, GameManager& gm) {
  GameObject& bar = UiObject(s, {.name = "TopBar", .parent = &canvas, .anchor = {0.5f, 1}, .position = {0, -20},
                                 .size = {1040, 150}, .pivot = {0.5f, 1}});
  UiPanel(s, {.name = "BarBack", .parent = &bar, .stretch = true}, {1, 1, 1, 0.75f}).raycastTarget = false;

  GameObject& money = UiObject(s, {.name = "Money", .parent = &bar, .anchor = {0, 0.5f}, .position = {30, 0},
                                   .size = {320, 110}, .pivot = {0, 0.5f}});
  UiImage(s, {.name = "CoinIcon", .parent = &money, .anchor = {0, 0.5f}, .size = {90, 90}, .pivot = {0, 0.5f}},
          "", {0.98f, 0.78f, 0.18f, 1});
  gm.moneyText = UiLabel(s, {.name = "MoneyText", .parent = &money, .anchor = {0, 0.5f}, .position = {110, 0},
                             .size = {210, 100}, .pivot = {0, 0.5f}}, "", 56, kInk);
  gm.moneyText->alignH = TextAlignH::Left;
  gm.coins = money.AddComponent<CoinsCount>();
  AnimateBump(money, "AddCoin");

  gm.orderText = UiLabel(s, {.name = "OrderText", .parent = &bar, .anchor = {0.5f, 0.62f}, .size = {360, 70}},
                         "", 48, kInk);
  GameObject& stars = UiObject(s, {.name = "Stars", .parent = &bar, .anchor = {0.5f, 0.22f}, .size = {240, 60}});
  StarsFillUI& fill = stars.AddComponent<StarsFillUI>();
  for (int i = 0; i < 3; ++i) {
    UiImage(s, {.name = "StarBack", .parent = &stars, .anchor = {0, 0.5f}, .position = {40.0f + 80.0f * static_cast<float>(i), 0},
                .size = {60, 60}}, "", {0.85f, 0.82f, 0.75f, 1});
    Image& star = UiImage(s, {.name = "Star", .parent = &stars, .anchor = {0, 0.5f},
                              .position = {40.0f + 80.0f * static_cast<float>(i), 0}, .size = {60, 60}}, "", {1.0f, 0.76f, 0.1f, 1});
    star.type = Image::Type::Filled;
    star.fillMethod = Image::FillMethod::Horizontal;
    fill.stars.push_back(star);
  }
  gm.stars = fill;

  GameObject& stock = UiObject(s, {.name = "FruitStock", .parent = &bar, .anchor = {1, 0.5f}, .position = {-30, 0},
                                   .size = {300, 110}, .pivot = {1, 0.5f}});
  UiImage(s, {.name = "FruitIcon", .parent = &stock, .anchor = {1, 0.5f}, .size = {90, 90}, .pivot = {1, 0.5f}},
          "art/fruit_apple_red.svg");
  gm.fruitAmmountText = UiLabel(s, {.name = "FruitText", .parent = &stock, .anchor = {1, 0.5f},
                                    .position = {-110, 0}, .size = {180, 100}, .pivot = {1, 0.5f}}, "", 56, kInk);
  gm.fruitAmmountText->alignH = TextAlignH::Right;
  gm.fruits = stock.AddComponent<FruitCount>();
  AnimateBump(stock, "AddFruit");
}

void BuildPlayInterface(Scene& s, GameObject& canvas, GameManager& gm, const GameContent& content) {
  // Customer cards along the top, one per order position of a day.
  GameObject& cards = UiObject(s, {.name = "Cards", .parent = &canvas, .anchor = {0.5f, 1}, .position = {0, -190},
                                   .size = {1040, 260}, .pivot = {0.5f, 1}});
  for (int i = 0; i < 4; ++i) {
    GameObject& card = UiObject(s, {.name = "Card" + std::to_string(i), .parent = &cards, .anchor = {0, 1},
                                    .position = {130.0f + 260.0f * static_cast<float>(i), 0}, .size = {240, 250}, .pivot = {0.5f, 1},
                                    .active = false});
    UiPanel(s, {.name = "CardBack", .parent = &card, .stretch = true}, kCream).raycastTarget = false;
    UiImage(s, {.name = "Avatar", .parent = &card, .anchor = {0.5f, 0.6f}, .size = {140, 140}}, "",
            Color::FromBytes(static_cast<uint8_t>(120 + 30 * i), 170, static_cast<uint8_t>(200 - 30 * i)));
    UiLabel(s, {.name = "Number", .parent = &card, .anchor = {0.5f, 0.12f}, .size = {220, 50}},
            "#" + std::to_string(i + 1), 34, kInk);
    gm.ordersUI.push_back(card.AddComponent<OrderUI>());
  }

  // The play panel: meters on the left, the ticket on the right; shown whenever an order opens.
  GameObject& play = UiObject(s, {.name = "PlayPanel", .parent = &canvas, .stretch = true});
  gm.showOnStartLevel.push_back(AnimatePanel(play, {0, 0}, false));

  GameObject& meters = UiObject(s, {.name = "FruitMeters", .parent = &play, .anchor = {0, 0.55f},
                                    .position = {30, 0}, .size = {300, 420}, .pivot = {0, 0.5f}});
  gm.fruitMeterListUI = meters;

  GameObject& meterTemplate = s.CreateTemplate({.name = "FruitMeter"});
  {
    RectTransform& rect = meterTemplate.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.sizeDelta = {300, 100};
    FruitMeterUI& meter = meterTemplate.AddComponent<FruitMeterUI>();
    GameObject& icon = s.Create({.name = "Icon", .parent = &meterTemplate});
    RectTransform& iconRect = icon.AddComponent<RectTransform>();
    iconRect.anchorMin = iconRect.anchorMax = {0, 0.5f};
    iconRect.pivot = {0, 0.5f};
    iconRect.sizeDelta = {90, 90};
    Image& iconImage = icon.AddComponent<Image>();
    iconImage.raycastTarget = false;
    meter.image = iconImage;
  }
  gm.fruitMeterUI = meterTemplate;
  (void)content;

  GameObject& ticket = UiObject(s, {.name = "Ticket", .parent = &play, .anchor = {1, 0.55f}, .position = {-30, 0},
                                    .size = {240, 200}, .pivot = {1, 0.5f}, .active = false});
  UiPanel(s, {.name = "TicketBack", .parent = &ticket, .stretch = true}, kCream).raycastTarget = false;
  TicketUI& t = ticket.AddComponent<TicketUI>();
  t.orderText = UiLabel(s, {.name = "OrderNumber", .parent = &ticket, .anchor = {0.5f, 0.72f}, .size = {220, 60}},
                        "", 40, kInk);
  t.priceText = UiLabel(s, {.name = "Price", .parent = &ticket, .anchor = {0.5f, 0.3f}, .size = {220, 70}}, "", 52,
                        {0.2f, 0.55f, 0.25f, 1});
  gm.ticket = t;

  GameObject& satisfaction = UiObject(s, {.name = "SatisfactionMeter", .parent = &play, .anchor = {1, 0.4f},
                                          .position = {-30, 0}, .size = {240, 120}, .pivot = {1, 0.5f}});
  SatisfactionMeterUI& meter = satisfaction.AddComponent<SatisfactionMeterUI>();
  meter.avatarImage = UiImage(s, {.name = "Avatar", .parent = &satisfaction, .anchor = {0, 0.5f},
                                  .size = {100, 100}, .pivot = {0, 0.5f}, .active = false}, "");
  gm.satisfactionMeter = meter;
}

void BuildHints(Scene& s, GameObject& canvas, GameManager& gm) {
  auto hint = [&](const char* name, const char* key, Vector2 anchor) -> GameObject& {
    GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .anchor = anchor, .size = {760, 150},
                                   .active = false});
    UiPanel(s, {.name = "HintBack", .parent = &obj, .stretch = true}, {1, 1, 1, 0.9f}).raycastTarget = false;
    UiLabel(s, {.name = "HintText", .parent = &obj, .stretch = true}, Text(key), 40, kInk);
    return obj;
  };
  gm.step1Cut = hint("Step1Cut", "tutorial_cut", {0.5f, 0.62f});
  gm.step2FruitMeter = hint("Step2FruitMeter", "tutorial_fruit_meter", {0.5f, 0.62f});
  gm.step3SatisfactionMeter = hint("Step3SatisfactionMeter", "tutorial_satisfaction", {0.5f, 0.5f});
  gm.step3Mix = hint("Step3Mix", "tutorial_mix", {0.5f, 0.42f});
  gm.step4BuyFruits = hint("Step4BuyFruits", "tutorial_buy_fruits", {0.5f, 0.62f});
  gm.step5CorrectFruit = hint("Step5CorrectFruit", "tutorial_correct_fruit", {0.5f, 0.62f});
}

void BuildMenu(Scene& s, GameObject& canvas, GameManager& gm) {
  Image& back = UiPanel(s, {.name = "Menu", .parent = &canvas, .stretch = true}, {0.99f, 0.93f, 0.80f, 0.92f});
  GameObject& menu = back.gameObject();
  gm.hideOnStartLevel.push_back(AnimatePanel(menu, {0, 0}, true));
  UiLabel(s, {.name = "Title", .parent = &menu, .anchor = {0.5f, 0.72f}, .size = {900, 200}}, Text("menu_title"), 120,
          {0.85f, 0.33f, 0.15f, 1})
      .bold = true;
  gm.startScreenText = UiLabel(s, {.name = "StartScreenText", .parent = &menu, .anchor = {0.5f, 0.56f},
                                   .size = {800, 100}}, "", 64, kInk);
  Clickable& start = UiButton(s, {.name = "StartButton", .parent = &menu, .anchor = {0.5f, 0.42f}, .size = {520, 160}},
                              "art/button_green.svg", Text("menu_play"));
  CallStartGame& call = start.gameObject().AddComponent<CallStartGame>();
  Ref<CallStartGame> callRef = call;
  start.onClick.AddListener([callRef] {
    if (callRef) callRef->StartGame();
  });
}

// ---- the popups ------------------------------------------------------------------------------------------

Image& PopupWindow(Scene& s, Popup& popup, Vector2 size, std::string_view title) {
  GameObject& obj = popup.gameObject();
  Image& window = UiPanel(s, {.name = "Window", .parent = &obj, .size = size}, kCream);
  UiLabel(s, {.name = "Title", .parent = &window.gameObject(), .anchor = {0.5f, 1}, .position = {0, -80},
              .size = {size.x - 60, 110}}, std::string(title), 64, {0.85f, 0.33f, 0.15f, 1})
      .bold = true;
  return window;
}

template <class P> P& MakePopup(Scene& s, GameObject& canvas, const char* name) {
  GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .active = false, .stretch = true});
  P& popup = obj.AddComponent<P>();
  AnimatePopup(popup);
  return popup;
}

void CloseButton(Scene& s, GameObject& window, Popup& popup, Vector2 anchor) {
  Clickable& close = UiButton(s, {.name = "CloseButton", .parent = &window, .anchor = anchor, .size = {360, 120}},
                              "art/button_red.svg", Text("common_close"));
  Ref<Popup> target = popup;
  close.onClick.AddListener([target] {
    if (target) target->Close();
  });
}

void BuildPopups(Scene& s, GameObject& canvas, GameManager& gm) {
  // The daily gift, in its first form: a popup with a close button.
  Popup& prize = MakePopup<Popup>(s, canvas, "PrizePopup");
  Image& prizeWindow = PopupWindow(s, prize, {860, 700}, Text("gift_title"));
  CloseButton(s, prizeWindow.gameObject(), prize, {0.5f, 0.18f});
  gm.prizePopup = prize;

  Popup& buy = MakePopup<Popup>(s, canvas, "PriceInGamePopup");
  Image& buyWindow = PopupWindow(s, buy, {860, 640}, Text("buy_fruit_prompt_title"));
  UiLabel(s, {.name = "Text", .parent = &buyWindow.gameObject(), .anchor = {0.5f, 0.55f}, .size = {760, 200}},
          Text("buy_fruit_prompt_text"), 44, kInk);
  CloseButton(s, buyWindow.gameObject(), buy, {0.5f, 0.18f});
  gm.priceInGamePopup = buy;

  Popup& broke = MakePopup<Popup>(s, canvas, "NoMoreMoneyPopup");
  Image& brokeWindow = PopupWindow(s, broke, {860, 640}, Text("no_money_title"));
  UiLabel(s, {.name = "Text", .parent = &brokeWindow.gameObject(), .anchor = {0.5f, 0.55f}, .size = {760, 220}},
          Text("no_money_text"), 44, kInk);
  CloseButton(s, brokeWindow.gameObject(), broke, {0.5f, 0.18f});
  gm.noMoreMoneyPopup = broke;

  EndLevelPopup& end = MakePopup<EndLevelPopup>(s, canvas, "EndLevelPopup");
  Image& endWindow = PopupWindow(s, end, {900, 1100}, "");
  GameObject& w = endWindow.gameObject();
  end.titleText = w.FindChild("Title")->GetComponent<TextLabel>();
  gm.dayPopupText = UiLabel(s, {.name = "DayText", .parent = &w, .anchor = {0.5f, 0.8f}, .size = {700, 80}}, "", 48, kInk);
  GameObject& stars = UiObject(s, {.name = "Stars", .parent = &w, .anchor = {0.5f, 0.66f}, .size = {420, 120}});
  StarsFillUI& fill = stars.AddComponent<StarsFillUI>();
  for (int i = 0; i < 3; ++i) {
    UiImage(s, {.name = "StarBack", .parent = &stars, .anchor = {0, 0.5f}, .position = {70.0f + 140.0f * static_cast<float>(i), 0},
                .size = {110, 110}}, "", {0.85f, 0.82f, 0.75f, 1});
    Image& star = UiImage(s, {.name = "Star", .parent = &stars, .anchor = {0, 0.5f},
                              .position = {70.0f + 140.0f * static_cast<float>(i), 0}, .size = {110, 110}}, "", {1.0f, 0.76f, 0.1f, 1});
    star.type = Image::Type::Filled;
    fill.stars.push_back(star);
  }
  gm.starsPopup = fill;
  UiLabel(s, {.name = "EarningsCaption", .parent = &w, .anchor = {0.3f, 0.5f}, .size = {360, 70}},
          Text("end_level_popup_earnings"), 40, kInk);
  gm.levelEarningsPopupText = UiLabel(s, {.name = "Earnings", .parent = &w, .anchor = {0.3f, 0.43f},
                                          .size = {360, 80}}, "", 56, {0.2f, 0.55f, 0.25f, 1});
  gm.levelReputationPopupText = UiLabel(s, {.name = "Reputation", .parent = &w, .anchor = {0.72f, 0.43f},
                                            .size = {300, 80}}, "", 56, {0.85f, 0.6f, 0.1f, 1});
  TextLabel* nextCaption = nullptr;
  Clickable& next = UiButton(s, {.name = "NextDayButton", .parent = &w, .anchor = {0.5f, 0.2f}, .size = {560, 150}},
                             "art/button_green.svg", "", &nextCaption);
  gm.nextDayText = *nextCaption;
  next.onClick.AddListener([] { GameManager::Instance().NewDay(); });
  end.nextDayButton = next.gameObject();
  Clickable& menu = UiButton(s, {.name = "MenuButton", .parent = &w, .anchor = {0.5f, 0.07f}, .size = {360, 100}},
                             "art/button_red.svg", Text("end_level_popup_menu"));
  menu.onClick.AddListener([] { GameManager::Instance().ReturnToMenu(); });
  end.cancelButton = menu.gameObject();
  gm.endLevelPopup = end;
}

// ---- sound -----------------------------------------------------------------------------------------------

void BuildAudio(Scene& s, const GameAssets& assets, GameManager& gm, GameObject& cameraObj) {
  const Tuning& tuning = assets.content->tuning;
  GameObject& holder = s.Create({.name = "AudioManager"});
  AudioManager& audio = holder.AddComponent<AudioManager>();
  audio.music = assets.sounds.Get(tuning.audioManager.music);
  audio.clickNextSound = assets.sounds.Get(tuning.audioManager.clickNextSound);
  audio.clickPrevSound = assets.sounds.Get(tuning.audioManager.clickPrevSound);
  audio.checkSound = assets.sounds.Get(tuning.audioManager.checkSound);
  audio.toggleSound = assets.sounds.Get(tuning.audioManager.toggleSound);
  audio.startSounds = assets.sounds.GetAll(tuning.audioManager.startSounds);
  audio.startSoundsSource = cameraObj;
  GameObject& musicObj = s.Create({.name = "Music", .parent = &holder});
  AudioSource& music = musicObj.AddComponent<AudioSource>();
  music.volume = 0.6f;
  audio.musicAudioSource = music;
  GameObject& ui = s.Create({.name = "InterfaceSound", .parent = &holder});
  audio.uiAudioSource = ui.AddComponent<AudioSource>();
  gm.musicAudioSource = music;
}

}  // namespace

Scene::Builder GameSceneBuilder(std::shared_ptr<const GameAssets> assets) {
  return [assets](Scene& s) {
    const GameContent& content = *assets->content;
    GameObject& sessionObj = s.Create({.name = "GameManager"});
    GameManager& gm = sessionObj.AddComponent<GameManager>();
    gm.recipes = content.recipes;
    gm.limits = content.limits;
    gm.fruitsSprites = content.fruitsSprites;
    gm.fruitObjects = content.fruitObjects;
    gm.day1recipe = content.day1recipe;
    gm.day2recipe = content.day2recipe;
    gm.advertising = s.Create({.name = "Advertising"}).AddComponent<Advertising>();
    gm.analytics = s.Create({.name = "Analytics"}).AddComponent<AnalyticsManager>();

    World world = BuildWorld(s, *assets, gm);
    gm.spawner = world.spawner;
    gm.mixer = world.mixer;

    GameObject& canvas = s.Create({.name = "CanvasUI"});
    canvas.AddComponent<Canvas>();
    BuildTopBar(s, canvas, gm);
    BuildPlayInterface(s, canvas, gm, content);
    BuildHints(s, canvas, gm);
    BuildMenu(s, canvas, gm);
    BuildPopups(s, canvas, gm);
    BuildAudio(s, *assets, gm, *s.Find("Main Camera", true));
  };
}

}  // namespace jb
