// The autoplayer's skill: what its mistakes are at each end of the scale, and that they follow the seed.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "app/AutoplaySkill.h"

namespace jb {
namespace {

TEST(AutoplaySkill, SkillOneMakesNoMistakes) {
  // The seed should not matter at skill 1: each draw must come out as zero or false, not merely
  // small, so the comparisons are exact.
  AutoplaySkill best(1, 42);
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(best.ReactionFrames(), 0);
    EXPECT_EQ(best.SwipeError(), 0.0f);
    EXPECT_FALSE(best.MisjudgesMeter());
  }
  EXPECT_EQ(best.BuyBelow(10), 10);
}

// Checks both the bounds and the averages at skill 0. With 10000 draws, a share of one half strays
// by about 0.005, so the tolerance of 0.03 leaves six times that.
TEST(AutoplaySkill, AFirstTimePlayerIsSlowMissesMisreadsAndBuysOnlyWhenOut) {
  AutoplaySkill novice(0, 42);
  int misjudged = 0, wide = 0;
  long reaction = 0;
  constexpr int kDraws = 10000;
  for (int i = 0; i < kDraws; ++i) {
    const int frames = novice.ReactionFrames();
    EXPECT_TRUE(frames >= 0 && frames <= 48) << frames;
    reaction += frames;
    const float error = novice.SwipeError();
    EXPECT_LE(std::fabs(error), 1.2f);
    wide += std::fabs(error) > 0.6f;
    misjudged += novice.MisjudgesMeter();
  }
  EXPECT_NEAR(static_cast<double>(reaction) / kDraws, 24, 1.5);
  EXPECT_NEAR(static_cast<double>(wide) / kDraws, 0.5, 0.03);
  EXPECT_NEAR(static_cast<double>(misjudged) / kDraws, 0.6, 0.03);
  EXPECT_EQ(novice.BuyBelow(10), 1);
}

TEST(AutoplaySkill, TheMistakesFollowTheSeed) {
  AutoplaySkill a(0.3, 7), b(0.3, 7), c(0.3, 8);
  int differ = 0;
  for (int i = 0; i < 100; ++i) {
    // One draw a round from each player: a second call on one of them would put its sequence a
    // step ahead of the others.
    const float ea = a.SwipeError();
    EXPECT_EQ(ea, b.SwipeError());
    differ += ea != c.SwipeError();
  }
  EXPECT_GT(differ, 90);
}

TEST(AutoplaySkill, ASkillOutsideTheScaleIsClamped) {
  // NaN compares false with every number, so a plain range check would let it through; it must be
  // kept as 1.
  const struct {
    double given, kept;
  } cases[] = {{-1, 0}, {2, 1}, {0.25, 0.25}, {std::numeric_limits<double>::quiet_NaN(), 1}};
  for (const auto& c : cases) EXPECT_EQ(AutoplaySkill(c.given).skill(), c.kept) << c.given;
}

}  // namespace
}  // namespace jb
