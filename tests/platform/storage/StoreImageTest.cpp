// A store file read from its bytes, as the store fuzzer feeds it: the values the game wrote come back, and
// bytes that are not this game's store are refused with the reason, as Open would set them aside.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <sstream>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TEST(StoreImage, GivesTheValuesOfAStoreTheGameWrote) {
  test::TempFolder folder;
  {
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Day", 12);
    store->SetFloat("Money", 42.5f);
    store->SetString("I18n_Lang", "es");
    store->Save();
  }
  std::string problem;
  const auto image = KeyValueStore::FromImage(ReadBytes(folder / "prefs.db"), problem);
  ASSERT_TRUE(image) << problem;
  EXPECT_EQ(image->GetInt("Day"), 12);
  EXPECT_EQ(image->GetFloat("Money"), 42.5f);
  EXPECT_EQ(image->GetString("I18n_Lang"), "es");
  EXPECT_FALSE(image->HasKey("Reputation"));
}

// Rows another program wrote with a value that is not of the row's type: the file gives the caller's default
// for them, and so must every copy of it in memory (a read-only store, or one whose writes failed).
TEST(StoreImage, AValueThatDoesNotReadAsItsTypeGivesTheDefaultInMemoryToo) {
  test::TempFolder folder;
  {
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Kept", 4);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder / "prefs.db").c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES ('Day', 0, 'twelve'), ('Big', 0, 5000000000), ('Money', 1, 'x'),"
                         " ('Reputation', 1, NULL), ('I18n_Lang', 2, 5), ('Zero', 0, 0), ('Empty', 2, '')",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  auto file = KeyValueStore::Open(folder.path().string());
  std::string problem;
  const auto image = KeyValueStore::FromImage(ReadBytes(folder / "prefs.db"), problem);
  ASSERT_TRUE(image) << problem;
  for (const KeyValueStore* store : {file.get(), image.get()}) {
    const char* which = store == file.get() ? "the file" : "its copy in memory";
    EXPECT_EQ(store->GetInt("Day", 1), 1) << which;
    EXPECT_EQ(store->GetInt("Big", 1), 1) << which;
    EXPECT_EQ(store->GetFloat("Money", 20), 20) << which;
    EXPECT_EQ(store->GetFloat("Reputation", 2.5f), 2.5f) << which;
    EXPECT_EQ(store->GetString("I18n_Lang", "en"), "en") << which;
    EXPECT_EQ(store->GetInt("Zero", 1), 0) << which << ": a stored 0 is a value";
    EXPECT_EQ(store->GetString("Empty", "-"), "") << which << ": a stored empty text is a value";
    EXPECT_EQ(store->GetInt("Kept", 0), 4) << which;
  }
}

TEST(StoreImage, RefusesBytesThatAreNotThisGamesStore) {
  LogCapture quiet;
  test::TempFolder folder;
  {
    auto store = KeyValueStore::Open(folder.path().string());
    store->SetInt("Day", 3);
  }
  std::string damaged = ReadBytes(folder / "prefs.db");
  damaged.resize(damaged.size() / 2 + 100);  // a file cut short in its second page

  struct Case {
    const char* what;
    std::string bytes;
  } const cases[] = {
      {"text", "just some text that is no database"},
      {"another format's header", std::string("SQLite format 2\0", 16) + std::string(4080, '\0')},
      {"a header alone", std::string("SQLite format 3\0", 16)},
      {"a file cut short", damaged},
      {"no bytes", ""},
  };
  for (const Case& c : cases) {
    std::string problem;
    EXPECT_FALSE(KeyValueStore::FromImage(c.bytes, problem)) << c.what;
    EXPECT_FALSE(problem.empty()) << c.what;
  }
}

}  // namespace
}  // namespace jb
