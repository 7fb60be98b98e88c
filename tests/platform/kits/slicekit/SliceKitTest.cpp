// The slicing kit on a stepped scene with real bodies: the outline geometry, a cut and its pieces, the
// pieces' pictures, and the swipe tracker driven through the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/device/Input.h"
#include "platform/kits/slicekit/PolygonCut.h"
#include "platform/kits/slicekit/SliceParticles.h"
#include "platform/kits/slicekit/Sliceable2D.h"
#include "platform/kits/slicekit/SlicedSpriteRenderer.h"
#include "platform/kits/slicekit/Slicer.h"
#include "platform/kits/slicekit/SwipeTracker.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/ConvexDecomposition.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Trail.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/SteppedScene.h"

namespace jb::test {
namespace {

using Outline = std::vector<Vector2>;

// Counter-clockwise from the bottom left. The argument is half the side, so Square(0.5f) has an
// area of 1 and an area of its piece is also its share.
Outline Square(float half) { return {{-half, -half}, {half, -half}, {half, half}, {-half, half}}; }
// The radius reaches to the corners. Starting at 22.5 degrees puts flat sides at the top, bottom,
// left and right, at 0.924 of the radius, so a level line through the middle meets two sides and
// no corner.
Outline Octagon(float radius) {
  Outline o;
  for (int i = 0; i < 8; ++i) {
    const float a = (22.5f + 45.0f * static_cast<float>(i)) * kDeg2Rad;
    o.push_back({radius * std::cos(a), radius * std::sin(a)});
  }
  return o;
}

// What the cuts reported: how often, and the pieces with their motion at that moment.
struct CutLog {
  int calls = 0;
  // These references turn empty once a piece is destroyed, so a test can ask later whether a piece
  // has been cut again.
  std::vector<Ref<GameObject>> pieces;
  // Motion is stored during the report, because a later frame may change what the bodies say.
  std::vector<Vector2> velocities;
  std::vector<float> spins;
};

// Registers a handler on its object's sliceable when it awakes (its copies on pieces do the same).
class CutRecorder : public ComponentOf<CutRecorder> {
 public:
  // Set by Whole after AddComponent returns and carried over to the pieces' copies, so one log
  // gathers the cuts of a whole and of its pieces. While null, a report is ignored.
  CutLog* log = nullptr;
  // The sliceable must be on the object before this component is added, or no handler is
  // registered. The handler reads log only when a cut happens, so it may still be null here.
  void Awake() override {
    if (auto* s = GetComponent<Sliceable2D>())
      s->AddSliceResultHandler(*this, [this](const SliceResult& r) {
        if (!log) return;
        ++log->calls;
        // Each piece is expected to have a body by the time the cut is reported; a piece without
        // one would crash here.
        for (GameObject* p : r.pieces) {
          log->pieces.emplace_back(p);
          log->velocities.push_back(p->GetComponent<Rigidbody2D>()->velocity());
          log->spins.push_back(p->GetComponent<Rigidbody2D>()->angularVelocity());
        }
      });
  }
};

// Wholes hang under a holder that is not at the origin, so local and world positions differ
// throughout: a whole at local (0, 0) has its centre at world (0.25, -0.5), and cut lines are
// given in world units.
class SliceKit : public ::testing::Test {
 protected:
  void SetUp() override {
    scene().Create({.name = "Main Camera"}).AddComponent<Camera>();  // one unit is 100 px; (540, 960) is (0, 0)
    holder = &scene().Create({.name = "Spawner", .position = {0.25f, -0.5f, 0}});
    stepped.Step();
  }
  // Pointer state is shared by the whole process, so a button left down by one test would still be
  // down in the next.
  void TearDown() override { Input::Reset(); }

  Scene& scene() { return stepped.scene(); }

  // With gravity off a whole stays where it is put unless a test gives it a velocity, so the
  // numbers hold however many frames pass. The order of the last two components matters: the
  // recorder looks for the sliceable when it awakes.
  GameObject& Whole(const Outline& outline, Vector3 at = {}, float angle = 0, float mass = 2) {
    GameObject& o = scene().Create({.name = "Whole", .parent = holder, .position = at, .eulerAngles = {0, 0, angle}});
    auto& body = o.AddComponent<Rigidbody2D>();
    body.SetMass(mass);
    body.SetGravityScale(0);
    o.AddComponent<PolygonCollider2D>().SetPoints(outline);
    o.AddComponent<Sliceable2D>();
    o.AddComponent<CutRecorder>().log = &log;
    return o;
  }

  // World units to screen pixels, y upwards: (-4, -0.3) becomes (140, 930).
  static Vector2 Screen(Vector2 world) { return {540 + world.x * 100, 960 + world.y * 100}; }
  // The primary pointer at a world point for one frame.
  void Pointer(Vector2 world, bool down) {
    // Both are set before the step, so the frame sees the new place together with the new button
    // state.
    Input::SetPointerPosition(Screen(world));
    Input::SetPointerButton(0, down);
    stepped.Step();
  }
  // A swipe through the world points, one per frame, lifted after the last.
  void Swipe(const std::vector<Vector2>& points) {
    // The last point gets two frames, one with the pointer down and one lifting it at the same
    // place, so the release adds no movement of its own.
    for (Vector2 p : points) Pointer(p, true);
    Pointer(points.back(), false);
  }
  int Sliceables() { return static_cast<int>(scene().FindObjectsOfType<Sliceable2D>().size()); }
  // Makes a new tracker on each call, so a test calls it once and keeps the reference if it needs
  // one.
  SwipeTracker& tracker() { return scene().Create({.name = "Swipe"}).AddComponent<SwipeTracker>(); }

