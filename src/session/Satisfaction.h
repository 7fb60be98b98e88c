#pragma once
// The satisfaction rule: how far a drink's tally is from its recipe, in quality steps lost. The satisfaction
// meter shows it, the session asks it for the open order, and the autoplayer asks it about a tally it foresees.
//
// Per kind of the recipe, with the target t and the meter's scale M: the window is t/M - 1/M .. t/M + 1/M.
// Below half its lower edge, or above its upper edge plus half the way to the kind's meter limit, the kind is
// far off; elsewhere outside the window a little off. Only when every kind is far off are two steps lost;
// only when every kind is a little off, one. Hazards of damage h cost round-half-even(h + 1) more. Tally
// entries of kinds the recipe does not hold have no target and are left out.

#include <cstdint>
#include <vector>

#include "records/GameRecords.h"

namespace jb {

// The steps lost by `tally` (the order's own ammounts, or a foreseen copy of them) against the order's recipe
// and hazards, on a meter of scale `scale`, with each kind's meter limit from `limits`.
int32_t SatisfactionLostSteps(const Order& order, const std::vector<FruitAmmount>& tally, float scale,
                              const std::vector<FruitLimit>& limits);

// The quality for a number of lost steps: 0 -> 1, 1 -> 0.75, 2 -> 0.5, 3 -> 0.25, 4 or more -> 0.
float SatisfactionQuality(int32_t lostSteps);

// The mass that fills one kind's meter: its limit, or 1 for a kind without one (no meter divides by zero).
float FruitMaximum(const std::vector<FruitLimit>& limits, FruitType kind);

}  // namespace jb
