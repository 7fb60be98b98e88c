#pragma once
// Holds a data folder for one game at a time: two games on one folder would each save over the other's
// progress. The lock is the file "juicebar.lock" in the folder, locked for as long as the holder lives; the
// system lets it go when the process ends, however it ends, so a crash never leaves the folder taken.

#include <string>

namespace jb {

class FolderLock {
 public:
  FolderLock() = default;
  // Takes `folder` (created if missing). A folder that cannot be locked at all (no lock file can be made or
  // opened, or the file system has no locks) is not held and not in use: the store reports what it finds there.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Another process holds the folder: this game must not use it.
  bool inUse() const { return inUse_; }
  bool held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
  bool inUse_ = false;
};

}  // namespace jb
