/*
 * Logs an exception that escapes a routine and ends the program, and writes into the state shared
 * by a chain of awaited routines what the chain waits for next.
 */
#include "platform/core/Routine.h"

#include <exception>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace jb {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrowing the exception in flight lets the handlers below tell its type.
    throw;
  } catch (const std::exception& e) {
    Log::Error("a routine threw: ", e.what());
  } catch (...) {
    Log::Error("a routine threw an unknown exception");
  }
  std::terminate();
}

namespace detail {
void SetWait(RoutineState& state, WaitKind kind, double seconds) {
  state.wait = kind;
  state.afterFrame = Time::frameCount();  // every wait lasts at least into the next frame
  switch (kind) {
    case WaitKind::GameSeconds: state.until = Time::time() + seconds; break;
    case WaitKind::RealSeconds: state.until = Time::realtimeSinceStartup() + seconds; break;
    // Frame waits use no clock, so until keeps its old value.
    default: break;
  }
}
}  // namespace detail

}  // namespace jb
