#include "platform/storage/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/SqliteStoreParts.h"

namespace jb {
namespace {

enum class Take { Held, InUse, NotHeld };

// Opens `path` and locks it, the descriptor in `fd` when held. Never blocks: a pipe in the file's place is
// opened without waiting for a writer, and is not a file to lock.
Take LockFile(const std::string& path, int flags, int& fd, std::string& problem) {
  fd = open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0644);
  // A folder that cannot be written may still hold the file from an earlier run: reading is enough to lock.
  if (fd < 0 && flags != O_RDONLY) fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    problem = std::strerror(errno);
    return Take::NotHeld;
  }
  struct stat info {};
  int rc = fstat(fd, &info);
  if (rc == 0 && !S_ISREG(info.st_mode)) {
    close(fd);
    fd = -1;
    problem = "not a regular file";
    return Take::NotHeld;
  }
  do rc = flock(fd, LOCK_EX | LOCK_NB);
  while (rc != 0 && errno == EINTR);
  if (rc == 0) return Take::Held;
  const int error = errno;
  close(fd);
  fd = -1;
  problem = std::strerror(error);
  return error == EWOULDBLOCK ? Take::InUse : Take::NotHeld;
}

}  // namespace

FolderLock::FolderLock(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  fs::create_directories(dir, ec);
  std::string problem;
  // Close-on-exec: a program the game starts must not keep the store taken after the game has ended.
  Take folderTake = LockFile((dir / "juicebar.lock").string(), O_RDWR | O_CREAT, folderFd_, problem);
  if (folderTake == Take::NotHeld) Log::Debug("no lock file in the data folder '", folder, "': ", problem);

  const std::string store = (dir / "prefs.db").string();
#ifndef __EMSCRIPTEN__
  if (folderTake != Take::InUse && !fs::exists(store, ec) && !sqlitestore::CreateStoreFile(store, problem))
    Log::Debug("no store to lock in the data folder '", folder, "': ", problem);
#endif
  // The file itself, wherever its name leads: every way to it reaches the one lock.
  const Take storeTake = folderTake == Take::InUse ? Take::InUse : LockFile(store, O_RDONLY, storeFd_, problem);
  if (storeTake == Take::NotHeld) Log::Debug("no lock on the store in the data folder '", folder, "': ", problem);
  if (storeTake == Take::InUse) {
    Release();
    inUse_ = true;
  }
}

FolderLock::~FolderLock() { Release(); }

// Closing the last descriptor of a file lets its lock go.
void FolderLock::Release() {
  for (int* fd : {&storeFd_, &folderFd_}) {
    if (*fd >= 0) close(*fd);
    *fd = -1;
  }
}

FolderLock::FolderLock(FolderLock&& other) noexcept
    : storeFd_(std::exchange(other.storeFd_, -1)),
      folderFd_(std::exchange(other.folderFd_, -1)),
      inUse_(std::exchange(other.inUse_, false)) {}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
  if (this != &other) {
    Release();
    storeFd_ = std::exchange(other.storeFd_, -1);
    folderFd_ = std::exchange(other.folderFd_, -1);
    inUse_ = std::exchange(other.inUse_, false);
  }
  return *this;
}

}  // namespace jb
