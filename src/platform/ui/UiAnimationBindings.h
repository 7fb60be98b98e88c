#pragma once
// Makes the interface's animatable values known to the animation module: alpha and colour of images, labels
// and canvas groups, and the anchored position of rectangles.

namespace jb {

class UiAnimationBindings {
 public:
  // Safe to call more than once; the canvas system calls it when it is created.
  static void RegisterAll();
};

}  // namespace jb
