#include "PhysicsFixture.h"

namespace jb::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A trigger box at the origin, and a ball falling through it from above.
class TriggerTest : public PhysicsTest {
 protected:
  BoxCollider2D& Trigger(Vector2 at = {0, 0}, Vector2 size = {2, 1}) {
    BoxCollider2D& box = StaticBox("Trigger", at, size, true);
    box.gameObject().AddComponent<TriggerLog>(&log);
    return box;
  }
  Rigidbody2D& LoggedBall(const std::string& name, Vector2 at) {
    Rigidbody2D& rb = Ball(name, at);
    rb.gameObject().AddComponent<TriggerLog>(&log);
    return rb;
  }
};

TEST_F(TriggerTest, ABodyPassingThroughEntersAndExitsOnce) {
  Trigger();
  LoggedBall("Ball", {0, 2});
  Steps(80);
  EXPECT_THAT(log, ElementsAre("enter Trigger<-Ball", "enter Ball<-Trigger", "exit Trigger<-Ball",
                               "exit Ball<-Trigger"));
}

// The rigid body's object hears of its child colliders' triggers, and so does the child.
TEST_F(TriggerTest, TheBodysObjectHearsOfItsChildColliders) {
  Trigger();
  world().SetGravity({0, 0});
  GameObject& fruit = Object("Fruit", {0, 3});
  fruit.AddComponent<Rigidbody2D>().SetVelocity({0, -5});
  fruit.AddComponent<TriggerLog>(&log);
  GameObject& half = scene().Create({.name = "Half", .parent = &fruit});
  half.AddComponent<CircleCollider2D>().SetRadius(0.2f);
  half.AddComponent<TriggerLog>(&log);
  Steps(30);
  EXPECT_THAT(log, ElementsAre("enter Trigger<-Half", "enter Half<-Trigger", "enter Fruit<-Trigger"));
}

TEST_F(TriggerTest, DestroyedInsideTheTriggerExitsExactlyOnce) {
  Trigger();
  world().SetGravity({0, 0});
  Rigidbody2D& ball = LoggedBall("Ball", {0, 0});
  Steps(1);
  ASSERT_THAT(log, ElementsAre("enter Trigger<-Ball", "enter Ball<-Trigger"));
  log.clear();

  scene().Destroy(ball.gameObject());
  Steps(1);
  // The trigger hears of it while the ball can still be looked at; the ball itself hears nothing.
  EXPECT_THAT(log, ElementsAre("exit Trigger<-Ball"));
  Steps(20);
  EXPECT_THAT(log, ElementsAre("exit Trigger<-Ball"));
}

TEST_F(TriggerTest, DeactivatedOrDisabledInsideExitsAtTheNextStepAndEntersAgain) {
  Trigger();
  world().SetGravity({0, 0});
  Rigidbody2D& ball = LoggedBall("Ball", {0, 0});
  Steps(1);
  log.clear();

  ball.gameObject().SetActive(false);
  EXPECT_THAT(log, IsEmpty());  // not from inside SetActive
  Steps(1);
  EXPECT_THAT(log, ElementsAre("exit Trigger<-Ball"));
  log.clear();

  ball.gameObject().SetActive(true);
  Steps(1);
  EXPECT_THAT(log, ElementsAre("enter Trigger<-Ball", "enter Ball<-Trigger"));
  log.clear();

  ball.GetComponent<CircleCollider2D>()->SetEnabled(false);
  Steps(1);
  EXPECT_THAT(log, ElementsAre("exit Trigger<-Ball", "exit Ball<-Trigger"));
}

// A polygon split into several pieces is still one collider: one enter, one exit.
TEST_F(TriggerTest, AManyPiecedPolygonEntersOnce) {
  Trigger({0, 0}, {6, 1});
  world().SetGravity({0, 0});
  GameObject& comb = Object("Comb", {0, 3});
  auto& rb = comb.AddComponent<Rigidbody2D>();
  auto& poly = comb.AddComponent<PolygonCollider2D>();
  poly.SetPoints({{-2, 0}, {2, 0}, {2, 1}, {1.5f, 1}, {1, 0.3f}, {0.5f, 1}, {0, 0.3f}, {-0.5f, 1}, {-1, 0.3f},
                  {-1.5f, 1}, {-2, 1}});
  comb.AddComponent<TriggerLog>(&log);
  ASSERT_GT(poly.shapeCount(), 1);
  rb.SetVelocity({0, -5});
  Steps(60);
  EXPECT_THAT(log, ElementsAre("enter Trigger<-Comb", "enter Comb<-Trigger", "exit Trigger<-Comb",
                               "exit Comb<-Trigger"));
}

