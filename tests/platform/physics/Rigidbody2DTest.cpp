#include <cmath>

#include "PhysicsFixture.h"

namespace jb::test {
namespace {

// The first thing to know: a body falls under gravity onto a static collider and rests there, and its
// object's transform follows it.
TEST_F(PhysicsTest, BoxFallsOntoTheGroundAndRests) {
  StaticBox("Ground", {0, 0}, {20, 1});
  GameObject& crate = Object("Crate", {0, 4});
  auto& rb = crate.AddComponent<Rigidbody2D>();
  crate.AddComponent<BoxCollider2D>();  // 1 x 1

  Steps(100);

  EXPECT_NEAR(rb.position().y, 1.0f, 0.03f);  // half the ground plus half the crate
  EXPECT_NEAR(rb.velocity().y, 0.0f, 0.05f);
  EXPECT_FLOAT_EQ(crate.transform.position().y, rb.position().y);
  EXPECT_EQ(world().bodyCount(), 2);
}

struct ForceCase {
  const char* name;
  ForceMode2D mode;
  float velocityBeforeStep;
  float velocityAfterStep;
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

// A 2 kg body with a collider far heavier by area: the mass set is the one that counts.
TEST_P(ForceModes, VelocityChangeFollowsTheMode) {
  const ForceCase& c = GetParam();
  scene().System<PhysicsWorld>().SetGravity({0, 0});
  GameObject& o = Object("Body", {0, 0});
  auto& rb = o.AddComponent<Rigidbody2D>();
  o.AddComponent<BoxCollider2D>().SetSize({3, 3});
  rb.SetMass(2);

  rb.AddForce({10, 0}, c.mode);
  EXPECT_NEAR(rb.velocity().x, c.velocityBeforeStep, 1e-5f);
  Steps(1);
  EXPECT_NEAR(rb.velocity().x, c.velocityAfterStep, 1e-5f);
  Steps(1);  // a force lasts one step only
  EXPECT_NEAR(rb.velocity().x, c.velocityAfterStep, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody2D, ForceModes,
                         ::testing::Values(ForceCase{"Force", ForceMode2D::Force, 0.0f, 0.1f},
                                           ForceCase{"Impulse", ForceMode2D::Impulse, 5.0f, 5.0f}),
                         [](const auto& p) { return std::string(p.param.name); });

// A disc of 2 kg and radius 0.5 has an inertia of 0.25 about its centre, whatever its shape would weigh.
TEST_F(PhysicsTest, TorqueUsesTheInertiaOfTheSetMassInDegrees) {
  world().SetGravity({0, 0});
  Rigidbody2D& rb = Ball("Disc", {0, 0}, 0.5f);
  rb.SetMass(2);

  rb.AddTorque(0.25f, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.angularVelocity(), kRad2Deg, 1e-3f);  // 1 rad/s

  rb.SetAngularVelocity(0);
  rb.AddTorque(0.25f, ForceMode2D::Force);
  Steps(1);
  EXPECT_NEAR(rb.angularVelocity(), 0.02f * kRad2Deg, 1e-3f);
}

TEST_F(PhysicsTest, MassIsKeptWhenShapesChangeAndBadMassIsRefused) {
  world().SetGravity({0, 0});
  GameObject& o = Object("Body", {0, 0});
  auto& rb = o.AddComponent<Rigidbody2D>();
  rb.SetMass(2);
  auto& box = o.AddComponent<BoxCollider2D>();  // added after the mass was set
  box.SetSize({4, 4});
  {
    LogCapture capture;
    rb.SetMass(-1);
    EXPECT_TRUE(capture.Contains("mass"));
  }
  EXPECT_FLOAT_EQ(rb.mass(), 2);
  rb.AddForce({2, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);
}

struct GravityCase {
  float gravityScale;
  float velocityAfterOneSecond;
};

class GravityScales : public PhysicsTest, public ::testing::WithParamInterface<GravityCase> {};

TEST_P(GravityScales, FreeFallOverOneSecond) {
  Rigidbody2D& rb = Ball("Apple", {0, 0});
  rb.SetGravityScale(GetParam().gravityScale);
  stepped.RunFor(1.0);  // frames of 1/60 s: 50 fixed steps
  EXPECT_NEAR(rb.velocity().y, GetParam().velocityAfterOneSecond, 1e-3f);
  // Half g t squared, give or take the integrator's one step.
  EXPECT_NEAR(rb.position().y, GetParam().velocityAfterOneSecond / 2, 0.11f * std::fabs(GetParam().gravityScale));
  EXPECT_EQ(rb.gameObject().transform.position().y, rb.position().y);
}

INSTANTIATE_TEST_SUITE_P(Rigidbody2D, GravityScales,
                         ::testing::Values(GravityCase{1.0f, -9.81f}, GravityCase{0.5f, -4.905f},
                                           GravityCase{0.0f, 0.0f}));

TEST_F(PhysicsTest, GravityIsSettableAndWakesSleepingBodies) {
  StaticBox("Ground", {0, 0}, {20, 1});
  Rigidbody2D& rb = Ball("Apple", {0, 1});
  Steps(150);  // long enough to fall asleep on the ground
  world().SetGravity({0, 9.81f});
  Steps(25);
  EXPECT_GT(rb.position().y, 2.0f);
  EXPECT_EQ(world().gravity(), (Vector2{0, 9.81f}));
}

TEST_F(PhysicsTest, TimeScaleZeroHoldsEverything) {
  Rigidbody2D& rb = Ball("Apple", {0, 5});
  rb.SetVelocity({1, 2});
  rb.SetAngularVelocity(90);
  Steps(3);
  const Vector2 at = rb.position();
  const float angle = rb.gameObject().transform.eulerAngles().z;

  Time::SetTimeScale(0);
  stepped.RunFor(2.0);
  EXPECT_EQ(rb.position(), at);
  EXPECT_EQ(rb.gameObject().transform.position().xy(), at);
  EXPECT_EQ(rb.gameObject().transform.eulerAngles().z, angle);
  EXPECT_NEAR(rb.velocity().x, 1.0f, 1e-5f);

  Time::SetTimeScale(1);
  Steps(1);
  EXPECT_NE(rb.position(), at);
}

TEST_F(PhysicsTest, RotationIsWrittenBackInDegrees) {
  world().SetGravity({0, 0});
  GameObject& o = Object("Spinner", {1, 2});
  o.transform.localPosition.z = 3;  // depth for drawing stays as it is
  auto& rb = o.AddComponent<Rigidbody2D>();
  o.AddComponent<BoxCollider2D>();
  rb.SetAngularVelocity(90);
  Steps(50);
  EXPECT_NEAR(rb.rotation(), 90.0f, 0.01f);
  EXPECT_NEAR(o.transform.eulerAngles().z, 90.0f, 0.01f);
  EXPECT_NEAR(rb.angularVelocity(), 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(o.transform.position().z, 3);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsTheBody) {
  Rigidbody2D& rb = Ball("Apple", {0, 0});
  Steps(5);
  const Vector2 v = rb.velocity();
  rb.gameObject().transform.SetPosition({10, 10, 0});
  rb.gameObject().transform.SetEulerAngles({0, 0, 45});
  Steps(1);
  EXPECT_NEAR(rb.position().x, 10.0f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 10.0f + (v.y - 9.81f * 0.02f) * 0.02f, 1e-4f);  // kept falling from there
  EXPECT_NEAR(rb.rotation(), 45.0f, 1e-3f);
}

TEST_F(PhysicsTest, KinematicBodiesFollowTheirTransformAndTheirVelocity) {
  GameObject& o = Object("Paddle", {0, 0});
  auto& rb = o.AddComponent<Rigidbody2D>();
  rb.SetBodyType(RigidbodyType2D::Kinematic);
  o.AddComponent<BoxCollider2D>();
  EXPECT_TRUE(rb.isKinematic());
  Steps(10);
  EXPECT_EQ(rb.position(), (Vector2{0, 0}));  // no gravity on a kinematic body

  o.transform.localPosition = {3, 1, 0};
  Steps(1);
  EXPECT_EQ(rb.position(), (Vector2{3, 1}));

  rb.SetVelocity({1, 0});
  Steps(50);
  EXPECT_NEAR(o.transform.position().x, 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, MovePositionArrivesInOneStepAndKeepsTheVelocity) {
  Rigidbody2D& rb = Ball("Apple", {0, 0});
  rb.SetIsKinematic(true);
  rb.MovePosition({1, 1});
  EXPECT_EQ(rb.position(), (Vector2{0, 0}));  // not before the step
  Steps(1);
  EXPECT_NEAR(rb.position().x, 1.0f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 1.0f, 1e-4f);
  EXPECT_EQ(rb.velocity(), (Vector2{0, 0}));

  rb.SetIsKinematic(false);
  rb.MovePosition({2, 1});
  Steps(1);
  EXPECT_NEAR(rb.position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(rb.position().y, 1.0f, 1e-4f);  // gravity does not pull it off the path

  // Farther than the simulation can sweep in one step: it is placed there all the same.
  rb.MovePosition({2, 10});
  Steps(1);
  EXPECT_NEAR(rb.position().y, 10.0f, 1e-4f);
}

TEST_F(PhysicsTest, DeactivatingTheObjectStopsTheBody) {
  Rigidbody2D& rb = Ball("Apple", {0, 0});
  Steps(5);
  const Vector2 at = rb.position();
  rb.gameObject().SetActive(false);
  Steps(20);
  EXPECT_EQ(rb.position(), at);
  EXPECT_EQ(Physics2D::OverlapPoint(at), nullptr);

  rb.gameObject().SetActive(true);
  EXPECT_NE(Physics2D::OverlapPoint(at), nullptr);
  Steps(1);
  EXPECT_LT(rb.position().y, at.y);

  rb.SetSimulated(false);
  const Vector2 held = rb.position();
  Steps(5);
  EXPECT_EQ(rb.position(), held);
}

TEST_F(PhysicsTest, DestroyingTheBodyLeavesItsCollidersStatic) {
  GameObject& o = Object("Crate", {0, 3});
  auto& rb = o.AddComponent<Rigidbody2D>();
  auto& box = o.AddComponent<BoxCollider2D>();
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  scene().Destroy(rb);
  Steps(1);  // still falls in this frame's step; the component goes at the end of it
  const float y = o.transform.position().y;
  Steps(10);
  EXPECT_EQ(box.attachedRigidbody(), nullptr);
  EXPECT_EQ(o.transform.position().y, y);  // it no longer falls
  EXPECT_EQ(Physics2D::OverlapPoint({0, y}), &box);
}

// A collider on a child rides on the parent's body, at its place and with its scale.
TEST_F(PhysicsTest, ChildCollidersRideOnTheParentsBody) {
  world().SetGravity({0, 0});
  GameObject& fruit = Object("Fruit", {0, 0});
  auto& rb = fruit.AddComponent<Rigidbody2D>();
  GameObject& part = scene().Create({.name = "Part", .parent = &fruit, .position = {2, 0}, .scale = {2, 1, 1}});
  auto& box = part.AddComponent<BoxCollider2D>();
  EXPECT_EQ(box.attachedRigidbody(), &rb);
  EXPECT_EQ(world().bodyCount(), 1);
  EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), &box);  // scaled to 2 x 1
  EXPECT_EQ(Physics2D::OverlapPoint({2, 0.6f}), nullptr);

  rb.SetVelocity({0, 1});
  Steps(50);
  EXPECT_NEAR(part.transform.position().y, 1.0f, 1e-3f);
  EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 1.0f}), &box);
}

TEST_F(PhysicsTest, ScaleChangesReshapeTheCollider) {
  BoxCollider2D& box = StaticBox("Board", {0, 0}, {1, 1});
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}), nullptr);
  box.gameObject().transform.localScale = {3, 1, 1};
  EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}), &box);
  const Rect b = box.bounds();
  EXPECT_NEAR(b.width, 3.0f, 1e-5f);
  EXPECT_NEAR(b.x, -1.5f, 1e-5f);
}

