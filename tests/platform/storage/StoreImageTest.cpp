// A store file read from its bytes, as the store fuzzer feeds it: the values the game wrote come back, and
// bytes that are not this game's store are refused with the reason, as Open would set them aside.

#include <gtest/gtest.h>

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
