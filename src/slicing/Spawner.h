#pragma once
// Spawner: throws fruit of the open order's kinds, and now and then a hazard, up into the play area.
//
// Throws are spaced on the real-time clock, so a pause does not stretch the interval: when the game runs
// again after a long stop the first throw comes at once. Nothing is thrown while `active` is off or the time
// scale is 0. Every fruit thrown draws one unit of stock from the session; hazards cost nothing.

#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "session/RealtimeStopwatch.h"
#include "session/SpawnerBase.h"

namespace jb {

class GameObject;
class Transform;
struct SoundAsset;

class Spawner : public ComponentOf<Spawner, SpawnerBase> {
 public:
  // ---- set in the scene
  Vector2 force{0, 500};  // added once to every thrown body, in world axes, as a force over one step
  float minTorque = -100;
  float maxTorque = 100;
  float timerRequired = 1.0f;  // real seconds before the next throw; redrawn after every throw
  const SoundAsset* throwSound = nullptr;  // played on the audio manager's interface source at every throw
  std::vector<Ref<const GameObject>> hazzards;  // hazard templates; with none usable, fruit is thrown instead

  // ---- run-time state
  RealtimeStopwatch timer;  // real time since the last throw, or since the spawner first ran
  bool active = true;
  int32_t sameFruit = 0;          // how often in a row the index in lastFruit was drawn again
  int32_t lastFruit = -1;         // index into the session's currentFruits; -1 before the first fruit draw
  int32_t fruitsBeforeHazzard = 0;  // throw attempts since the spawner was made; never reset

  // Switches throwing on or off; the stopwatch keeps running either way.
  void SetActive(bool isActive) override { active = isActive; }
  // Destroys (at the end of the frame) everything the spawner has thrown that is still its child.
  void Clean() override;

  // One throw attempt: a hazard by the day's chance, otherwise a fruit of the order. Does nothing while the
  // session has no current fruit.
  void ThrowFruit();
  // Puts a new instance at the spawner's origin at a random angle and kicks it up with a random spin.
  void ThrowObject(GameObject& obj);
  // The hazard chance of the next attempt; counts the attempt, and the first three are always 0.
  float GetProvability();

  void Start() override;
  void Update() override;

 private:
  bool ThrowHazard();  // false when no usable template was drawn
  void PlayThrowSound();
  GameObject& ThrowParent();

  Transform* _transform = nullptr;  // parent of everything thrown; cached when first active
  bool warnedNoHazzard_ = false;
};

}  // namespace jb
