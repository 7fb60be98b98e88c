/*
 * Builds small scenes of boxes and balls to check which collider a point query answers with, and
 * how the layer matrix decides what collides. The point queries run without gravity and never step
 * the world, so their answers rest on placement, layer, trigger flag and creation order. The
 * matrix tests first check the static functions alone, then step falling balls to see the effect
 * on contacts. The matrix belongs to Physics2D and not to a scene, so a change to it outlives the
 * call that made it until it is set back or reset.
 */
#include "PhysicsFixture.h"

namespace jb::test {
namespace {

// Layers used below: 0 the floor, 2 the blender's trigger, 5 fruit.
class QueryTest : public PhysicsTest {
 protected:
  void SetUp() override {
    PhysicsTest::SetUp();
    world().SetGravity({0, 0});
    // Creation order is part of the data: later colliders win where they overlap. The floor covers
    // x -5 to 5 and y -0.5 to 0.5, the blender x 2 to 4 and y -2 to 2.
    StaticBox("Floor", {0, 0}, {10, 1}, false, 0);
    StaticBox("Blender", {3, 0}, {2, 4}, true, 2);  // a trigger over the floor's right end
    Ball("Fruit", {-3, 0}, 0.5f, 5);                // a body lying in the floor's left end
  }
};

struct PointCase {
  const char* what;
  Vector2 point;
  uint32_t mask;
  bool includeTriggers;
  const char* expected;  // "" for none
};

class OverlapPoints : public QueryTest, public ::testing::WithParamInterface<PointCase> {};

TEST_P(OverlapPoints, AnswersTheNewestColliderThatPassesTheFilters) {
  const PointCase& c = GetParam();
  // A null hit becomes an empty name below, so the cases without a hit compare like the others.
  Collider2D* hit = Physics2D::OverlapPoint(c.point, c.mask, c.includeTriggers);
  EXPECT_EQ(hit ? hit->gameObject().name : std::string(), c.expected) << c.what;
}

// Height picks the overlap: at {3, 1.5} the point is above the floor's top of 0.5, so the blender
// alone covers it, while at {3, 0} both do and the filters decide.
INSTANTIATE_TEST_SUITE_P(
    Physics2D, OverlapPoints,
    ::testing::Values(
        PointCase{"empty space", {0, 5}, Physics2D::kAllLayers, true, ""},
        PointCase{"floor alone", {0, 0}, Physics2D::kAllLayers, false, "Floor"},
        PointCase{"fruit over floor: the newer", {-3, 0}, Physics2D::kAllLayers, false, "Fruit"},
        PointCase{"fruit masked out", {-3, 0}, Physics2D::LayerMask(0), false, "Floor"},
        PointCase{"floor masked out", {0, 0}, Physics2D::LayerMask(2, 5), true, ""},
        PointCase{"trigger ignored by default", {3, 1.5f}, Physics2D::kAllLayers, false, ""},
        PointCase{"trigger when asked", {3, 1.5f}, Physics2D::kAllLayers, true, "Blender"},
        PointCase{"trigger over floor when asked", {3, 0}, Physics2D::kAllLayers, true, "Blender"},
        PointCase{"trigger over floor not asked", {3, 0}, Physics2D::kAllLayers, false, "Floor"},
        PointCase{"trigger asked but masked", {3, 0}, Physics2D::LayerMask(0, 5), true, "Floor"},
        PointCase{"just outside the fruit", {-3.55f, 0.6f}, Physics2D::kAllLayers, false, ""}));

TEST_F(QueryTest, OverlapPointAllListsNewestFirst) {
  std::vector<std::string> names;
  for (Collider2D* c : Physics2D::OverlapPointAll({3, 0}, Physics2D::kAllLayers, true))
    names.push_back(c->gameObject().name);
  EXPECT_THAT(names, ::testing::ElementsAre("Blender", "Floor"));
  EXPECT_TRUE(Physics2D::OverlapPointAll({0, 9}).empty());
}

TEST_F(QueryTest, FollowsTransformsMovedByCode) {
  GameObject* floor = scene().Find("Floor");
  // No step runs between this write and the queries, so they must pick up the new transform
  // themselves.
  floor->transform.localPosition = {0, 10, 0};
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 10}), floor->GetComponent<Collider2D>());
  EXPECT_TRUE(floor->GetComponent<Collider2D>()->OverlapPoint({0, 10}));
}

TEST(Physics2DWithoutScene, AnswersNothing) {
  // A scene left current by another test would make the null answer below meaningless, so the test
  // stops here.
  ASSERT_EQ(Scene::Current(), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
}

TEST(LayerMatrix, IsSymmetricAndMasksAreBitsOfLayers) {
  Physics2D::ResetLayerCollisions();
  Physics2D::IgnoreLayerCollision(3, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 3));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 3));
  Physics2D::IgnoreLayerCollision(9, 3, false);
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 9));

  // Layer n is bit n: layers 1 and 3 give 2 + 8 = 10.
  EXPECT_EQ(Physics2D::LayerMask(1, 3), 0b1010u);
  EXPECT_EQ(Physics2D::LayerMask(31), 0x80000000u);
  LogCapture capture;
  // 32 and -1 lie outside 0 to 31; each adds a warning and no bit, leaving layer 2 alone. The bad
  // layer 40 below makes the third warning.
  EXPECT_EQ(Physics2D::LayerMask(2, 32, -1), 0b100u);
  Physics2D::IgnoreLayerCollision(40, 1);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 3);
}

// Two apples over one floor: the one on a layer that ignores the floor's falls through it.
TEST_F(PhysicsTest, AnIgnoredLayerFallsThroughTheFloor) {
  constexpr int kGhosts = 8;
  Physics2D::IgnoreLayerCollision(0, kGhosts);
  StaticBox("Floor", {0, 0}, {20, 1});
  Rigidbody2D& lands = Ball("Lands", {-2, 3});
  Rigidbody2D& falls = Ball("Falls", {2, 3}, 0.25f, kGhosts);
  Steps(100);
  EXPECT_NEAR(lands.position().y, 0.75f, 0.03f);
  EXPECT_LT(falls.position().y, -5.0f);
}

// Changing the matrix, or an object's layer, acts on bodies already resting on each other.
TEST_F(PhysicsTest, MatrixAndLayerChangesActOnRestingBodies) {
  StaticBox("Floor", {0, 0}, {20, 1});
  Rigidbody2D& a = Ball("A", {-2, 1});
  Rigidbody2D& b = Ball("B", {2, 1});
  Steps(100);
  ASSERT_NEAR(a.position().y, 0.75f, 0.03f);

  // Both balls and the floor share layer 0, so ignoring that layer against itself drops both.
  Physics2D::IgnoreLayerCollision(0, 0);
  Steps(40);
  EXPECT_LT(a.position().y, -1.0f);
  EXPECT_LT(b.position().y, -1.0f);

  Physics2D::ResetLayerCollisions();
  StaticBox("Low", {0, -30}, {20, 1});
  Steps(200);
  ASSERT_NEAR(b.position().y, -29.25f, 0.03f);
  // No object is on layer 4 yet, so it is the layer change on the next line that drops B. A stays
  // on layer 0 as the control.
  Physics2D::IgnoreLayerCollision(0, 4);
  b.gameObject().layer = 4;
  Steps(40);
  EXPECT_LT(b.position().y, -31.0f);
  EXPECT_NEAR(a.position().y, -29.25f, 0.03f);
}

}  // namespace
}  // namespace jb::test
