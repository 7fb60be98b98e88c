// The SQLite store: one file "prefs.db" in the data folder, one row per key with its type.
//
//   SqliteStore      (SqliteStoreParts.h) the open database: prepared statements, reused for every call;
//                    batches as transactions
//   CreateStoreFile  (SqliteStoreCreate.cpp) makes a new file whole under a temporary name, then names it
//   OpenDatabase     (SqliteStoreOpen.cpp) opens, checks (integrity, the table's shape) and prepares a database
//                    file; tells damage apart from other failures; read-only, for a store that cannot be written
//   MoveAside        renames a damaged file (and its -wal/-shm companions) out of the way
//   OpenReadOnly     a store that cannot be written, copied into memory
//   KeyValueStore::Open / FromImage / DefaultFolder
//
// Every Set and DeleteKey is its own transaction (autocommit) in WAL mode (a rollback journal in the web
// build) with synchronous=FULL, so a value is on disk once the call returns and a crash keeps every completed
// call. Should a write fail later (disk full, the file taken away), the store copies what it holds into memory,
// warns once, and runs on from there.

#include <SDL.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/SqliteStoreParts.h"
#include "platform/storage/WebStore.h"

namespace jb {
namespace {

namespace fs = std::filesystem;
using sqlitestore::Access;
using sqlitestore::HasContent;
using sqlitestore::OpenOutcome;
using sqlitestore::RemoveLeftoverCreations;
using sqlitestore::SqliteStore;

constexpr const char* kFileName = "prefs.db";

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

// Renames `path` and its -wal/-shm companions to "<path>.corrupt-<UTC time>[-n]"; gives the new name or "".
std::string MoveAside(const std::string& path, std::string& problem) {
  const std::string base = path + ".corrupt-" + UtcStamp();
  std::string target = base;
  std::error_code ec;
  for (int n = 2; fs::exists(target, ec) || fs::exists(target + "-wal", ec) || fs::exists(target + "-shm", ec); ++n)
    target = base + "-" + std::to_string(n);
  fs::rename(path, target, ec);
  if (ec) {
    problem = ec.message();
    return "";
  }
  for (const char* companion : {"-wal", "-shm"}) {
    std::error_code companionEc;
    if (fs::exists(path + companion, companionEc)) fs::rename(path + companion, target + companion, companionEc);
  }
  return target;
}

// A store that can be read but not written: its values are played on in memory. A damaged one cannot be set
// aside here, so it gives a new game, in memory as well.
std::unique_ptr<KeyValueStore> OpenReadOnly(const std::string& path, const char* reason) {
  SqliteStore reader(path);
  std::string problem;
  OpenOutcome outcome = reader.OpenDatabase(problem, Access::ReadOnly);
  // A log that cannot be read through its index (none beside it, and none can be made): the file alone.
  if (outcome == OpenOutcome::Failed && HasContent(path + "-wal"))
    outcome = reader.OpenDatabase(problem, Access::ReadOnlyWithoutLog);
  if (outcome != OpenOutcome::Ready) {
    Log::Warning("the store '", path, "' cannot be written (", reason, ") and could not be read (", problem,
                 "); a new game is kept in memory only and will not be saved");
    return KeyValueStore::InMemory();
  }
  std::unique_ptr<KeyValueStore> memory = reader.CopyToMemory();
  reader.Close();
  Log::Warning("the store '", path, "' cannot be written (", reason,
               "); playing on its values in memory, and progress will not be saved");
  return memory;
}

// Log and index files that a read-only file left behind stay read-only when the file is made writable again,
// and every later write would fail: they take the file's write permission back.
void MakeCompanionsWritable(const std::string& path) {
  for (const char* companion : {"-wal", "-shm"}) {
    const std::string name = path + companion;
    std::error_code ec;
    if (fs::exists(name, ec) && access(name.c_str(), W_OK) != 0)
      fs::permissions(name, fs::perms::owner_write, fs::perm_options::add, ec);
  }
}

// A new store for a path that has none. In the browser SQLite makes it in place when it opens it.
bool StartStore(const std::string& path, std::string& problem) {
#ifdef __EMSCRIPTEN__
  (void)path;
  (void)problem;
  return true;
#else
  return sqlitestore::CreateStoreFile(path, problem);
#endif
}

}  // namespace

// KeyValueStore::Open without the web build's copy in localStorage.
static std::unique_ptr<KeyValueStore> OpenFolder(const std::string& folder) {
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    Log::Warning("cannot use the data folder '", folder, "' (", ec ? ec.message() : "not a folder",
                 "); progress is kept in memory only and will not be saved");
    return KeyValueStore::InMemory();
  }

