#include "platform/core/Scene.h"

#include <algorithm>
#include <limits>

#include "platform/core/Assert.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace jb {
namespace {
Scene* gCurrent = nullptr;
}

// With steps of 0.02 s and a clock at 1.01 s, the count starts at 50, so the first step this scene
// runs is number 51, due at 1.02 s.
Scene::Scene(Builder builder) : builder_(std::move(builder)) {
  gCurrent = this;
  // Fixed steps count from the time already run, so a new scene does not catch up on an old one's.
  fixedSteps_ = static_cast<int64_t>(Time::time() / Time::fixedDeltaTime());
}

Scene::~Scene() {
  // The objects go while the systems still exist, because the teardown notifies the systems and
  // runs hooks that may use them.
  Teardown();
  systems_.clear();
  // A newer scene may already have taken the place; it is then left alone.
  if (gCurrent == this) gCurrent = nullptr;
}

Scene* Scene::Current() { return gCurrent; }

// ---------------------------------------------------------------------------------------------------------
// Building and creating

void Scene::Build() {
  // While this is set, Instantiate leaves the hooks of its copies to the loop below. It is cleared
  // before that loop, so copies made by a hook get theirs at once.
  building_ = true;
  if (builder_) builder_(*this);
  building_ = false;
  // Every reference is wired now: run the hooks tree by tree in creation order.
  std::vector<GameObject*> rootsNow = roots_;
  // Walks a copy of the list, since a hook may add roots and move the storage of roots_.
  for (GameObject* root : rootsNow)
    if (root->IsAlive() && !root->destroying_) RunActivationHooks(*root);
}

GameObject& Scene::NewObject(const GameObjectDef& def, bool isTemplate) {
  JB_ASSERT(!def.parent || &def.parent->scene() == this, "Create: the parent is an object of another scene");
  auto owned = std::unique_ptr<GameObject>(new GameObject(*this, def.name));
  GameObject& obj = *owned;
  objectSlots_[&obj] = objects_.size();
  objects_.push_back(std::move(owned));
  obj.isTemplate_ = isTemplate || (def.parent && def.parent->isTemplate_);
  obj.activeSelf_ = def.active;
  obj.transform.localPosition = def.position;
  obj.transform.localEulerAngles = def.eulerAngles;
  obj.transform.localScale = def.scale;
  obj.layer = def.layer >= 0 ? def.layer : (def.parent ? def.parent->layer : 0);
  obj.parent_ = def.parent;
  (def.parent ? def.parent->children_ : roots_).push_back(&obj);
  obj.activeInHierarchy_ = !obj.isTemplate_ && obj.activeSelf_ && (!obj.parent_ || obj.parent_->activeInHierarchy_);
  return obj;
}

GameObject& Scene::Create(const GameObjectDef& def) { return NewObject(def, false); }
GameObject& Scene::CreateTemplate(const GameObjectDef& def) { return NewObject(def, true); }

void Scene::Register(Component& component) {
  componentSlots_[&component] = components_.size();
  components_.push_back(&component);
}

void Scene::Activate(Component& c) {
  if (c.destroying_ || !c.gameObject_->activeInHierarchy_) return;
  if (!c.awoken_) {
    // Stays set for good, so hiding and showing the object again repeats OnEnable but not Awake.
    c.awoken_ = true;
    c.Awake();
    // Awake may have hidden the object or disabled the component.
    if (c.destroying_ || !c.gameObject_->activeInHierarchy_) return;
  }
  if (c.enabled_ && !c.enableCalled_) {
    c.enableCalled_ = true;
    c.OnEnable();
  }
}

void Scene::Deactivate(Component& c) {
  if (!c.enableCalled_) return;
  // Cleared first, so OnDisable can hide the object again without being called twice; it also lets
  // the next Activate call OnEnable.
  c.enableCalled_ = false;
  c.OnDisable();
}

void Scene::RunActivationHooks(GameObject& root) {
  if (!root.activeInHierarchy_ || root.destroying_) return;
  // By index with the size read anew, because Awake may add components to this object.
  for (size_t i = 0; i < root.components_.size(); ++i) Activate(*root.components_[i]);
  // Hooks of this object or of an earlier child may change the children. The copy keeps the loop
  // valid, and the parent test skips a child that has moved elsewhere.
  std::vector<GameObject*> snapshot = root.children_;
  for (GameObject* child : snapshot)
    if (child->IsAlive() && child->parent_ == &root) RunActivationHooks(*child);
}

