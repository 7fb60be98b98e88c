#include "platform/storage/KeyValueStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <string>
#include <variant>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/FileSizeSignal.h"
#include "platform/storage/ChildProcess.h"
#include "platform/storage/TempFolder.h"

namespace jb {
namespace {

namespace fs = std::filesystem;
using test::TempFolder;

// Directory order is unspecified, so the names are sorted; that lets two listings be compared and
// makes index 0 predictable.
std::vector<std::string> FilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Companion files moved aside match as well. A name sorts before longer names that begin with it,
// so index 0 is the database itself and its -wal and -shm files follow.
std::vector<std::string> CorruptFilesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const std::string& name : FilesIn(folder)) {
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test.
    if (name.rfind("prefs.db.corrupt-", 0) == 0) names.push_back(name);
  }
  return names;
}

// Replaces the whole file with exactly these bytes. The stream closes on return, so the content is
// in place before a store is opened on it.
void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// A file that cannot be opened reads as an empty string rather than failing.
std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The store in a nutshell: values by key, kept across a restart of the game.
TEST(SqliteStore, KeepsValuesAcrossReopen) {
  TempFolder folder;
  {
    // The block closes this store before the next one opens, so the values below come from the
    // file.
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Coins", 120);
    store->SetFloat("MusicVolume", 0.75f);
    store->SetString("PlayerName", "Mango");
    store->Save();
  }
  EXPECT_TRUE(fs::exists(folder / "prefs.db"));
  auto store = KeyValueStore::Open(folder.path().string());
  EXPECT_EQ(store->GetInt("Coins"), 120);
  EXPECT_EQ(store->GetFloat("MusicVolume"), 0.75f);
  EXPECT_EQ(store->GetString("PlayerName"), "Mango");
  // A key that was not set gives the caller's default, here one that differs from 0.
  EXPECT_EQ(store->GetInt("Missing", -7), -7);
}

TEST(SqliteStore, KeepsValuesWithoutSave) {
  TempFolder folder;
  // The temporary store is destroyed at the end of the statement, so the value has to survive with
  // nothing but a close.
  KeyValueStore::Open(folder.path().string())->SetInt("Day", 3);
  EXPECT_EQ(KeyValueStore::Open(folder.path().string())->GetInt("Day"), 3);
}

TEST(SqliteStore, OpensAFolderThatDoesNotExistYet) {
  TempFolder folder;
  // Three folder levels are missing and the path ends in a slash; opening creates them all and
  // does not warn.
  const std::string nested = folder / "a/b/c/";
  LogCapture log;
  KeyValueStore::Open(nested)->SetInt("x", 1);
  EXPECT_EQ(KeyValueStore::Open(nested)->GetInt("x"), 1);
  EXPECT_TRUE(fs::exists(fs::path(nested) / "prefs.db"));
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
}

// ---- Behaviour shared by the SQLite store and the in-memory one --------------------------------------------

using Value = std::variant<int32_t, float, std::string>;

struct RoundTripCase {
  const char* name;
  std::string key;
  Value value;
};

// Keys must stay distinct: the tests store all the cases before reading any, so a repeated key
// would overwrite an earlier value. The text with a NUL is built with its length, 3, or it would
// end after the first letter.
const std::vector<RoundTripCase>& RoundTripCases() {
  static const std::vector<RoundTripCase> cases = {
      {"zero", "i0", int32_t{0}},
      {"negative", "i1", int32_t{-42}},
      {"int max", "i2", std::numeric_limits<int32_t>::max()},
      {"int min", "i3", std::numeric_limits<int32_t>::min()},
      {"float inexact in decimal", "f0", 0.1f},
      {"float negative zero", "f1", -0.0f},
      {"float max", "f2", std::numeric_limits<float>::max()},
      {"float smallest subnormal", "f3", std::numeric_limits<float>::denorm_min()},
      {"float infinity", "f4", std::numeric_limits<float>::infinity()},
      {"empty text", "s0", std::string()},
      {"utf-8 text", "s1", std::string("Piña colada \xF0\x9F\x8D\x8D")},
      {"text with a NUL", "s2", std::string("a\0b", 3)},
      {"text that looks like SQL", "s3", std::string("'); DROP TABLE prefs; --")},
      {"long text", "s4", std::string(200000, 'x')},
      {"key that looks like SQL", "k'); DELETE FROM prefs; --", int32_t{7}},
      {"empty key", "", std::string("empty")},
      {"utf-8 key", "fr\xC3\xBCit", 1.5f},
  };
  return cases;
}

