#include "session/AccessibilitySettings.h"

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "platform/core/Accessibility.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "session/StoredProgress.h"

namespace jb {

void AccessibilitySettings::Load() {
  constexpr int32_t kAny = std::numeric_limits<int32_t>::max();
  int32_t size = StoredProgress::ReadInt(kTextSizeKey, 100, -kAny, kAny);
  if (!Accessibility::IsTextSize(size)) {
    Log::Warning("the stored \"", kTextSizeKey, "\" ", size, " is not 100, 125 or 150; playing on 100");
    size = 100;
  }
  Accessibility::textScale = static_cast<float>(size) / 100.0f;
  Accessibility::reducedMotion = StoredProgress::ReadInt(kReducedMotionKey, 0, -kAny, kAny) == 1;
  Accessibility::easySlicing = StoredProgress::ReadInt(kEasySlicingKey, 0, -kAny, kAny) == 1;
}

void AccessibilitySettings::SetTextSize(int percent) {
  if (!Accessibility::IsTextSize(percent)) percent = 100;
  Accessibility::textScale = static_cast<float>(percent) / 100.0f;
  Prefs::SetInt(kTextSizeKey, percent);
}

void AccessibilitySettings::SetReducedMotion(bool on) {
  Accessibility::reducedMotion = on;
  Prefs::SetInt(kReducedMotionKey, on ? 1 : 0);
}

void AccessibilitySettings::SetEasySlicing(bool on) {
  Accessibility::easySlicing = on;
  Prefs::SetInt(kEasySlicingKey, on ? 1 : 0);
}

int AccessibilitySettings::TextSize() { return static_cast<int>(std::lround(Accessibility::textScale * 100.0f)); }

int AccessibilitySettings::NextTextSize(int percent) {
  constexpr int kCount = static_cast<int>(std::size(Accessibility::kTextSizes));
  for (int i = 0; i < kCount; ++i)
    if (Accessibility::kTextSizes[i] == percent) return Accessibility::kTextSizes[(i + 1) % kCount];
  return Accessibility::kTextSizes[0];
}

}  // namespace jb