  CutLog log;  // declared before the scene: the recorders write to it until the scene is gone
  SteppedScene stepped;
  GameObject* holder = nullptr;
};

// ---- geometry ---------------------------------------------------------------------------------------------

TEST(PolygonCut, SplitsAConvexOutlineIntoTwoConvexPartsThatAddUp) {
  struct Case {
    std::string name;
    Outline outline;
    Vector2 a, b;
    // The area expected to the left when looking from a to b. Square(1) cut upwards at x = 0.5
    // leaves 1.5 x 2 = 3 there.
    float leftArea;
  };
  // The diagonal runs exactly through two corners, where a careless split would double or lose a
  // point. The clockwise square must give the same left part as the other one: the side depends on
  // the line's direction, not on the outline's.
  const std::vector<Case> cases = {
      {"square, vertical", Square(1), {0.5f, -5}, {0.5f, 5}, 3.0f},
      {"square, corner to corner", Square(1), {-1, -1}, {1, 1}, 2.0f},
      {"square, clockwise outline", {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}}, {0.5f, -5}, {0.5f, 5}, 3.0f},
      {"octagon, through the middle", Octagon(1), {-3, 0.001f}, {3, 0.001f}, PolygonCut::Area(Octagon(1)) / 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Outline left, right;
    PolygonCut::SplitByLine(c.outline, c.a, c.b, left, right);
    ASSERT_FALSE(left.empty());
    ASSERT_FALSE(right.empty());
    EXPECT_NEAR(PolygonCut::Area(left) + PolygonCut::Area(right), PolygonCut::Area(c.outline), 1e-4f);
    // The octagon's line lies 0.001 above the middle, where the outline is about 1.85 wide, so the
    // left part is some 0.00185 under one half. The tolerance leaves just enough room for that.
    EXPECT_NEAR(PolygonCut::Area(left), c.leftArea, 2e-3f);
    EXPECT_TRUE(ConvexDecomposition::IsConvex(left));
    EXPECT_TRUE(ConvexDecomposition::IsConvex(right));
  }
  Outline left, right;
  // The whole square lies left of the upward line at x = 3, so its four corners go to that side
  // unchanged and the other side stays empty.
  PolygonCut::SplitByLine(Square(1), {3, -5}, {3, 5}, left, right);
  EXPECT_EQ(left.size(), 4u) << "a line beside the outline leaves it whole on one side";
  EXPECT_TRUE(right.empty());
}

TEST(PolygonCut, CrossingsOfASegmentAreOrderedAlongIt) {
  // Crossings are fractions of the way along the segment. It is 6 long from x = -3, and the sides
  // at x = -1 and x = 1 are met after 2 and 4 units.
  const std::vector<float> through = PolygonCut::Crossings(Square(1), {-3, 0.2f}, {3, 0.2f});
  ASSERT_EQ(through.size(), 2u);
  EXPECT_NEAR(through[0], 2.0f / 6, 1e-5f);
  EXPECT_NEAR(through[1], 4.0f / 6, 1e-5f);
  // Only the segment counts, not the endless line through it: this one would cross both sides if
  // prolonged.
  EXPECT_EQ(PolygonCut::Crossings(Square(1), {-0.5f, 0}, {0.5f, 0}).size(), 0u) << "inside all along";
  EXPECT_EQ(PolygonCut::Crossings(Square(1), {-3, 2}, {3, 2}).size(), 0u) << "passing by";
  EXPECT_TRUE(PolygonCut::Contains(Octagon(1), {0.3f, 0.3f}));
  // This point is within the octagon's bounding box, whose sides are at 0.924, but beyond its
  // slanted corner side.
  EXPECT_FALSE(PolygonCut::Contains(Octagon(1), {0.9f, 0.9f}));
}

// ---- the cut ----------------------------------------------------------------------------------------------

TEST_F(SliceKit, ACutReplacesTheWholeByPiecesThatShareItsAreaMassPlaceAndMotion) {
  struct Case {
    std::string name;
    Outline outline;
    Vector2 from, to;  // world
    // A negative value means the share is not checked for that case.
    float firstShare;  // of the piece left of from -> to
  };
  const Vector3 at{1, 2, 0};  // world: the holder is at (0.25, -0.5)
  const Vector2 centre = Vector2{1.25f, 1.5f};
  // The square's line runs 0.25 right of its centre, which puts 0.75 of a side one unit long to
  // the left.
  const std::vector<Case> cases = {
      {"square off-centre", Square(0.5f), centre + Vector2{0.25f, -3}, centre + Vector2{0.25f, 3}, 0.75f},
      {"octagon across", Octagon(0.6f), centre + Vector2{-3, 0}, centre + Vector2{3, 0}, 0.5f},
      {"octagon near its edge", Octagon(0.6f), centre + Vector2{-3, -0.4f}, centre + Vector2{3, -0.4f}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject& whole = Whole(c.outline, at, 0, 3);
    whole.transform.localScale = {1, 1, 1};
    auto& body = *whole.GetComponent<Rigidbody2D>();
    body.SetVelocity({1.5f, -2});
    body.SetAngularVelocity(40);
    stepped.Step();  // the body has moved: the cut takes its place from the simulation
    const Vector3 place = whole.transform.localPosition;
    const float wholeArea = PolygonCut::Area(whole.GetComponent<Sliceable2D>()->LocalOutline());
    // How far the body has travelled in the frame above. Both ends of the cut are shifted by it,
    // so the line meets the outline where the case says although the whole has moved on.
    const Vector2 worldOffset = whole.transform.position().xy() - (centre);
    // Cleared for each case, as the log is shared by all wholes and would still hold the pieces of
    // the case before.
    log = {};
    CutLog& recorder = log;
    Ref<GameObject> wholeRef(whole);

    const std::vector<GameObject*> pieces = Slicer::Cut(*whole.GetComponent<Sliceable2D>(), c.from + worldOffset,
                                                        c.to + worldOffset);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(recorder.calls, 1) << "one report per cut";
    ASSERT_EQ(recorder.pieces.size(), 2u);
    // The whole is only marked here and goes at the end of the frame, so its transform can still
    // be compared with the pieces' below.
    EXPECT_TRUE(whole.isDestroying());
    float areas = 0, masses = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
      GameObject& p = *pieces[i];
      EXPECT_EQ(recorder.pieces[i].get(), &p);
      EXPECT_EQ(p.parent(), holder);
      // Pieces take the whole's own place rather than one at their own middle. Their outlines thus
      // stay in the whole's local space and the areas can be compared directly.
      EXPECT_EQ(p.transform.localPosition, place);
      EXPECT_EQ(p.transform.localEulerAngles, whole.transform.localEulerAngles);
      EXPECT_EQ(p.transform.localScale, whole.transform.localScale);
      EXPECT_NEAR(recorder.velocities[i].x, 1.5f, 1e-4f);
      EXPECT_NEAR(recorder.velocities[i].y, -2, 1e-4f);
      EXPECT_NEAR(recorder.spins[i], 40, 1e-3f);
      const Outline outline = p.GetComponent<Sliceable2D>()->LocalOutline();
      EXPECT_TRUE(ConvexDecomposition::IsConvex(outline));
      EXPECT_GE(p.GetComponent<PolygonCollider2D>()->shapeCount(), 1) << "the simulation holds the piece's outline";
      const float area = PolygonCut::Area(outline);
      const float mass = p.GetComponent<Rigidbody2D>()->mass();
      // For the off-centre square, mass 3 splits into 3 * 0.75 = 2.25 and 3 * 0.25 = 0.75.
      EXPECT_NEAR(mass, 3 * area / wholeArea, 1e-4f) << "mass by share of the area";
      EXPECT_EQ(p.GetComponent<Sliceable2D>()->sliceResultHandlerCount(), 1)
          << "only the piece's own recorder, registered when it awoke";
      areas += area;
      masses += mass;
    }
    EXPECT_NEAR(areas, wholeArea, 1e-4f);
    EXPECT_NEAR(masses, 3, 1e-4f);
    if (c.firstShare > 0) {
      // The body has also turned slightly in that one frame. A line passing the centre at the same
      // distance still gives nearly the same share, well within the tolerance.
      const float first = PolygonCut::Area(pieces[0]->GetComponent<Sliceable2D>()->LocalOutline());
      EXPECT_NEAR(first / wholeArea, c.firstShare, 1e-3f) << "the first piece lies left of the cut's direction";
    }
    stepped.Step();
    EXPECT_FALSE(wholeRef) << "the whole is gone at the end of the frame";
    // Destruction waits for the end of the frame, so another step is needed before the next whole
    // is put in the same place.
    for (GameObject* p : pieces) scene().Destroy(*p);
    stepped.Step();
  }
}

TEST_F(SliceKit, ATurnedWholeIsCutAlongTheWorldLine) {
  GameObject& whole = Whole(Square(0.5f), {0, 0, 0}, 90);  // world centre (0.25, -0.5), turned a quarter
  const auto pieces = Slicer::Cut(*whole.GetComponent<Sliceable2D>(), {0.5f, -3}, {0.5f, 3});
  ASSERT_EQ(pieces.size(), 2u);
  // The line passes 0.25 right of the centre and 0.25 short of the right edge at x = 0.75, so the
  // smaller piece is 0.25 wide and 1 high. Taking the smaller of the two keeps the check free of
  // the order of the pieces.
  const float a0 = PolygonCut::Area(pieces[0]->GetComponent<Sliceable2D>()->LocalOutline());
  const float a1 = PolygonCut::Area(pieces[1]->GetComponent<Sliceable2D>()->LocalOutline());
  EXPECT_NEAR(std::min(a0, a1), 0.25f, 1e-4f) << "x = 0.5 in the world is a quarter of the way from the right edge";
}

TEST_F(SliceKit, WithoutMassRecalculationEveryPieceKeepsTheWholeMass) {
  GameObject& whole = Whole(Square(0.5f), {}, 0, 2);
  // Has to be set before the cut, since the masses are given out during it. Two halves of a mass
  // of 2 then weigh 2 each, 4 together.
  whole.GetComponent<Sliceable2D>()->recalculateMass = false;
  for (GameObject* p : Slicer::Cut(*whole.GetComponent<Sliceable2D>(), {-3, -0.6f}, {3, -0.4f}))
    EXPECT_FLOAT_EQ(p->GetComponent<Rigidbody2D>()->mass(), 2);
}

TEST_F(SliceKit, AGrazeOrALineBesideTheOutlineCutsNothing) {
  GameObject& whole = Whole(Square(0.5f));
  auto& s = *whole.GetComponent<Sliceable2D>();
  EXPECT_TRUE(Slicer::Cut(s, {5, -3}, {5, 3}).empty());
  // The square's lower side is at y = -1, so only a strip 0.005 high would come off. The cut is
  // refused as a whole: no piece, no report, and the whole can still be cut.
  EXPECT_TRUE(Slicer::Cut(s, {-3, -0.995f}, {3, -0.995f}).empty()) << "a sliver of half a percent";
  EXPECT_FALSE(whole.isDestroying());
  EXPECT_EQ(log.calls, 0);
}

TEST_F(SliceKit, ACircleIsCutAsAPolygonAndItsPiecesGetPolygonColliders) {
  // Built by hand because Whole would add a polygon collider, and here the outline must come from
  // the circle.
  GameObject& o = scene().Create({.name = "Ball", .parent = holder});
  o.AddComponent<Rigidbody2D>().SetGravityScale(0);
  auto& circle = o.AddComponent<CircleCollider2D>();
  circle.SetRadius(0.5f);
  circle.SetIsTrigger(true);
  o.AddComponent<Sliceable2D>();
  const auto pieces = Slicer::Cut(*o.GetComponent<Sliceable2D>(), {-3, -0.5f}, {3, -0.5f});
  ASSERT_EQ(pieces.size(), 2u);
  float area = 0;
  for (GameObject* p : pieces) {
    auto* poly = p->GetComponent<PolygonCollider2D>();
    ASSERT_NE(poly, nullptr);
    EXPECT_TRUE(poly->isTrigger()) << "the replacement keeps the collider's settings";
    // Until the end of the frame a piece has both colliders, with the copied circle switched off
    // so that it does not count beside the polygon. After the step below it is gone.
    EXPECT_FALSE(p->GetComponent<CircleCollider2D>()->enabled());
    area += PolygonCut::Area(p->GetComponent<Sliceable2D>()->LocalOutline());
  }
  // The full circle has an area of pi * 0.5 * 0.5, about 0.785. A polygon only comes near that,
  // hence the wide tolerance.
  EXPECT_NEAR(area, kPi * 0.25f, 0.03f);
  stepped.Step();
  for (GameObject* p : pieces) EXPECT_EQ(p->GetComponent<CircleCollider2D>(), nullptr);
}

TEST_F(SliceKit, APieceShowsTheWholeSpriteClippedToItsOutline) {
  struct Case {
    std::string name;
    Vector3 spriteAt;
    float spriteScale;
  };
  // A 200 x 100 px picture at 100 px per unit: 2 x 1 units about its pivot, on the object or on a child.
  for (const Case& c : std::vector<Case>{{"on the object", {}, 1}, {"on a moved, scaled child", {1, 0, 0}, 2}}) {
    SCOPED_TRACE(c.name);
    GameObject& whole = Whole(Square(0.5f));
    // Without a child the sprite goes on the whole itself, so the same checks cover both layouts.
    GameObject* art = &whole;
    if (c.spriteScale != 1 || c.spriteAt.x != 0) {
      art = &scene().Create({.name = "Art", .parent = &whole, .position = c.spriteAt, .scale = {c.spriteScale, c.spriteScale, 1}});
    }
    PixelImage pixels;
    pixels.width = 200;
    pixels.height = 100;
    pixels.pixels.assign(200 * 100, 0xff8800ffu);
    auto& sprite = art->AddComponent<SpriteRenderer>();
    sprite.sprite.texture = Texture::FromPixels(pixels);
    sprite.color = {1, 0.5f, 0.5f, 1};
    // An unusual order and colour, so that a piece left at default values would be noticed.
    sprite.sortingOrder = 7;

    // World x = 0.25 is the middle of the square, so each piece is a rectangle with four corners.
    const auto pieces = Slicer::Cut(*whole.GetComponent<Sliceable2D>(), {0.25f, -3}, {0.25f, 3});
    ASSERT_EQ(pieces.size(), 2u);
    for (GameObject* p : pieces) {
      auto* sliced = p->GetComponent<SlicedSpriteRenderer>();
      ASSERT_NE(sliced, nullptr);
      EXPECT_EQ(sliced->sortingOrder, 7);
      EXPECT_EQ(sliced->color, sprite.color);
      // The copied sprite renderer is still there but switched off; otherwise the full picture
      // would be drawn over the clipped one.
      EXPECT_FALSE(p->GetComponentInChildren<SpriteRenderer>(true)->enabled());
      EXPECT_EQ(sliced->outline().size(), 4u);
      // The sprite's corners in the piece's space: bottom left is uv (0, 1), top right (1, 0).
      const Vector2 half = Vector2{1, 0.5f} * c.spriteScale;
      const Vector2 mid = c.spriteAt.xy();
      // These corners may lie outside the piece: the mapping covers the whole picture, and only
      // the outline clips it. On the moved child the picture is 4 x 2 units about (1, 0), so (-1,
      // -1) maps to (0, 1) and (3, 1) to (1, 0).
      const Vector2 bl = sliced->UvAt(mid - half), tr = sliced->UvAt(mid + half);
      EXPECT_NEAR(bl.x, 0, 1e-5f);
      EXPECT_NEAR(bl.y, 1, 1e-5f);
      EXPECT_NEAR(tr.x, 1, 1e-5f);
      EXPECT_NEAR(tr.y, 0, 1e-5f);
    }
    // A piece cut again keeps the same picture mapping.
    const Vector2 probe{0.3f, 0.1f};
    const Vector2 before = pieces[0]->GetComponent<SlicedSpriteRenderer>()->UvAt(probe);
    // Cuts the first piece nearly level through its middle. Its parts stay in the same local
    // space, so one probe point must give the same uv before and after.
    const auto again = Slicer::Cut(*pieces[0]->GetComponent<Sliceable2D>(), {-3, -0.5f}, {3, -0.49f});
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0]->GetComponent<SlicedSpriteRenderer>()->UvAt(probe), before);
    stepped.Step();
    // Every piece left over has a sliceable, so this clears the scene for the next case. The step
    // before it has already removed the objects that were cut.
    for (auto* p : scene().FindObjectsOfType<Sliceable2D>()) scene().Destroy(p->gameObject());
    stepped.Step();
  }
}

