#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"

namespace jb {

FolderLock::FolderLock(const std::string& folder) {
  std::error_code ec;
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : std::filesystem::path(folder);
  std::filesystem::create_directories(dir, ec);
  const std::string path = (dir / "juicebar.lock").string();
  // Close-on-exec: a program the game starts must not keep the folder taken after the game has ended.
  int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A folder that cannot be written may still hold the file from an earlier run: reading is enough to lock.
  if (fd < 0) fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    Log::Debug("no lock on the data folder '", folder, "': ", std::strerror(errno));
    return;
  }
  int rc;
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) {
    fd_ = fd;
    return;
  }
  const int error = errno;
  close(fd);
  if (error == EWOULDBLOCK) {
    inUse_ = true;
  } else {
    Log::Debug("no lock on the data folder '", folder, "': ", std::strerror(error));
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);  // closing the last descriptor lets the lock go
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), inUse_(std::exchange(other.inUse_, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    inUse_ = std::exchange(other.inUse_, false);
  }
  return *this;
}

}  // namespace jb