// Copies one object, then its children, running no hooks. map links each original to its copy for
// OnCloned, and made lists parents before their children.
void Scene::CloneTree(const GameObject& from, GameObject* parent, CloneMap& map, std::vector<GameObject*>& made) {
  GameObjectDef def{.name = from.name,
                    .parent = parent,
                    .active = from.activeSelf_,
                    .position = from.transform.localPosition,
                    .eulerAngles = from.transform.localEulerAngles,
                    .scale = from.transform.localScale,
                    .layer = from.layer};
  GameObject& copy = NewObject(def, false);
  // The children made below read this flag, so the whole copy stays inactive until Instantiate
  // works the flags out.
  copy.activeInHierarchy_ = false;  // hooks run once the whole tree exists
  map.Add(&from, &copy);
  made.push_back(&copy);
  for (const auto& c : from.components_) {
    std::unique_ptr<Component> cc = c->Clone();
    map.Add(c.get(), cc.get());
    cc->gameObject_ = &copy;
    Register(*cc);
    copy.components_.push_back(std::move(cc));
  }
  for (GameObject* child : from.children_) CloneTree(*child, &copy, map, made);
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
  CloneMap map;
  std::vector<GameObject*> made;
  CloneTree(original, parent, map, made);
  GameObject& root = *made.front();
  // Only after the full tree is in the map, since a component may refer to an object that was
  // cloned later than itself.
  for (GameObject* obj : made)
    for (auto& c : obj->components_) c->OnCloned(map);
  // Parents come first in made, so each parent's flag is final when its child reads it.
  for (GameObject* obj : made)
    obj->activeInHierarchy_ = obj->activeSelf_ && (!obj->parent_ || obj->parent_->activeInHierarchy_);
  if (!building_) RunActivationHooks(root);
  return root;
}

GameObject& Scene::Instantiate(const GameObject& original, Vector3 worldPosition, Vector3 worldEuler,
                               GameObject* parent) {
  // Placed before the hooks run, so Awake already sees the final place.
  CloneMap map;
  std::vector<GameObject*> made;
  // Same order of steps as the overload above, with the placement added between cloning and
  // OnCloned.
  CloneTree(original, parent, map, made);
  GameObject& root = *made.front();
  root.transform.SetPosition(worldPosition);
  root.transform.SetEulerAngles(worldEuler);
  for (GameObject* obj : made)
    for (auto& c : obj->components_) c->OnCloned(map);
  for (GameObject* obj : made)
    obj->activeInHierarchy_ = obj->activeSelf_ && (!obj->parent_ || obj->parent_->activeInHierarchy_);
  if (!building_) RunActivationHooks(root);
  return root;
}

GameObject* Scene::Find(std::string_view name, bool includeInactive) const {
  // Breadth over roots, depth within each: the same order a reader of the scene sees.
  std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
  // Children are pushed in reverse so the first is popped first: for a root A with children B and
  // C the visits are A, B, anything under B, then C.
  while (!stack.empty()) {
    GameObject* obj = stack.back();
    stack.pop_back();
    // Skipping an object here skips its whole subtree, as its children are not pushed.
    if (obj->isTemplate_ || obj->destroying_) continue;
    if (!includeInactive && !obj->activeInHierarchy_) continue;
    if (obj->name == name) return obj;
    stack.insert(stack.end(), obj->children_.rbegin(), obj->children_.rend());
  }
  return nullptr;
}

SceneSystem& Scene::AddSystem(std::unique_ptr<SceneSystem> system) {
  // Systems run in the order they were added. The returned reference survives later additions,
  // since the list holds pointers.
  systems_.push_back(std::move(system));
  return *systems_.back();
}

// ---------------------------------------------------------------------------------------------------------
// Destruction and reload

void Scene::MarkDestroying(GameObject& object) {
  object.destroying_ = true;
  // Components carry the flag themselves, so Activate and the type searches can skip them without
  // looking at the owner.
  for (auto& c : object.components_) c->destroying_ = true;
  for (GameObject* child : object.children_) MarkDestroying(*child);
}

