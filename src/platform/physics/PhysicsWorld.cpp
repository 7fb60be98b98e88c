#include "platform/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <map>

#include "platform/core/Time.h"
#include "platform/physics/Collider2D.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody2D.h"

namespace jb {
namespace {

Collider2D* ColliderOf(b2Fixture* fixture) {
  return reinterpret_cast<Collider2D*>(fixture->GetUserData().pointer);
}

using PairKey = std::pair<const Collider2D*, const Collider2D*>;
PairKey KeyOf(const Collider2D* a, const Collider2D* b) { return std::less<>()(a, b) ? PairKey{a, b} : PairKey{b, a}; }

struct TriggerEvent {
  bool enter = false;
  Ref<Collider2D> a, b;
  bool Names(const Collider2D& c) const { return a.get() == &c || b.get() == &c; }
};

}  // namespace

// Layers decide which colliders meet, triggers included; Box2D's own group rules still apply after.
class PhysicsWorld::Filter : public b2ContactFilter {
 public:
  bool ShouldCollide(b2Fixture* fa, b2Fixture* fb) override {
    const Collider2D* ca = ColliderOf(fa);
    const Collider2D* cb = ColliderOf(fb);
    if (ca && cb && !Physics2D::LayersCollide(ca->gameObject().layer, cb->gameObject().layer)) return false;
    return b2ContactFilter::ShouldCollide(fa, fb);
  }
};

// Records sensor contacts only; never calls game code, never changes the world (it is locked here).
class PhysicsWorld::Listener : public b2ContactListener {
 public:
  explicit Listener(PhysicsWorld& owner) : owner_(owner) {}
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

