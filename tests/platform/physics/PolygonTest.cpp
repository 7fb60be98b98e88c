/*
 * Checks how outlines become physics polygons, first through ConvexDecomposition on plain point
 * lists, then through PolygonCollider2D on bodies in a stepped scene. The generators at the top
 * build the outlines, and two geometric helpers give answers worked out without the physics
 * engine. The parameterised suite checks the pieces of each outline, while the fixture tests
 * compare a live collider with those helpers and replace its points after it has been
 * instantiated. Nothing here steps the scene, so the overlap queries must already see the shapes
 * made by SetPoints.
 */
#include <cmath>

#include "PhysicsFixture.h"
#include "platform/physics/ConvexDecomposition.h"

namespace jb::test {
namespace {

// The angle grows with i from (radius, 0), so the points run counter-clockwise.
std::vector<Vector2> RegularPolygon(int n, float radius) {
  std::vector<Vector2> out;
  for (int i = 0; i < n; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(n);
    out.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return out;
}

// A six-pointed star of 12 points: concave, more than one physics polygon can hold.
std::vector<Vector2> Star() {
  std::vector<Vector2> out;
  for (int i = 0; i < 12; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / 12;
    // Neighbouring tips are 60 degrees apart, so the line between them passes 2 * cos(30°) = 1.73
    // from the centre. An inner point at radius 1 lies well inside that line, which makes each odd
    // corner concave.
    const float r = i % 2 == 0 ? 2.0f : 1.0f;
    out.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return out;
}

// Counts the edges crossed by a ray going right from p; an odd count means inside. It works for
// either winding and for concave outlines.
bool InsideOutline(const std::vector<Vector2>& poly, Vector2 p) {
  bool inside = false;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    // The y test runs first and rejects horizontal edges, so the division after it never has a
    // zero divisor.
    if ((poly[i].y > p.y) != (poly[j].y > p.y) &&
        p.x < (poly[j].x - poly[i].x) * (p.y - poly[i].y) / (poly[j].y - poly[i].y) + poly[i].x)
      inside = !inside;
  }
  return inside;
}

// Takes the nearest point on each edge, with t clamped so that it stays between the ends.
// Neighbouring points must differ, because a zero-length edge would divide by zero.
float DistanceToOutline(const std::vector<Vector2>& poly, Vector2 p) {
  float best = 1e30f;
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2 a = poly[j], b = poly[i];
    const float t = Clamp01(Vector2::Dot(p - a, b - a) / (b - a).sqrMagnitude());
    best = std::min(best, Vector2::Distance(p, a + (b - a) * t));
  }
  return best;
}

struct OutlineCase {
  const char* name;
  std::vector<Vector2> outline;
  size_t minPieces, maxPieces;
};

class Decompositions : public ::testing::TestWithParam<OutlineCase> {};

// Every piece is convex, small enough, counter-clockwise, and together they cover the outline's area.
TEST_P(Decompositions, PiecesAreConvexSmallAndCoverTheOutline) {
  const OutlineCase& c = GetParam();
  const auto pieces = ConvexDecomposition::Split(c.outline);
  EXPECT_GE(pieces.size(), c.minPieces);
  EXPECT_LE(pieces.size(), c.maxPieces);
  float area = 0;
  for (const auto& piece : pieces) {
    EXPECT_LE(piece.size(), 8u);
    EXPECT_TRUE(ConvexDecomposition::IsConvex(piece));
    // A positive signed area means counter-clockwise winding, so the clockwise star must come out
    // turned round.
    EXPECT_GT(ConvexDecomposition::SignedArea(piece), 0);
    area += ConvexDecomposition::SignedArea(piece);
  }
  // The outline may be clockwise and have a negative area, hence the fabs.
  EXPECT_NEAR(area, std::fabs(ConvexDecomposition::SignedArea(ConvexDecomposition::Clean(c.outline))), 1e-3f);
}

std::vector<Vector2> Reversed(std::vector<Vector2> v) {
  std::reverse(v.begin(), v.end());
  return v;
}

// A cut between two corners adds two corners in total: a 12-gon becomes two pieces sharing 14
// corners, which fits the limit of 8 each. The L has one concave corner, so one cut is enough. The
// last outline reduces to a 2 by 2 square.
INSTANTIATE_TEST_SUITE_P(
    ConvexDecomposition, Decompositions,
    ::testing::Values(
        OutlineCase{"Square", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, 1},
        OutlineCase{"Octagon", RegularPolygon(8, 1), 1, 1},
        OutlineCase{"TwelveGon", RegularPolygon(12, 1), 2, 2},
        OutlineCase{"FortyGon", RegularPolygon(40, 1), 6, 8},
        OutlineCase{"Star", Star(), 2, 8},
        OutlineCase{"StarClockwise", Reversed(Star()), 2, 8},
        OutlineCase{"LShape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}, 2, 2},
        OutlineCase{"RepeatsAndCollinear", {{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}}, 1, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ConvexDecomposition, OutlinesWithoutAreaGiveNoPiece) {
  // In turn: no points, too few points, all points on one line, and a coordinate that is not a
  // number.
  EXPECT_TRUE(ConvexDecomposition::Split({}).empty());
  EXPECT_TRUE(ConvexDecomposition::Split({{0, 0}, {1, 1}}).empty());
  EXPECT_TRUE(ConvexDecomposition::Split({{0, 0}, {1, 1}, {2, 2}, {3, 3}}).empty());
  EXPECT_TRUE(ConvexDecomposition::Split({{0, 0}, {1, 0}, {NAN, 1}}).empty());
}

// A 12-point outline on a rotated, scaled object: split into pieces, it still answers points like the outline.
TEST_F(PhysicsTest, ATwelvePointPolygonIsSplitAndOverlapsLikeItsOutline) {
  world().SetGravity({0, 0});
  GameObject& o = scene().Create({.name = "Star", .position = {1, -1}, .eulerAngles = {0, 0, 30}, .scale = {1.5f, 1.5f, 1}});
  o.AddComponent<Rigidbody2D>();
  auto& poly = o.AddComponent<PolygonCollider2D>();
  poly.SetPoints(Star());
  EXPECT_GE(poly.shapeCount(), 2);
  EXPECT_EQ(poly.points().size(), 12u);

  int checked = 0;
  for (float x = -2.5f; x <= 2.5f; x += 0.1f)
    for (float y = -2.5f; y <= 2.5f; y += 0.1f) {
      const Vector2 local{x, y};
      if (DistanceToOutline(Star(), local) < 0.02f) continue;  // too close to call
      const Vector2 world = o.transform.TransformPoint(local).xy();
      ASSERT_EQ(poly.OverlapPoint(world), InsideOutline(Star(), local)) << "at local " << x << ", " << y;
      // The star is the only collider in the scene, so the world query must find it exactly where
      // the outline contains the point.
      ASSERT_EQ(Physics2D::OverlapPoint(world) == &poly, InsideOutline(Star(), local));
      ++checked;
    }
  // The grid has about 51 x 51 = 2600 points; this makes sure the skip near the edges leaves most
  // of them tested.
  EXPECT_GT(checked, 2000);
}

// A cut piece is a copy of the whole fruit that then gets its own outline; its mass stays as set.
TEST_F(PhysicsTest, APieceGetsItsOwnOutlineAtRunTime) {
  world().SetGravity({0, 0});
  GameObject& fruit = scene().CreateTemplate({.name = "Fruit"});
  fruit.AddComponent<Rigidbody2D>().SetMass(0.5f);
  fruit.AddComponent<PolygonCollider2D>().SetPoints(RegularPolygon(16, 1));

  GameObject& piece = scene().Instantiate(fruit, Vector3{0, 0}, Vector3{});
  auto& poly = *piece.GetComponent<PolygonCollider2D>();
  EXPECT_EQ(poly.points().size(), 16u);
  EXPECT_TRUE(poly.OverlapPoint({-0.5f, 0}));

  poly.SetPoints({{0, -1}, {1, 0}, {0, 1}});  // the right half's wedge
  EXPECT_FALSE(poly.OverlapPoint({-0.5f, 0}));
  EXPECT_TRUE(poly.OverlapPoint({0.3f, 0}));
  EXPECT_EQ(poly.shapeCount(), 1);
  auto& rb = *piece.GetComponent<Rigidbody2D>();
  rb.AddForce({1, 0}, ForceMode2D::Impulse);
  // An impulse of 1 on a mass of 0.5 gives a speed of 2; a mass recomputed from the new outline
  // would change it.
  EXPECT_NEAR(rb.velocity().x, 2.0f, 1e-5f);

  LogCapture capture;
  poly.SetPoints({{0, 0}, {1, 1}});
  // The wedge's shape must go too, rather than stay behind when the new points are unusable.
  EXPECT_EQ(poly.shapeCount(), 0);
  EXPECT_TRUE(capture.Contains("no area"));
}

}  // namespace
}  // namespace jb::test
