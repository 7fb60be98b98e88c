#include "platform/kits/analytics/FileAnalyticsSink.h"

#include <fstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/Time.h"

namespace jb {

namespace fs = std::filesystem;

FileAnalyticsSink::FileAnalyticsSink(const fs::path& folder, uintmax_t maxBytes)
    : path_(folder / kFileName), maxBytes_(maxBytes) {}

fs::path FileAnalyticsSink::olderPath() const {
  fs::path older = path_;
  older += ".1";
  return older;
}

void FileAnalyticsSink::Send(const AnalyticsEvent& event) {
  const std::string line = ToJsonLine(event, Time::UtcUnixNow()) + "\n";
  std::error_code ec;
  fs::create_directories(path_.parent_path(), ec);
  // The size is read each time: the file may have been moved or emptied while the game runs.
  const uintmax_t size = fs::is_regular_file(path_, ec) ? fs::file_size(path_, ec) : 0;
  if (!ec && size > 0 && size + line.size() > maxBytes_ && !Rotate()) return;

  std::ofstream out(path_, std::ios::binary | std::ios::app);
  if (out) out.write(line.data(), static_cast<std::streamsize>(line.size()));
  if (out) out.flush();
  if (!out) WarnOnce("cannot write " + path_.string());
}

// Moves the full file aside. Should that fail, the file is emptied instead, so it never outgrows its limit.
bool FileAnalyticsSink::Rotate() {
  std::error_code ec;
  fs::rename(path_, olderPath(), ec);
  if (!ec) return true;
  WarnOnce("cannot move " + path_.string() + " aside (" + ec.message() + "); starting it afresh");
  std::ofstream truncate(path_, std::ios::binary | std::ios::trunc);
  if (truncate) return true;
  WarnOnce("cannot write " + path_.string());
  return false;
}

void FileAnalyticsSink::WarnOnce(const std::string& what) {
  if (warned_) return;
  warned_ = true;
  Log::Warning("analytics: ", what, "; events are dropped until it can be written");
}

}  // namespace jb