// The variant holds one type at a time and get_if gives null for the others, so exactly one setter
// runs.
void Put(KeyValueStore& store, const std::string& key, const Value& value) {
  if (auto* i = std::get_if<int32_t>(&value)) store.SetInt(key, *i);
  if (auto* f = std::get_if<float>(&value)) store.SetFloat(key, *f);
  if (auto* s = std::get_if<std::string>(&value)) store.SetString(key, *s);
}

// Reads the key with the type it was stored with; bit-exact for floats (so -0 and 0 differ).
void ExpectStored(const KeyValueStore& store, const RoundTripCase& c) {
  SCOPED_TRACE(c.name);
  // A failed assertion leaves only this helper, so the caller goes on to the next case.
  ASSERT_TRUE(store.HasKey(c.key));
  if (auto* i = std::get_if<int32_t>(&c.value)) {
    // The default, 99, is not the value of any integer case, so getting it back means the stored
    // value was not found under its type.
    EXPECT_EQ(store.GetInt(c.key, 99), *i);
  }
  if (auto* f = std::get_if<float>(&c.value)) {
    const float got = store.GetFloat(c.key, 99.0f);
    // Comparing with == would accept 0 for -0, so the bytes are compared instead.
    EXPECT_EQ(std::memcmp(&got, f, sizeof got), 0) << got << " != " << *f;
  }
  if (auto* s = std::get_if<std::string>(&c.value)) {
    EXPECT_EQ(store.GetString(c.key, "default"), *s);
  }
}

// Runs each test once per kind of store. The folder is declared before the store, so the store is
// destroyed first and is closed while its folder object still exists.
class StoreContract : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override { store_ = Reopen(); }
  std::unique_ptr<KeyValueStore> Reopen() {
    // The old store is closed before a new one opens on the same folder. On the first call there
    // is none and this does nothing.
    store_.reset();
    // The parameter is a C string, so it is turned into a std::string to compare text instead of
    // pointers. A new in-memory store starts empty, which is why tests ask persistent() before
    // they reopen and expect old values.
    if (std::string(GetParam()) == "memory") return KeyValueStore::InMemory();
    return KeyValueStore::Open(folder_.path().string());
  }
  bool persistent() const { return std::string(GetParam()) == "sqlite"; }

  TempFolder folder_;
  std::unique_ptr<KeyValueStore> store_;
};

TEST_P(StoreContract, RoundTripsEachType) {
  // Everything is written before anything is read, so a value landing under the wrong key shows
  // up.
  for (const RoundTripCase& c : RoundTripCases()) Put(*store_, c.key, c.value);
  for (const RoundTripCase& c : RoundTripCases()) ExpectStored(*store_, c);
  if (!persistent()) return;
  store_ = Reopen();
  for (const RoundTripCase& c : RoundTripCases()) ExpectStored(*store_, c);
}

// A default-constructed view has no data pointer; it is still the empty text.
TEST_P(StoreContract, EmptyViewsAreEmptyTexts) {
  // The key is a view without data too, and must name the same entry as the key "" checked below.
  store_->SetString(std::string_view{}, std::string_view{});
  store_->SetString("Name", std::string_view{});
  if (persistent()) store_ = Reopen();
  EXPECT_TRUE(store_->HasKey(""));
  EXPECT_EQ(store_->GetString(std::string_view{}, "default"), "");
  EXPECT_EQ(store_->GetString("Name", "default"), "");
}

TEST_P(StoreContract, ReadWithAnotherTypeGivesTheDefault) {
  store_->SetInt("int", 5);
  store_->SetFloat("float", 2.5f);
  store_->SetString("text", "12");
  // SQLite gets two passes: the reopen at the end of pass 0 makes pass 1 read from the file. The
  // in-memory store would lose its values, so it gets one.
  for (int pass = 0; pass < (persistent() ? 2 : 1); ++pass) {
    SCOPED_TRACE(pass == 0 ? "as written" : "after reopening");
    // Nothing is converted, even where it could be: the integer 5 does not read as 5.0, nor the
    // text "12" as 12.
    EXPECT_EQ(store_->GetFloat("int", -1.0f), -1.0f);
    EXPECT_EQ(store_->GetString("int", "d"), "d");
    EXPECT_EQ(store_->GetInt("float", -1), -1);
    EXPECT_EQ(store_->GetString("float", "d"), "d");
    EXPECT_EQ(store_->GetInt("text", -1), -1);
    EXPECT_EQ(store_->GetFloat("text", -1.0f), -1.0f);
    if (persistent()) store_ = Reopen();
  }
}

