// The blender's intake on a session scene with an open order: real bodies fall into its trigger area, are
// taken out again, and are cut above or inside it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "blending/Mixer.h"
#include "customers/RangedProgressUI.h"
#include "customers/SatisfactionMeterUI.h"
#include "platform/core/Scene.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/Slicer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "records/Fruit.h"
#include "records/Hazzard.h"
#include "session/SessionScene.h"
#include "slicing/CalculateMass.h"

namespace jb::test {
namespace {

// Centre of the 2 by 2 trigger, which spans x -1 to 1 and y -6 to -4. Test bodies are 0.6 high, so
// one at kAbove has its underside at -3.3, clear of the trigger, and has to fall in.
constexpr Vector3 kIntakeAt{0, -5, 0};
constexpr Vector3 kAbove{0, -3, 0};

class CalculateMassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    s.Step();
    SessionScene::FinishClosing(s.prize());
    gm().StartLevel();
    ASSERT_TRUE(gm().currentOrder);
    kind = gm().currentOrder->recipe->fruitAmmounts[0].fruit;
    // The jar: a floor that keeps what falls in, and the trigger area above it that weighs it.
    GameObject& floor = scene().Create({.name = "JarFloor", .position = kIntakeAt - Vector3{0, 1.1f, 0}});
    floor.AddComponent<BoxCollider2D>().SetSize({4, 0.2f});
    GameObject& intake = scene().Create({.name = "BlenderIntake", .position = kIntakeAt});
    auto& area = intake.AddComponent<BoxCollider2D>();
    area.SetSize({2, 2});
    area.SetIsTrigger(true);
    GameObject& meterObject = scene().Create({.name = "SatisfactionMeter"});
    meter = &meterObject.AddComponent<SatisfactionMeterUI>();
    meter->progress = &meterObject.AddComponent<RangedProgressUI>();
    intake.AddComponent<CalculateMass>();
    gm().satisfactionMeter = meter;
    s.Step();
  }

  Scene& scene() { return s.scene(); }
  GameManager& gm() { return s.session(); }

  GameObject& Body(const std::string& name, float mass, Vector3 at) {
    GameObject& o = scene().Create({.name = name, .position = at});
    o.AddComponent<Rigidbody2D>().SetMass(mass);
    o.AddComponent<PolygonCollider2D>().SetPoints({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0.3f, 0.3f}, {-0.3f, 0.3f}});
    return o;
  }
  GameObject& FruitBody(float mass, Vector3 at = kAbove) {
    GameObject& o = Body("Fruit", mass, at);
    o.AddComponent<Fruit>().fruitType = kind;
    o.AddComponent<Sliceable2D>();
    return o;
  }
  GameObject& HazardBody(float mass, float damage, Vector3 at = kAbove) {
    GameObject& o = Body("Bomb", mass, at);
    o.AddComponent<Hazzard>().damage = damage;
    return o;
  }
  // The velocity is cleared so a moved body does not carry on with the speed of its fall. The
  // tests use x 6 as outside, beyond the trigger and also the floor, which ends at x 2.
  static void MoveTo(GameObject& o, Vector3 at) {
    o.transform.SetPosition(at);
    o.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  }
  // In steps of 0.02 s the default second is 50 steps, time for a drop from kAbove, and 0.1 s is
  // 5, enough for an exit to register.
  void Settle(double seconds = 1.0) { s.world.RunFor(seconds, 0.02); }

  // The open order's amount of the test's fruit kind, recipe entry or not.
  float Tally() {
    float sum = 0;
    for (const auto& a : gm().currentOrder->ammounts)
      if (a.fruit == kind) sum += a.ammount;
    for (const auto& a : gm().currentOrder->wrongAmmounts)
      if (a.fruit == kind) sum += a.ammount;
    return sum;
  }

  SessionScene s;
  SatisfactionMeterUI* meter = nullptr;
  FruitType kind = FruitType::ManzanaRoja;
};

TEST_F(CalculateMassTest, AFruitCountsItsMassOnlyWhileItIsInside) {
  GameObject& fruit = FruitBody(1.2f);
  Settle();
  EXPECT_NEAR(Tally(), 1.2f, 1e-5f);
  EXPECT_NEAR(gm().currentOrder->currentAmmount, 1.2f, 1e-5f);
  MoveTo(fruit, {6, -5, 0});
  Settle(0.1);
  EXPECT_NEAR(Tally(), 0, 1e-5f) << "leaving takes the mass back out";
  MoveTo(fruit, kAbove);
  Settle();
  EXPECT_NEAR(Tally(), 1.2f, 1e-5f) << "in, out and in again counts once";
}

