#pragma once
// What every fuzz target shares: a quiet log (the loaders warn on nearly every input) and a check that
// stops the run as a crash, so libFuzzer keeps the input that broke a promise of the code under test.

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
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

// The input as a file of this process's own, for decoders the game runs on a path: the same reads and caps
// as an asset file. The name ends in `extension` (".png"), which picks the decoder.
inline std::string AsFile(const uint8_t* data, size_t size, std::string_view extension) {
  static const std::string stem =
      (std::filesystem::temp_directory_path() / ("juicebar-fuzz-" + std::to_string(getpid()))).string();
  const std::string path = stem + std::string(extension);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                               static_cast<std::streamsize>(size));
  return path;
}

}  // namespace jb::fuzz
