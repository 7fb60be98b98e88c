// A piece that lands on the blender's rim never stays there: it slides off, into the jar or out of it, within
// a second.

#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "scene/GameScene.h"
#include "scene/ReturningPlayerScene.h"

namespace jb::test {
namespace {

TEST(BlenderRim, APieceLandingOnItSlidesOffWithinASecond) {
  for (float side : {-1.0f, 1.0f}) {
    for (float offset : {-0.03f, 0.03f}) {
      ReturningPlayerScene game({.day = 4, .money = 50, .fruit = 200, .giftDue = false});
      Scene& scene = game.world.scene();
      GameObject* wallPtr = nullptr;
      for (Collider2D* collider : scene.FindObjectsOfType<Collider2D>()) {
        GameObject& obj = collider->gameObject();
        if (obj.name == "JarWall" && (obj.transform.position().x - 1.6f) * side > 0) wallPtr = &obj;
      }
      ASSERT_NE(wallPtr, nullptr);
      GameObject& wall = *wallPtr;
      const Vector3 top = wall.transform.position() + Vector3{offset, 1.35f + 0.2f, 0};
      GameObject& piece = scene.Create({.name = "Piece", .position = top, .layer = kLayerThrown});
      piece.AddComponent<Rigidbody2D>();
      piece.AddComponent<BoxCollider2D>().SetSize({0.4f, 0.4f});
      game.Run(1.0);
      const Vector3 at = piece.transform.position();
      const bool onTheRim = std::abs(at.x - wall.transform.position().x) < 0.25f && at.y > top.y - 0.4f;
      EXPECT_FALSE(onTheRim) << "side " << side << ", offset " << offset << ": still at " << at.x << ", " << at.y;
    }
  }
}

}  // namespace
}  // namespace jb::test
