#include "session/Satisfaction.h"

#include <cmath>

namespace jb {

float FruitMaximum(const std::vector<FruitLimit>& limits, FruitType kind) {
  for (const auto& l : limits)
    if (l.fruitType == kind) return l.maxValue;
  return 1;
}

int32_t SatisfactionLostSteps(const Order& order, const std::vector<FruitAmmount>& tally, float scale,
                              const std::vector<FruitLimit>& limits) {
  const float m = scale;
  int32_t far = 0, near = 0, n = 0;
  for (const FruitAmmount& entry : tally) {
    const FruitAmmount* target = nullptr;
    if (order.recipe)
      for (const FruitAmmount& t : order.recipe->fruitAmmounts)
        if (t.fruit == entry.fruit && !target) target = &t;
    if (!target) continue;
    ++n;
    const float t = target->ammount;
    const float limit = FruitMaximum(limits, entry.fruit);
    const float x = entry.ammount / m;
    const float lo = t / m - 1 / m;
    const float hi = t / m + 1 / m;
    if (x < lo * 0.5f)
      ++far;
    else if (x > hi + (limit - hi) * 0.5f)
      ++far;
    else if (x < lo || x > hi)
      ++near;
  }
  int32_t lost = 0;
  if (n > 0) {
    if (far / n > 0) lost = 2;
    if (near / n >= 1) lost += 1;
  }
  if (order.hazzards > 0) lost += static_cast<int32_t>(std::nearbyint(order.hazzards + 1));
  return lost;
}

float SatisfactionQuality(int32_t lostSteps) {
  switch (lostSteps) {
    case 0: return 1.0f;
    case 1: return 0.75f;
    case 2: return 0.5f;
    case 3: return 0.25f;
    default: return lostSteps < 0 ? 1.0f : 0.0f;
  }
}

}  // namespace jb