// A key holds one value of one type. Once "ten" replaces 10, the integer is gone and GetInt falls
// back to its default instead of finding the old number.
TEST_P(StoreContract, SettingAnotherTypeReplacesTheValueAndItsType) {
  store_->SetInt("Score", 10);
  store_->SetString("Score", "ten");
  EXPECT_EQ(store_->GetString("Score"), "ten");
  EXPECT_EQ(store_->GetInt("Score", -1), -1);
  store_->SetFloat("Score", 10.5f);
  EXPECT_EQ(store_->GetFloat("Score"), 10.5f);
  EXPECT_EQ(store_->GetString("Score", "d"), "d");
}

TEST_P(StoreContract, DeleteKeyAndHasKey) {
  EXPECT_FALSE(store_->HasKey("Tutorial"));
  store_->SetInt("Tutorial", 1);
  store_->SetInt("Keep", 2);
  EXPECT_TRUE(store_->HasKey("Tutorial"));
  store_->DeleteKey("Tutorial");
  store_->DeleteKey("NeverSet");  // nothing to delete: no effect
  EXPECT_FALSE(store_->HasKey("Tutorial"));
  EXPECT_EQ(store_->GetInt("Tutorial", -1), -1);
  // Reopening shows that the deletion reached the file and that the neighbouring key was left
  // alone.
  if (persistent()) store_ = Reopen();
  EXPECT_FALSE(store_->HasKey("Tutorial"));
  EXPECT_EQ(store_->GetInt("Keep"), 2);

  store_->DeleteAll();
  EXPECT_FALSE(store_->HasKey("Keep"));
  if (persistent()) store_ = Reopen();
  EXPECT_FALSE(store_->HasKey("Keep"));
}

// The parameter doubles as the test name suffix, so it may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Stores, StoreContract, ::testing::Values("sqlite", "memory"),
                         [](const ::testing::TestParamInfo<const char*>& store) { return std::string(store.param); });

// ---- Damaged files and folders ------------------------------------------------------------------------------

// Fills a store with enough rows to span many pages, then writes garbage over a page in the middle of the file.
void WriteDamagedDatabase(const TempFolder& folder) {
  {
    // The inner block closes the store before the file is read as raw bytes, so no open connection
    // works on it while it is being overwritten.
    auto store = KeyValueStore::Open(folder.path().string());
    // 400 values of 100 characters are at least 40000 bytes, above the 32768 that the size check
    // below asks for. The names include key1, which the damage test later expects to be gone.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(100, 'v'));
    store->Save();
  }
  std::string bytes = ReadFileBytes(folder / "prefs.db");
  ASSERT_GT(bytes.size(), 8u * 4096u);
  // Overwrites bytes 16384 to 20479. The header at the start of the file stays intact, so the file
  // still passes as a database and the fault is found only by the integrity check.
  for (size_t i = 4 * 4096; i < 5 * 4096; ++i) bytes[i] = static_cast<char>(i * 37);
  WriteFile(folder / "prefs.db", bytes);
}

// A database of another shape, written as another program (or an old hand-made file) would.
void WriteForeignDatabase(const TempFolder& folder, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
  // The result is kept and checked after the close, because a failing assertion returns at once
  // and would leave the connection open.
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << sql;
}

// One way of spoiling prefs.db, with a piece of text that the resulting warning must contain.
struct DamageCase {
  const char* name;
  std::function<void(const TempFolder&)> damage;
  std::string expectedReason;
};

// GoogleTest finds this by argument lookup and prints the case's name; without it, the struct
// would be shown as raw bytes.
void PrintTo(const DamageCase& c, std::ostream* out) { *out << c.name; }

class DamagedStore : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideAndAFreshOneStarted) {
  TempFolder folder;
  GetParam().damage(folder);
  // The bytes are taken before the store opens, because opening moves the file away and puts a new
  // one under its name.
  const std::string damagedBytes = ReadFileBytes(folder / "prefs.db");

