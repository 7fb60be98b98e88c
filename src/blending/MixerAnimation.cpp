#include "blending/MixerAnimation.h"

#include <algorithm>
#include <cmath>

#include "platform/animation/AnimationClip.h"

namespace jb {

MixerAnimationTimes MixerAnimationMoments(float juiceAppearInSeconds) {
  const float rise = std::max(juiceAppearInSeconds, 0.05f);
  MixerAnimationTimes t;
  // A short moment after the juice has risen and after it has all been poured, so each is seen complete.
  t.pour = rise + 0.15f;
  t.finished = t.pour + rise + 0.25f;
  t.length = t.finished + 0.05f;
  return t;
}

std::shared_ptr<AnimatorController> MixerAnimation(float juiceAppearInSeconds, std::optional<MixerLean> lean) {
  const MixerAnimationTimes t = MixerAnimationMoments(juiceAppearInSeconds);

  auto idle = std::make_shared<AnimationClip>("MixerIdle", 0.1f);
  idle->Track("", Property::LocalRotationZ).Key(0, 0.0f);

  auto blend = std::make_shared<AnimationClip>("MixerBlend", t.length);
  // The body rocks while the blades run and settles before the pour.
  auto& rock = blend->Track("", Property::LocalRotationZ);
  rock.Key(0, 0.0f);
  float side = 1.5f;
  for (float s = 0.1f; s < t.pour - 0.1f; s += 0.2f, side = -side) rock.Key(s, side, Ease::InOut);
  rock.Key(t.pour, 0.0f, Ease::Out);
  // Then it leans towards the glass for the pour and stands up again before the drink is served.
  const float leanTime = std::min(0.2f, (t.finished - t.pour) / 3);
  rock.Key(t.pour + leanTime, kPourTilt, Ease::InOut);
  rock.Key(t.finished - leanTime, kPourTilt);
  rock.Key(t.finished, 0.0f, Ease::InOut);
  if (lean) {
    // Turned by the tilt about its origin, the foot would rise off the counter: the blender moves it back.
    const float a = kPourTilt * kDeg2Rad;
    const Vector2 f = lean->foot;
    const Vector2 turned{f.x * std::cos(a) - f.y * std::sin(a), f.x * std::sin(a) + f.y * std::cos(a)};
    const Vector3 leaning = lean->rest + Vector3{f.x - turned.x, f.y - turned.y, 0};
    blend->Track("", Property::LocalPosition)
        .Key(0, lean->rest)
        .Key(t.pour, lean->rest)
        .Key(t.pour + leanTime, leaning, Ease::InOut)
        .Key(t.finished - leanTime, leaning)
        .Key(t.finished, lean->rest, Ease::InOut);
    idle->Track("", Property::LocalPosition).Key(0, lean->rest);
  }
  blend->Event(t.pour, "Pour");
  blend->Event(t.finished, "Finished");

  auto c = std::make_shared<AnimatorController>();
  c->State("Idle", idle);
  c->State("Blend", blend);
  c->Transition("Idle", "Blend").OnTrigger("Start");
  c->Transition("Blend", "Idle").AtExitTime(1.0f);
  return c;
}

}  // namespace jb
