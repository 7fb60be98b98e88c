#pragma once
// The SQLite store itself, with its reads, writes and batches; opening and checking a file is in
// SqliteStoreOpen.cpp, finding the file and what to do when it cannot be used in SqliteStore.cpp.
// Private to platform/storage: nothing outside it sees SQLite.

#include <sqlite3.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace jb::sqlitestore {

namespace fs = std::filesystem;

// The type tag of a row; stored in the file, so the numbers never change.
enum class ValueType : int { Int = 0, Float = 1, String = 2 };

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// Resets the statement when the call is done, so its read lock is released and the next call can bind again.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* stmt) : stmt_(stmt) {}
  ~StatementUse() {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* stmt_;
};

// SQLITE_STATIC: the text is only read while the statement runs, and StatementUse clears it before returning.
// An empty view may have no data pointer, which SQLite would bind as NULL rather than as "".
inline int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

inline bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
  return BindText(stmt, 1, key) == SQLITE_OK;
}

// A stored real beyond the 32-bit range (another writer's 1e308) reads as an infinity of its sign, never as
// an undefined conversion; the game decides what to play on.
inline float ToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}


// SQLite's message for the last failure on `db`, with the system's reason when a file operation failed: "disk
// I/O error" alone does not tell a full disk from a failing one.
inline std::string ErrorText(sqlite3* db) {
  std::string text = sqlite3_errmsg(db);
  const int primary = sqlite3_errcode(db) & 0xff;
  const int error = sqlite3_system_errno(db);
  if ((primary == SQLITE_IOERR || primary == SQLITE_CANTOPEN || primary == SQLITE_FULL) && error != 0)
    text += std::string(": ") + std::strerror(error);
  return text;
}

inline bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The table of every store file; its shape is what SchemaMismatch checks, and existing players' files have it.
inline constexpr const char* kCreateTable =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID";

// The result of trying to open a database file.
enum class OpenOutcome { Ready, Damaged, Failed };

// How a file is opened: for the game's writes, or only read, with the log a crash left or without it.
enum class Access { ReadWrite, ReadOnly, ReadOnlyWithoutLog };

class SqliteStore final : public KeyValueStore {
 public:
  // A write as the in-memory store takes it, kept for when the file cannot take it.
  using Apply = std::function<void(KeyValueStore&)>;

  explicit SqliteStore(std::string path) : path_(std::move(path)) {}
  ~SqliteStore() override { Close(); }
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  // Opens the file; on anything but Ready, `problem` says what went wrong and the store holds no database.
  // Read-only, nothing is created or changed beside the file: no log, no index, no table.
  OpenOutcome OpenDatabase(std::string& problem, Access access = Access::ReadWrite);
  // Opens a copy of a file's bytes in memory, read-only, with the checks of a read-only file.
  OpenOutcome OpenImage(std::string_view image, std::string& problem);
  // Everything the open file holds, as an in-memory store.
  std::unique_ptr<KeyValueStore> CopyToMemory() const {
    auto memory = InMemory();
    CopyInto(*memory);
    return memory;
  }
  void Close();
  const std::string& path() const { return path_; }
  // Why the open file's "prefs" table is not ours, or "" when it is or there is none yet.
  std::string SchemaMismatch() const;
  OpenOutcome CheckIntegrity(std::string& problem);
  OpenOutcome CheckReadOnly(std::string& problem);
  OpenOutcome PrepareStatements(std::string& problem);