TEST_F(SliceKit, EachPieceShowsItsCutFaceAlongTheCutToItsDepth) {
  // One flat colour is enough, because the checks look at shapes and uv values and not at drawn
  // pixels.
  auto picture = [](int w, int h) {
    PixelImage pixels;
    pixels.width = w;
    pixels.height = h;
    pixels.pixels.assign(static_cast<size_t>(w * h), 0xffcc66ffu);
    return Texture::FromPixels(pixels);
  };
  GameObject& whole = Whole(Square(0.5f));  // world centre (0.25, -0.5)
  whole.AddComponent<SpriteRenderer>().sprite.texture = picture(100, 100);
  Sliceable2D& sliceable = *whole.GetComponent<Sliceable2D>();
  // Picture and depth are read when the cut is made, so they are set before it. The pieces carry
  // them on, which the second cut below relies on.
  sliceable.cutFace.texture = picture(160, 40);
  sliceable.cutFaceDepth = 0.2f;

  // Upright at local x 0.1: the left piece is 0.6 wide, the right one 0.4.
  const auto pieces = Slicer::Cut(sliceable, {0.35f, -3}, {0.35f, 3});
  ASSERT_EQ(pieces.size(), 2u);
  for (GameObject* p : pieces) {
    const auto& faces = p->GetComponent<SlicedSpriteRenderer>()->cutFaces();
    ASSERT_EQ(faces.size(), 1u);
    const auto& face = faces[0];
    EXPECT_NEAR(PolygonCut::Area(face.band), 0.2f, 1e-5f) << "the full height of the cut, 0.2 deep";
    // The left piece reaches from -0.5 to 0.1 with its middle at -0.2, the right one from 0.1 to
    // 0.5 with its middle at 0.3, so comparing with the cut at 0.1 tells them apart.
    const bool left = PolygonCut::Centroid(p->GetComponent<Sliceable2D>()->LocalOutline()).x < 0.1f;
    EXPECT_NEAR(face.inward.x, left ? -1 : 1, 1e-5f) << "the face looks into its own piece";
    for (size_t i = 0; i < face.band.size(); ++i) {
      // The distance from the cut into the piece: 0 on the cut itself and 0.2 at the far edge of
      // the band. Divided by the depth it gives the v coordinate, from 0 to 1.
      const float in = Vector2::Dot(face.band[i] - face.origin, face.inward);
      EXPECT_GE(in, -1e-5f);
      EXPECT_LE(in, 0.2f + 1e-5f);
      EXPECT_NEAR(face.uv[i].y, in / 0.2f, 1e-5f) << "the picture's top edge lies on the cut";
      EXPECT_GE(face.uv[i].x, -1e-5f);
      EXPECT_LE(face.uv[i].x, 1 + 1e-5f);
    }
    EXPECT_FALSE(face.triangles.empty());
  }

  // The right piece cut across: each part keeps its share of the first face and gets a face of the new cut.
  GameObject* right = PolygonCut::Centroid(pieces[0]->GetComponent<Sliceable2D>()->LocalOutline()).x > 0.1f
                          ? pieces[0] : pieces[1];
  // The right piece is divided into parts 0.7 and 0.3 high. Their shares of the first face are 0.7
  // * 0.2 = 0.14 and 0.3 * 0.2 = 0.06, together the 0.2 it had before.
  const auto again = Slicer::Cut(*right->GetComponent<Sliceable2D>(), {-3, -0.3f}, {3, -0.3f});  // local y 0.2
  ASSERT_EQ(again.size(), 2u);
  float firstFaceArea = 0;
  for (GameObject* p : again) {
    // A new face is added after the inherited ones, so index 0 is the share of the first cut and
    // index 1 the face of this one.
    const auto& faces = p->GetComponent<SlicedSpriteRenderer>()->cutFaces();
    ASSERT_EQ(faces.size(), 2u);
    firstFaceArea += PolygonCut::Area(faces[0].band);
    EXPECT_NEAR(PolygonCut::Area(faces[1].band), 0.4f * 0.2f, 1e-5f) << "the new cut runs the piece's width";
  }
  EXPECT_NEAR(firstFaceArea, 0.2f, 1e-5f) << "the first face is shared out, not doubled";

  // A whole without a cut-face picture shows none.
  GameObject& plain = Whole(Square(0.5f), {3, 0, 0});
  plain.AddComponent<SpriteRenderer>().sprite.texture = picture(100, 100);
  const auto plainPieces = Slicer::Cut(*plain.GetComponent<Sliceable2D>(), {3.25f, -3}, {3.25f, 3});
  ASSERT_EQ(plainPieces.size(), 2u);
  for (GameObject* p : plainPieces) EXPECT_TRUE(p->GetComponent<SlicedSpriteRenderer>()->cutFaces().empty());
}

