#include "platform/core/Assert.h"

#include <cstdio>
#include <cstdlib>

namespace jb::detail {

void AssertFailed(const char* condition, const char* message, const char* file, int line) {
  // Straight to stderr: a log sink set by a test or a tool must not swallow the reason for the abort.
  std::fprintf(stderr, "juicebar: programmer error: %s\n  (%s is false, at %s:%d)\n", message, condition, file, line);
  std::fflush(stderr);
  std::abort();
}

}  // namespace jb::detail