void Scene::Destroy(GameObject& object) {
  // A second call does nothing, which also covers a child whose parent is already marked.
  if (object.destroying_ || !object.IsAlive()) return;
  // Hooks still owed: OnDisable and OnDestroy run when the queue is flushed.
  for (auto& c : object.components_) StopRoutines(*c);
  // Marks the whole tree but queues only its top; DestroyNow reaches the children from there.
  MarkDestroying(object);
  destroyQueue_.push_back(&object);
}

void Scene::Destroy(Component& component) {
  if (component.destroying_) return;
  StopRoutines(component);
  component.destroying_ = true;
  componentDestroyQueue_.push_back(&component);
}

void Scene::DestroyComponentNow(Component& c) {
  StopRoutines(c);
  if (c.enableCalled_) {
    c.enableCalled_ = false;
    c.OnDisable();
  }
  if (c.awoken_) c.OnDestroy();
  StopRoutines(c);  // OnDisable or OnDestroy may have started one
  if (auto slot = componentSlots_.find(&c); slot != componentSlots_.end()) {
    components_[slot->second] = nullptr;
    componentSlots_.erase(slot);
  }
  needsCompact_ = true;
}

void Scene::DestroyNow(GameObject& object) {
  if (!object.IsAlive()) return;
  object.destroying_ = true;
  // Children first, the last child first.
  while (!object.children_.empty()) DestroyNow(*object.children_.back());
  for (size_t i = 0; i < object.components_.size(); ++i) {
    Component& c = *object.components_[i];
    c.destroying_ = true;
    if (!object.isTemplate_) DestroyComponentNow(c);
  }
  // Siblings go last first, so the one to unlink is found from the end of its list.
  auto& list = object.parent_ ? object.parent_->children_ : roots_;
  if (auto it = std::find(list.rbegin(), list.rend(), &object); it != list.rend()) list.erase(std::next(it).base());
  object.parent_ = nullptr;
  if (auto slot = objectSlots_.find(&object); slot != objectSlots_.end()) {
    const size_t at = slot->second;
    objectSlots_.erase(slot);
    objects_[at].reset();  // the life tokens of the object and its components go dark here
  }
  needsCompact_ = true;
}

void Scene::FlushDestroyQueue() {
  // Destroys may queue more destroys (OnDestroy of one object destroying another); drain until empty.
  while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
    std::vector<Component*> comps;
    // Hooks run below may queue more destroys. They land in the emptied member list and are
    // handled in the next round.
    comps.swap(componentDestroyQueue_);
    for (Component* c : comps) {
      GameObject& owner = *c->gameObject_;
      if (!owner.IsAlive()) continue;
      DestroyComponentNow(*c);
      auto& list = owner.components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    std::vector<GameObject*> objs;
    objs.swap(destroyQueue_);
    // A destroyed parent takes its queued children with it; the life tokens tell which are left.
    std::vector<std::shared_ptr<Object::Life>> lives;
    // The tokens are taken before anything is freed. A pointer in objs may dangle later, but its
    // token can still be read.
    for (GameObject* o : objs) lives.push_back(o->life_);
    for (size_t i = 0; i < objs.size(); ++i)
      if (lives[i]->alive) DestroyNow(*objs[i]);
  }
}

void Scene::DestroyEverything() {
  tearingDown_ = true;
  for (auto& s : systems_) s->OnTeardownBegin();
  // Reads the list anew each time, so a root created by a hook during the teardown is destroyed as
  // well.
  while (!roots_.empty()) {
    GameObject* last = roots_.back();
    // The whole tree is flagged before its first hook runs, so a Destroy on any part of it from a
    // hook queues nothing.
    MarkDestroying(*last);
    DestroyNow(*last);
  }
  // Whatever is still queued points to objects that are now gone.
  destroyQueue_.clear();
  componentDestroyQueue_.clear();
  Compact();
  for (auto& s : systems_) s->OnTeardownEnd();
  tearingDown_ = false;
}

void Scene::Teardown() {
  // Nothing is left after an earlier call, so the destructor does not notify the systems a second
  // time.
  if (roots_.empty() && objects_.empty()) return;
  DestroyEverything();
}

// Several requests within one frame lead to a single reload.
void Scene::Reload() { reloadPending_ = true; }

