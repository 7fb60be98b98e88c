#pragma once
// PointerScript: the presses and swipes a built-in player has decided on, fed to the real pointer input one
// step a frame, as a finger would make them (the autoplayer and the screen tour both play through it).

#include <deque>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace jb {

class PointerScript {
 public:
  bool busy() const { return !steps_.empty(); }
  // A tap at a screen point: up there, down, up, and a frame of rest.
  void Press(Vector2 screen);
  // A tap at the centre of an interface object; nothing when it has no rectangle.
  void PressObject(const GameObject& uiObject);
  // A swipe between two screen points, through their middle.
  void Swipe(Vector2 from, Vector2 to);
  // Feeds the next step to the pointer input; false when there is none.
  bool PlayNext();

 private:
  struct Step {
    Vector2 screen;
    bool down;
  };
  std::deque<Step> steps_;
};

}  // namespace jb
