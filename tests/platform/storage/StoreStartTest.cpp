// Starting on a data folder whatever a crash or the machine left there: a store killed while it was being
// made, a file system with no room left, and a pipe where the store belongs.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/FileSizeSignal.h"
#include "platform/storage/KeyValueStore.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;
using test::InChild;
using test::TempFolder;

// Names in `folder` that start with `prefix`.
std::vector<std::string> NamesStartingWith(const fs::path& folder, const std::string& prefix) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind(prefix, 0) == 0) names.push_back(name);
  }
  return names;
}

// Whether `path` is a store file with the game's table, as an outside reader (sqlite3, the kill test) sees it.
bool HoldsTheTable(const std::string& path) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, "SELECT count(*) FROM prefs", nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process killed while it makes stores, one after another, leaves each one absent or complete: never a
// file without its table, which the next start would play from and an outside check would call damaged.
TEST(StoreStart, AKillWhileAStoreIsMadeLeavesNoneOrAWholeOne) {
  for (const int made : {1, 4, 16}) {
    SCOPED_TRACE("killed after " + std::to_string(made) + " stores");
    TempFolder folder;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int i = 0;; ++i) KeyValueStore::Open(folder / std::to_string(i));
    }
    auto stores = [&] {
      std::vector<std::string> found;
      for (const auto& entry : fs::directory_iterator(folder.path()))
        if (fs::exists(entry.path() / "prefs.db")) found.push_back((entry.path() / "prefs.db").string());
      return found;
    };
    for (int wait = 0; stores().size() < static_cast<size_t>(made) && wait < 20000; ++wait) usleep(500);
    kill(child, SIGKILL);  // somewhere in making a later one
    waitpid(child, nullptr, 0);
    ASSERT_GE(stores().size(), static_cast<size_t>(made)) << "the child made too few stores in 10 s";
    for (const std::string& store : stores())
      EXPECT_TRUE(HoldsTheTable(store)) << store << " has no table, " << fs::file_size(store) << " bytes";
  }
}

// What such a kill leaves under the temporary name is nothing: no warning, no store set aside, the stored
// values (if any) as they were, and the leftover gone once the store is open.
TEST(StoreStart, ALeftoverOfAKilledCreationIsNotDamage) {
  const struct {
    const char* name;
    std::string bytes;
  } leftovers[] = {
      {"an empty file", ""},
      {"a header cut short", std::string("SQLite format 3\0\x10\0", 18)},
      {"bytes of nothing", "not a store"},
  };
  for (const auto& leftover : leftovers) {
    for (const bool stored : {false, true}) {
      SCOPED_TRACE(std::string(leftover.name) + (stored ? " beside a store" : " in a new folder"));
      TempFolder folder;
      if (stored) KeyValueStore::Open(folder.path().string())->SetInt("Day", 6);
      for (const char* name : {"prefs.db.new-4242-0", "prefs.db.new-4242-0-journal"})
        std::ofstream(folder / name, std::ios::binary) << leftover.bytes;
      LogCapture log;
      auto store = KeyValueStore::Open(folder.path().string());
      EXPECT_EQ(store->GetInt("Day", -1), stored ? 6 : -1);
      store->SetInt("Day", 7);
      EXPECT_EQ(KeyValueStore::Open(folder.path().string())->GetInt("Day"), 7) << "written to the file";
      EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
      EXPECT_EQ(NamesStartingWith(folder.path(), "prefs.db.corrupt-"), std::vector<std::string>{});
      EXPECT_EQ(NamesStartingWith(folder.path(), "prefs.db.new-"), std::vector<std::string>{});
    }
  }
}

// A start with no room to write (here a file-size limit of 512 bytes: the store's log and index cannot be
// made, as on a full disk) plays on the stored progress read-only, as a folder that cannot be written does,
// instead of a new game; the file stays as it was.
TEST(StoreStart, NoRoomToWriteAtStartPlaysOnTheStoredValuesReadOnly) {
  TempFolder folder;
  {
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Day", 7);
    store->SetFloat("Money", 12.5f);
  }
  const std::string before = Bytes(folder / "prefs.db");
  const int code = InChild([&] {
    IgnoreFileSizeSignal();
    const rlimit limit{512, 512};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
    LogCapture log;
    auto store = KeyValueStore::Open(folder.path().string());
    if (store->GetInt("Day") != 7 || store->GetFloat("Money") != 12.5f) return 11;
    store->SetInt("Day", 8);
    if (store->GetInt("Day") != 8) return 12;
    if (log.Count(LogLevel::Warning) != 1 || !log.Contains("cannot be written") ||
        !log.Contains("playing on its values"))
      return 13;
    return 0;
  });
  EXPECT_EQ(code, 0) << "10: no limit; 11: not the stored values; 12: a set not kept; 13: not one warning";
  EXPECT_EQ(Bytes(folder / "prefs.db"), before) << "the file as it was";
  LogCapture log;
  EXPECT_EQ(KeyValueStore::Open(folder.path().string())->GetInt("Day"), 7) << "the file as it was";
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

// A pipe in the store's place is not waited on: the game plays in memory with one warning naming it.
TEST(StoreStart, APipeInTheStoresPlaceKeepsValuesInMemory) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "prefs.db").c_str(), 0644), 0);
  const int code = InChild([&] {
    LogCapture log;
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Day", 2);
    if (store->GetInt("Day") != 2) return 11;
    if (log.Count(LogLevel::Warning) != 1 || !log.Contains("not a regular file")) return 12;
    return 0;
  });
  EXPECT_EQ(code, 0) << "11: a set not kept; 12: not one warning; 1014: it waited on the pipe";
  EXPECT_TRUE(fs::is_fifo(folder / "prefs.db")) << "left as it was";
}

}  // namespace
}  // namespace jb
