#include "platform/storage/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/storage/ChildProcess.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

using test::TempFolder;

// One game per data folder: a second taker finds it in use until the first lets it go.
TEST(FolderLock, HoldsTheFolderForOneTakerAtATime) {
  TempFolder folder;
  const std::string nested = folder / "data/juicebar";
  {
    FolderLock first(nested);
    EXPECT_TRUE(first.held());
    EXPECT_FALSE(first.inUse());
    FolderLock second(nested);
    EXPECT_TRUE(second.inUse());
    EXPECT_FALSE(second.held());
    FolderLock moved = std::move(first);
    EXPECT_TRUE(FolderLock(nested).inUse()) << "a moved lock is still held";
  }
  FolderLock again(nested);
  EXPECT_TRUE(again.held()) << "free once its holder is gone";
  EXPECT_TRUE(FolderLock(folder / "other").held()) << "another folder is another lock";
}

// The lock is the store's own: a second game that reaches the same file another way, or finds the folder's
// lock file gone, is refused all the same.
TEST(FolderLock, TheStoreIsRefusedHoweverASecondGameReachesIt) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<std::string(const TempFolder&)> secondFolder;  // run while the first game holds "a"
  };
  const Case cases[] = {
      {"the lock file deleted", [](const TempFolder& f) {
         fs::remove(f / "a/juicebar.lock");
         return f / "a";
       }},
      {"another folder whose store is a symbolic link to it", [](const TempFolder& f) {
         fs::create_directories(f / "b");
         fs::create_symlink(f / "a/prefs.db", f / "b/prefs.db");
         return f / "b";
       }},
      {"another folder whose store is a hard link to it", [](const TempFolder& f) {
         fs::create_directories(f / "b");
         fs::create_hard_link(f / "a/prefs.db", f / "b/prefs.db");
         return f / "b";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    FolderLock first(folder / "a");
    ASSERT_TRUE(first.held());
    ASSERT_TRUE(std::filesystem::is_regular_file(folder / "a/prefs.db")) << "the store is made to be locked";
    const std::string second = c.secondFolder(folder);
    EXPECT_TRUE(FolderLock(second).inUse());
  }
}

// A pipe where the store belongs holds no progress and must not hold the game either: it is not locked.
TEST(FolderLock, APipeInTheStoresPlaceIsNotWaitedFor) {
  TempFolder folder;
  ASSERT_EQ(mkfifo((folder / "prefs.db").c_str(), 0644), 0);
  const int code = test::InChild([&] {
    FolderLock lock(folder.path().string());
    return !lock.held() && !lock.inUse() ? 0 : 11;
  });
  EXPECT_EQ(code, 0) << "11: taken for a store; 1014: it waited on the pipe";
}

// A holder that is killed lets the folder go with it: a crash never leaves the folder taken.
TEST(FolderLock, AKilledHolderLetsTheFolderGo) {
  TempFolder folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    FolderLock lock(folder.path().string());
    const char held = lock.held() ? 'y' : 'n';
    if (write(fds[1], &held, 1) != 1) _exit(3);
    for (;;) pause();
  }
  close(fds[1]);
  char held = 0;
  ASSERT_EQ(read(fds[0], &held, 1), 1);
  close(fds[0]);
  ASSERT_EQ(held, 'y');
  EXPECT_TRUE(FolderLock(folder.path().string()).inUse());
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(FolderLock(folder.path().string()).held());
}

// A data folder that cannot be written still holds the lock file of an earlier run: reading it is enough.
TEST(FolderLock, AFolderThatCannotBeWrittenIsLockedThroughItsExistingFile) {
  TempFolder folder;
  { FolderLock earlier(folder.path().string()); }
  ASSERT_TRUE(std::filesystem::exists(folder / "juicebar.lock"));
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0555));
  std::filesystem::permissions(folder / "juicebar.lock", std::filesystem::perms(0444));
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(10);
    FolderLock first(folder.path().string());
    FolderLock second(folder.path().string());
    _exit(first.held() && second.inUse() ? 0 : 11);
  }
  int status = 0;
  waitpid(child, &status, 0);
  std::filesystem::permissions(folder.path(), std::filesystem::perms(0755));
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "10: could not drop root; 11: not held as it should be";
}

}  // namespace
}  // namespace jb
