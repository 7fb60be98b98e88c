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
#include "customers/CustomerAnimations.h"
#include "customers/RadialProgress.h"
#include "customers/RangedProgressUI.h"
#include "customers/FruitCount.h"
#include "customers/FruitMeterUI.h"
#include "customers/OrderUI.h"
#include "customers/SatisfactionMeterUI.h"
#include "customers/StarsFillUI.h"
#include "customers/TicketUI.h"
#include "localisation/I18n.h"
#include "platform/audio/AudioSource.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/SwipeTracker.h"
#include "platform/kits/splatter/SplatManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/SpriteShape.h"
#include "platform/ui/Canvas.h"
#include "platform/render/Gradient.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayout.h"
#include "platform/ui/RectTransform.h"
#include "popups/EndLevelPopup.h"
#include "popups/Popup.h"
#include "scene/SceneKit.h"
#include "services/Advertising.h"
#include "services/AnalyticsManager.h"
#include "session/CallStartGame.h"
#include "session/ClientOrderText.h"
#include "session/Fruit.h"
#include "session/GameManager.h"
#include "session/Hazzard.h"
#include "slicing/AutoDestroyAfterPlay.h"
#include "slicing/CalculateMass.h"
#include "slicing/OnSlice.h"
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
  CalculateMass* intake = nullptr;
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

// A sprite of the given world width on the object itself (its transform keeps scale 1, so the collider
// outline and the slicing kit work in plain world units).
SpriteRenderer& SizedSprite(GameObject& obj, const std::string& art, float worldWidth, int order) {
  SpriteRenderer& r = obj.AddComponent<SpriteRenderer>();
  r.sprite = Sprite::Load(art);
  const Vector2 natural = r.sprite.worldSize();
  if (natural.x > 0) r.sprite.pixelsPerUnit *= natural.x / worldWidth;
  r.sortingOrder = order;
  return r;
}

// The burst left where a fruit is cut: juice drops of its colour that remove themselves when done.
GameObject& SliceEffectTemplate(Scene& s, GameObject& library, const FruitDefinition& def) {
  GameObject& effect = s.Create({.name = std::string(FruitTypeName(def.kind)) + "Effect", .parent = &library});
  ParticleSystem& burst = effect.AddComponent<ParticleSystem>();
  burst.duration = 0.6f;
  burst.bursts.push_back({.time = 0, .count = 14});
  burst.startLifetimeMin = 0.35f;
  burst.startLifetimeMax = 0.6f;
  burst.startSpeedMin = 2.5f;
  burst.startSpeedMax = 5.5f;
  burst.coneAngle = 180;
  burst.gravityModifier = 0.8f;
  burst.startSizeMin = 0.08f;
  burst.startSizeMax = 0.2f;
  burst.startColor = def.color;
  burst.sortingOrder = 40;
  effect.AddComponent<AutoDestroyAfterPlay>();
  return effect;
}

