#pragma once
// A stepped scene for physics tests: one frame is exactly one fixed step, and helpers to make bodies.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/physics/Rigidbody2D.h"
#include "support/SteppedScene.h"

namespace jb::test {

// Writes every trigger callback its object receives into a shared log, as "enter Box<-Trigger".
class TriggerLog : public ComponentOf<TriggerLog> {
 public:
  explicit TriggerLog(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnTriggerEnter2D(Collider2D& other) override { Write("enter", other); }
  void OnTriggerExit2D(Collider2D& other) override { Write("exit", other); }

 private:
  void Write(const char* what, Collider2D& other) {
    if (log_) log_->push_back(std::string(what) + " " + gameObject().name + "<-" + other.gameObject().name);
  }
  std::vector<std::string>* log_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  void SetUp() override { Physics2D::ResetLayerCollisions(); }
  void TearDown() override { Physics2D::ResetLayerCollisions(); }

  Scene& scene() { return stepped.scene(); }
  PhysicsWorld& world() { return scene().System<PhysicsWorld>(); }
  // n frames of one fixed step each.
  void Steps(int n) { stepped.Step(n, Time::fixedDeltaTime()); }

  GameObject& Object(const std::string& name, Vector2 at, int layer = 0) {
    return scene().Create({.name = name, .position = at, .layer = layer});
  }
  // A static box with no rigid body, solid or a trigger.
  BoxCollider2D& StaticBox(const std::string& name, Vector2 at, Vector2 size, bool trigger = false, int layer = 0) {
    GameObject& o = Object(name, at, layer);
    auto& box = o.AddComponent<BoxCollider2D>();
    box.SetSize(size);
    box.SetIsTrigger(trigger);
    return box;
  }
  // A dynamic circle body.
  Rigidbody2D& Ball(const std::string& name, Vector2 at, float radius = 0.25f, int layer = 0) {
    GameObject& o = Object(name, at, layer);
    auto& rb = o.AddComponent<Rigidbody2D>();
    o.AddComponent<CircleCollider2D>().SetRadius(radius);
    return rb;
  }

  SteppedScene stepped;
  std::vector<std::string> log;
};

}  // namespace jb::test
