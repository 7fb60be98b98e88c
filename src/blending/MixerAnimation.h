#pragma once
// The blender's animation: its controller, built once by the scene builder and given to the Animator on the
// mixer's object (game time, so it stands still while a popup pauses the game).
//
//   auto& animator = blender.AddComponent<Animator>();
//   animator.controller = MixerAnimation(mixer.juiceAppearInSeconds);
//
// "Idle" waits for the trigger "Start"; "Blend" gives the juice `juiceAppearInSeconds` to rise, fires "Pour",
// gives the pour as long again, fires "Finished" and goes back to "Idle". The mixer binds both events to its
// Pour and Finished itself when it is created. The blender body shakes a little while it runs, and leans
// towards the glass (kPourTilt degrees, clockwise) while it pours.

#include <memory>
#include <optional>

#include "platform/core/Math.h"
#include "platform/animation/AnimatorController.h"

namespace jb {

inline constexpr float kPourTilt = -12.0f;

// The moments of the blend clip, in seconds from the tap, for a rise (and pour) of `juiceAppearInSeconds`.
struct MixerAnimationTimes {
  float pour = 0;
  float finished = 0;
  float length = 0;
};
MixerAnimationTimes MixerAnimationMoments(float juiceAppearInSeconds);

// Where the blender leans from: its resting local position, and the point of its own (local, unscaled) space
// that stays put while it leans, the foot on the glass's side, so it tips over its foot rather than its middle.
struct MixerLean {
  Vector3 rest;
  Vector2 foot;
};

// The controller of the blender: states "Idle" (default) and "Blend", trigger "Start". Given a lean, the clip
// also moves the blender so that its foot stays on the counter while it leans; without one only its angle
// is animated.
std::shared_ptr<AnimatorController> MixerAnimation(float juiceAppearInSeconds = 2.0f,
                                                   std::optional<MixerLean> lean = std::nullopt);

}  // namespace jb
