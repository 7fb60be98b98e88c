// The face drawn over a customer's picture: it follows the mood and the patience, the picture stays.

#include <gtest/gtest.h>

#include "customers/CustomerExpression.h"
#include "customers/CustomerScene.h"
#include "platform/ui/RectTransform.h"

namespace jb::test {
namespace {

using Face = CustomerExpression::Face;

TEST(CustomerExpression, TheFaceForEachMoodPatienceAndJudgement) {
  struct Case {
    LevelOfAngry mood;
    bool judged;
    float patience;
    Face face;
  };
  const Case cases[] = {
      {LevelOfAngry::Happy, false, 1, Face::Waiting},      // a new customer waits for the drink
      {LevelOfAngry::Happy, false, 0.31f, Face::Waiting},
      {LevelOfAngry::Normal, false, 0.29f, Face::Impatient},  // the patience runs low
      {LevelOfAngry::Happy, false, 0.29f, Face::Impatient},   // even in the frame before the mood drops
      {LevelOfAngry::NoPay, false, 0, Face::Angry},           // gave up waiting
      {LevelOfAngry::Happy, true, 1, Face::Happy},
      {LevelOfAngry::Happy, true, 0.1f, Face::Happy},  // a good drink wins over a long wait
      {LevelOfAngry::Normal, true, 0.1f, Face::Waiting},
      {LevelOfAngry::Angry, true, 0.9f, Face::Angry},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CustomerExpression::FaceFor(c.mood, c.judged, c.patience), c.face)
        << static_cast<int>(c.mood) << " judged " << c.judged << " patience " << c.patience;
}

// A card of the customer scene with a face over its picture; each face is a sprite of its own size, so the
// shown one can be told apart.
struct FacedCard {
  explicit FacedCard(CustomerScene& s) : card(s.card(0)) {
    GameObject& obj = s.scene().Create({.name = "Expression", .parent = &card.gameObject()});
    obj.AddComponent<RectTransform>();
    CustomerExpression& e = card.gameObject().AddComponent<CustomerExpression>();
    e.order = card;
    e.image = obj.AddComponent<Image>();
    e.waiting.pixelsPerUnit = 1;
    e.impatient.pixelsPerUnit = 2;
    e.happy.pixelsPerUnit = 3;
    e.angry.pixelsPerUnit = 4;
    expression = &e;
  }
  Face Shown() const {
    switch (static_cast<int>(expression->image->sprite.pixelsPerUnit)) {
      case 2: return Face::Impatient;
      case 3: return Face::Happy;
      case 4: return Face::Angry;
      default: return Face::Waiting;
    }
  }
  OrderUI& card;
  CustomerExpression* expression;
};

TEST(CustomerExpression, AWaitGrowsImpatientThenAngryWhileThePictureStaysTheSame) {
  CustomerScene s;
  FacedCard faced(s);
  s.StartDay();
  OrderUI& card = faced.card;
  card.totalTime = 3;
  const Sprite picture = card.avatarSprite();
  s.world.Step();
  EXPECT_EQ(faced.Shown(), Face::Waiting);
  ASSERT_TRUE(s.RunUntil([&] { return faced.Shown() != Face::Waiting; }, 3));
  EXPECT_EQ(faced.Shown(), Face::Impatient);
  EXPECT_LT(card.time->value, 0.3f);
  ASSERT_TRUE(s.RunUntil([&] { return card.cancelled; }, 2));
  s.world.Step();
  EXPECT_EQ(faced.Shown(), Face::Angry) << "angry through \"Too slow!\" and the pause before leaving";
  EXPECT_EQ(card.avatarSprite().texture, picture.texture) << "the picture itself is never changed";
}

TEST(CustomerExpression, TheJudgedDrinkShowsOnTheFaceUntilTheNextCustomer) {
  struct Case {
    float quality;
    Face face;
  };
  for (const Case& c : {Case{1, Face::Happy}, Case{0.5f, Face::Waiting}, Case{0.25f, Face::Angry}}) {
    CustomerScene s;
    FacedCard faced(s);
    s.StartDay();
    GameManager& gm = s.session();
    gm.currentOrder->satisfactionLevel = c.quality;
    gm.EndOrder();
    gm.OrderServed();
    s.world.Step();
    EXPECT_EQ(faced.Shown(), c.face) << c.quality;
    // A card enabled again is a new customer, who starts out waiting.
    faced.card.gameObject().SetActive(false);
    faced.card.gameObject().SetActive(true);
    s.world.Step();
    EXPECT_EQ(faced.Shown(), Face::Waiting) << c.quality;
  }
}

}  // namespace
}  // namespace jb::test
