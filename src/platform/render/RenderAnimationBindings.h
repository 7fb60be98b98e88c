#pragma once
// How animation clips reach render components: "alpha" and "colour" of a SpriteRenderer.
// Registered by the RenderSystem's construction; registering again replaces the same entries.

namespace jb {

class RenderAnimationBindings {
 public:
  static void RegisterAll();
};

}  // namespace jb
