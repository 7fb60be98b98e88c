#pragma once
// Accessibility: the player's display and input choices, process-wide like the language table, so they outlive a
// scene's reload. The game's settings set them at start and when the player changes one; the engine's systems
// (the text scaler, the animators, the particle systems, the swipe tracker) and the blender's halo read them as
// they run, so a change shows on the next frame.

namespace jb {

struct Accessibility {
  // Text sizes the player can choose, in per cent of the game's own.
  static constexpr int kTextSizes[] = {100, 125, 150};

  // Fitted texts are drawn this much larger, floor included, in boxes grown as much (see TextScaler).
  static inline float textScale = 1;
  // No slides, shakes or pops: moving properties stand where a clip takes them, fades and colours still play;
  // particle bursts throw only a few.
  static inline bool reducedMotion = false;
  // A tap or short drag on a fruit cuts it through its centre (see SwipeTracker).
  static inline bool easySlicing = false;

  // The most particles one burst throws with reduced motion.
  static constexpr int kReducedBurst = 3;

  static bool IsTextSize(int percent) {
    for (int size : kTextSizes)
      if (size == percent) return true;
    return false;
  }
  // Back to the game's own look, for tests and a fresh start.
  static void Reset() {
    textScale = 1;
    reducedMotion = false;
    easySlicing = false;
  }
};

}  // namespace jb
