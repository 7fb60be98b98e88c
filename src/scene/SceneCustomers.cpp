// The play panel: the ticket, the customer cards along the top, the fruit meters and the satisfaction meter.

#include "scene/SceneParts.h"

#include "customers/CoinsCount.h"
#include "customers/CustomerAnimations.h"
#include "customers/CustomerExpression.h"
#include "customers/FruitMeterUI.h"
#include "customers/HeldDrink.h"
#include "customers/OrderUI.h"
#include "customers/RadialProgress.h"
#include "customers/RangedProgressUI.h"
#include "customers/SatisfactionMeterUI.h"
#include "customers/TicketUI.h"
#include "platform/render/Gradient.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/VerticalLayout.h"
#include "session/ClientOrderText.h"
#include "session/GameManager.h"

namespace jb::parts {
namespace {

// A bar from 0 to 1 with the target window: too little and too much shaded in two steps that differ in pattern
// as well as colour (sparse stripes a little off, a dense cross-hatch far off), a marker for the tally and,
// when asked, the target mark at the window's middle.
RangedProgressUI& RangedBar(Scene& s, const UiDef& def, bool withTargetMark) {
  GameObject& bar = UiObject(s, def);
  UiImage(s, {.name = "Window", .parent = &bar, .stretch = true}, "art/meter_window.svg");
  // The fill origin sets the end a zone grows from: 0 for the two on the left, 1 for the two on
  // the right. Both steps of a side stretch over the whole bar, so they overlap, and the dense
  // far-off art is created after the sparse one to lie on top.
  auto zone = [&](const char* name, const char* art, int origin) -> Image& {
    Image& image = UiImage(s, {.name = name, .parent = &bar, .stretch = true}, art);
    image.type = Image::Type::Filled;
    image.fillMethod = Image::FillMethod::Horizontal;
    image.fillOrigin = origin;
    return image;
  };
  RangedProgressUI& progress = bar.AddComponent<RangedProgressUI>();
  progress.leftProgress1 = zone("TooLittle", "art/meter_off.svg", 0);
  progress.leftProgress2 = zone("FarTooLittle", "art/meter_far_off.svg", 0);
  progress.rightProgress1 = zone("TooMuch", "art/meter_off.svg", 1);
  progress.rightProgress2 = zone("FarTooMuch", "art/meter_far_off.svg", 1);
  if (withTargetMark) {
    // The mark is sized from the bar's height so that it sticks out 15 above and below: a bar 34
    // high gets a mark 27.2 wide and 64 high. Without the flag, targetMark stays unset.
    Image& mark = UiImage(s, {.name = "TargetMark", .parent = &bar, .anchor = {0.5f, 0.5f},
                              .size = {def.size.y * 0.8f, def.size.y + 30}}, "art/meter_mark.svg");
    progress.targetMark = mark.GetComponent<RectTransform>();
  }
  GameObject& track = UiObject(s, {.name = "Track", .parent = &bar, .stretch = true});
  Slider& slider = track.AddComponent<Slider>();
  // The slider only displays a value, so the player cannot drag the marker.
  slider.interactable = false;
  GameObject& handle = UiObject(s, {.name = "Handle", .parent = &track, .size = {14, def.size.y + 16}});
  // UiPanel leaves the raycast target as it is, so it is switched off here to keep the marker from
  // catching the pointer.
  UiPanel(s, {.name = "Marker", .parent = &handle, .stretch = true}, {0.22f, 0.16f, 0.12f, 1}).raycastTarget = false;
  slider.handleRect = handle.GetComponent<RectTransform>();
  progress.slider = slider;
  return progress;
}

}  // namespace

void BuildPlayInterface(Scene& s, const GameAssets& assets, GameObject& canvas, GameManager& gm) {
  const GameContent& content = *assets.content;
  auto phrases = std::make_shared<const ClientOrderText>(ClientOrderText{
      .phrases = content.phrases.phrases,
      .happyGoodByePhrases = content.phrases.happyGoodByePhrases,
      .normalGoodByePhrases = content.phrases.normalGoodByePhrases,
      .angryGoodByePhrases = content.phrases.angryGoodByePhrases,
      .timeOutPhrases = content.phrases.timeOutPhrases});
  std::vector<Sprite> faces;
  for (int i = 1; i <= 8; ++i) faces.push_back(Sprite::Load("art/customer_" + std::to_string(i) + ".svg"));
  const Sprite happyFace = Sprite::Load("art/expression_happy.svg");
  const Sprite waitingFace = Sprite::Load("art/expression_waiting.svg");
  const Sprite impatientFace = Sprite::Load("art/expression_impatient.svg");
  const Sprite angryFace = Sprite::Load("art/expression_angry.svg");
  auto juiceColours = std::make_shared<HeldDrink::Colours>();
  for (const FruitObject& entry : gm.fruitObjects)
    if (const FruitDefinition* def = content.Fruit(entry.fruitType)) juiceColours->push_back({def->kind, def->color});
  Gradient patience;
  patience.keys = {{0.0f, {0.90f, 0.25f, 0.20f, 1}}, {0.35f, {0.98f, 0.75f, 0.15f, 1}}, {1.0f, {0.35f, 0.75f, 0.30f, 1}}};

  // The play panel: ticket, meters and the satisfaction bar; shown whenever an order opens.
  GameObject& play = UiObject(s, {.name = "PlayPanel", .parent = &canvas, .stretch = true});
  gm.showOnStartLevel.push_back(AnimatePanel(play, {0, 0}, false));

  GameObject& ticketObj = UiObject(s, {.name = "Ticket", .parent = &play, .anchor = {1, 0.62f}, .position = {-30, 0},
                                       .size = {260, 190}, .pivot = {1, 0.5f}});
  UiImage(s, {.name = "TicketBack", .parent = &ticketObj, .stretch = true}, "art/ticket.svg");
  TicketUI& ticket = ticketObj.AddComponent<TicketUI>();
  ticket.orderNumber = UiLabel(s, {.name = "OrderNumber", .parent = &ticketObj, .anchor = {0.5f, 0.74f},
                                   .size = {240, 60}}, "", 36, kInk);
  FitText(*ticket.orderNumber);
  ticket.total = UiLabel(s, {.name = "Total", .parent = &ticketObj, .anchor = {0.5f, 0.32f}, .size = {240, 80}}, "",
                         56, {0.2f, 0.55f, 0.25f, 1});
  Animator& ticketAnimation = AnimateTicket(ticket);
  gm.showOnStartLevel.push_back(ticketAnimation);
  gm.ticket = ticket;
  // The coin beside the money counter bumps for every coin the customer pays.
  if (gm.coins) ticket.coinsAnimator = gm.coins->GetComponent<Animator>();

  // Customer cards along the top, one per order position of a day.
  GameObject& cards = UiObject(s, {.name = "Cards", .parent = &canvas, .anchor = {0.5f, 1}, .position = {0, -190},
                                   .size = {1040, 360}, .pivot = {0.5f, 1}});
  for (int i = 0; i < 4; ++i) {
    GameObject& card = UiObject(s, {.name = "Card" + std::to_string(i), .parent = &cards, .anchor = {0, 1},
                                    .position = {130.0f + 260.0f * static_cast<float>(i), 0}, .size = {240, 360},
                                    .pivot = {0.5f, 1}, .active = false});
    UiImage(s, {.name = "CardBack", .parent = &card, .stretch = true}, "art/card.svg");
    Image& ring = UiImage(s, {.name = "Patience", .parent = &card, .anchor = {0.5f, 0.765f}, .size = {118, 118}},
                          "art/patience_ring.svg");
    ring.type = Image::Type::Filled;
    ring.fillMethod = Image::FillMethod::Radial360;
    ring.fillOrigin = 2;
    Image& avatar = UiImage(s, {.name = "Avatar", .parent = &card, .anchor = {0.5f, 0.765f}, .size = {94, 94}}, "");
    // The mood is drawn over the picture, so the picture handed to the meter and the payout stays as it is.
    Image& expressionImage = UiImage(s, {.name = "Expression", .parent = &card, .anchor = {0.5f, 0.765f},
                                         .size = {94, 94}}, "");
    // The drink the customer takes once it is poured, held beside the face.
    Image& drinkJuice = UiImage(s, {.name = "DrinkJuice", .parent = &card, .anchor = {0.84f, 0.70f}, .size = {48, 66},
                                    .active = false}, "art/drink_juice.svg");
    Image& drinkGlass = UiImage(s, {.name = "Drink", .parent = &card, .anchor = {0.84f, 0.70f}, .size = {48, 66},
                                    .active = false}, "art/drink_glass.svg");
    // The customer's words take the lower half of the card, as large as they fit and never below the size
    // read in play.
    TextLabel& bubble = UiLabel(s, {.name = "Bubble", .parent = &card, .anchor = {0.5f, 0.33f}, .size = {236, 210}},
                                "", 40, kInk);
    FitText(bubble, kPlayTextFloor);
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
    CustomerExpression& expression = card.AddComponent<CustomerExpression>();
    expression.order = orderUI;
    expression.image = expressionImage;
    expression.happy = happyFace;
    expression.waiting = waitingFace;
    expression.impatient = impatientFace;
    expression.angry = angryFace;
    HeldDrink& held = card.AddComponent<HeldDrink>();
    held.order = orderUI;
    held.glass = drinkGlass;
    held.juice = drinkJuice;
    held.colours = juiceColours;
    gm.ordersUI.push_back(orderUI);
  }

  GameObject& meters = UiObject(s, {.name = "FruitMeters", .parent = &play, .anchor = {0, 0.62f},
                                    .position = {30, 37}, .size = {340, 440}, .pivot = {0, 1}});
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
    back.sprite = Sprite::Load("art/meter_back.svg");
    back.raycastTarget = false;
    meter.image = UiImage(s, {.name = "Icon", .parent = &meterTemplate, .anchor = {0, 0.5f}, .position = {8, 0},
                              .size = {84, 84}, .pivot = {0, 0.5f}}, "");
    meter.progress = RangedBar(s, {.name = "Bar", .parent = &meterTemplate, .anchor = {0, 0.5f}, .position = {104, 0},
                                   .size = {220, 34}, .pivot = {0, 0.5f}}, true);
  }
  gm.fruitMeterUI = meterTemplate;

