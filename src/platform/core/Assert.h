#pragma once
// JB_ASSERT(condition, "message"): for a programmer's error, a state only a wrong caller can reach (a Ref used
// after its target died, the session reached with no scene), never for bad content, input or files: those get
// a warning and a fallback.
//
// Where NDEBUG is not defined (the debug and test presets) a false condition prints the message, the condition
// and where it failed to stderr, then aborts, so a death test can see it. The release build (and the web build)
// compiles it out: the condition is not evaluated and costs nothing, and the code after it must not rely on it.

namespace jb::detail {

[[noreturn]] void AssertFailed(const char* condition, const char* message, const char* file, int line);

}  // namespace jb::detail

#ifdef NDEBUG
#define JB_ASSERT(condition, message) static_cast<void>(sizeof(!(condition)))
#else
#define JB_ASSERT(condition, message) \
  ((condition) ? static_cast<void>(0) : ::jb::detail::AssertFailed(#condition, message, __FILE__, __LINE__))
#endif
