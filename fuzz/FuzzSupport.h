#pragma once
// What every fuzz target shares: a quiet log (the loaders warn on nearly every input) and a check that
// stops the run as a crash, so libFuzzer keeps the input that broke a promise of the code under test.

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/core/Log.h"

namespace jb::fuzz {

// Once, from LLVMFuzzerInitialize: warnings would be formatted and printed for most inputs.
inline void QuietLog() {
  Log::SetLevel(LogLevel::Error);
  Log::SetSink([](LogLevel, std::string_view) {});
}

// Aborts with the broken promise; libFuzzer reports it as a crash and writes the input out.
inline void Expect(bool holds, const char* promise) {
  if (holds) return;
  std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
  std::abort();
}

}  // namespace jb::fuzz