  // The satisfaction meter heads the fruit meters' column, so the drink's quality and what it is made of are
  // read together, the same width and bar length.
  GameObject& satisfaction = UiObject(s, {.name = "SatisfactionMeter", .parent = &play, .anchor = {0, 0.62f},
                                          .position = {30, 150}, .size = {340, 100}, .pivot = {0, 1}});
  UiImage(s, {.name = "Back", .parent = &satisfaction, .stretch = true}, "art/meter_back.svg");
  SatisfactionMeterUI& meter = satisfaction.AddComponent<SatisfactionMeterUI>();
  meter.image = UiImage(s, {.name = "Customer", .parent = &satisfaction, .anchor = {0, 0.5f}, .position = {8, 0},
                            .size = {84, 84}, .pivot = {0, 0.5f}}, "");
  RangedProgressUI& quality = RangedBar(s, {.name = "Quality", .parent = &satisfaction, .anchor = {0, 0.5f},
                                            .position = {104, 0}, .size = {220, 34}, .pivot = {0, 0.5f}}, false);
  quality.minAmmount = 0.5f;
  quality.maxAmmount = 1.0f;
  meter.progress = quality;
  meter.ticketAnimator = ticketAnimation;
  meter.maximum = content.tuning.satisfactionMeter.maximum;
  gm.satisfactionMeter = meter;
}

}  // namespace jb::parts
