#pragma once
// Holds a data folder's store for one game at a time: two games on one store would each save over the other's
// progress. The lock is on the store file "prefs.db" itself, so it holds however the file is reached (another
// folder whose prefs.db links to this one, a lock file deleted by hand), and on "juicebar.lock" in the folder,
// which earlier versions of the game take and which keeps the folder while a damaged store is replaced by a
// new file. The system lets both go when the process ends, however it ends, so a crash never leaves them taken.
//
// Take it before the store is opened and let it go after the store is closed: closing a descriptor of the
// store file drops this process's SQLite locks on it.

#include <string>

namespace jb {

class FolderLock {
 public:
  FolderLock() = default;
  // Takes `folder` (created if missing), and makes its store file first if there is none, so that there is
  // something to lock. What cannot be locked at all (no file can be made or opened, or the file system has no
  // locks) is not held and not in use: the store reports what it finds there.
  explicit FolderLock(const std::string& folder);
  ~FolderLock();
  FolderLock(FolderLock&& other) noexcept;
  FolderLock& operator=(FolderLock&& other) noexcept;
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  // Another process holds the store or the folder: this game must not use it.
  bool inUse() const { return inUse_; }
  // The store file is locked for this game.
  bool held() const { return storeFd_ >= 0; }

 private:
  void Release();

  int storeFd_ = -1;
  int folderFd_ = -1;
  bool inUse_ = false;
};

}  // namespace jb