  LogCapture log;
  auto store = KeyValueStore::Open(folder.path().string());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
  EXPECT_TRUE(log.Contains(GetParam().expectedReason)) << log.text();

  // Fresh values, and the fresh store works and lasts.
  EXPECT_FALSE(store->HasKey("key1"));
  store->SetInt("Coins", 5);
  // Closes the fresh store so that the next line reads its value from disk.
  store.reset();
  EXPECT_EQ(KeyValueStore::Open(folder.path().string())->GetInt("Coins"), 5);

  // The damaged file is kept beside it, unchanged, and the warning names both files.
  const std::vector<std::string> aside = CorruptFilesIn(folder.path());
  // Stops here unless there is exactly one file, since index 0 is used below.
  ASSERT_EQ(aside.size(), 1u) << ::testing::PrintToString(FilesIn(folder.path()));
  EXPECT_EQ(ReadFileBytes(folder / aside[0]), damagedBytes);
  EXPECT_TRUE(log.Contains(folder / "prefs.db")) << log.text();
  EXPECT_TRUE(log.Contains(folder / aside[0])) << log.text();
  // prefs.db.corrupt-YYYYMMDDTHHMMSSZ
  EXPECT_EQ(aside[0].size(), std::string("prefs.db.corrupt-20261223T041500Z").size()) << aside[0];
  // The time varies, so only the length, 17 characters of prefix plus 16 of time stamp, and the
  // closing Z are checked. Nothing may follow the stamp when the name is not already taken.
  EXPECT_EQ(aside[0].back(), 'Z');
}

