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

// The controller of the blender: states "Idle" (default) and "Blend", trigger "Start".
std::shared_ptr<AnimatorController> MixerAnimation(float juiceAppearInSeconds = 2.0f);

}  // namespace jb
