#pragma once
// Routines: C++20 coroutines that run in steps over frames.
//
//   Routine Blink(Image& image) {
//     for (int i = 0; i < 3; ++i) { image.color.a = 0; co_await WaitForSeconds(0.1f); image.color.a = 1; }
//   }
//   StartRoutine(Blink(image));
//
// A routine may co_await another Routine, which then runs to its end before the caller goes on.

#include "platform/core/Coroutine.h"
#include <cstdint>
#include <utility>

namespace jb {

using RoutineId = uint64_t;

enum class WaitKind { None, NextFrame, EndOfFrame, GameSeconds, RealSeconds };

// Shared by a routine and every routine it awaits: where it is and what it waits for.
struct RoutineState {
  co::coroutine_handle<> current;
  WaitKind wait = WaitKind::None;
  double until = 0;        // for the seconds waits: the moment of the clock to wait for
  int64_t afterFrame = 0;  // for NextFrame: resume in a later frame than this one
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    co::coroutine_handle<> continuation;

    Routine get_return_object() { return Routine(co::coroutine_handle<promise_type>::from_promise(*this)); }
    co::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      co::coroutine_handle<> await_suspend(co::coroutine_handle<promise_type> h) noexcept {
        auto& p = h.promise();
        if (p.continuation) {
          p.state->current = p.continuation;
          return p.continuation;
        }
        if (p.state) p.state->current = nullptr;
        return co::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = co::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it inside the caller, sharing the caller's waits.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  template <class P> co::coroutine_handle<> await_suspend(co::coroutine_handle<P> caller) noexcept {
    auto& p = handle_.promise();
    p.state = caller.promise().state;
    p.continuation = caller;
    p.state->current = handle_;
    p.state->wait = WaitKind::None;
    return handle_;
  }
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

namespace detail {
void SetWait(RoutineState& state, WaitKind kind, double seconds);
}

struct WaitForSeconds {
  explicit WaitForSeconds(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(*h.promise().state, WaitKind::GameSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

struct WaitForSecondsRealtime {
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(*h.promise().state, WaitKind::RealSeconds, seconds);
  }
  void await_resume() const noexcept {}
};

// Resumes in the next frame, after its Update pass.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(*h.promise().state, WaitKind::NextFrame, 0);
  }
  void await_resume() const noexcept {}
};

// Resumes at the end of this frame, after rendering.
struct EndOfFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(co::coroutine_handle<Routine::promise_type> h) const {
    detail::SetWait(*h.promise().state, WaitKind::EndOfFrame, 0);
  }
  void await_resume() const noexcept {}
};

}  // namespace jb