void Scene::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
  components_.erase(std::remove(components_.begin(), components_.end(), nullptr), components_.end());
  for (size_t i = 0; i < objects_.size(); ++i) objectSlots_[objects_[i].get()] = i;
  for (size_t i = 0; i < components_.size(); ++i) componentSlots_[components_[i]] = i;
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& e) { return e.dead; }),
                  routines_.end());
}

// ---------------------------------------------------------------------------------------------------------
// The frame

void Scene::Frame() {
  Time::AdvanceFrameCount();
  Time::BeginFrame();
  wakeWithin_ = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame();
  RunFixedSteps();
  RunUpdates();
  RunRoutines(false);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate();
  {
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->LateUpdate();
    }
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render();
  RunRoutines(true);
  FlushDestroyQueue();
  Compact();
  if (reloadPending_) {
    reloadPending_ = false;
    DestroyEverything();
    ++reloads_;
    Build();
  }
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame();
}

void Scene::RunFixedSteps() {
  // Whole steps of scaled time, counted as integers so that time derived from them never drifts.
  fixedAccumulatedTime_ = Time::time();
  // With steps of 0.02 s, a count of 0 and a clock at 0.05 s, steps 1 and 2 run and the third
  // waits for 0.06 s. The small tolerance lets a step run when rounding leaves the clock just
  // short of it.
  while (static_cast<double>(fixedSteps_ + 1) * Time::fixedDeltaTime() <= fixedAccumulatedTime_ + 1e-9) {
    ++fixedSteps_;
    Time::EnterFixedStep(fixedSteps_);
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = components_[i];
      if (c && c->started_ && c->isActiveAndEnabled()) c->FixedUpdate();
    }
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->FixedStep();
    Time::LeaveFixedStep();
  }
}

void Scene::RunUpdates() {
  // Components made during this pass wait for the next frame.
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && !c->started_ && c->isActiveAndEnabled()) {
      c->started_ = true;
      c->Start();
    }
  }
  // A second pass, so all Starts of this frame are done before the first Update. A component first
  // activated during this pass gets its Start in the next frame.
  for (size_t i = 0; i < n; ++i) {
    Component* c = components_[i];
    if (c && c->started_ && c->isActiveAndEnabled()) c->Update();
  }
}

void Scene::SendApplicationFocus(bool hasFocus) {
  if (applicationStateListener) applicationStateListener(false, hasFocus);
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationFocus(hasFocus);
}

void Scene::SendApplicationPause(bool paused) {
  if (applicationStateListener) applicationStateListener(true, paused);
  const size_t n = components_.size();
  for (size_t i = 0; i < n; ++i)
    if (Component* c = components_[i]; c && c->isActiveAndEnabled()) c->OnApplicationPause(paused);
}

// ---------------------------------------------------------------------------------------------------------
// Routines

RoutineId Scene::StartRoutine(Component& owner, Routine routine) {
  // 0 stands for no routine, as real ids begin at 1.
  if (!routine.valid()) return 0;
  if (!owner.isActiveAndEnabled()) {
    Log::Warning("a routine was started on '", owner.gameObject().name, "', which is not active; it does not run");
    return 0;
  }
  // release hands the coroutine frame to the entry, and from here KillRoutine is what destroys it.
  RoutineEntry e{.id = nextRoutineId_++, .owner = &owner, .root = routine.release(),
                 .state = std::make_unique<RoutineState>()};
  // Must be set before the first resume, because every wait writes through this pointer.
  e.root.promise().state = e.state.get();
  e.state->current = e.root;
  const RoutineId id = e.id;
  routines_.push_back(std::move(e));
  owner.routineCount_++;
  // Run to the first wait now.
  const size_t index = routines_.size() - 1;
  // A routine may start another: when 4 starts 5, the running id goes from 4 to 5 and back to 4.
  const RoutineId outer = runningRoutine_;
  runningRoutine_ = id;
  // The state has its own allocation, so this pointer holds even if the routine starts others and
  // routines_ moves.
  RoutineState* state = routines_[index].state.get();
  state->current.resume();
  runningRoutine_ = outer;
  for (size_t i = routines_.size(); i-- > 0;)
    if (routines_[i].id == id) {
      // A null current means the routine ended without waiting. The id is returned all the same,
      // and stopping it later does nothing.
      if (!state->current || routines_[i].dead) KillRoutine(i);
      break;
    }
  return id;
}

