#pragma once
// OnSlice: on every fruit (and hazard) template; reacts when the swipe cuts its object. Each piece is
// stopped, kicked up again with a random push and spin, and made unsliceable; a fruit's pieces paint splats
// of its colour and start its slice effect. One slash sound and one vibration request follow per cut.
//
// The pieces carry a copy of this component, switched off by the cut, so they never react to a cut again.

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"

namespace jb {

class GameObject;
class SplatManager;
struct SliceResult;
struct SoundAsset;

class OnSlice : public ComponentOf<OnSlice> {
 public:
  // ---- set in the scene
  Vector2 forceMin{0, 500};  // per-axis bounds of the push each piece gets, as a force over one step
  Vector2 forceMax{0, 500};
  float minTorque = -100;
  float maxTorque = 100;
  float splatterOffset = 0;  // each coordinate of a piece's position is multiplied by it to place its splats
  const SoundAsset* slashSound = nullptr;

  // ---- found when first active
  Ref<SplatManager> splatter;

  // The handler of one cut: every piece pushed, switched off, splattered; then the sound and the vibration.
  void SliceEvent(const SliceResult& result);
  // Switches off, on the piece, its sliceable, its slice particles and its OnSlice, in that order.
  static void RemoveInteractions(GameObject& piece);
  // Paints splats of `color` at the piece's world position scaled by splatterOffset.
  void AddSplats(const GameObject& obj, Color color);
  // A new slice effect at the piece's world position, unrotated, at the root of the scene.
  void AddEffects(const GameObject& obj, const GameObject* sliceEffectPrefab);

  void Start() override;
};

}  // namespace jb
