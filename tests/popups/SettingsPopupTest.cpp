// The settings popup: its controls loaded from the settings' owners when shown, and each change passed on
// once, with the sliders working as switches only at their ends.

#include <gtest/gtest.h>

#include "platform/core/Accessibility.h"
#include "popups/PopupScene.h"
#include "session/AccessibilitySettings.h"

namespace jb::test {
namespace {

TEST(SettingsPopup, ShowingLoadsTheControlsAndAnnouncesTheSliders) {
  PopupScene s;
  s.audio().musicOn = false;
  s.audio().effectsOn = true;
  s.session().vibrationActive = false;
  s.session().notificationsActive = true;
  SettingsPopup& settings = *s.settings;
  // Moves the slider away from both ends without telling anyone, so that loading the switched-off
  // music is a real change from 0.7 to 0.
  settings.musicOn->SetValueWithoutNotify(0.7f);
  std::vector<float> announced;
  settings.musicOn->onValueChanged.AddListener([&](float v) { announced.push_back(v); });
  PopupScene::Show(settings);
  EXPECT_EQ(settings.musicOn->value(), 0);
  EXPECT_EQ(settings.soundOn->value(), 1);
  EXPECT_FALSE(settings.vibration->isOn());
  EXPECT_TRUE(settings.notifications->isOn());
  // The braces make a list with one element, 0, so a missing or a repeated announcement fails.
  EXPECT_EQ(announced, std::vector<float>{0});
}

// Between the ends the slider keeps the last switch state, so the same value, 0.5, is expected to
// leave the music off on the way up and on on the way down.
TEST(SettingsPopup, ASliderSwitchesOnlyAtItsEndsOncePerChange) {
  PopupScene s;
  s.audio().musicOn = false;
  SettingsPopup& settings = *s.settings;
  PopupScene::Show(settings);
  Slider& music = *settings.musicOn;
  struct Step {
    float value;
    bool musicOn;
  };
  // Starting from off, 0.5 and 0.999 change nothing and 1 switches on; a second 1 keeps it on, as
  // do 0.5 and 0.001, until 0 switches off.
  const Step steps[] = {{0.5f, false}, {0.999f, false}, {1, true}, {1, true}, {0.5f, true}, {0.001f, true}, {0, false}};
  for (const Step& step : steps) {
    music.SetValue(step.value);
    s.world.Step();
    EXPECT_EQ(s.audio().musicOn, step.musicOn) << step.value;
    // The popup's own record of the switch has to agree with the audio manager after each step.
    EXPECT_EQ(settings.wasMusicOn, step.musicOn) << step.value;
  }
  // Sound the same way, through the audio manager's stored switch.
  settings.soundOn->SetValue(0);
  s.world.Step();
  EXPECT_FALSE(s.audio().effectsOn);
  // The default of 1 is also what a missing key would give, so reading 0 proves that the switch
  // was written.
  EXPECT_EQ(Prefs::GetInt(AudioManager::kEffectsOnKey, 1), 0);
}

TEST(SettingsPopup, TheTogglesChangeTheSessionAtOnceButNotTheStore) {
  PopupScene s;
  SettingsPopup& settings = *s.settings;
  PopupScene::Show(settings);
  // Vibration has to start on, or switching it off below would prove nothing.
  ASSERT_TRUE(s.session().vibrationActive);
  settings.vibration->SetIsOn(false);
  settings.notifications->SetIsOn(false);
  s.world.Step();
  EXPECT_FALSE(s.session().vibrationActive);
  EXPECT_FALSE(s.session().notificationsActive);
  EXPECT_FALSE(Prefs::HasKey("Vibration"));
  settings.notifications->SetIsOn(true);
  s.world.Step();
  EXPECT_TRUE(s.session().notificationsActive);
  // Switching back on must update the popup's record too, not just the session's flag.
  EXPECT_TRUE(settings.wasNotifications);
}

// The accessibility choices: shown as the engine has them, each change in effect on the next frame and stored
// at once; the text size button steps round the sizes and shows the size in figures.
TEST(SettingsPopup, TheAccessibilityChoicesTakeEffectAtOnceAndAreStored) {
  PopupScene s;
  Accessibility::reducedMotion = true;
  SettingsPopup& settings = *s.settings;
  PopupScene::Show(settings);
  EXPECT_TRUE(settings.reducedMotion->isOn());
  EXPECT_FALSE(settings.easySlicing->isOn());
  EXPECT_EQ(settings.textSizeText->text, "100 %");

  settings.reducedMotion->SetIsOn(false);
  settings.easySlicing->SetIsOn(true);
  s.world.Step();
  EXPECT_FALSE(Accessibility::reducedMotion);
  EXPECT_TRUE(Accessibility::easySlicing);
  EXPECT_EQ(Prefs::GetInt(AccessibilitySettings::kReducedMotionKey, -1), 0);
  EXPECT_EQ(Prefs::GetInt(AccessibilitySettings::kEasySlicingKey, -1), 1);

  for (const char* shown : {"125 %", "150 %", "100 %"}) {
    settings.NextTextSize();
    EXPECT_EQ(settings.textSizeText->text, shown);
  }
  EXPECT_FLOAT_EQ(Accessibility::textScale, 1);
  EXPECT_EQ(Prefs::GetInt(AccessibilitySettings::kTextSizeKey, -1), 100);
  Accessibility::Reset();
}

}  // namespace
}  // namespace jb::test
