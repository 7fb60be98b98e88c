#pragma once
// FileAnalyticsSink: every event as one JSON line (see ToJsonLine) appended to "analytics.jsonl" in the data
// folder, stamped with the UTC moment of the engine's clock. Nothing is sent anywhere.
//
// The file is kept within maxBytes (1 MiB): before a line would take it past that, the file is moved to
// "analytics.jsonl.1" (replacing the older one) and a new file is started. A line that cannot be written is
// dropped with one warning for the whole run; the game never stops for it, and later lines are tried again.
// Only a regular file is written: a pipe, a device or a folder in its place is left alone, and cannot block.

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/kits/analytics/AnalyticsSink.h"

namespace jb {

class FileAnalyticsSink final : public AnalyticsSink {
 public:
  static constexpr uintmax_t kMaxBytes = uintmax_t{1} << 20;
  static constexpr const char* kFileName = "analytics.jsonl";

  explicit FileAnalyticsSink(const std::filesystem::path& folder, uintmax_t maxBytes = kMaxBytes);

  void Send(const AnalyticsEvent& event) override;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path olderPath() const;
  // Whether any line could not be written.
  bool hadWriteFailure() const { return warned_; }

 private:
  bool Rotate();
  // The file opened for writing with `flags` added, and its size; -1 (with the run's warning) when it cannot
  // be opened or is not a regular file.
  int OpenFile(int flags, off_t& size);
  // Writes the whole line or, cutting the file back to `sizeBefore`, none of it.
  void Append(int fd, const std::string& line, off_t sizeBefore);
  void WarnOnce(const std::string& what);

  std::filesystem::path path_;
  uintmax_t maxBytes_;
  bool warned_ = false;
};

}  // namespace jb