// The cases fail at different depths: the first two are not databases at all, the third has a
// broken page, and the last two are sound databases with the wrong table.
INSTANTIATE_TEST_SUITE_P(
    Damage, DamagedStore,
    ::testing::Values(
        DamageCase{"garbage", [](const TempFolder& f) { WriteFile(f / "prefs.db", std::string(3000, '\x5a')); },
                   "not a database"},
        DamageCase{"text file", [](const TempFolder& f) { WriteFile(f / "prefs.db", "coins=12\nday=3\n"); },
                   "not a database"},
        DamageCase{"damaged page", WriteDamagedDatabase, "integrity check failed"},
        // Without the key every save would add a row and every read return the oldest.
        DamageCase{"no primary key",
                   [](const TempFolder& f) {
                     // The columns have the expected names, but key is not a primary key. The key1
                     // row would be visible if the table were used anyway.
                     WriteForeignDatabase(f, "CREATE TABLE prefs (key TEXT, type INTEGER, value);"
                                             "INSERT INTO prefs VALUES ('key1', 0, 3)");
                   },
                   "not a store of this game"},
        DamageCase{"foreign table",
                   [](const TempFolder& f) {
                     WriteForeignDatabase(f, "CREATE TABLE prefs (name TEXT PRIMARY KEY, score INTEGER);"
                                             "INSERT INTO prefs VALUES ('key1', 3)");
                   },
                   "not a store of this game"}),
    [](const ::testing::TestParamInfo<DamageCase>& damage) {
      // Test names may not contain spaces, so "damaged page" becomes "damaged_page".
      std::string name = damage.param.name;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST(SqliteStore, MovesTheCompanionFilesAsideWithTheDamagedFile) {
  TempFolder folder;
  WriteFile(folder / "prefs.db", "not a database at all, but long enough to have a header of sorts..........");
  WriteFile(folder / "prefs.db-wal", "stale log");
  WriteFile(folder / "prefs.db-shm", "stale index");
  LogCapture log;
  auto store = KeyValueStore::Open(folder.path().string());
  store->SetInt("x", 1);
  // Three files: the database and its two companions. If the companions stayed behind, the fresh
  // database would start next to a log that is not its own.
  ASSERT_EQ(CorruptFilesIn(folder.path()).size(), 3u) << ::testing::PrintToString(FilesIn(folder.path()));
  const std::string aside = CorruptFilesIn(folder.path())[0];
  // The suffix is added after the new name, so the moved files still belong together as a database
  // and its companions.
  EXPECT_EQ(ReadFileBytes(folder / (aside + "-wal")), "stale log");
  EXPECT_EQ(ReadFileBytes(folder / (aside + "-shm")), "stale index");
  EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
}

// Names carry the time in whole seconds, and both rounds can fall within the same second. The
// second file must then get a name of its own instead of overwriting the first.
TEST(SqliteStore, ASecondDamagedFileDoesNotReplaceTheFirst) {
  TempFolder folder;
  for (const char* garbage : {"first garbage, long enough to read as a header.............................",
                              "second garbage, long enough to read as a header............................"}) {
    // Opens and closes a sound store first, so each round begins with a working prefs.db that is
    // then overwritten with garbage.
    KeyValueStore::Open(folder.path().string()).reset();
    WriteFile(folder / "prefs.db", garbage);
    // Companions left here would be moved aside too and would raise the count of 2 below. Removing
    // a file that does not exist is not an error.
    fs::remove(folder / "prefs.db-wal");
    fs::remove(folder / "prefs.db-shm");
    LogCapture log;
    KeyValueStore::Open(folder.path().string());
  }
  const std::vector<std::string> aside = CorruptFilesIn(folder.path());
  ASSERT_EQ(aside.size(), 2u) << ::testing::PrintToString(FilesIn(folder.path()));
  EXPECT_NE(ReadFileBytes(folder / aside[0]), ReadFileBytes(folder / aside[1]));
}

// A file cut short before anything was written (an empty file) is a sound, empty database: no warning.
TEST(SqliteStore, AnEmptyFileIsAFreshStore) {
  TempFolder folder;
  WriteFile(folder / "prefs.db", "");
  LogCapture log;
  auto store = KeyValueStore::Open(folder.path().string());
  store->SetInt("x", 1);
  EXPECT_EQ(store->GetInt("x"), 1);
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
  EXPECT_TRUE(CorruptFilesIn(folder.path()).empty());
}

// A regular file stands where a folder is needed, so the folder can be neither created nor used.
// Open still returns a working store, and the caller needs no special path for the failure.
TEST(SqliteStore, AnUnusableFolderKeepsValuesInMemory) {
  TempFolder folder;
  WriteFile(folder / "file", "a regular file");
  struct Case {
    const char* name;
    std::string folder;
  } const cases[] = {
      {"under a regular file", folder / "file/data"},
      {"a regular file", folder / "file"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto store = KeyValueStore::Open(c.folder);
    ASSERT_NE(store, nullptr);
    store->SetInt("Coins", 9);
    store->SetString("Name", "Kiwi");
    store->Save();
    EXPECT_EQ(store->GetInt("Coins"), 9);
    EXPECT_EQ(store->GetString("Name"), "Kiwi");
    // The single warning covers opening, both sets and the save, so later calls do not repeat it.
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << log.text();
    EXPECT_TRUE(log.Contains(c.folder)) << log.text();
  }
  EXPECT_EQ(ReadFileBytes(folder / "file"), "a regular file");
}

// Another writer's reals beyond the 32-bit range read as infinities of their sign, for the game to bring into range.
TEST(SqliteStore, RealsBeyondTheRangeReadAsInfinities) {
  TempFolder folder;
  // The store creates the table and the Money row itself, then closes before SQLite is used on the
  // file directly.
  KeyValueStore::Open(folder.path().string())->SetFloat("Money", 1);
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
  // The largest 32-bit float is about 3.4e38, so both 1e308 and -1e300 are out of range. The 1 in
  // the inserted row is the type under which GetFloat finds it.
  const int rc = sqlite3_exec(db,
                              "UPDATE prefs SET value = 1e308 WHERE key = 'Money';"
                              "INSERT INTO prefs VALUES ('Reputation', 1, -1e300)",
                              nullptr, nullptr, nullptr);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK);
  auto store = KeyValueStore::Open(folder.path().string());
  EXPECT_EQ(store->GetFloat("Money"), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store->GetFloat("Reputation"), -std::numeric_limits<float>::infinity());
}

// ---- Stores that cannot be written ------------------------------------------------------------------------

constexpr uid_t kNobody = 65534;

// Runs `body` in a child process as a user without the right to write what the test made read-only (root may
// write anything); gives what the body reported, "" when all went well.
std::string RunUnprivileged(const std::function<std::string()>& body) {
  // The pipe is the only way back: variables changed in the child, and test failures recorded
  // there, do not reach the parent. That is why bodies return a text instead of using EXPECT.
  int fds[2];
  if (pipe(fds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child < 0) return "no fork";
  if (child == 0) {
    close(fds[0]);
    std::string report;
    // The group is dropped first, because once the user is no longer root the process may not
    // change its group.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) report = "could not drop root";
    if (report.empty()) report = body();
    const ssize_t written = write(fds[1], report.data(), report.size());
    // Leaving with _exit skips the destructors and exit handlers copied from the parent, so the
    // child does not clean up objects the parent still uses.
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 1);
  }
  // The parent must give up its own write end, or the loop below would wait for an end of file
  // that does not come.
  close(fds[1]);
  std::string report;
  char buffer[512];
  // Reads until the child closes its end, and does so before waiting for it; a child with more
  // text than the pipe holds would otherwise block while the parent waits.
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) report.append(buffer, static_cast<size_t>(n));
  close(fds[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // A child that crashed before reporting would leave an empty text, which means success, so its
  // status is added.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) report += " (child status " + std::to_string(status) + ")";
  return report;
}

// Leaves a store as a crash does: its latest values only in the log beside it.
void CrashWithValuesInTheLog(const TempFolder& folder) {
  // The store lives in a child because leaving without a close has to end the whole process.
  const pid_t child = fork();
  if (child == 0) {
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Day", 8);
    _exit(0);  // no close: the log is neither checkpointed nor removed
  }
  int status = 0;
  waitpid(child, &status, 0);
}

// Only root may give files away. Without root the files already belong to the user the child will
// run as, so there is nothing to do. The same number is used for user and group.
void Own(const fs::path& path, uid_t uid) {
  if (geteuid() == 0) {
    ASSERT_EQ(chown(path.c_str(), uid, uid), 0) << path;
  }
}

struct ReadOnlyCase {
  const char* name;
  std::function<void(const TempFolder&)> lock;  // run as the test's user, after the store was written
  const char* reason;
};

// A store that can be read but not written is played on in memory, with one warning, and nothing is left
// beside it; once it may be written again it works as before.
TEST(SqliteStore, AStoreThatCannotBeWrittenIsPlayedOnInMemory) {
  const ReadOnlyCase cases[] = {
      {"read-only folder",
       [](const TempFolder& f) { fs::permissions(f.path(), fs::perms(0555)); },
       "the data folder cannot be written"},
      {"read-only file in a writable folder",
       [](const TempFolder& f) { fs::permissions(f / "prefs.db", fs::perms(0444)); },
       "the file cannot be written"},
      {"read-only file with a crash's log",
       [](const TempFolder& f) {
         // Day 8 is written by the crashed child and sits only in the log, while the database file
         // has 7. Reading 8 therefore shows that a read-only log is still taken into account.
         CrashWithValuesInTheLog(f);
         for (const char* name : {"prefs.db", "prefs.db-wal", "prefs.db-shm"})
           fs::permissions(f / name, fs::perms(0444));
       },
       "the file cannot be written"},
  };
  for (const ReadOnlyCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    {
      auto store = KeyValueStore::Open(folder.path().string());
      store->SetInt("Day", 7);
      store->SetFloat("Money", 12.5f);
      store->SetString("LastLogin", "-8584000000000000000");
    }
    for (const auto& entry : fs::directory_iterator(folder.path())) Own(entry.path(), kNobody);
    Own(folder.path(), kNobody);
    fs::permissions(folder.path(), fs::perms(0755));
    // Runs after ownership and the 0755 mode are set; in the other order, that mode would undo a
    // read-only folder.
    c.lock(folder);
    // The expected day follows from the case's name: only the crash case contains "log" and
    // expects 8. Renaming a case can change what is expected.
    const int32_t day = std::string(c.name).find("log") != std::string::npos ? 8 : 7;
    // Listed after the lock step, because the crash case adds companion files of its own.
    const std::vector<std::string> before = FilesIn(folder.path());

    // The first mismatch is returned as text and ends the body; an empty text means that all
    // checks passed.
    const std::string report = RunUnprivileged([&]() -> std::string {
      LogCapture log;
      auto store = KeyValueStore::Open(folder.path().string());
      if (store->GetInt("Day") != day) return "Day " + std::to_string(store->GetInt("Day"));
      if (store->GetFloat("Money") != 12.5f) return "Money " + std::to_string(store->GetFloat("Money"));
      if (store->GetString("LastLogin") != "-8584000000000000000") return "LastLogin";
      store->SetInt("Day", 9);
      store->Save();
      if (store->GetInt("Day") != 9) return "a set is not kept in memory";
      // One warning for the open, the set and the save together, and it must name the reason for
      // this case.
      if (log.Count(LogLevel::Warning) != 1 || !log.Contains(c.reason)) return "warnings: " + log.text();
      return "";
    });
    EXPECT_EQ(report, "");
    EXPECT_EQ(FilesIn(folder.path()), before) << "nothing made or removed beside the store";

    // Writable again: the store is written as before, with no warning.
    fs::permissions(folder.path(), fs::perms(0755));
    for (const auto& entry : fs::directory_iterator(folder.path())) fs::permissions(entry.path(), fs::perms(0644));
    // A new child opens the store from scratch, so values held in memory by the first child cannot
    // help it.
    const std::string afterwards = RunUnprivileged([&]() -> std::string {
      LogCapture log;
      KeyValueStore::Open(folder.path().string())->SetInt("Coins", 3);
      if (KeyValueStore::Open(folder.path().string())->GetInt("Coins") != 3) return "not written";
      if (log.Count(LogLevel::Warning) != 0) return "warnings: " + log.text();
      return "";
    });
    EXPECT_EQ(afterwards, "");
  }
}

// Index and log files left read-only by an older run take the file's write right back.
TEST(SqliteStore, ReadOnlyCompanionsOfAWritableFileAreMadeWritable) {
  TempFolder folder;
  CrashWithValuesInTheLog(folder);
  // Only a file's owner or root may change its mode, so the child must own the companions to make
  // them writable.
  for (const auto& entry : fs::directory_iterator(folder.path())) Own(entry.path(), kNobody);
  Own(folder.path(), kNobody);
  fs::permissions(folder.path(), fs::perms(0755));
  // Without a log left by the crash, the rest of the test would prove nothing.
  ASSERT_TRUE(fs::exists(folder / "prefs.db-wal"));
  // Only the companions lose their write right; prefs.db keeps its own.
  for (const char* name : {"prefs.db-wal", "prefs.db-shm"}) fs::permissions(folder / name, fs::perms(0444));
  const std::string report = RunUnprivileged([&]() -> std::string {
    LogCapture log;
    auto store = KeyValueStore::Open(folder.path().string());
    // The 8 was left in the log, so reading it shows that the log was used and not thrown away.
    if (store->GetInt("Day") != 8) return "Day " + std::to_string(store->GetInt("Day"));
    store->SetInt("Day", 9);
    store.reset();
    if (KeyValueStore::Open(folder.path().string())->GetInt("Day") != 9) return "not written";
    if (log.Count(LogLevel::Warning) != 0) return "warnings: " + log.text();
    return "";
  });
  EXPECT_EQ(report, "");
}

// ---- Crashes and failing writes -----------------------------------------------------------------------------

// Each completed Set is on disk: a process killed in the middle of a burst loses none of the reported ones.
TEST(SqliteStore, AKilledProcessKeepsEveryCompletedSet) {
  TempFolder folder;
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(fds[0]);
    auto store = KeyValueStore::Open(folder.path().string());
    // The upper bound is far beyond the 300 the parent waits for, so the kill lands while the
    // burst is still running.
    for (int32_t i = 0; i < 1000000; ++i) {
      store->SetInt("burst" + std::to_string(i), i);
      // The index is sent only after SetInt has returned, so each index the parent reads stands
      // for a completed write.
      if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(3);
    }
    _exit(2);  // never reached: the parent kills it first
  }
  // With the parent's write end closed, the reading loop after the kill finds the end of the pipe
  // instead of hanging.
  close(fds[1]);
  int32_t last = -1;
  int32_t index = 0;
  while (last < 300 && read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) last = index;
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // Indices reported between the last read and the kill count too.
  while (read(fds[0], &index, sizeof index) == static_cast<ssize_t>(sizeof index)) last = index;
  close(fds[0]);
  // An exit with code 2 or 3 would mean the child ended by itself, and then no interrupted write
  // was tested.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "child status " << status;
  ASSERT_GE(last, 300);

  LogCapture log;
  auto store = KeyValueStore::Open(folder.path().string());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
  int32_t missing = 0;
  for (int32_t i = 0; i <= last; ++i) {
    // The default, -1, is not a possible index, so a lost key counts as missing. The key after the
    // last reported one may or may not exist and is not checked.
    if (store->GetInt("burst" + std::to_string(i), -1) != i) ++missing;
  }
  EXPECT_EQ(missing, 0) << "of " << last + 1 << " reported keys";
}

// A batch reaches the file whole or not at all: a process killed inside one keeps the values from before it.
TEST(SqliteStore, ABatchIsKeptWholeOrNotAtAll) {
  for (const bool ended : {false, true}) {
    SCOPED_TRACE(ended ? "killed after the batch" : "killed inside the batch");
    TempFolder folder;
    // This store is closed before the fork, because an SQLite connection must not be carried into
    // a child process.
    KeyValueStore::Open(folder.path().string())->SetInt("Day", 3);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = KeyValueStore::Open(folder.path().string());
      store->BeginBatch();
      store->SetInt("Day", 4);
      store->SetFloat("Money", 9.5f);
      if (store->GetInt("Day") != 4) _exit(2);  // the batch's own reads see its writes
      if (ended) store->EndBatch();
      // SIGKILL runs no destructors, so a batch still open here cannot be ended on the way out.
      raise(SIGKILL);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "child status " << status;
    auto store = KeyValueStore::Open(folder.path().string());
    // Both values must agree: an unfinished batch leaves Day at 3 and no Money, a finished one
    // gives 4 and Money.
    EXPECT_EQ(store->GetInt("Day"), ended ? 4 : 3);
    EXPECT_EQ(store->HasKey("Money"), ended);
  }
}

// A write that fails (here: the file may not grow) keeps the session's values in memory, with one warning,
// and leaves the file as it was.
TEST(SqliteStore, AFailedWriteKeepsValuesInMemory) {
  TempFolder folder;
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Coins", 1);
    store->SetFloat("Volume", 0.5f);
    IgnoreFileSizeSignal();
    const rlimit limit{64 * 1024, 64 * 1024};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
    int code = 0;
    {
      LogCapture log;
      const std::string big(1 << 20, 'b');
      store->SetString("Big", big);
      if (log.Count(LogLevel::Warning) != 1) code = 11;
      if (store->GetString("Big") != big) code = 12;
      if (store->GetInt("Coins") != 1 || store->GetFloat("Volume") != 0.5f) code = 13;
      store->SetInt("Coins", 2);
      store->DeleteKey("Volume");
      store->Save();
      if (store->GetInt("Coins") != 2 || store->HasKey("Volume")) code = 14;
      if (log.Count(LogLevel::Warning) != 1) code = 15;
    }
    _exit(code);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status)) << "child status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0) << "see the codes in the child above";

  LogCapture log;
  auto store = KeyValueStore::Open(folder.path().string());
  EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.text();
  EXPECT_EQ(store->GetInt("Coins"), 1);
  EXPECT_FALSE(store->HasKey("Big"));
}