// Templates never simulate; each copy gets a body of its own with the template's settings.
TEST_F(PhysicsTest, CopiesOfATemplateGetTheirOwnBodies) {
  world().SetGravity({0, 0});
  GameObject& fruit = scene().CreateTemplate({.name = "Fruit"});
  auto& rb = fruit.AddComponent<Rigidbody2D>();
  rb.SetMass(3);
  rb.SetGravityScale(0.5f);
  auto& circle = fruit.AddComponent<CircleCollider2D>();
  circle.SetRadius(0.4f);
  circle.SetBounciness(0.3f);
  EXPECT_EQ(world().bodyCount(), 0);

  GameObject& a = scene().Instantiate(fruit, Vector3{0, 0}, Vector3{});
  GameObject& b = scene().Instantiate(fruit, Vector3{5, 0}, Vector3{});
  EXPECT_EQ(world().bodyCount(), 2);
  auto* ra = a.GetComponent<Rigidbody2D>();
  auto* rbB = b.GetComponent<Rigidbody2D>();
  EXPECT_FLOAT_EQ(rbB->mass(), 3);
  EXPECT_FLOAT_EQ(rbB->gravityScale(), 0.5f);
  EXPECT_FLOAT_EQ(b.GetComponent<CircleCollider2D>()->radius(), 0.4f);
  EXPECT_FLOAT_EQ(b.GetComponent<CircleCollider2D>()->bounciness(), 0.3f);
  EXPECT_EQ(b.GetComponent<CircleCollider2D>()->attachedRigidbody(), rbB);

  ra->AddForce({3, 0}, ForceMode2D::Impulse);
  Steps(50);
  EXPECT_NEAR(a.transform.position().x, 1.0f, 1e-3f);
  EXPECT_NEAR(b.transform.position().x, 5.0f, 1e-6f);

  // A copy of a live, moving object moves off on its own body.
  GameObject& c = scene().Instantiate(a);
  EXPECT_EQ(world().bodyCount(), 3);
  EXPECT_NEAR(c.GetComponent<Rigidbody2D>()->velocity().x, 1.0f, 1e-5f);
  scene().Destroy(a);
  Steps(50);
  EXPECT_NEAR(c.transform.position().x, 2.0f, 1e-3f);
  EXPECT_EQ(world().bodyCount(), 2);
}

}  // namespace
}  // namespace jb::test