 private:
  PhysicsWorld& owner_;
};

struct PhysicsWorld::Impl {
  explicit Impl(PhysicsWorld& owner) : listener(owner) {}
  Filter filter;
  Listener listener;
  b2World world{b2Vec2(0.0f, -9.81f)};
  std::vector<Rigidbody2D*> bodies;
  std::vector<Collider2D*> colliders;
  // Fixture contacts per collider pair: a polygon of several pieces enters once and exits once.
  std::map<PairKey, int> touching;
  std::vector<Collider2D*> suspending;        // colliders whose pieces are being rebuilt right now
  std::map<PairKey, TriggerEvent> heldExits;  // their exits, dropped if the contact is back after the step
  std::vector<TriggerEvent> pending;          // in the order the contacts began or ended
  bool tearingDown = false;
};

// The two colliders of a contact that involves a trigger, or false for any other contact.
static bool TriggerPair(b2Contact* contact, Collider2D*& ca, Collider2D*& cb) {
  b2Fixture* fa = contact->GetFixtureA();
  b2Fixture* fb = contact->GetFixtureB();
  if (!fa->IsSensor() && !fb->IsSensor()) return false;
  ca = ColliderOf(fa);
  cb = ColliderOf(fb);
  return ca && cb && ca != cb;
}

void PhysicsWorld::Listener::BeginContact(b2Contact* contact) {
  Collider2D *ca = nullptr, *cb = nullptr;
  if (!TriggerPair(contact, ca, cb)) return;
  Impl& impl = *owner_.impl_;
  const PairKey key = KeyOf(ca, cb);
  if (impl.touching[key]++ > 0) return;
  if (impl.heldExits.erase(key) > 0) return;  // a rebuilt piece touches again: nothing happened
  if (!owner_.suppressed()) impl.pending.push_back({.enter = true, .a = ca, .b = cb});
}

void PhysicsWorld::Listener::EndContact(b2Contact* contact) {
  Collider2D *ca = nullptr, *cb = nullptr;
  if (!TriggerPair(contact, ca, cb)) return;
  Impl& impl = *owner_.impl_;
  const PairKey key = KeyOf(ca, cb);
  auto it = impl.touching.find(key);
  if (it == impl.touching.end() || --it->second > 0) return;
  impl.touching.erase(it);
  if (owner_.suppressed()) return;
  TriggerEvent exit{.enter = false, .a = ca, .b = cb};
  const auto& s = impl.suspending;
  if (std::find(s.begin(), s.end(), ca) != s.end() || std::find(s.begin(), s.end(), cb) != s.end())
    impl.heldExits[key] = std::move(exit);
  else
    impl.pending.push_back(std::move(exit));
}

PhysicsWorld::PhysicsWorld(Scene& scene) : scene_(scene), impl_(std::make_unique<Impl>(*this)) {
  impl_->world.SetContactFilter(&impl_->filter);
  impl_->world.SetContactListener(&impl_->listener);
}

PhysicsWorld::~PhysicsWorld() {
  // Components that still point here would dangle; the scene destroys every object before its systems.
  impl_->world.SetContactListener(nullptr);
}

void* PhysicsWorld::native() { return &impl_->world; }

bool PhysicsWorld::suppressed() const { return impl_->tearingDown || scene_.isTearingDown(); }

Vector2 PhysicsWorld::gravity() const {
  const b2Vec2 g = impl_->world.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::SetGravity(Vector2 gravity) {
  impl_->world.SetGravity(b2Vec2(gravity.x, gravity.y));
  for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

int PhysicsWorld::bodyCount() const { return impl_->world.GetBodyCount(); }
int PhysicsWorld::pendingTriggerEvents() const { return static_cast<int>(impl_->pending.size()); }

void PhysicsWorld::AddBody(Rigidbody2D& body) { impl_->bodies.push_back(&body); }
void PhysicsWorld::RemoveBody(Rigidbody2D& body) {
  auto& v = impl_->bodies;
  v.erase(std::remove(v.begin(), v.end(), &body), v.end());
}
void PhysicsWorld::AddCollider(Collider2D& collider) { impl_->colliders.push_back(&collider); }
void PhysicsWorld::RemoveCollider(Collider2D& collider) {
  auto& v = impl_->colliders;
  v.erase(std::remove(v.begin(), v.end(), &collider), v.end());
}

void PhysicsWorld::SuspendExits(const std::vector<Collider2D*>& colliders) {
  impl_->suspending.insert(impl_->suspending.end(), colliders.begin(), colliders.end());
}
void PhysicsWorld::ResumeExits() { impl_->suspending.clear(); }

void PhysicsWorld::SyncTransforms() {
  for (size_t i = 0; i < impl_->bodies.size(); ++i) impl_->bodies[i]->PushTransformIfMoved();
  std::vector<Collider2D*> rescaled;
  for (Collider2D* c : impl_->colliders) {
    c->PushTransformIfMoved();
    c->RefilterIfLayerChanged();
    if (c->NeedsRebuild()) rescaled.push_back(c);
  }
  for (Collider2D* c : rescaled) c->Rebuild();
}

void PhysicsWorld::RefilterAll() {
  for (Collider2D* c : impl_->colliders) c->Refilter();
}

void PhysicsWorld::FixedStep() {
  SyncTransforms();
  for (Rigidbody2D* rb : impl_->bodies) rb->BeginMove();
  impl_->world.Step(Time::fixedDeltaTime(), kVelocityIterations, kPositionIterations);
  for (Rigidbody2D* rb : impl_->bodies) {
    rb->EndMove();
    rb->WriteBack();
  }
  // Rebuilt pieces that no longer touch what they touched before: those are real exits.
  for (auto& [key, exit] : impl_->heldExits) impl_->pending.push_back(std::move(exit));
  impl_->heldExits.clear();
  DeliverPending(impl_->pending.size());
}

void PhysicsWorld::OnTeardownBegin() {
  impl_->tearingDown = true;
  impl_->pending.clear();
  impl_->heldExits.clear();
}

void PhysicsWorld::OnTeardownEnd() {
  impl_->tearingDown = false;
  impl_->pending.clear();
  impl_->heldExits.clear();
  impl_->touching.clear();
}

void PhysicsWorld::ReleaseCollider(Collider2D& collider) {
  // The collider's memory goes at the end of this destroy; whoever it was inside must hear of it now, while
  // the reference they receive is still good. Events queued before it go first, to keep the order.
  for (auto it = impl_->heldExits.begin(); it != impl_->heldExits.end();) {
    if (it->second.Names(collider)) {
      impl_->pending.push_back(std::move(it->second));
      it = impl_->heldExits.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = impl_->touching.begin(); it != impl_->touching.end();)
    it = (it->first.first == &collider || it->first.second == &collider) ? impl_->touching.erase(it) : std::next(it);
  size_t last = 0;
  for (size_t i = 0; i < impl_->pending.size(); ++i)
    if (impl_->pending[i].Names(collider)) last = i + 1;
  if (last > 0) DeliverPending(last);
}

namespace {

// The collider's own object, then its rigid body's object when that is another one.
std::vector<Ref<Component>> Receivers(Collider2D& side) {
  std::vector<Ref<Component>> out;
  for (const auto& c : side.gameObject().components()) out.emplace_back(c.get());
  if (Rigidbody2D* rb = side.attachedRigidbody(); rb && &rb->gameObject() != &side.gameObject())
    for (const auto& c : rb->gameObject().components()) out.emplace_back(c.get());
  return out;
}

}  // namespace

void PhysicsWorld::DeliverPending(size_t count) {
  count = std::min(count, impl_->pending.size());
  // Taken out first: callbacks may queue more (a collider they disable), which wait for the next dispatch.
  std::vector<TriggerEvent> batch(std::make_move_iterator(impl_->pending.begin()),
                                  std::make_move_iterator(impl_->pending.begin() + static_cast<std::ptrdiff_t>(count)));
  impl_->pending.erase(impl_->pending.begin(), impl_->pending.begin() + static_cast<std::ptrdiff_t>(count));
  for (TriggerEvent& e : batch) {
    for (int side = 0; side < 2; ++side) {
      if (suppressed()) return;
      Collider2D* self = (side == 0 ? e.a : e.b).get();
      Collider2D* other = (side == 0 ? e.b : e.a).get();
      if (!self || !other) break;
      for (const Ref<Component>& receiver : Receivers(*self)) {
        Component* c = receiver.get();
        if (!c || !c->isActiveAndEnabled() || !e.a || !e.b) continue;
        if (e.enter)
          c->OnTriggerEnter2D(*other);
        else
          c->OnTriggerExit2D(*other);
      }
    }
  }
}

namespace {

class PointQuery : public b2QueryCallback {
 public:
  PointQuery(b2Vec2 p, uint32_t mask, bool triggers) : point_(p), mask_(mask), triggers_(triggers) {}
  bool ReportFixture(b2Fixture* fixture) override {
    Collider2D* c = ColliderOf(fixture);
    if (!c || (fixture->IsSensor() && !triggers_)) return true;
    const int layer = c->gameObject().layer;
    if (layer < 0 || layer >= Physics2D::kLayerCount || ((mask_ >> layer) & 1u) == 0) return true;
    if (!fixture->TestPoint(point_)) return true;
    if (std::find(found.begin(), found.end(), c) == found.end()) found.push_back(c);
    return true;
  }
  std::vector<Collider2D*> found;

 private:
  b2Vec2 point_;
  uint32_t mask_;
  bool triggers_;
};

}  // namespace

std::vector<Collider2D*> PhysicsWorld::OverlapPointAll(Vector2 point, uint32_t layerMask, bool includeTriggers) {
  SyncTransforms();
  const b2Vec2 p(point.x, point.y);
  PointQuery query(p, layerMask, includeTriggers);
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  impl_->world.QueryAABB(&query, box);
  std::sort(query.found.begin(), query.found.end(),
            [](const Collider2D* x, const Collider2D* y) { return x->serial() > y->serial(); });
  return query.found;
}

Collider2D* PhysicsWorld::OverlapPoint(Vector2 point, uint32_t layerMask, bool includeTriggers) {
  std::vector<Collider2D*> all = OverlapPointAll(point, layerMask, includeTriggers);
  return all.empty() ? nullptr : all.front();
}

}  // namespace jb