void BuildThrownTemplates(Scene& s, const GameAssets& assets, GameManager& gm, Spawner& spawner) {
  const GameContent& content = *assets.content;
  const auto& cut = content.tuning.onSlice;
  const SoundAsset* slash = assets.sounds.Get(cut.slashSound);
  GameObject& library = s.CreateTemplate({.name = "Templates"});
  // What fruit and hazards share: a sized sprite, a body, the outline, and the slicing kit with the response.
  auto thrown = [&](const std::string& name, const std::string& art, float width, int order, float mass,
                    const std::vector<Vector2>& outline, Color color) -> GameObject& {
    GameObject& t = s.Create({.name = name, .parent = &library, .layer = kLayerThrown});
    SizedSprite(t, art, width, order);
    t.AddComponent<Rigidbody2D>().SetMass(mass);
    t.AddComponent<PolygonCollider2D>().SetPoints(outline);
    t.AddComponent<Sliceable2D>();
    t.AddComponent<SliceParticles>().color = color;
    OnSlice& onSlice = t.AddComponent<OnSlice>();
    onSlice.forceMin = cut.forceMin;
    onSlice.forceMax = cut.forceMax;
    onSlice.minTorque = cut.minTorque;
    onSlice.maxTorque = cut.maxTorque;
    onSlice.splatterOffset = cut.splatterOffset;
    onSlice.slashSound = slash;
    return t;
  };
  for (FruitObject& entry : gm.fruitObjects) {
    const FruitDefinition* def = content.Fruit(entry.fruitType);
    if (!def) continue;
    GameObject& t = thrown(std::string(FruitTypeName(def->kind)), def->art, 1.3f, 10, def->mass, def->outline,
                           def->color);
    Fruit& fruit = t.AddComponent<Fruit>();
    fruit.fruitType = def->kind;
    fruit.color = def->color;
    fruit.juiceTexture = def->juiceTexture;
    fruit.sliceEffectName = def->sliceEffect;
    fruit.sliceEffect = &SliceEffectTemplate(s, library, *def);
    entry.fruitPrefab = &t;
  }
  // Hazards can be cut too; their pieces keep their share of the weight and paint no splats.
  for (const HazardDefinition& def : content.hazards) {
    GameObject& t = thrown(def.name, def.art, 1.2f, 11, def.mass, def.outline, def.color);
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
  w.intake = &intake.AddComponent<CalculateMass>();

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
  BuildThrownTemplates(s, assets, gm, spawner);

  // The recycle area encloses the play area; the spawner sits below it, so what is thrown enters it first.
  GameObject& recycle = s.Create({.name = "RecycleArea", .position = {0, 1.0f, 0}, .layer = kLayerAreas});
  auto& area = recycle.AddComponent<BoxCollider2D>();
  area.SetSize({16.0f, 22.0f});
  area.SetIsTrigger(true);
  recycle.AddComponent<RecycleObjectOnTouch>();

  Physics2D::IgnoreLayerCollision(kLayerThrown, kLayerThrown, true);
  Physics2D::IgnoreLayerCollision(kLayerThrown, kLayerButton, true);

  // The player's swipe: it cuts what it crosses and leaves a fading trail.
  s.Create({.name = "SwipeTracker"}).AddComponent<SwipeTracker>();
  return w;
}

// ---- the interface ---------------------------------------------------------------------------------------

std::string Text(std::string_view key) { return I18n::GetText(key); }

struct Interface {
  GameObject* canvas = nullptr;
};

// Three stars filled from the left by a rating.
StarsFillUI& StarRow(Scene& s, const UiDef& def, float starSize, float spacing) {
  GameObject& row = UiObject(s, def);
  StarsFillUI& fill = row.AddComponent<StarsFillUI>();
  for (int i = 0; i < 3; ++i) {
    const Vector2 at{spacing * (static_cast<float>(i) + 0.5f), 0};
    UiImage(s, {.name = "StarBack", .parent = &row, .anchor = {0, 0.5f}, .position = at, .size = {starSize, starSize}},
            "art/star.svg", {0.85f, 0.82f, 0.75f, 1});
    Image& star = UiImage(s, {.name = "Star", .parent = &row, .anchor = {0, 0.5f}, .position = at,
                              .size = {starSize, starSize}}, "art/star.svg", {1.0f, 0.76f, 0.1f, 1});
    star.type = Image::Type::Filled;
    star.fillMethod = Image::FillMethod::Horizontal;
    fill.stars.push_back(star);
  }
  return fill;
}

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
  gm.stars = StarRow(s, {.name = "Stars", .parent = &bar, .anchor = {0.5f, 0.22f}, .size = {240, 60}}, 60, 80);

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

// A bar from 0 to 1 with the target window: too little and too much shaded in two steps, a marker for the tally.
RangedProgressUI& RangedBar(Scene& s, const UiDef& def) {
  GameObject& bar = UiObject(s, def);
  UiPanel(s, {.name = "Window", .parent = &bar, .stretch = true}, {0.55f, 0.80f, 0.45f, 1}).raycastTarget = false;
  auto zone = [&](const char* name, Color color, int origin) -> Image& {
    Image& image = UiPanel(s, {.name = name, .parent = &bar, .stretch = true}, color);
    image.raycastTarget = false;
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = origin;
    return image;
  };
  RangedProgressUI& progress = bar.AddComponent<RangedProgressUI>();
  progress.leftProgress1 = zone("TooLittle", {0.98f, 0.80f, 0.35f, 1}, 0);
  progress.leftProgress2 = zone("FarTooLittle", {0.93f, 0.45f, 0.30f, 1}, 0);
  progress.rightProgress1 = zone("TooMuch", {0.98f, 0.80f, 0.35f, 1}, 1);
  progress.rightProgress2 = zone("FarTooMuch", {0.93f, 0.45f, 0.30f, 1}, 1);
  GameObject& track = UiObject(s, {.name = "Track", .parent = &bar, .stretch = true});
  Slider& slider = track.AddComponent<Slider>();
  slider.interactable = false;
  GameObject& handle = UiObject(s, {.name = "Handle", .parent = &track, .size = {14, def.size.y + 16}});
  UiPanel(s, {.name = "Marker", .parent = &handle, .stretch = true}, {0.22f, 0.16f, 0.12f, 1}).raycastTarget = false;
  slider.handleRect = handle.GetComponent<RectTransform>();
  progress.slider = slider;
  return progress;
}

void BuildPlayInterface(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm) {
  const GameContent& content = *assets.content;
  auto phrases = std::make_shared<const ClientOrderText>(ClientOrderText{
      .phrases = content.phrases.phrases,
      .happyGoodByePhrases = content.phrases.happyGoodByePhrases,
      .normalGoodByePhrases = content.phrases.normalGoodByePhrases,
      .angryGoodByePhrases = content.phrases.angryGoodByePhrases,
      .timeOutPhrases = content.phrases.timeOutPhrases});
  std::vector<Sprite> faces;
  for (int i = 1; i <= 4; ++i) faces.push_back(Sprite::Load("art/customer_" + std::to_string(i) + ".svg"));
  Gradient patience;
  patience.keys = {{0.0f, {0.90f, 0.25f, 0.20f, 1}}, {0.35f, {0.98f, 0.75f, 0.15f, 1}}, {1.0f, {0.35f, 0.75f, 0.30f, 1}}};

  // The play panel: ticket, meters and the satisfaction bar; shown whenever an order opens.
  GameObject& play = UiObject(s, {.name = "PlayPanel", .parent = &canvas, .stretch = true});
  gm.showOnStartLevel.push_back(AnimatePanel(play, {0, 0}, false));

  GameObject& ticketObj = UiObject(s, {.name = "Ticket", .parent = &play, .anchor = {1, 0.62f}, .position = {-30, 0},
                                       .size = {260, 190}, .pivot = {1, 0.5f}});
  UiPanel(s, {.name = "TicketBack", .parent = &ticketObj, .stretch = true}, kCream).raycastTarget = false;
  TicketUI& ticket = ticketObj.AddComponent<TicketUI>();
  ticket.orderNumber = UiLabel(s, {.name = "OrderNumber", .parent = &ticketObj, .anchor = {0.5f, 0.74f},
                                   .size = {240, 60}}, "", 32, kInk);
  ticket.total = UiLabel(s, {.name = "Total", .parent = &ticketObj, .anchor = {0.5f, 0.32f}, .size = {240, 80}}, "",
                         56, {0.2f, 0.55f, 0.25f, 1});
  Animator& ticketAnimation = AnimateTicket(ticket);
  gm.showOnStartLevel.push_back(ticketAnimation);
  gm.ticket = ticket;

  // Customer cards along the top, one per order position of a day.
  GameObject& cards = UiObject(s, {.name = "Cards", .parent = &canvas, .anchor = {0.5f, 1}, .position = {0, -190},
                                   .size = {1040, 330}, .pivot = {0.5f, 1}});
  for (int i = 0; i < 4; ++i) {
    GameObject& card = UiObject(s, {.name = "Card" + std::to_string(i), .parent = &cards, .anchor = {0, 1},
                                    .position = {130.0f + 260.0f * static_cast<float>(i), 0}, .size = {240, 320},
                                    .pivot = {0.5f, 1}, .active = false});
    UiPanel(s, {.name = "CardBack", .parent = &card, .stretch = true}, kCream).raycastTarget = false;
    Image& ring = UiImage(s, {.name = "Patience", .parent = &card, .anchor = {0.5f, 0.66f}, .size = {170, 170}},
                          "art/patience_ring.svg");
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    Image& avatar = UiImage(s, {.name = "Avatar", .parent = &card, .anchor = {0.5f, 0.66f}, .size = {140, 140}}, "");
    TextLabel& bubble = UiLabel(s, {.name = "Bubble", .parent = &card, .anchor = {0.5f, 0.18f}, .size = {226, 110}},
                                "", 24, kInk);
    RadialProgress& dial = card.AddComponent<RadialProgress>();
    dial.radialImage = ring;
    dial.gradient = patience;
    OrderUI& orderUI = AddOrderCard(card);
    orderUI.avatarImage = avatar;
    orderUI.text = bubble;
    orderUI.ticket = ticket;
    orderUI.time = dial;
    orderUI.clientOrderTexts = phrases;
    orderUI.clientSprites = faces;
    orderUI.happySound = assets.sounds.Get(content.tuning.orderUI.happySound);
    orderUI.angrySound = assets.sounds.Get(content.tuning.orderUI.angrySound);
    orderUI.timeBeforeLeave = content.tuning.orderUI.timeBeforeLeave;
    gm.ordersUI.push_back(orderUI);
  }

  GameObject& meters = UiObject(s, {.name = "FruitMeters", .parent = &play, .anchor = {0, 0.62f},
                                    .position = {30, 90}, .size = {340, 440}, .pivot = {0, 1}});
  meters.AddComponent<VerticalLayout>().spacing = 12;
  gm.fruitMeterListUI = meters;

  // The fruit meter template: an icon and a ranged bar; the session stacks one per recipe kind.
  GameObject& meterTemplate = s.CreateTemplate({.name = "FruitMeter"});
  {
    RectTransform& rect = meterTemplate.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = {0, 1};
    rect.pivot = {0, 1};
    rect.sizeDelta = {340, 100};
    FruitMeterUI& meter = meterTemplate.AddComponent<FruitMeterUI>();
    Image& back = meterTemplate.AddComponent<Image>();
    back.color = {1, 1, 1, 0.8f};
    back.raycastTarget = false;
    meter.image = UiImage(s, {.name = "Icon", .parent = &meterTemplate, .anchor = {0, 0.5f}, .position = {8, 0},
                              .size = {84, 84}, .pivot = {0, 0.5f}}, "");
    meter.progress = RangedBar(s, {.name = "Bar", .parent = &meterTemplate, .anchor = {0, 0.5f}, .position = {104, 0},
                                   .size = {220, 34}, .pivot = {0, 0.5f}});
  }
  gm.fruitMeterUI = meterTemplate;

  GameObject& satisfaction = UiObject(s, {.name = "SatisfactionMeter", .parent = &play, .anchor = {1, 0.62f},
                                          .position = {-30, -130}, .size = {260, 110}, .pivot = {1, 1}});
  UiPanel(s, {.name = "Back", .parent = &satisfaction, .stretch = true}, {1, 1, 1, 0.8f}).raycastTarget = false;
  SatisfactionMeterUI& meter = satisfaction.AddComponent<SatisfactionMeterUI>();
  meter.image = UiImage(s, {.name = "Customer", .parent = &satisfaction, .anchor = {0, 0.5f}, .position = {8, 0},
                            .size = {90, 90}, .pivot = {0, 0.5f}}, "");
  RangedProgressUI& quality = RangedBar(s, {.name = "Quality", .parent = &satisfaction, .anchor = {0, 0.5f},
                                            .position = {108, 0}, .size = {140, 30}, .pivot = {0, 0.5f}});
  quality.minAmmount = 0.5f;
  quality.maxAmmount = 1.0f;
  meter.progress = quality;
  meter.ticketAnimator = ticketAnimation;
  meter.maximum = content.tuning.satisfactionMeter.maximum;
  gm.satisfactionMeter = meter;
}

// A sign over the counter when the day is over; it goes when the next day starts.
void BuildClosedSign(Scene& s, GameObject& canvas, GameManager& gm) {
  Image& sign = UiPanel(s, {.name = "ClosedSign", .parent = &canvas, .anchor = {0.5f, 0.36f}, .size = {560, 120}},
                        {0.85f, 0.33f, 0.15f, 1});
  sign.raycastTarget = false;
  UiLabel(s, {.name = "Text", .parent = &sign.gameObject(), .stretch = true}, Text("closed_sign"), 56, kCream).bold = true;
  gm.showOnEndLevel.push_back(AnimatePanel(sign.gameObject(), {0, 40}, false));
  gm.hideOnStartLevel.push_back(*sign.gameObject().GetComponent<Animator>());
}

void BuildHints(Scene& s, GameObject& canvas, GameManager& gm) {
  auto hint = [&](const char* name, const char* key, Vector2 anchor) -> GameObject& {
    GameObject& obj = UiObject(s, {.name = name, .parent = &canvas, .anchor = anchor, .size = {760, 150},
                                   .active = false});
    UiPanel(s, {.name = "HintBack", .parent = &obj, .stretch = true}, {1, 1, 1, 0.9f}).raycastTarget = false;
    UiLabel(s, {.name = "HintText", .parent = &obj, .stretch = true}, Text(key), 40, kInk);
    return obj;
  };
  gm.step1Cut = hint("Step1Cut", "tutorial_cut", {0.5f, 0.47f});
  gm.step2FruitMeter = hint("Step2FruitMeter", "tutorial_fruit_meter", {0.5f, 0.47f});
  gm.step3SatisfactionMeter = hint("Step3SatisfactionMeter", "tutorial_satisfaction", {0.5f, 0.5f});
  gm.step3Mix = hint("Step3Mix", "tutorial_mix", {0.5f, 0.40f});
  gm.step4BuyFruits = hint("Step4BuyFruits", "tutorial_buy_fruits", {0.5f, 0.47f});
  gm.step5CorrectFruit = hint("Step5CorrectFruit", "tutorial_correct_fruit", {0.5f, 0.47f});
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

// A prompt: a title, a text and a close button.
Popup& PromptPopup(Scene& s, GameObject& canvas, const char* name, const char* titleKey, const char* textKey) {
  Popup& popup = MakePopup<Popup>(s, canvas, name);
  Image& window = PopupWindow(s, popup, {860, 640}, Text(titleKey));
  UiLabel(s, {.name = "Text", .parent = &window.gameObject(), .anchor = {0.5f, 0.55f}, .size = {760, 220}},
          Text(textKey), 44, kInk);
  CloseButton(s, window.gameObject(), popup, {0.5f, 0.18f});
  return popup;
}

void BuildPopups(Scene& s, GameObject& canvas, GameManager& gm) {
  // The daily gift, in its first form: a popup with a close button.
  Popup& prize = MakePopup<Popup>(s, canvas, "PrizePopup");
  Image& prizeWindow = PopupWindow(s, prize, {860, 700}, Text("gift_title"));
  CloseButton(s, prizeWindow.gameObject(), prize, {0.5f, 0.18f});
  gm.prizePopup = prize;

  gm.priceInGamePopup = PromptPopup(s, canvas, "PriceInGamePopup", "buy_fruit_prompt_title", "buy_fruit_prompt_text");
  gm.noMoreMoneyPopup = PromptPopup(s, canvas, "NoMoreMoneyPopup", "no_money_title", "no_money_text");

  EndLevelPopup& end = MakePopup<EndLevelPopup>(s, canvas, "EndLevelPopup");
  Image& endWindow = PopupWindow(s, end, {900, 1100}, "");
  GameObject& w = endWindow.gameObject();
  end.titleText = w.FindChild("Title")->GetComponent<TextLabel>();
  gm.dayPopupText = UiLabel(s, {.name = "DayText", .parent = &w, .anchor = {0.5f, 0.8f}, .size = {700, 80}}, "", 48, kInk);
  gm.starsPopup = StarRow(s, {.name = "Stars", .parent = &w, .anchor = {0.5f, 0.66f}, .size = {420, 120}}, 110, 140);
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
    BuildPlayInterface(s, *assets, canvas, gm);
    BuildClosedSign(s, canvas, gm);
    BuildHints(s, canvas, gm);
    BuildMenu(s, canvas, gm);
    BuildPopups(s, canvas, gm);
    world.intake->satisfactionMeter = gm.satisfactionMeter;
    BuildAudio(s, *assets, gm, *s.Find("Main Camera", true));
  };
}

}  // namespace jb