  const std::string path = (dir / kFileName).string();
  std::string problem;
  if (fs::exists(path, ec)) {
    // A pipe or a device in the store's place would hold the game at its first read; it holds no progress.
    if (!fs::is_regular_file(path, ec)) {
      Log::Warning("the store '", path, "' is not a regular file; progress is kept in memory only and will not be saved");
      return KeyValueStore::InMemory();
    }
    if (access(dir.c_str(), W_OK) != 0) return OpenReadOnly(path, "the data folder cannot be written");
    if (access(path.c_str(), W_OK) != 0) return OpenReadOnly(path, "the file cannot be written");
    MakeCompanionsWritable(path);
  } else if (!StartStore(path, problem)) {
    Log::Warning("cannot start the store '", path, "' (", problem,
                 "); progress is kept in memory only and will not be saved");
    return KeyValueStore::InMemory();
  }

  auto store = std::make_unique<SqliteStore>(path);
  OpenOutcome outcome = store->OpenDatabase(problem);
  if (outcome == OpenOutcome::Damaged) {
    std::string moveProblem;
    const std::string aside = MoveAside(store->path(), moveProblem);
    if (aside.empty()) {
      Log::Warning("the store '", store->path(), "' is damaged (", problem, ") and could not be moved aside (",
                   moveProblem, "); progress is kept in memory only and will not be saved");
      return KeyValueStore::InMemory();
    }
    std::string freshProblem;
    outcome = StartStore(path, freshProblem) ? store->OpenDatabase(freshProblem) : OpenOutcome::Failed;
    if (outcome != OpenOutcome::Ready) {
      Log::Warning("the store '", store->path(), "' was damaged (", problem, ") and moved to '", aside,
                   "', but a fresh one could not be started (", freshProblem,
                   "); progress is kept in memory only and will not be saved");
      return KeyValueStore::InMemory();
    }
    Log::Warning("the store '", store->path(), "' was damaged (", problem, "); moved it to '", aside,
                 "' and started a fresh one");
    return store;
  }
  if (outcome == OpenOutcome::Failed) {
    // A sound store that cannot be opened for writing (a full disk: no room for its log) still holds the
    // player's progress: played on read-only, as a store in a folder that cannot be written is.
    if (HasContent(path)) return OpenReadOnly(path, problem.c_str());
    Log::Warning("cannot open the store '", store->path(), "' (", problem,
                 "); progress is kept in memory only and will not be saved");
    return KeyValueStore::InMemory();
  }
  RemoveLeftoverCreations(path);
  return store;
}

// In the browser every change is also written at once to localStorage, since the copy of the file to IndexedDB
// may not finish before the page goes (WebStore.h).
std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& folder) {
#ifdef __EMSCRIPTEN__
  return OpenWebStore(OpenFolder(folder), LocalStorageCopy("juicebar-progress"));
#else
  return OpenFolder(folder);
#endif
}

std::unique_ptr<KeyValueStore> KeyValueStore::FromImage(std::string_view image, std::string& problem) {
  SqliteStore reader("(store image)");
  if (reader.OpenImage(image, problem) != OpenOutcome::Ready) return nullptr;
  std::unique_ptr<KeyValueStore> memory = reader.CopyToMemory();
  reader.Close();
  return memory;
}

std::string KeyValueStore::DefaultFolder() {
  char* path = SDL_GetPrefPath("juicebar", "juicebar");
  if (!path) return "";
  std::string result(path);
  SDL_free(path);
  return result;
}

}  // namespace jb
