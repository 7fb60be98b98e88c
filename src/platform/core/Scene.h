#pragma once
// Scene: owns every object, runs the frame, and rebuilds itself on Reload.
//
// The frame, in order: systems' input -> fixed steps of 0.02 s of scaled time (FixedUpdate, physics, trigger
// events) -> Start and Update -> routines -> animators -> LateUpdate -> render -> end-of-frame routines ->
// queued destroys -> a queued reload.
//
// Engine modules (physics, animation, rendering, audio) hook into the frame as SceneSystems; they outlive
// reloads, while every object is destroyed and built again.

#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

namespace jb {

class Clock;

struct GameObjectDef {
  std::string name = "GameObject";
  GameObject* parent = nullptr;
  bool active = true;
  Vector3 position{};  // local to the parent
  Vector3 eulerAngles{};
  Vector3 scale{1, 1, 1};
  int layer = -1;  // -1: the parent's layer, or 0 at the root
};

// A part of the engine that takes part in the frame. Every hook is optional.
class SceneSystem {
 public:
  virtual ~SceneSystem() = default;
  virtual void BeginFrame() {}
  virtual void FixedStep() {}  // after the components' FixedUpdate, once per fixed step
  virtual void Animate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void OnTeardownBegin() {}  // the scene is about to destroy every object (reload or quit)
  virtual void OnTeardownEnd() {}
};

class Scene {
 public:
  using Builder = std::function<void(Scene&)>;

  explicit Scene(Builder builder = {});
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // The scene the game runs in; set by the newest scene, cleared when it is destroyed.
  static Scene* Current();

  // Runs the builder, then Awake and OnEnable on every active object, after all references are wired.
  void Build();

  // Objects made inside the builder get their hooks when the builder is done; objects made later, at once.
  GameObject& Create(const GameObjectDef& def);
  // A template is never updated or found; it is only the original for Instantiate.
  GameObject& CreateTemplate(const GameObjectDef& def);
  // Clones the whole tree with its components; the copy's hooks run before this returns.
  GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
  GameObject& Instantiate(const GameObject& original, Vector3 worldPosition, Vector3 worldEuler,
                          GameObject* parent = nullptr);
  template <class T> T& Instantiate(const T& originalComponent, GameObject* parent = nullptr) {
    const GameObject& source = originalComponent.gameObject();
    GameObject& copy = Instantiate(source, parent);
    return *CloneCounterpart(originalComponent, source, copy);
  }

  // Queued to the end of the frame; until then the object gets no hooks but OnDisable and OnDestroy.
  void Destroy(GameObject& object);
  void Destroy(Component& component);
  // Queued to the end of the frame: every object is destroyed, then the builder runs again.
  void Reload();
  bool reloadPending() const { return reloadPending_; }
  // How many reloads have rebuilt this scene (0 while it runs as first built): a builder tells by it that it
  // builds the scene again.
  int reloads() const { return reloads_; }
  // Destroys every object now (OnDisable, then OnDestroy, children first). For quitting.
  void Teardown();
  bool isTearingDown() const { return tearingDown_; }
  bool isBuilding() const { return building_; }

  // Seconds of the wall clock until a routine is due to go on, at the present time scale: 0 when one waits for
  // the next frame (or has not started), infinity when none waits for anything that time brings (a wait on
  // game time while the time scale is 0, or no routine at all). For a window that sleeps while nothing moves.
  double SecondsToNextRoutine() const;
  // A component that counts time in its own Update (a delay, a pause between sounds) while nothing on screen
  // changes asks here to be run again within `seconds` of the wall clock, when it acts; a sleeping window
  // would otherwise wake only at its next routine or event. The requests of one frame hold until the next
  // frame begins, so a component asks again each frame it still waits. The game-time form counts at the
  // present time scale and asks nothing while time stands still.
  void WakeWithin(double seconds);
  void WakeWithinGameSeconds(double seconds);
  // Seconds of the wall clock until a routine is due or a component asked to be run, whichever is sooner
  // (as SecondsToNextRoutine).
  double SecondsToNextWake() const;