void Scene::KillRoutine(size_t index) {
  RoutineEntry& e = routines_[index];
  if (e.id == runningRoutine_) {
    e.dead = true;  // destroyed once it has suspended; see RunRoutines and StartRoutine
    return;
  }
  if (e.root) {
    // A routine awaited as a temporary lives inside this frame and is destroyed with it.
    e.root.destroy();
    e.root = {};
    // Lets StopRoutines return at once for an owner with no routines.
    e.owner->routineCount_--;
  }
  // The entry stays as a dead slot until Compact, so loops over routines_ keep their place.
  e.dead = true;
  needsCompact_ = true;
}

void Scene::StopRoutine(RoutineId id) {
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].id == id && routines_[i].root) KillRoutine(i);
}

void Scene::StopRoutines(Component& owner) {
  if (owner.routineCount_ == 0) return;
  for (size_t i = 0; i < routines_.size(); ++i)
    if (routines_[i].owner == &owner && routines_[i].root) KillRoutine(i);
}

size_t Scene::routineCount() const {
  size_t n = 0;
  for (const auto& e : routines_)
    if (e.root && !e.dead) ++n;
  return n;
}

double Scene::SecondsToNextRoutine() const {
  double soonest = std::numeric_limits<double>::infinity();
  const double scale = Time::timeScale();
  for (const RoutineEntry& r : routines_) {
    if (r.dead || !r.root) continue;
    const RoutineState& s = *r.state;
    switch (s.wait) {
      case WaitKind::None:
      case WaitKind::NextFrame:
      case WaitKind::EndOfFrame: return 0;
      case WaitKind::GameSeconds:
        if (scale > 0) soonest = std::min(soonest, std::max(0.0, (s.until - Time::time()) / scale));
        break;
      case WaitKind::RealSeconds:
        soonest = std::min(soonest, std::max(0.0, s.until - static_cast<double>(Time::realtimeSinceStartup())));
        break;
    }
  }
  return soonest;
}

void Scene::WakeWithin(double seconds) { wakeWithin_ = std::min(wakeWithin_, std::max(0.0, seconds)); }

void Scene::WakeWithinGameSeconds(double seconds) {
  const double scale = Time::timeScale();
  if (scale > 0) WakeWithin(seconds / scale);
}

double Scene::SecondsToNextWake() const { return std::min(SecondsToNextRoutine(), wakeWithin_); }

void Scene::RunRoutines(bool endOfFrame) {
  // Routines started during this pass are left out; StartRoutine has already run them to their
  // first wait.
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    if (routines_[i].dead || !routines_[i].root) continue;
    RoutineState& s = *routines_[i].state;
    bool ready = false;
    if (endOfFrame) {
      // afterFrame is not checked, so a wait begun earlier in this frame ends in this frame. One
      // begun during this pass lasts until the next frame.
      ready = s.wait == WaitKind::EndOfFrame;
    } else if (Time::frameCount() > s.afterFrame) {
      // A wait set in frame 7 can end in frame 8 at the earliest, even one of 0 seconds.
      switch (s.wait) {
        case WaitKind::None:
        case WaitKind::NextFrame: ready = true; break;
        // A wait of 0.1 s begun at 2.0 ends in the first frame whose time is 2.1 or more.
        case WaitKind::GameSeconds: ready = Time::time() >= s.until; break;
        case WaitKind::RealSeconds: ready = Time::realtimeSinceStartup() >= s.until; break;
        case WaitKind::EndOfFrame: ready = false; break;
      }
    }
    if (!ready) continue;
    // Tested once the wait is over: a routine whose object is hidden at that moment is destroyed,
    // not paused. One hidden and shown again in between goes on.
    if (!routines_[i].owner->gameObject().activeInHierarchy()) {
      KillRoutine(i);
      continue;
    }
    // Cleared before resuming, since the routine sets its next wait while it runs.
    s.wait = WaitKind::None;
    const RoutineId id = routines_[i].id;
    runningRoutine_ = id;
    s.current.resume();
    // Must be reset before KillRoutine below, which only marks the routine that is running.
    runningRoutine_ = 0;
    // The routine may have started others (the vector may have moved) or stopped itself.
    if (!routines_[i].state->current || routines_[i].dead) {
      routines_[i].dead = false;  // let KillRoutine destroy the frame now that it is suspended
      KillRoutine(i);
    }
  }
}

}  // namespace jb
