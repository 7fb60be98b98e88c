#include "platform/kits/analytics/FileAnalyticsSink.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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
  // Opened for each line: the file may have been moved or emptied while the game runs.
  off_t size = 0;
  int fd = OpenFile(O_APPEND, size);
  if (fd < 0) return;
  if (size > 0 && static_cast<uintmax_t>(size) + line.size() > maxBytes_) {
    close(fd);
    if (!Rotate()) return;
    fd = OpenFile(O_APPEND, size);
    if (fd < 0) return;
  }
  Append(fd, line, size);
  close(fd);
}

int FileAnalyticsSink::OpenFile(int flags, off_t& size) {
  // Non-blocking: a pipe in the file's place would otherwise hold the game at the open until a reader came.
  const int fd = open(path_.c_str(), O_WRONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC | flags, 0644);
  struct stat info {};
  if (fd < 0) {
    const int error = errno;
    // A pipe nobody reads, or a folder, is refused at the open: said as plainly as one opened and refused.
    if (stat(path_.c_str(), &info) == 0 && !S_ISREG(info.st_mode))
      WarnOnce(path_.string() + " is not a regular file");
    else
      WarnOnce("cannot write " + path_.string() + " (" + std::strerror(error) + ")");
    return -1;
  }
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    WarnOnce(path_.string() + " is not a regular file");
    return -1;
  }
  size = info.st_size;
  return fd;
}

void FileAnalyticsSink::Append(int fd, const std::string& line, off_t sizeBefore) {
  size_t done = 0;
  while (done < line.size()) {
    const ssize_t n = write(fd, line.data() + done, line.size() - done);
    if (n > 0) {
      done += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      const int error = n < 0 ? errno : ENOSPC;
      // Half a line would run into the next one: the file is cut back to its last whole line.
      if (done > 0 && ftruncate(fd, sizeBefore) != 0) Log::Debug("analytics: cannot cut back ", path_.string());
      WarnOnce("cannot write " + path_.string() + " (" + std::strerror(error) + ")");
      return;
    }
  }
}

// Moves the full file aside. Should that fail, the file is emptied instead, so it never outgrows its limit.
bool FileAnalyticsSink::Rotate() {
  std::error_code ec;
  fs::rename(path_, olderPath(), ec);
  if (!ec) return true;
  WarnOnce("cannot move " + path_.string() + " aside (" + ec.message() + "); starting it afresh");
  off_t size = 0;
  const int fd = OpenFile(O_TRUNC, size);
  if (fd < 0) return false;
  close(fd);
  return true;
}

void FileAnalyticsSink::WarnOnce(const std::string& what) {
  if (warned_) return;
  warned_ = true;
  Log::Warning("analytics: ", what, "; events are dropped until it can be written");
}

}  // namespace jb