// A batch that cannot reach the file keeps all of its values in memory, with one warning: the game plays on
// with what it saved (a day's end, a grant with its moment), not with the file's older values.
TEST(SqliteStore, ABatchThatCannotBeWrittenKeepsItsValuesInMemory) {
  struct Case {
    const char* name;
    size_t bigValue;  // a value that fills the page cache makes the batch write, and fail, before its end
  } const cases[] = {{"failing at its end", 0}, {"failing inside it", 4 << 20}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder folder;
    KeyValueStore::Open(folder.path().string())->SetInt("Day", 3);
    const int code = test::InChild([&] {
      auto store = KeyValueStore::Open(folder.path().string());
      IgnoreFileSizeSignal();
      const rlimit limit{1, 1};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
      LogCapture log;
      store->BeginBatch();
      store->SetInt("Day", 4);
      if (c.bigValue > 0) store->SetString("Big", std::string(c.bigValue, 'b'));
      store->SetFloat("Money", 9.5f);
      store->EndBatch();
      if (log.Count(LogLevel::Warning) != 1) return 11;
      if (store->GetInt("Day") != 4 || store->GetFloat("Money") != 9.5f) return 12;
      if (c.bigValue > 0 && store->GetString("Big").size() != c.bigValue) return 13;
      return 0;
    });
    EXPECT_EQ(code, 0) << "11: not one warning; 12: the batch's values lost; 13: its big value lost";
    auto store = KeyValueStore::Open(folder.path().string());
    EXPECT_EQ(store->GetInt("Day"), 3) << "nothing of the batch in the file";
    EXPECT_FALSE(store->HasKey("Money"));
  }
}

}  // namespace
}  // namespace jb
