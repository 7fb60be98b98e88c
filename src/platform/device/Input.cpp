#include "platform/device/Input.h"

namespace jb {
namespace {
constexpr int kButtons = 3;
using InputState = Input::State;
InputState gInput;
int KeyIndex(KeyCode k) { return static_cast<int>(k); }
bool ValidButton(int b) { return b >= 0 && b < kButtons; }
}  // namespace

bool Input::GetKey(KeyCode key) { return gInput.key[static_cast<size_t>(KeyIndex(key))]; }
bool Input::GetKeyDown(KeyCode key) { return gInput.keyDown[static_cast<size_t>(KeyIndex(key))]; }
bool Input::GetKeyUp(KeyCode key) { return gInput.keyUp[static_cast<size_t>(KeyIndex(key))]; }
bool Input::GetMouseButton(int b) { return ValidButton(b) && gInput.button[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonDown(int b) { return ValidButton(b) && gInput.buttonDown[static_cast<size_t>(b)]; }
bool Input::GetMouseButtonUp(int b) { return ValidButton(b) && gInput.buttonUp[static_cast<size_t>(b)]; }
Vector2 Input::mousePosition() { return gInput.pointer; }
int Input::touchCount() { return gInput.touches; }

void Input::BeginFrame() {
  gInput.keyDown.fill(false);
  gInput.keyUp.fill(false);
  gInput.buttonDown.fill(false);
  gInput.buttonUp.fill(false);
}

void Input::SetKey(KeyCode key, bool down) {
  const auto i = static_cast<size_t>(KeyIndex(key));
  // A repeated state leaves no new edge. A press and release within one frame sets both keyDown
  // and keyUp and leaves the key up.
  if (gInput.key[i] == down) return;
  gInput.key[i] = down;
  (down ? gInput.keyDown : gInput.keyUp)[i] = true;
}

void Input::SetPointerPosition(Vector2 screen) { gInput.pointer = screen; }

void Input::SetPointerButton(int b, bool down) {
  if (!ValidButton(b)) return;
  const auto i = static_cast<size_t>(b);
  if (gInput.button[i] == down) return;
  gInput.button[i] = down;
  (down ? gInput.buttonDown : gInput.buttonUp)[i] = true;
}

void Input::SetTouchCount(int count) { gInput.touches = count < 0 ? 0 : count; }
void Input::Reset() { gInput = InputState{}; }
Input::State Input::Snapshot() { return gInput; }
void Input::Restore(const State& state) { gInput = state; }

}  // namespace jb
