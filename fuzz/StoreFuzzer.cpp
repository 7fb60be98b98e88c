// Fuzzes the store's value reader. An input that starts as a SQLite file does ("SQLite format 3") is taken as
// the bytes of a prefs.db; any other input describes one, which is built and handed over as its bytes: its
// first byte picks the table's shape (the game's, or one of the shapes other files have), the rest are rows of
// a key, a type tag and a value of any of SQLite's kinds. The bytes go through the integrity and shape checks,
// every row is copied out by its type, and the game's keys are read with each type. It must not crash, bytes it
// refuses are refused for a reason, and from a table of the game's shape every value comes back as written
// when it is read with its own type.

#include <fuzzer/FuzzedDataProvider.h>
#include <sqlite3.h>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "platform/storage/KeyValueStore.h"
#include "session/StoredMoment.h"

namespace {

using jb::fuzz::Expect;

// The shapes a "prefs" table may have. The first three have the game's columns and key and are read (the
// second with row ids, the third with other declared types); the others must be refused.
constexpr const char* kShapes[] = {
    "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value)",
    "CREATE TABLE prefs (key BLOB PRIMARY KEY, type TEXT, value REAL)",
    "CREATE TABLE prefs (key TEXT, type INTEGER, value)",
    "CREATE TABLE prefs (type INTEGER, key TEXT PRIMARY KEY, value)",
    "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value, extra)",
    "CREATE TABLE other (key, type, value)",
    "CREATE VIEW prefs AS SELECT 'Day' AS key, 0 AS type, 5 AS value",
};
constexpr size_t kReadShapes = 3;     // shapes that are read rather than refused
constexpr size_t kCheckedShapes = 2;  // shapes whose values must come back exactly as written

// What a row of the game's shape must read back as, by the type it was stored with.
struct Expected {
  int tag = -1;
  std::optional<int32_t> whole;
  std::optional<float> real;
  std::optional<std::string> text;
};

float AsStoredFloat(double v) {
  if (v > FLT_MAX) return std::numeric_limits<float>::infinity();
  if (v < -FLT_MAX) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

// Builds a database from the description and gives its bytes; none when SQLite refuses the description.
std::optional<std::string> Build(FuzzedDataProvider& in, size_t& shape, std::map<std::string, Expected>& expected) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return std::nullopt;
  }
  shape = in.ConsumeIntegralInRange<size_t>(0, std::size(kShapes) - 1);
  sqlite3_exec(db, kShapes[shape], nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1, &insert, nullptr);
  for (int row = 0; row < 64 && insert && in.remaining_bytes() > 0; ++row) {
    const std::string key = in.ConsumeRandomLengthString(24);
    const int tag = in.ConsumeIntegralInRange<int>(-2, 4);
    Expected e{.tag = tag};
    sqlite3_bind_text(insert, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int(insert, 2, tag);
    switch (in.ConsumeIntegralInRange<int>(0, 4)) {
      case 0: {
        const auto v = in.ConsumeIntegral<int64_t>();
        sqlite3_bind_int64(insert, 3, v);
        if (v >= INT32_MIN && v <= INT32_MAX) e.whole = static_cast<int32_t>(v);
        break;
      }
      case 1: {
        const double v = in.ConsumeFloatingPoint<double>();
        sqlite3_bind_double(insert, 3, v);
        if (!std::isnan(v)) e.real = AsStoredFloat(v);  // SQLite keeps a NaN as NULL
        break;
      }
      case 2: {
        const std::string v = in.ConsumeRandomLengthString(48);
        sqlite3_bind_text(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        e.text = v;
        break;
      }
      case 3: {
        const std::string v = in.ConsumeRandomLengthString(16);
        sqlite3_bind_blob(insert, 3, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        break;
      }
      default: sqlite3_bind_null(insert, 3); break;
    }
    if (sqlite3_step(insert) == SQLITE_DONE && sqlite3_changes(db) == 1) expected.emplace(key, e);
    sqlite3_reset(insert);
    sqlite3_clear_bindings(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_int64 size = 0;
  unsigned char* bytes = sqlite3_serialize(db, "main", &size, 0);
  std::optional<std::string> image;
  if (bytes) image.emplace(reinterpret_cast<const char*>(bytes), static_cast<size_t>(size));
  sqlite3_free(bytes);
  sqlite3_close(db);
  return image;
}

void ReadGameKeys(const jb::KeyValueStore& store) {
  for (const char* key : {"Day", "Money", "FruitAmmount", "OrderCount", "TutorialStep", "Reputation", "LastLogin",
                          "VideoReward", "I18n_Lang", "", "\xff"}) {
    const int32_t whole = store.GetInt(key, 7);
    const float real = store.GetFloat(key, 7);
    const std::string text = store.GetString(key, "seven");
    if (!store.HasKey(key)) Expect(whole == 7 && real == 7 && text == "seven", "a missing key gives the defaults");
    (void)jb::moment::Parse(text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  jb::fuzz::QuietLog();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static constexpr std::string_view kMagic("SQLite format 3", 15);
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::string problem;
  if (input.starts_with(kMagic)) {
    const std::unique_ptr<jb::KeyValueStore> store = jb::KeyValueStore::FromImage(input, problem);
    if (!store) {
      Expect(!problem.empty(), "a refused store says why");
      return 0;
    }
    ReadGameKeys(*store);
    return 0;
  }

  FuzzedDataProvider in(data, size);
  size_t shape = 0;
  std::map<std::string, Expected> expected;
  const std::optional<std::string> image = Build(in, shape, expected);
  if (!image) return 0;
  const std::unique_ptr<jb::KeyValueStore> store = jb::KeyValueStore::FromImage(*image, problem);
  if (!store) {
    Expect(!problem.empty(), "a refused store says why");
    Expect(shape >= kReadShapes, "a table of the game's columns and key is read");
    return 0;
  }
  Expect(shape < kReadShapes, "a table of another shape is refused");
  ReadGameKeys(*store);
  if (shape >= kCheckedShapes) return 0;
  for (const auto& [key, e] : expected) {
    const bool whole = e.tag == 0 && e.whole, real = e.tag == 1 && e.real, text = e.tag == 2 && e.text;
    Expect(store->HasKey(key) == (whole || real || text), "the values that can be read are there, and only they");
    Expect(whole ? store->GetInt(key, 7) == *e.whole : store->GetInt(key, 7) == 7,
           "a whole number reads back as written, anything else as the default");
    Expect(real ? store->GetFloat(key, 7) == *e.real : store->GetFloat(key, 7) == 7,
           "a real reads back as written, anything else as the default");
    Expect(text ? store->GetString(key, "seven") == *e.text : store->GetString(key, "seven") == "seven",
           "a text reads back as written, anything else as the default");
  }
  return 0;
}