  // The first object of this name, depth-first from the roots in creation order; active ones only unless asked.
  GameObject* Find(std::string_view name, bool includeInactive = false) const;
  template <class T> T* FindObjectOfType(bool includeInactive = false) const {
    for (Component* c : components_)
      if (c && !c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
  }
  template <class T> std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    for (Component* c : components_)
      if (c && !c->destroying_ && (includeInactive || c->gameObject().activeInHierarchy()))
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    return out;
  }
  const std::vector<GameObject*>& roots() const { return roots_; }

  // One frame, reading the time from the clock bound to Time.
  void Frame();
  // The game asks to quit; the loop ends after this frame.
  void Quit() { quitRequested_ = true; }
  // Takes a quit request back, where the program has nowhere to quit to (a web page stays on its menu).
  void CancelQuit() { quitRequested_ = false; }
  bool quitRequested() const { return quitRequested_; }

  void SendApplicationFocus(bool hasFocus);
  void SendApplicationPause(bool paused);
  // Told of each focus (pause false) and pause (pause true) change as it is sent, in order: a recording keeps
  // them to send again. Empty for none.
  std::function<void(bool pause, bool on)> applicationStateListener;

  // The system of type T, created on first use; it lives as long as the scene.
  template <class T> T& System() {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return *t;
    auto created = std::make_unique<T>(*this);
    T& ref = *created;
    systems_.push_back(std::move(created));
    return ref;
  }
  template <class T> T* FindSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  SceneSystem& AddSystem(std::unique_ptr<SceneSystem> system);

  // Routines (normally started through Component::StartRoutine).
  RoutineId StartRoutine(Component& owner, Routine routine);
  void StopRoutine(RoutineId id);
  void StopRoutines(Component& owner);
  size_t routineCount() const;

 private:
  friend class GameObject;
  friend class Component;

  struct RoutineEntry {
    RoutineId id;
    Component* owner;
    Routine::Handle root;
    std::unique_ptr<RoutineState> state;
    bool dead = false;
  };

  GameObject& NewObject(const GameObjectDef& def, bool isTemplate);
  void Register(Component& component);
  void Activate(Component& c);    // Awake if due, then OnEnable if enabled
  void Deactivate(Component& c);  // OnDisable if OnEnable ran
  void RunActivationHooks(GameObject& root);
  void CloneTree(const GameObject& from, GameObject* parent, CloneMap& map, std::vector<GameObject*>& made);
  template <class T> T* CloneCounterpart(const T& originalComponent, const GameObject& source, GameObject& copy) {
    // The component at the same place of the copied tree.
    const auto& src = source.components();
    for (size_t i = 0; i < src.size(); ++i)
      if (src[i].get() == &originalComponent) return static_cast<T*>(copy.components()[i].get());
    return copy.GetComponent<T>();
  }
  void MarkDestroying(GameObject& object);
  void DestroyNow(GameObject& object);
  void DestroyComponentNow(Component& component);
  void FlushDestroyQueue();
  void DestroyEverything();
  void Compact();
  void RunFixedSteps();
  void RunUpdates();
  void RunRoutines(bool endOfFrame);
  void KillRoutine(size_t index);

  Builder builder_;
  std::vector<std::unique_ptr<GameObject>> objects_;  // owning; null slots are compacted at the end of a frame
  std::vector<GameObject*> roots_;
  std::vector<Component*> components_;  // creation order; null slots likewise
  // Where each object and component sits in the two lists above, so destroying one finds its slot at once
  // and tearing down a scene of n objects costs n steps, not n squared; rebuilt when the lists are compacted.
  std::unordered_map<const GameObject*, size_t> objectSlots_;
  std::unordered_map<const Component*, size_t> componentSlots_;
  std::vector<GameObject*> destroyQueue_;
  std::vector<Component*> componentDestroyQueue_;
  std::vector<std::unique_ptr<SceneSystem>> systems_;
  std::vector<RoutineEntry> routines_;
  RoutineId nextRoutineId_ = 1;
  RoutineId runningRoutine_ = 0;
  double fixedAccumulatedTime_ = 0;
  double wakeWithin_ = std::numeric_limits<double>::infinity();  // this frame's soonest WakeWithin
  int64_t fixedSteps_ = 0;
  bool building_ = false;
  bool tearingDown_ = false;
  bool reloadPending_ = false;
  int reloads_ = 0;
  bool quitRequested_ = false;
  bool needsCompact_ = false;
};

}  // namespace jb
