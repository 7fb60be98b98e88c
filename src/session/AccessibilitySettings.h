#pragma once
// AccessibilitySettings: the player's text size, reduced motion and easy slicing as the store keeps them
// ("TextSize", "ReducedMotion", "EasySlicing"), kept as the audio manager keeps "MusicOn" and "EffectsOn": read
// once at start, written the moment the player changes one. They are the player's display choices, not
// progress, so they are not in StoredProgress and leaving a day never rewrites them.
//
// "TextSize" is 100, 125 or 150 (per cent); the switches are on exactly when 1 is stored. Any other value is
// replaced with one warning naming the key: a text size by the game's own 100.

namespace jb {

struct AccessibilitySettings {
  static constexpr const char* kTextSizeKey = "TextSize";
  static constexpr const char* kReducedMotionKey = "ReducedMotion";
  static constexpr const char* kEasySlicingKey = "EasySlicing";

  // Program start, once the store is bound: the stored choices into Accessibility.
  static void Load();
  // The settings popup, when the player changes one: takes effect at once and is stored.
  static void SetTextSize(int percent);
  static void SetReducedMotion(bool on);
  static void SetEasySlicing(bool on);
  // The chosen size in per cent, from Accessibility::textScale.
  static int TextSize();
  // The size after `percent` in the popup's round: 100, 125, 150, then 100 again.
  static int NextTextSize(int percent);
};

}  // namespace jb
