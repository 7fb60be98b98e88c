/*
 * The delay, swipe offset and misreading all shrink with 1 - skill_ and draw from one private
 * stream, so the order of calls decides which number each mistake gets.
 */
#include "app/AutoplaySkill.h"

#include <algorithm>
#include <cmath>

namespace jb {

// NaN or infinity counts as 1, since clamp alone would pass NaN through.
AutoplaySkill::AutoplaySkill(double skill, uint64_t seed)
    : skill_(std::clamp(std::isfinite(skill) ? skill : 1.0, 0.0, 1.0)),
      // A different stream from the game's own generator even for the same seed.
      draws_(seed ^ 0x6a09e667f3bcc909ull) {}

double AutoplaySkill::Uniform() { return draws_.Uniform(); }

int AutoplaySkill::ReactionFrames() {
  if (perfect()) return 0;
  return static_cast<int>(std::lround((1 - skill_) * 48.0 * Uniform()));
}

float AutoplaySkill::SwipeError() {
  if (perfect()) return 0;
  return static_cast<float>((1 - skill_) * 1.2 * (2 * Uniform() - 1));
}

bool AutoplaySkill::MisjudgesMeter() {
  if (perfect()) return false;
  return Uniform() < (1 - skill_) * 0.6;
}

int32_t AutoplaySkill::BuyBelow(int32_t ahead) const { return skill_ >= 0.5 ? ahead : 1; }

}  // namespace jb