TEST_F(SliceKit, APieceIsDrawnWithItsOwnPartOfThePicture) {
  OffscreenDisplay display;  // 540 x 960: half a logical pixel, 50 pixels per world unit
  // Four quadrants: red over green on the left, blue over yellow on the right; 2 x 1 units.
  PixelImage pixels;
  pixels.width = 200;
  pixels.height = 100;
  // Pixels are added row by row from the top, so y below 50 is the upper half. Each value holds
  // red, green, blue and alpha from the highest byte down.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      pixels.pixels.push_back(x < 100 ? (y < 50 ? 0xff0000ffu : 0x00ff00ffu) : (y < 50 ? 0x0000ffffu : 0xffff00ffu));
  GameObject& whole = Whole({{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {-1, 0.5f}}, {-0.25f, 0.5f, 0});  // world (0, 0)
  whole.AddComponent<SpriteRenderer>().sprite.texture = Texture::FromPixels(pixels);
  const auto pieces = Slicer::Cut(*whole.GetComponent<Sliceable2D>(), {0, -3}, {0, 3});
  ASSERT_EQ(pieces.size(), 2u);
  // The left piece has no point with x above 0, so a first point beyond 0 marks the right piece.
  // Otherwise the second is taken, which is the one right of an upward cut.
  GameObject& right = pieces[0]->GetComponent<Sliceable2D>()->LocalOutline()[0].x > 0 ? *pieces[0] : *pieces[1];
  // Stopped first, so that the unit added below is the only distance between the halves.
  right.GetComponent<Rigidbody2D>()->SetVelocity({0, 0});
  right.transform.localPosition.x += 1;  // the right half moves a unit away
  stepped.Step();
  RenderSystem& render = scene().System<RenderSystem>();
  render.DrawFrame();
  const PixelImage frame = render.ReadFrame();
  // Turns a world point into a pixel of the frame, which is half the logical size and counts rows
  // from the top, hence the flip of y. World (-0.5, 0.25) is pixel (245, 467).
  auto at = [&](Vector2 world) {
    return frame.GetPixel(static_cast<int>((540 + world.x * 100) / 2), static_cast<int>((1920 - (960 + world.y * 100)) / 2));
  };
  EXPECT_TRUE(Near(at({-0.5f, 0.25f}), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(at({-0.5f, -0.25f}), {0, 1, 0, 1}));
  // The left half still covers x from -1 to 0 and the moved one x from 1 to 2, so 0.5 is in the
  // gap and 2.2 is past the end.
  EXPECT_TRUE(Near(at({0.5f, 0}), render.clearColor)) << "nothing between the halves";
  EXPECT_TRUE(Near(at({1.5f, 0.25f}), {0, 0, 1, 1}));
  EXPECT_TRUE(Near(at({1.5f, -0.25f}), {1, 1, 0, 1}));
  EXPECT_TRUE(Near(at({2.2f, 0}), render.clearColor)) << "the piece ends at its outline";
}

TEST_F(SliceKit, TheWholeBurstsWhereItIsCutUnlessItsParticlesAreOff) {
  GameObject& whole = Whole(Square(0.5f));
  whole.AddComponent<SliceParticles>().count = 6;
  GameObject& quiet = Whole(Square(0.5f), {3, 0, 0});
  quiet.AddComponent<SliceParticles>().SetEnabled(false);
  // Both wholes are cut the same way, so the component being switched off is what makes the
  // difference.
  Slicer::Cut(*whole.GetComponent<Sliceable2D>(), {0.25f, -3}, {0.25f, 3});
  Slicer::Cut(*quiet.GetComponent<Sliceable2D>(), {3.25f, -3}, {3.25f, 3});
  GameObject* burst = scene().Find("SliceBurst");
  ASSERT_NE(burst, nullptr);
  EXPECT_EQ(scene().FindObjectsOfType<ParticleSystem>().size(), 1u) << "the switched-off one plays nothing";
  // The line crosses the square from y = -1 to y = 0 at x = 0.25, and the middle of that stretch
  // is (0.25, -0.5). The burst is an object of its own, as the whole does not last beyond this
  // frame.
  EXPECT_NEAR(burst->transform.position().x, 0.25f, 1e-4f);
  EXPECT_NEAR(burst->transform.position().y, -0.5f, 1e-4f) << "the middle of the cut";
  stepped.Step();
  EXPECT_EQ(burst->GetComponent<ParticleSystem>()->particleCount(), 6);
  // Held as a reference that empties itself, because a plain pointer would dangle once the burst
  // has gone.
  Ref<GameObject> ref(burst);
  stepped.RunFor(1.0);
  EXPECT_FALSE(ref) << "the burst removes itself once its particles are gone";
}

// ---- the swipe --------------------------------------------------------------------------------------------

TEST_F(SliceKit, AFastSwipeGivenAsTwoFarApartSamplesStillCuts) {
  GameObject& tracker = scene().Create({.name = "Swipe"});
  auto& swipe = tracker.AddComponent<SwipeTracker>();
  GameObject& whole = Whole(Square(0.5f));  // world centre (0.25, -0.5)
  (void)whole;
  CutLog& recorder = log;
  // The square reaches from x = -0.25 to 0.75 and neither sample is near it, so the cut can only
  // come from the line drawn between the two.
  Swipe({{-4, -0.3f}, {4, -0.3f}});
  EXPECT_EQ(recorder.calls, 1);
  EXPECT_EQ(swipe.cutCount(), 1);
  ASSERT_EQ(recorder.pieces.size(), 2u);
  const float a = PolygonCut::Area(recorder.pieces[0]->GetComponent<Sliceable2D>()->LocalOutline());
  const float b = PolygonCut::Area(recorder.pieces[1]->GetComponent<Sliceable2D>()->LocalOutline());
  // The square spans y from -1 to 0, so a level cut at -0.3 leaves 0.7 below and 0.3 above.
  EXPECT_NEAR(std::max(a, b), 0.7f, 1e-4f) << "cut along the swipe's line, 0.2 above the centre";
  ASSERT_TRUE(swipe.trail);
  EXPECT_GE(swipe.trail->pointCount(), 2) << "the trail follows the swipe";
}

// Easy slicing: a tap on a fruit cuts it across its centre; a short drag cuts it through the centre along the
// drag; neither does anything without the setting, nor when it begins off the fruit, nor twice with a real cut.
TEST_F(SliceKit, EasySlicingCutsATappedOrShortlyDraggedObjectThroughItsCentre) {
  struct Case {
    const char* what;
    bool easy;
    std::vector<Vector2> path;  // world points, one a frame; the square's centre is (0.25, -0.5)
    int cuts;
    bool vertical;  // the cut's line: across (horizontal) or up and down
  };
  const Case cases[] = {
      {"a tap", true, {{0.3f, -0.4f}}, 1, false},
      {"a short drag upwards", true, {{0.3f, -0.4f}, {0.3f, -0.25f}, {0.3f, -0.1f}}, 1, true},
      {"a tap without the setting", false, {{0.3f, -0.4f}}, 0, false},
      {"a tap beside the object", true, {{2.0f, 2.0f}}, 0, false},
      {"a long drag that was no swipe through it", true, {{0.3f, -0.4f}, {0.3f, 1.5f}, {0.3f, 2.5f}}, 0, false},
      {"a real swipe, cut once", true, {{-4, -0.3f}, {4, -0.3f}}, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    log = {};
    SwipeTracker& swipe = tracker();
    swipe.easySlicing = c.easy;
    GameObject& whole = Whole(Square(0.5f));
    Swipe(c.path);
    EXPECT_EQ(log.calls, c.cuts);
    if (c.cuts == 1 && std::string(c.what) != "a real swipe, cut once") {
      ASSERT_EQ(log.pieces.size(), 2u);
      const auto bounds = [](const Ref<GameObject>& piece) {
        float lowX = 1e9f, highX = -1e9f, lowY = 1e9f, highY = -1e9f;
        for (Vector2 p : piece->GetComponent<Sliceable2D>()->LocalOutline()) {
          lowX = std::min(lowX, p.x), highX = std::max(highX, p.x);
          lowY = std::min(lowY, p.y), highY = std::max(highY, p.y);
        }
        return std::pair{highX - lowX, highY - lowY};
      };
      const auto [width, height] = bounds(log.pieces[0]);
      // Through the centre: two halves, each half as wide (a vertical cut) or half as tall (across).
      EXPECT_NEAR(c.vertical ? width : height, 0.5f, 1e-3f);
      EXPECT_NEAR(c.vertical ? height : width, 1.0f, 1e-3f);
    }
    if (c.cuts == 0) scene().Destroy(whole);
    for (const Ref<GameObject>& piece : log.pieces)
      if (piece) scene().Destroy(*piece);
    scene().Destroy(swipe.gameObject());
    stepped.Step();
  }
}

TEST_F(SliceKit, TheTrailTakesEverySmallMoveOfTheFingerInItsOwnFrame) {
  SwipeTracker& swipe = tracker();
  // One pixel a frame: below both the cut's sampling step and the trail's own default spacing.
  Pointer({0, 0}, true);
  ASSERT_TRUE(swipe.trail);
  // Counted after the touch has begun, so the loop measures what each move adds and does not
  // depend on how many points a new trail starts with.
  int points = swipe.trail->pointCount();
  for (int frame = 1; frame <= 5; ++frame) {
    Pointer({0.01f * static_cast<float>(frame), 0}, true);
    EXPECT_EQ(swipe.trail->pointCount(), points + 1) << "frame " << frame << ": the head moved with the finger";
    points = swipe.trail->pointCount();
  }
  // The same place as in the last round of the loop, with the pointer still down.
  Pointer({0.05f, 0}, true);
  EXPECT_EQ(swipe.trail->pointCount(), points) << "a finger at rest adds nothing";
  Pointer({0.05f, 0}, false);
}

TEST_F(SliceKit, ASlowSwipeCutsWhenItLeavesAndPiecesOfItAreCutAgainOnlyByALaterSwipe) {
  tracker();
  GameObject& whole = Whole(Square(0.5f));
  (void)whole;
  CutLog& recorder = log;
  std::vector<Vector2> path;
  // A slanted path that enters the square by its left side at x = -0.25 and leaves by its right
  // side at x = 0.75, in steps small enough to put several samples inside.
  for (float x = -1.0f; x <= 1.5f; x += 0.1f) path.push_back({x, -0.5f + 0.3f * x});
  // Stops before the last point, which is used for the release after the loop.
  for (size_t i = 0; i + 1 < path.size(); ++i) {
    Pointer(path[i], true);
    // The side is at 0.75. Repeated adding of 0.1f is not exact, so the limit is set slightly
    // lower to keep rounding from deciding the check.
    if (path[i].x < 0.74f) {
      EXPECT_EQ(recorder.calls, 0) << "not cut before the path has left, at x " << path[i].x;
    }
  }
  Pointer(path.back(), false);
  EXPECT_EQ(recorder.calls, 1);
  ASSERT_EQ(recorder.pieces.size(), 2u);
  // These pieces are still sliceable (nothing switched them off): one later swipe cuts each piece it crosses.
  Ref<GameObject> piece = recorder.pieces[0];
  // The first cut rises from y = -0.575 to -0.275 across the square, so a level line at -0.45
  // crosses it and runs through both pieces.
  Swipe({{-4, -0.45f}, {4, -0.45f}});
  EXPECT_FALSE(piece) << "a piece crossed by a later swipe is cut";
  // Both pieces were cut in two. Had the swipe also cut its own new parts, there would be more
  // than four.
  EXPECT_EQ(Sliceables(), 4);
}

TEST_F(SliceKit, SwipesThatDoNotCrossTheWholeOutlineCutNothing) {
  struct Case {
    std::string name;
    std::vector<Vector2> path;
    // Runs once the tracker exists and before the swipe begins. An empty function means the case
    // needs nothing prepared.
    std::function<void(Scene&)> before;
  };
  const std::vector<Case> cases = {
      {"passes by", {{-4, 1}, {4, 1}}, {}},
      {"starts inside and leaves", {{0.25f, -0.5f}, {0.3f, -0.4f}, {4, 0}}, {}},
      {"comes in and is lifted inside", {{-4, -0.5f}, {-1, -0.5f}, {0.3f, -0.5f}}, {}},
      {"comes in and goes back out the same way", {{-1, -0.5f}, {0, -0.5f}, {-1, -0.5f}}, {}},
      {"while a popup holds the game", {{-4, -0.3f}, {4, -0.3f}}, [](Scene&) { Time::SetTimeScale(0); }},
      {"begins over the interface",
       {{-4, -0.3f}, {4, -0.3f}},
       [](Scene& s) {
         GameObject& canvas = s.Create({.name = "CanvasUI"});
         canvas.AddComponent<RectTransform>();
         canvas.AddComponent<Canvas>();
         GameObject& panel = s.Create({.name = "Panel", .parent = &canvas});
         auto& rt = panel.AddComponent<RectTransform>();
         // With both anchors in the bottom left corner, the position is counted in pixels from
         // there, which is what Screen returns.
         rt.anchorMin = rt.anchorMax = {0, 0};
         // The panel is put where the swipe starts, at (140, 930), and is far too small to reach
         // its end. Where the touch begins is thus what decides, not where it goes.
         rt.anchoredPosition = Screen({-4, -0.3f});
         rt.sizeDelta = {60, 60};
         panel.AddComponent<Image>();
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new tracker for each case, so that no half-finished swipe is carried into the next one.
    GameObject& t = scene().Create({.name = "Swipe"});
    t.AddComponent<SwipeTracker>();
    if (c.before) c.before(scene());
    log = {};
    GameObject& whole = Whole(Square(0.5f));
    Swipe(c.path);
    EXPECT_EQ(log.calls, 0);
    EXPECT_FALSE(whole.isDestroying());
    // The time scale is global. Left at 0 it would keep the later cases from cutting for the wrong
    // reason.
    Time::SetTimeScale(1);
    scene().Destroy(whole);
    scene().Destroy(t);
    // Only one of the cases makes a canvas, and left in place it could catch the first touch of a
    // later case.
    if (GameObject* canvas = scene().Find("CanvasUI")) scene().Destroy(*canvas);
    stepped.Step();
  }
}

TEST_F(SliceKit, AfterAPauseOnlyANewTouchStartsASwipe) {
  tracker();
  GameObject& whole = Whole(Square(0.5f));
  // Stopped before the pointer goes down, so the touch begins while the game is held.
  Time::SetTimeScale(0);
  Pointer({-4, -0.3f}, true);
  Time::SetTimeScale(1);
  // This move runs right across the square with time going again. A tracker that took up a touch
  // halfway would cut here.
  Pointer({4, -0.3f}, true);  // still the touch that began during the pause
  Pointer({4, -0.3f}, false);
  EXPECT_EQ(log.calls, 0);
  EXPECT_FALSE(whole.isDestroying());
  // The pointer was lifted above, so this is a new touch. The same path now cuts, which shows that
  // the whole could have been cut all along.
  Swipe({{-4, -0.3f}, {4, -0.3f}});
  EXPECT_EQ(log.calls, 1);
}

}  // namespace
}  // namespace jb::test