  int32_t GetInt(std::string_view key, int32_t d) const override {
    if (memory_) return memory_->GetInt(key, d);
    int32_t result = d;
    Read(key, ValueType::Int, [&](sqlite3_stmt* s) {
      if (sqlite3_column_type(s, 1) != SQLITE_INTEGER) return;
      const sqlite3_int64 v = sqlite3_column_int64(s, 1);
      if (v >= INT32_MIN && v <= INT32_MAX) result = static_cast<int32_t>(v);
    });
    return result;
  }
  float GetFloat(std::string_view key, float d) const override {
    if (memory_) return memory_->GetFloat(key, d);
    float result = d;
    Read(key, ValueType::Float, [&](sqlite3_stmt* s) {
      if (sqlite3_column_type(s, 1) == SQLITE_FLOAT) result = ToFloat(sqlite3_column_double(s, 1));
    });
    return result;
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    if (memory_) return memory_->GetString(key, d);
    std::string result(d);
    Read(key, ValueType::String, [&](sqlite3_stmt* s) {
      if (sqlite3_column_type(s, 1) != SQLITE_TEXT) return;
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
      result.assign(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(s, 1)));
    });
    return result;
  }

  void SetInt(std::string_view key, int32_t v) override {
    if (memory_) return memory_->SetInt(key, v);
    Write(key, ValueType::Int, [&](sqlite3_stmt* s) { return sqlite3_bind_int(s, 3, v); },
          [k = std::string(key), v](KeyValueStore& m) { m.SetInt(k, v); });
  }
  void SetFloat(std::string_view key, float v) override {
    if (memory_) return memory_->SetFloat(key, v);
    Write(key, ValueType::Float, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, static_cast<double>(v)); },
          [k = std::string(key), v](KeyValueStore& m) { m.SetFloat(k, v); });
  }
  void SetString(std::string_view key, std::string_view v) override {
    if (memory_) return memory_->SetString(key, v);
    Write(key, ValueType::String,
          [&](sqlite3_stmt* s) { return BindText(s, 3, v); },
          [k = std::string(key), text = std::string(v)](KeyValueStore& m) { m.SetString(k, text); });
  }

  bool HasKey(std::string_view key) const override {
    if (memory_) return memory_->HasKey(key);
    StatementUse use(has_.stmt);
    if (!BindKey(has_.stmt, key)) return false;
    const int rc = sqlite3_step(has_.stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) ReadFailed(rc);
    return rc == SQLITE_ROW;
  }

  void DeleteKey(std::string_view key) override {
    if (memory_) return memory_->DeleteKey(key);
    int rc;
    {
      StatementUse use(delete_.stmt);
      rc = BindKey(delete_.stmt, key) ? sqlite3_step(delete_.stmt) : SQLITE_RANGE;
    }
    Written(rc, [k = std::string(key)](KeyValueStore& m) { m.DeleteKey(k); });
  }

  void DeleteAll() override {
    if (memory_) return memory_->DeleteAll();
    int rc;
    {
      StatementUse use(deleteAll_.stmt);
      rc = sqlite3_step(deleteAll_.stmt);
    }
    Written(rc, [](KeyValueStore& m) { m.DeleteAll(); });
  }

  void BeginBatch() override {
    if (memory_ || !db_ || inBatch_) return;
    // IMMEDIATE: the write lock is taken now, so no write of the batch waits on another connection midway.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      inBatch_ = true;
      batchWrites_.clear();
    } else
      Log::Debug("the store '", path_, "' could not begin a batch (", sqlite3_errmsg(db_), "); writing key by key");
  }
  void EndBatch() override {
    if (!inBatch_) return;
    if (!memory_ && db_) {
      const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
      if (rc != SQLITE_OK) FallBackToMemory(rc, [](KeyValueStore&) {});
    }
    inBatch_ = false;
    batchWrites_.clear();
  }

  std::vector<Entry> Entries() const override {
    if (memory_) return memory_->Entries();
    if (!db_) return {};
    return CopyToMemory()->Entries();
  }

  int64_t fileWrites() const override { return memory_ || !db_ ? 0 : sqlite3_total_changes64(db_); }
  void Save() override {
    if (memory_ || !db_) return;
    // Every call has committed already; the checkpoint also brings the main file up to date and syncs it.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Log::Warning("could not save the store '", path_, "': ", ErrorText(db_));
  }

 private:
  template <class OnRow> void Read(std::string_view key, ValueType type, OnRow onRow) const {
    StatementUse use(get_.stmt);
    if (!BindKey(get_.stmt, key)) return;
    const int rc = sqlite3_step(get_.stmt);
    if (rc == SQLITE_ROW) {
      if (sqlite3_column_int(get_.stmt, 0) == static_cast<int>(type)) onRow(get_.stmt);
    } else if (rc != SQLITE_DONE) {
      ReadFailed(rc);
    }
  }

  template <class Bind> void Write(std::string_view key, ValueType type, Bind bind, Apply apply) {
    int rc;
    {
      StatementUse use(set_.stmt);
      if (!BindKey(set_.stmt, key) || sqlite3_bind_int(set_.stmt, 2, static_cast<int>(type)) != SQLITE_OK ||
          bind(set_.stmt) != SQLITE_OK) {
        rc = sqlite3_errcode(db_);
      } else {
        rc = sqlite3_step(set_.stmt);
      }
    }
    Written(rc, std::move(apply));
  }

  // After a write with result `rc`: a batch remembers it, and a failure moves the store into memory.
  void Written(int rc, Apply apply) {
    if (rc != SQLITE_DONE) {
      FallBackToMemory(rc, apply);
    } else if (inBatch_) {
      batchWrites_.push_back(std::move(apply));
    }
  }

  void ReadFailed(int rc) const {
    if (readWarned_) return;
    readWarned_ = true;
    Log::Warning("could not read the store '", path_, "': ", sqlite3_errstr(rc), "; giving defaults");
  }

  // A write failed: keep this session's values in memory from here on, so nothing the game sets is lost. The
  // failure may have undone the batch it fell in, so the batch's earlier writes are applied again.
  void FallBackToMemory(int rc, const Apply& apply) {
    std::string reason = sqlite3_errstr(rc);
    if (db_ && sqlite3_errcode(db_) == rc) reason = ErrorText(db_);
    // A failure inside a batch may leave the file unreadable until the batch is undone: the file's values
    // before the batch, then the batch's writes.
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    auto memory = InMemory();
    CopyInto(*memory);
    for (const Apply& earlier : batchWrites_) earlier(*memory);
    apply(*memory);
    memory_ = std::move(memory);
    Close();
    Log::Warning("could not write the store '", path_, "' (", reason,
                 "); from now on values are kept in memory only and will not be saved");
  }

  // Only values that the file gives are copied: a row whose value does not read as its type gives the caller's
  // default from the file, and must not turn into a 0 or "" in memory.
  void CopyInto(KeyValueStore& memory) const {
    Statement all;
    if (sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &all.stmt, nullptr) != SQLITE_OK) return;
    while (sqlite3_step(all.stmt) == SQLITE_ROW) {
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(all.stmt, 0));
      const std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(all.stmt, 0)));
      switch (static_cast<ValueType>(sqlite3_column_int(all.stmt, 1))) {
        case ValueType::Int:
          if (const int32_t v = GetInt(key, 0); v != 0 || GetInt(key, 1) == 0) memory.SetInt(key, v);
          break;
        case ValueType::Float:
          if (const float v = GetFloat(key, 0); v != 0 || GetFloat(key, 1) == 0) memory.SetFloat(key, v);
          break;
        case ValueType::String:
          if (const std::string v = GetString(key, {}); !v.empty() || GetString(key, "-").empty())
            memory.SetString(key, v);
          break;
      }
    }
  }

  std::string path_;
  sqlite3* db_ = nullptr;
  Statement get_, has_, set_, delete_, deleteAll_;
  std::unique_ptr<KeyValueStore> memory_;
  mutable bool readWarned_ = false;
  bool inBatch_ = false;
  std::vector<Apply> batchWrites_;  // the open batch's writes, for a failure to apply them in memory
};

// Whether the file at `path` exists and holds anything.
inline bool HasContent(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

// Makes a complete, empty store at `path` (SqliteStoreCreate.cpp): made under a temporary name beside it, synced
// once and then named, so that a kill leaves no half-made store. True when a store is there afterwards, made
// here or by another game at the same moment; false, with `problem`, when none could be made (a full disk,
// a folder that cannot be written). Not in the browser, whose file is made in place and copied to its storage
// only once it is complete.
bool CreateStoreFile(const std::string& path, std::string& problem);
// Removes what a kill during CreateStoreFile left beside `path`; `only` limits it to one temporary name.
void RemoveLeftoverCreations(const std::string& path, const std::string& only = "");

}  // namespace jb::sqlitestore
