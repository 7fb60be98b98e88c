// Making a new store file: it is made whole under a temporary name beside its place and only then given its
// name, so a kill while it is made leaves either no store or a complete, empty one, never a file without its
// table. A temporary file a kill left behind is nothing: it is removed once a store is open.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/storage/SqliteStoreParts.h"

namespace jb::sqlitestore {
namespace {

constexpr const char* kTemporaryMark = ".new-";

#ifndef __EMSCRIPTEN__
// Gives `from` the name `to` unless `to` exists, and removes `from`; true when a store has the name now,
// ours or one another game made first.
bool NameWithoutReplacing(const std::string& from, const std::string& to, std::string& problem) {
  int error = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0 ? 0 : errno;
  if (error == EINVAL || error == ENOSYS || error == ENOTSUP) {
    // A file system without the flag (NFS) has hard links, which never replace a name either.
    error = link(from.c_str(), to.c_str()) == 0 ? 0 : errno;
    // Neither (an old FAT driver): a plain rename, the name checked just before it.
    if (error == EPERM || error == ENOTSUP)
      error = access(to.c_str(), F_OK) == 0 ? EEXIST : rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  unlink(from.c_str());  // already gone when renamed
  if (error == 0 || error == EEXIST) return true;
  problem = std::strerror(error);
  return false;
}

// Creates the table and sets the journal mode, without a sync: the caller syncs the finished file once.
bool Initialise(const std::string& path, std::string& problem) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  if (rc == SQLITE_OK) {
    const std::string sql = std::string("PRAGMA synchronous=OFF; PRAGMA journal_mode=OFF; ") + kCreateTable +
                            "; PRAGMA journal_mode=wal;";
    rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  if (rc != SQLITE_OK) problem = db ? ErrorText(db) : sqlite3_errstr(rc);
  if (sqlite3_close(db) != SQLITE_OK && rc == SQLITE_OK) {
    problem = "could not close it";
    rc = SQLITE_ERROR;
  }
  return rc == SQLITE_OK;
}
#endif

}  // namespace

#ifndef __EMSCRIPTEN__
bool CreateStoreFile(const std::string& path, std::string& problem) {
  // A name of this process's own, made with the permissions SQLite gives a store it makes.
  std::string temporary;
  int fd = -1;
  for (int n = 0; fd < 0 && n < 100; ++n) {
    temporary = path + kTemporaryMark + std::to_string(getpid()) + "-" + std::to_string(n);
    fd = open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    problem = std::strerror(errno);
    return false;
  }
  close(fd);
  bool made = Initialise(temporary, problem);
  // The one sync of a new store: its content is on disk before its name can be.
  if (made) {
    const int file = open(temporary.c_str(), O_RDONLY | O_CLOEXEC);
    made = file >= 0 && fsync(file) == 0;
    if (!made) problem = std::strerror(errno);
    if (file >= 0) close(file);
  }
  if (!made) {
    RemoveLeftoverCreations(path, temporary);
    return false;
  }
  return NameWithoutReplacing(temporary, path, problem);
}
#endif

void RemoveLeftoverCreations(const std::string& path, const std::string& only) {
  std::error_code ec;
  const fs::path store(path);
  const std::string prefix = store.filename().string() + kTemporaryMark;
  const fs::path folder = store.has_parent_path() ? store.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(only.empty() ? prefix : fs::path(only).filename().string(), 0) != 0) continue;
    std::error_code removeEc;
    fs::remove(it->path(), removeEc);
  }
}

}  // namespace jb::sqlitestore
