// The player's accessibility choices as the store keeps them: read back into the engine's choices at start, a
// bad stored value replaced with one warning, and a change taking effect at once and stored.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/core/Accessibility.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "session/AccessibilitySettings.h"

namespace jb::test {
namespace {

class AccessibilitySettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { Prefs::Bind(store_.get()); }
  void TearDown() override {
    Prefs::Bind(nullptr);
    Accessibility::Reset();
  }
  std::unique_ptr<KeyValueStore> store_ = KeyValueStore::InMemory();
};

TEST_F(AccessibilitySettingsTest, ANewPlayerHasTheGamesOwnLookWithoutAWarning) {
  Accessibility::textScale = 1.5f;
  Accessibility::reducedMotion = Accessibility::easySlicing = true;
  LogCapture log;
  AccessibilitySettings::Load();
  EXPECT_FLOAT_EQ(Accessibility::textScale, 1);
  EXPECT_FALSE(Accessibility::reducedMotion);
  EXPECT_FALSE(Accessibility::easySlicing);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

struct StoredCase {
  const char* what;
  std::function<void()> store;
  float textScale;
  bool reducedMotion, easySlicing;
  int warnings;
};

TEST_F(AccessibilitySettingsTest, StoredValuesAreReadBackAndABadOneFallsBackWithOneWarning) {
  const StoredCase cases[] = {
      {"the three sizes and both switches on",
       [] { Prefs::SetInt("TextSize", 125), Prefs::SetInt("ReducedMotion", 1), Prefs::SetInt("EasySlicing", 1); },
       1.25f, true, true, 0},
      {"150 kept as a real", [] { Prefs::SetFloat("TextSize", 150.0f); }, 1.5f, false, false, 0},
      {"a size not offered", [] { Prefs::SetInt("TextSize", 130); }, 1, false, false, 1},
      {"a size of nought", [] { Prefs::SetInt("TextSize", 0); }, 1, false, false, 1},
      {"a size that is no number", [] { Prefs::SetString("TextSize", "huge"); }, 1, false, false, 1},
      {"a switch stored as 2 is off", [] { Prefs::SetInt("ReducedMotion", 2); }, 1, false, false, 0},
      {"a switch that is no number", [] { Prefs::SetString("EasySlicing", "yes"); }, 1, false, false, 1},
  };
  for (const StoredCase& c : cases) {
    SCOPED_TRACE(c.what);
    store_ = KeyValueStore::InMemory();
    Prefs::Bind(store_.get());
    c.store();
    LogCapture log;
    AccessibilitySettings::Load();
    EXPECT_FLOAT_EQ(Accessibility::textScale, c.textScale);
    EXPECT_EQ(Accessibility::reducedMotion, c.reducedMotion);
    EXPECT_EQ(Accessibility::easySlicing, c.easySlicing);
    EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << log.text();
  }
}

TEST_F(AccessibilitySettingsTest, AChangeTakesEffectAtOnceAndIsReadBackNextTime) {
  AccessibilitySettings::SetTextSize(150);
  AccessibilitySettings::SetReducedMotion(true);
  AccessibilitySettings::SetEasySlicing(true);
  EXPECT_FLOAT_EQ(Accessibility::textScale, 1.5f);
  EXPECT_TRUE(Accessibility::reducedMotion);
  Accessibility::Reset();
  AccessibilitySettings::Load();
  EXPECT_EQ(AccessibilitySettings::TextSize(), 150);
  EXPECT_TRUE(Accessibility::reducedMotion);
  EXPECT_TRUE(Accessibility::easySlicing);
}

TEST_F(AccessibilitySettingsTest, TheTextSizeButtonGoesRoundTheThreeSizes) {
  EXPECT_EQ(AccessibilitySettings::NextTextSize(100), 125);
  EXPECT_EQ(AccessibilitySettings::NextTextSize(125), 150);
  EXPECT_EQ(AccessibilitySettings::NextTextSize(150), 100);
  EXPECT_EQ(AccessibilitySettings::NextTextSize(7), 100);
}

}  // namespace
}  // namespace jb::test
