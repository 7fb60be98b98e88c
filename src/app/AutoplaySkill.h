#pragma once
// How well the autoplayer plays (--skill S, 0 to 1). 1 is the player that plays as well as it can: it reacts
// at once, cuts every fruit it aims at, reads the meters right and buys before the stock runs out. 0 is a
// first-time player: slow to react, a swipe that often passes beside the fruit, a meter misread now and then
// (a kind cut past its window, or a fruit cut with a hazard beside it: the blender overfills), and fruit
// bought only once the stock is out.
//
// The mistakes draw from a generator of the player's own, seeded from the run's seed, so they never take a
// number from the game's random draws; at skill 1 nothing is drawn at all and the player is exactly the one
// without a skill setting.

#include <cstdint>

#include "platform/core/Random.h"

namespace jb {

class AutoplaySkill {
 public:
  explicit AutoplaySkill(double skill = 1, uint64_t seed = 0);

  double skill() const { return skill_; }
  bool perfect() const { return skill_ >= 1; }

  // Frames added to the wait after each action: up to 48 at skill 0 (0.8 s), none at 1.
  int ReactionFrames();
  // The swipe's offset across its line, in world units: up to 1.2 either way at skill 0 (more than a fruit's
  // radius, so about half the swipes miss), none at 1.
  float SwipeError();
  // A fruit looked at for the first time, or an order when it opens, is misjudged: the fruit is cut whatever
  // its meter or a hazard beside it says; the order is filled past every window and mixed late. Three in five
  // at skill 0, none at 1.
  bool MisjudgesMeter();
  // The stock below which it buys when the shop is offered: `ahead` at skill 1, 1 (only when out) below 0.5.
  int32_t BuyBelow(int32_t ahead) const;

 private:
  double Uniform();  // 0 to 1, from the player's own generator

  double skill_;
  RandomStream draws_;
};

}  // namespace jb