// Giving a collider a new outline while inside is not leaving; shrinking it out of the trigger is.
TEST_F(TriggerTest, ReshapingInsideIsNoExitUnlessItLeaves) {
  Trigger();
  world().SetGravity({0, 0});
  GameObject& piece = Object("Piece", {0, 0});
  piece.AddComponent<Rigidbody2D>();
  auto& poly = piece.AddComponent<PolygonCollider2D>();
  piece.AddComponent<TriggerLog>(&log);
  Steps(1);
  log.clear();

  poly.SetPoints({{-0.3f, -0.3f}, {0.3f, -0.3f}, {0, 0.3f}});
  Steps(3);
  EXPECT_THAT(log, IsEmpty());

  poly.SetPoints({{2, 2}, {3, 2}, {3, 3}});  // now entirely above the trigger
  Steps(1);
  EXPECT_THAT(log, ElementsAre("exit Trigger<-Piece", "exit Piece<-Trigger"));
}

TEST_F(TriggerTest, TheLayerMatrixAppliesToTriggers) {
  Trigger();
  Physics2D::IgnoreLayerCollision(0, 7);
  Rigidbody2D& ghost = LoggedBall("Ghost", {0, 2});
  ghost.gameObject().layer = 7;
  Steps(80);
  EXPECT_THAT(log, IsEmpty());
}

// Callbacks may destroy, create and push bodies: all of it happens after the step, never inside Box2D.
class Blender : public ComponentOf<Blender> {
 public:
  Blender(const GameObject* juiceTemplate, int* juiced) : juiceTemplate_(juiceTemplate), juiced_(juiced) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    if (other.gameObject().name != "Fruit") return;
    ++*juiced_;
    scene().Destroy(other.gameObject());
    GameObject& juice = scene().Instantiate(*juiceTemplate_, Vector3{0, 0.2f}, Vector3{});
    juice.GetComponent<Rigidbody2D>()->SetVelocity({0, 8});
    other.attachedRigidbody()->SetVelocity({0, 0});
  }

 private:
  const GameObject* juiceTemplate_;
  int* juiced_;
};

TEST_F(TriggerTest, CallbacksMayDestroyCreateAndPushBodies) {
  GameObject& juice = scene().CreateTemplate({.name = "Juice"});
  juice.AddComponent<Rigidbody2D>();
  juice.AddComponent<CircleCollider2D>().SetRadius(0.1f);
  int juiced = 0;
  BoxCollider2D& bowl = Trigger();
  bowl.gameObject().AddComponent<Blender>(&juice, &juiced);
  for (int i = 0; i < 5; ++i) Ball("Fruit", {static_cast<float>(i) * 0.3f - 0.6f, 1.0f + static_cast<float>(i)});

  Steps(120);
  EXPECT_EQ(juiced, 5);
  EXPECT_EQ(scene().FindObjectsOfType<CircleCollider2D>().size(), 5u);  // the juice drops
  // Every juice drop entered the bowl too, and the fruit that went are gone without a second exit each.
  int exits = 0;
  for (const std::string& line : log) exits += line.rfind("exit Trigger<-Fruit", 0) == 0;
  EXPECT_EQ(exits, 5);
}

// Reloading or closing the scene reports nothing: no exit for the bodies torn down inside the trigger.
TEST(TriggerTeardown, AReloadOrTeardownDeliversNoCallbacks) {
  Physics2D::ResetLayerCollisions();
  std::vector<std::string> log;
  SteppedScene stepped([&log](Scene& scene) {
    GameObject& bowl = scene.Create({.name = "Trigger"});
    auto& box = bowl.AddComponent<BoxCollider2D>();
    box.SetIsTrigger(true);
    bowl.AddComponent<TriggerLog>(&log);
    GameObject& ball = scene.Create({.name = "Ball"});
    ball.AddComponent<Rigidbody2D>().SetGravityScale(0);
    ball.AddComponent<CircleCollider2D>();
    ball.AddComponent<TriggerLog>(&log);
  });
  Scene& scene = stepped.scene();
  scene.Build();
  stepped.Step(1, 0.02);
  ASSERT_THAT(log, ElementsAre("enter Trigger<-Ball", "enter Ball<-Trigger"));

  log.clear();
  scene.Reload();
  stepped.Step(1, 0.02);  // torn down at the end of this frame, built again
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(scene.System<PhysicsWorld>().pendingTriggerEvents(), 0);
  stepped.Step(1, 0.02);
  EXPECT_THAT(log, ElementsAre("enter Trigger<-Ball", "enter Ball<-Trigger"));  // the new scene's own

  log.clear();
  scene.Teardown();
  EXPECT_THAT(log, IsEmpty());
  EXPECT_EQ(scene.System<PhysicsWorld>().bodyCount(), 0);
}

}  // namespace
}  // namespace jb::test