TEST_F(CalculateMassTest, ThePiecesOfACutFruitWeighAsMuchAsTheFruit) {
  struct Case {
    std::string name;
    Vector3 cutAt;  // where the fruit is when it is cut
  };
  // Both cases share one order and the first one's pieces stay in the jar, so the checks compare
  // with amounts taken before the new fruit exists. In the second case the whole is already
  // inside, so its pieces must replace its mass, not add to it.
  for (const Case& c : std::vector<Case>{{"cut above, both halves fall in", kAbove + Vector3{0, 1, 0}},
                                         {"cut lying inside", kIntakeAt}}) {
    SCOPED_TRACE(c.name);
    const float before = Tally();
    const float totalBefore = gm().currentOrder->currentAmmount;
    GameObject& fruit = FruitBody(1.5f, c.cutAt);
    // Without gravity the fruit stays at the height where it is to be cut.
    fruit.GetComponent<Rigidbody2D>()->SetGravityScale(0);
    Settle(0.1);
    const Vector2 p = fruit.transform.position().xy();
    // The line reaches 2 units past the centre each way and crosses its height at x +0.075, so it
    // goes right through the 0.6 square and leaves unequal pieces.
    const auto pieces = Slicer::Cut(*fruit.GetComponent<Sliceable2D>(), p + Vector2{0.05f, -2}, p + Vector2{0.1f, 2});
    ASSERT_EQ(pieces.size(), 2u);
    for (GameObject* piece : pieces) piece->GetComponent<Rigidbody2D>()->SetGravityScale(1);
    Settle(1.5);
    EXPECT_NEAR(gm().currentOrder->currentAmmount - totalBefore, 1.5f, 1e-4f);
    // Three decimals can cost each of the two pieces less than 0.001, hence 2e-3 here against 1e-4
    // for the total.
    EXPECT_NEAR(Tally() - before, 1.5f, 2e-3f) << "the kind's entry keeps each amount to three decimals";
  }
}

TEST_F(CalculateMassTest, AHazardAddsItsDamageByItsMassEachTimeItComesIn) {
  struct Case {
    float mass;
    float added;  // of a damage of 1
  };
  // The expected values fit a straight ramp from 0 at mass 0.1 to 1 at mass 0.5, flat beyond: (0.3
  // - 0.1) / 0.4 = 0.5, and mass 2 still gives 1.
  for (const Case c : {Case{0.1f, 0}, Case{0.3f, 0.5f}, Case{0.5f, 1}, Case{2, 1}}) {
    SCOPED_TRACE(c.mass);
    const float before = gm().currentOrder->hazzards;
    GameObject& bomb = HazardBody(c.mass, 1);
    Settle();
    EXPECT_NEAR(gm().currentOrder->hazzards - before, c.added, 1e-5f);
    if (c.added > 0) {
      EXPECT_GT(meter->negativity, 0) << "the meter recomputed the drink with the hazard in it";
    }
    MoveTo(bomb, {6, -5, 0});
    Settle(0.1);
    EXPECT_NEAR(gm().currentOrder->hazzards - before, c.added, 1e-5f) << "leaving takes no damage back";
    MoveTo(bomb, kAbove);
    Settle();
    EXPECT_NEAR(gm().currentOrder->hazzards - before, 2 * c.added, 1e-5f) << "each entry counts again";
    // Removed so that it does not lie in the jar when the next bomb drops.
    scene().Destroy(bomb);
    Settle(0.1);
  }
}

TEST_F(CalculateMassTest, TheMixerIsEnabledFromATallyOfTwoAndAClosedOrderTakesNothing) {
  GameObject& first = FruitBody(1.2f);
  Settle();
  EXPECT_FALSE(gm().mixer->mixEnabled());
  // At 0.7 aside, the second square falls with a 0.1 gap to the first and still ends at x 1, the
  // trigger's edge.
  FruitBody(1.2f, kAbove + Vector3{0.7f, 0, 0});
  Settle();
  EXPECT_NEAR(gm().currentOrder->currentAmmount, 2.4f, 1e-5f);
  EXPECT_TRUE(gm().mixer->mixEnabled());
  MoveTo(first, {6, -5, 0});
  Settle(0.1);
  EXPECT_FALSE(gm().mixer->mixEnabled()) << "a leave below 2 disables it again";
  MoveTo(first, kAbove);
  Settle();
  EXPECT_TRUE(gm().mixer->mixEnabled());

  gm().Mixing();
  gm().EndOrder();
  // The order stays readable after EndOrder; if the exit still counted, this 2.4 would drop by
  // 1.2.
  const float closed = gm().currentOrder->currentAmmount;
  MoveTo(first, {6, -5, 0});
  Settle(0.1);
  EXPECT_FLOAT_EQ(gm().currentOrder->currentAmmount, closed) << "a closed order ignores what leaves";
}

}  // namespace
}  // namespace jb::test
