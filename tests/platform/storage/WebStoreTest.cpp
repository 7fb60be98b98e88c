// The web build's store: every change is in the synchronous copy the moment the call returns, and a start whose
// copy differs from what the database gave takes the copy, since the database's copy in the browser lags behind.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "TempFolder.h"
#include "platform/core/Log.h"
#include "platform/storage/WebStore.h"

namespace jb {
namespace {

using Entry = KeyValueStore::Entry;

// localStorage as a test sees it: one text, which can be made to refuse writes.
struct FakeCopy final : StoreCopy {
  std::optional<std::string> text;
  bool refuse = false;
  int writes = 0;
  std::optional<std::string> Read(std::string&) override { return text; }
  bool Write(std::string_view t, std::string& problem) override {
    if (refuse) {
      problem = "the quota is exceeded";
      return false;
    }
    ++writes;
    text = std::string(t);
    return true;
  }
  void Remove() override { text.reset(); }
};

// The copy belongs to the test while the store writes to it.
struct Shared final : StoreCopy {
  FakeCopy& copy;
  explicit Shared(FakeCopy& c) : copy(c) {}
  std::optional<std::string> Read(std::string& p) override { return copy.Read(p); }
  bool Write(std::string_view t, std::string& p) override { return copy.Write(t, p); }
  void Remove() override { copy.Remove(); }
};

std::vector<Entry> Copied(const FakeCopy& copy) {
  std::string problem;
  auto entries = ParseStoreCopy(copy.text.value_or(""), problem);
  EXPECT_TRUE(entries) << problem;
  return entries.value_or(std::vector<Entry>{});
}

struct CapturedLog {
  std::vector<std::string> lines;
  CapturedLog() {
    Log::SetSink([this](LogLevel, std::string_view m) { lines.emplace_back(m); });
  }
  ~CapturedLog() { Log::SetSink(nullptr); }
  bool Has(std::string_view part) const {
    for (const auto& l : lines)
      if (l.find(part) != std::string::npos) return true;
    return false;
  }
};

TEST(WebStore, EveryChangeIsInTheCopyWhenTheCallReturns) {
  FakeCopy copy;
  auto store = OpenWebStore(KeyValueStore::InMemory(), std::make_unique<Shared>(copy));
  store->SetInt("Day", 3);
  EXPECT_EQ(Copied(copy), (std::vector<Entry>{{"Day", 3}}));
  store->SetFloat("Money", 26.5f);
  store->SetString("LastLogin", "2027-01-01 08:00");
  EXPECT_EQ(Copied(copy), (std::vector<Entry>{{"Day", 3}, {"LastLogin", std::string("2027-01-01 08:00")},
                                              {"Money", 26.5f}}));
  store->DeleteKey("LastLogin");
  EXPECT_EQ(Copied(copy), (std::vector<Entry>{{"Day", 3}, {"Money", 26.5f}}));
  store->DeleteAll();
  EXPECT_EQ(Copied(copy), std::vector<Entry>{});
}

TEST(WebStore, ABatchIsCopiedOnceAtItsEnd) {
  FakeCopy copy;
  auto store = OpenWebStore(KeyValueStore::InMemory(), std::make_unique<Shared>(copy));
  const int before = copy.writes;
  store->BeginBatch();
  store->SetInt("Day", 4);
  store->SetFloat("Money", 12);
  EXPECT_EQ(copy.writes, before) << "a batch half written is no progress to reload into";
  store->EndBatch();
  EXPECT_EQ(copy.writes, before + 1);
  EXPECT_EQ(Copied(copy), (std::vector<Entry>{{"Day", 4}, {"Money", 12.0f}}));
}

// The page reloaded right after a change: the database file as the browser last stored it is older than the copy.
TEST(WebStore, AStartTakesACopyNewerThanTheDatabase) {
  test::TempFolder folder;
  {
    auto file = KeyValueStore::Open(folder.path().string());
    file->SetInt("Day", 1);
    file->SetFloat("Money", 20);
    file->SetString("Stale", "only in the older file");
  }
  FakeCopy copy;
  copy.text = StoreCopyText({{"Day", 1}, {"FruitAmmount", 30}, {"Money", 26.0f}});
  CapturedLog log;
  Log::SetLevel(LogLevel::Info);
  {
    auto store = OpenWebStore(KeyValueStore::Open(folder.path().string()), std::make_unique<Shared>(copy));
    EXPECT_EQ(store->GetFloat("Money"), 26.0f);
    EXPECT_EQ(store->GetInt("FruitAmmount"), 30);
    EXPECT_FALSE(store->HasKey("Stale")) << "the copy is the whole store, so a key it lacks was deleted";
    EXPECT_GT(store->fileWrites(), 0) << "the program copies the file to IndexedDB once it was written";
  }
  Log::SetLevel(LogLevel::Warning);
  EXPECT_TRUE(log.Has("took the progress from the browser's local storage"));
  // And the file itself holds it now, for the next start without a copy.
  auto file = KeyValueStore::Open(folder.path().string());
  EXPECT_EQ(file->GetFloat("Money"), 26.0f);
  EXPECT_EQ(file->GetInt("FruitAmmount"), 30);
}

TEST(WebStore, AStartKeepsTheDatabaseWhenTheCopyIsMissingOrTheSame) {
  for (const bool same : {false, true}) {
    auto inner = KeyValueStore::InMemory();
    inner->SetInt("Day", 7);
    FakeCopy copy;
    if (same) copy.text = StoreCopyText({{"Day", 7}});
    auto store = OpenWebStore(std::move(inner), std::make_unique<Shared>(copy));
    EXPECT_EQ(store->GetInt("Day"), 7);
    // A missing copy is written at once, so the first reload already finds one.
    EXPECT_EQ(Copied(copy), (std::vector<Entry>{{"Day", 7}})) << "same: " << same;
  }
}

// A copy that cannot be trusted never overrides the database; the game starts from it and writes a good copy.
TEST(WebStore, ADamagedCopyIsNamedAndIgnored) {
  const std::string good = StoreCopyText({{"Day", 9}, {"Money", 5.0f}});
  struct Case {
    const char* what;
    std::string text;
    const char* problem;
  };
  const std::vector<Case> cases = {
      {"empty", "", "it is empty"},
      {"cut off mid-line", good.substr(0, good.size() - 3), "cut off"},
      {"cut off before its end line", good.substr(0, good.find("end")), "no end line"},
      {"another header", "someone else's 1\nend 0\n", "not a copy of this game's store"},
      {"a count that does not match", "juicebar store copy 1\ni Day 9\nend 2\n", "counts 2 keys"},
      {"an int out of range", "juicebar store copy 1\ni Day 99999999999\nend 1\n", "\"Day\" does not read"},
      {"a real that is no number", "juicebar store copy 1\nf Money lots\nend 1\n", "\"Money\" does not read"},
      {"an unknown type", "juicebar store copy 1\nx Day 1\nend 1\n", "does not read as its type 'x'"},
      {"a broken escape", "juicebar store copy 1\ns Name %G1\nend 1\n", "\"Name\" does not read"},
      {"a key twice", "juicebar store copy 1\ni Day 1\ni Day 2\nend 2\n", "\"Day\" comes twice"},
      {"text after the end", good + "i Day 1\n", "after the end line"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string problem;
    EXPECT_FALSE(ParseStoreCopy(c.text, problem));
    EXPECT_NE(problem.find(c.problem), std::string::npos) << problem;

    auto inner = KeyValueStore::InMemory();
    inner->SetInt("Day", 3);
    FakeCopy copy;
    copy.text = c.text;
    CapturedLog log;
    auto store = OpenWebStore(std::move(inner), std::make_unique<Shared>(copy));
    EXPECT_EQ(store->GetInt("Day"), 3);
    EXPECT_TRUE(log.Has("is damaged (" + problem + ")"));
    EXPECT_EQ(Copied(copy), (std::vector<Entry>{{"Day", 3}}));
  }
}

// A copy left behind when a write is refused would be taken for the newer one at the next start.
TEST(WebStore, ACopyThatCannotBeWrittenIsRemovedWithOneWarning) {
  FakeCopy copy;
  auto store = OpenWebStore(KeyValueStore::InMemory(), std::make_unique<Shared>(copy));
  store->SetInt("Day", 2);
  ASSERT_TRUE(copy.text);
  copy.refuse = true;
  CapturedLog log;
  store->SetInt("Day", 3);
  store->SetInt("Day", 4);
  EXPECT_FALSE(copy.text);
  EXPECT_EQ(store->GetInt("Day"), 4) << "the store itself keeps every change";
  EXPECT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.Has("the quota is exceeded"));
}

TEST(WebStore, TheCopysTextBringsBackAwkwardKeysAndValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const std::vector<Entry> entries = {
      {"", std::string("an empty key")},
      {"Empty", std::string()},
      {"Lines", std::string("one\ntwo\r\nthree\t%41 %")},
      {"Money", 0.1f},
      {"Negative", -2147483647 - 1},
      {"Spaced key", 1},
      {"Tiny", 1e-38f},
      {"Unicode", std::string("pi\xC3\xB1" "a colada \xF0\x9F\x8D\x8D")},
      {"Zero", -0.0f},
      {"Infinite", inf},
  };
  std::vector<Entry> sorted = entries;
  std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) { return a.key < b.key; });
  const std::string text = StoreCopyText(sorted);
  std::string problem;
  const auto back = ParseStoreCopy(text, problem);
  ASSERT_TRUE(back) << problem << "\n" << text;
  EXPECT_EQ(*back, sorted);
  EXPECT_TRUE(std::signbit(std::get<float>(std::find_if(back->begin(), back->end(), [](const Entry& e) {
                                              return e.key == "Zero";
                                            })->value)));
}

}  // namespace
}  // namespace jb
