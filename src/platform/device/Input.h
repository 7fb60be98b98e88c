#pragma once
// What the player does this frame: keys, and the pointer (mouse or touch).
// Positions are in pixels of the logical 1080 x 1920 screen, origin at the bottom left, y up.
// The platform's event pump feeds it from SDL; tests and the autoplayer feed it the same way.

#include <array>

#include "platform/core/Math.h"

namespace jb {

enum class KeyCode { Escape, Space, Return, Backspace, Count };

class Input {
 public:
  static constexpr float kScreenWidth = 1080, kScreenHeight = 1920;

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);  // went down this frame
  static bool GetKeyUp(KeyCode key);

  // Button 0 is the primary one (left mouse button or the first finger).
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  static int touchCount();  // fingers down now; a held mouse button counts as none

  // The feeding side. BeginFrame forgets what happened in the previous frame.
  static void BeginFrame();
  static void SetKey(KeyCode key, bool down);
  static void SetPointerPosition(Vector2 screen);
  static void SetPointerButton(int button, bool down);
  static void SetTouchCount(int count);
  static void Reset();

  // The whole input of a frame as the scene sees it, edges included, so a recording can give a later run
  // exactly the same frame (a tap that went down and up within one frame included).
  struct State {
    std::array<bool, static_cast<size_t>(KeyCode::Count)> key{}, keyDown{}, keyUp{};
    std::array<bool, 3> button{}, buttonDown{}, buttonUp{};
    Vector2 pointer{};
    int touches = 0;
    bool operator==(const State& o) const {
      return key == o.key && keyDown == o.keyDown && keyUp == o.keyUp && button == o.button &&
             buttonDown == o.buttonDown && buttonUp == o.buttonUp && pointer.x == o.pointer.x &&
             pointer.y == o.pointer.y && touches == o.touches;
    }
  };
  static State Snapshot();
  static void Restore(const State& state);
};

}  // namespace jb
