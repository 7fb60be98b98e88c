#pragma once
// The persistent key-value store: 32-bit integers, 32-bit reals and texts by key.
// Each Set is committed at once; Save makes everything durable. A key read with another type than it was
// stored with gives the default.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace jb {

class KeyValueStore {
 public:
  using Value = std::variant<int32_t, float, std::string>;
  struct Entry {
    std::string key;
    Value value;
    bool operator==(const Entry&) const = default;
  };

  virtual ~KeyValueStore() = default;

  virtual int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const = 0;
  virtual float GetFloat(std::string_view key, float defaultValue = 0) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;
  virtual void SetInt(std::string_view key, int32_t value) = 0;
  virtual void SetFloat(std::string_view key, float value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;
  virtual void DeleteAll() = 0;
  // Flushes to permanent storage.
  virtual void Save() = 0;
  // Rows written to the store's file so far (0 for a store in memory). A copy of the file taken while this
  // stands still is current until it moves: the web build copies the file to the browser's storage so.
  virtual int64_t fileWrites() const { return 0; }
  // The writes between BeginBatch and EndBatch reach the file together or not at all: a crash in between
  // keeps what was there before. Batches do not nest.
  virtual void BeginBatch() {}
  virtual void EndBatch() {}
  // Every key with its value, by key; for copying a whole store (the web build keeps a second copy of it in the
  // page's own storage). A value that does not read as its stored type is left out, as a read would skip it.
  virtual std::vector<Entry> Entries() const { return {}; }

  // Values only in memory; for tests and for a data folder that cannot be written.
  static std::unique_ptr<KeyValueStore> InMemory();
  // The SQLite store "prefs.db" in `folder` (created if missing). Never fails: a damaged file, or one whose
  // table is not this game's, is moved aside and a fresh one started; a store that can be read but not
  // written gives its values in memory, and an unusable folder an empty in-memory store, each with a warning.
  static std::unique_ptr<KeyValueStore> Open(const std::string& folder);
  // The values of a store file given as its bytes, checked as Open checks a file and copied into memory; none,
  // with `problem` saying why, for bytes that are damaged or not this game's store. Nothing is written.
  static std::unique_ptr<KeyValueStore> FromImage(std::string_view image, std::string& problem);
  // The platform's data folder for the game (ends with a separator), or "" when it has none.
  static std::string DefaultFolder();
};

// The store the game reads and writes, process-wide; the program binds it before the scene is built.
class Prefs {
 public:
  static void Bind(KeyValueStore* store);
  static KeyValueStore& store();  // an in-memory store when none is bound

  static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return store().GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0) { return store().GetFloat(key, defaultValue); }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return store().GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int32_t value) { store().SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { store().SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { store().SetString(key, value); }
  static bool HasKey(std::string_view key) { return store().HasKey(key); }
  static void DeleteKey(std::string_view key) { store().DeleteKey(key); }
  static void Save() { store().Save(); }

  // The writes of its lifetime, as one batch of the bound store.
  class Batch {
   public:
    Batch() : store_(store()) { store_.BeginBatch(); }
    ~Batch() { store_.EndBatch(); }
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore& store_;
  };
};

}  // namespace jb
