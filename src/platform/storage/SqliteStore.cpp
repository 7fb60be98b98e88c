// The SQLite store: one file "prefs.db" in the data folder, one row per key with its type.
//
//   SqliteStore      the open database: prepared statements, reused for every call; batches as transactions
//   OpenDatabase     opens, checks (integrity, the table's shape) and prepares a database file; tells damage
//                    apart from other failures; read-only, for a store that cannot be written
//   MoveAside        renames a damaged file (and its -wal/-shm companions) out of the way
//   OpenReadOnly     a store that cannot be written, copied into memory
//   KeyValueStore::Open / DefaultFolder
//
// Every Set and DeleteKey is its own transaction (autocommit) in WAL mode (a rollback journal in the web
// build) with synchronous=FULL, so a value is on disk once the call returns and a crash keeps every completed
// call. Should a write fail later (disk full, the file taken away), the store copies what it holds into memory,
// warns once, and runs on from there.

#include <SDL.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/storage/KeyValueStore.h"

namespace jb {
namespace {

// A browser's files are memory, copied to its storage whole after each save: there is no shared memory for a
// write-ahead log, and a rollback journal deleted at each commit leaves the one file, complete, to copy.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

namespace fs = std::filesystem;

constexpr const char* kFileName = "prefs.db";
constexpr int kBusyTimeoutMs = 2000;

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
int BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
  return sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}

bool BindKey(sqlite3_stmt* stmt, std::string_view key) {
  return BindText(stmt, 1, key) == SQLITE_OK;
}

// A stored real beyond the 32-bit range (another writer's 1e308) reads as an infinity of its sign, never as
// an undefined conversion; the game decides what to play on.
float ToFloat(double v) {
  constexpr double kMax = std::numeric_limits<float>::max();
  if (v > kMax) return std::numeric_limits<float>::infinity();
  if (v < -kMax) return -std::numeric_limits<float>::infinity();
  return static_cast<float>(v);
}

std::string UtcStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

bool IsDamage(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// The result of trying to open a database file.
enum class OpenOutcome { Ready, Damaged, Failed };

// How a file is opened: for the game's writes, or only read, with the log a crash left or without it.
enum class Access { ReadWrite, ReadOnly, ReadOnlyWithoutLog };

class SqliteStore final : public KeyValueStore {
 public:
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
          [&](KeyValueStore& m) { m.SetInt(key, v); });
  }
  void SetFloat(std::string_view key, float v) override {
    if (memory_) return memory_->SetFloat(key, v);
    Write(key, ValueType::Float, [&](sqlite3_stmt* s) { return sqlite3_bind_double(s, 3, static_cast<double>(v)); },
          [&](KeyValueStore& m) { m.SetFloat(key, v); });
  }
  void SetString(std::string_view key, std::string_view v) override {
    if (memory_) return memory_->SetString(key, v);
    Write(key, ValueType::String,
          [&](sqlite3_stmt* s) { return BindText(s, 3, v); },
          [&](KeyValueStore& m) { m.SetString(key, v); });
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
    if (rc != SQLITE_DONE) FallBackToMemory(rc, [&](KeyValueStore& m) { m.DeleteKey(key); });
  }

  void DeleteAll() override {
    if (memory_) return memory_->DeleteAll();
    int rc;
    {
      StatementUse use(deleteAll_.stmt);
      rc = sqlite3_step(deleteAll_.stmt);
    }
    if (rc != SQLITE_DONE) FallBackToMemory(rc, [](KeyValueStore& m) { m.DeleteAll(); });
  }

  void BeginBatch() override {
    if (memory_ || !db_ || inBatch_) return;
    // IMMEDIATE: the write lock is taken now, so no write of the batch waits on another connection midway.
    const int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
      inBatch_ = true;
    else
      Log::Debug("the store '", path_, "' could not begin a batch (", sqlite3_errmsg(db_), "); writing key by key");
  }
  void EndBatch() override {
    if (!inBatch_) return;
    inBatch_ = false;
    if (memory_ || !db_) return;
    const int rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) FallBackToMemory(rc, [](KeyValueStore&) {});
  }

  int64_t fileWrites() const override { return memory_ || !db_ ? 0 : sqlite3_total_changes64(db_); }
  void Save() override {
    if (memory_ || !db_) return;
    // Every call has committed already; the checkpoint also brings the main file up to date and syncs it.
    const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY)
      Log::Warning("could not save the store '", path_, "': ", sqlite3_errmsg(db_));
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

  template <class Bind, class Apply> void Write(std::string_view key, ValueType type, Bind bind, Apply apply) {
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
    if (rc != SQLITE_DONE) FallBackToMemory(rc, apply);
  }

  void ReadFailed(int rc) const {
    if (readWarned_) return;
    readWarned_ = true;
    Log::Warning("could not read the store '", path_, "': ", sqlite3_errstr(rc), "; giving defaults");
  }

  // A write failed: keep this session's values in memory from here on, so nothing the game sets is lost.
  template <class Apply> void FallBackToMemory(int rc, Apply apply) {
    std::string reason = sqlite3_errstr(rc);
    if (db_ && sqlite3_errcode(db_) == rc) reason = sqlite3_errmsg(db_);
    auto memory = InMemory();
    CopyInto(*memory);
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
};

OpenOutcome SqliteStore::CheckIntegrity(std::string& problem) {
  auto fail = [&](int rc) {
    problem = sqlite3_errmsg(db_);
    Close();
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  };
  Statement check;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA integrity_check(1)", -1, &check.stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check.stmt);
  if (rc != SQLITE_ROW) return fail(rc);
  const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.stmt, 0));
  if (!verdict || std::strcmp(verdict, "ok") != 0) {
    problem = std::string("integrity check failed: ") + (verdict ? verdict : "no answer");
    Close();
    return OpenOutcome::Damaged;
  }
  return OpenOutcome::Ready;
}

OpenOutcome SqliteStore::CheckReadOnly(std::string& problem) {
  auto fail = [&](int rc) {
    problem = sqlite3_errmsg(db_);
    Close();
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  };
  if (const OpenOutcome checked = CheckIntegrity(problem); checked != OpenOutcome::Ready) return checked;
  Statement table;
  int rc = sqlite3_prepare_v2(db_, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = 'prefs'", -1,
                          &table.stmt, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(table.stmt);
  if (rc == SQLITE_DONE) {
    problem = "the file holds no values";
    Close();
    return OpenOutcome::Failed;
  }
  if (rc != SQLITE_ROW) return fail(rc);
  if (std::string mismatch = SchemaMismatch(); !mismatch.empty()) {
    problem = "not a store of this game (" + mismatch + ")";
    Close();
    return OpenOutcome::Damaged;
  }
  return PrepareStatements(problem);
}

std::string SqliteStore::SchemaMismatch() const {
  Statement info;
  if (sqlite3_prepare_v2(db_, "PRAGMA table_info(prefs)", -1, &info.stmt, nullptr) != SQLITE_OK)
    return sqlite3_errmsg(db_);
  // name and primary-key position of each column, in order: only "key" is the key.
  static constexpr struct { const char* name; int pk; } kColumns[] = {{"key", 1}, {"type", 0}, {"value", 0}};
  size_t column = 0;
  int rc;
  while ((rc = sqlite3_step(info.stmt)) == SQLITE_ROW) {
    const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(info.stmt, 1));
    const int pk = sqlite3_column_int(info.stmt, 5);
    if (column >= std::size(kColumns) || !name || std::strcmp(name, kColumns[column].name) != 0)
      return std::string("its prefs table has a column '") + (name ? name : "?") + "' where none is expected";
    if (pk != kColumns[column].pk)
      return std::string("its prefs table's column '") + name + "' is " + (pk ? "" : "not ") + "a primary key";
    ++column;
  }
  if (rc != SQLITE_DONE) return sqlite3_errmsg(db_);
  if (column != 0 && column != std::size(kColumns)) return "its prefs table lacks columns";
  return "";
}

void SqliteStore::Close() {
  for (Statement* s : {&get_, &has_, &set_, &delete_, &deleteAll_}) {
    sqlite3_finalize(s->stmt);
    s->stmt = nullptr;
  }
  // close_v2: a statement still held by the caller (while opening) finishes the close when it is finalised.
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

// Whether the file is plainly not a database, looked at before SQLite touches it: SQLite would otherwise reset
// the -wal/-shm files beside it, which belong with the damaged file.
bool HasForeignHeader(const std::string& path) {
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;  // absent: SQLite creates it
  char header[sizeof kMagic] = {};
  in.read(header, sizeof header);
  const std::streamsize got = in.gcount();
  if (got == 0) return false;  // empty: SQLite takes it as a new database
  return got < static_cast<std::streamsize>(sizeof header) || std::memcmp(header, kMagic, sizeof header) != 0;
}

// "file:" URI of a path, for the read-only open's parameters.
std::string FileUri(const std::string& path, bool immutable) {
  std::string uri = "file:";
  for (const char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      static constexpr char kHex[] = "0123456789ABCDEF";
      uri += '%';
      uri += kHex[(static_cast<unsigned char>(c) >> 4) & 0xf];
      uri += kHex[static_cast<unsigned char>(c) & 0xf];
    } else {
      uri += c;
    }
  }
  return uri + (immutable ? "?mode=ro&immutable=1" : "?mode=ro");
}

bool HasContent(const std::string& path) {
  std::error_code ec;
  return fs::exists(path, ec) && fs::file_size(path, ec) > 0 && !ec;
}

OpenOutcome SqliteStore::OpenDatabase(std::string& problem, Access access) {
  const bool readOnly = access != Access::ReadWrite;
  const bool immutable = access == Access::ReadOnlyWithoutLog || !HasContent(path_ + "-wal");
  Close();
  if (HasForeignHeader(path_)) {
    problem = "file is not a database";
    return OpenOutcome::Damaged;
  }
  // Read-only: a log left by a crash holds the latest values and is read through its index; without one the
  // file is all there is, and is read as immutable, so SQLite makes no index file beside it.
  const int openRc =
      readOnly ? sqlite3_open_v2(FileUri(path_, immutable).c_str(), &db_,
                                 SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr)
               : sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (openRc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(openRc);
    Close();
    return OpenOutcome::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  auto fail = [&](int rc) {
    problem = sqlite3_errmsg(db_);
    Close();
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  };

  if (readOnly) return CheckReadOnly(problem);

  // The file is checked before anything is written to it, so a file set aside is as it was found. The first
  // read is here: a file that is not a database is found now.
  if (const OpenOutcome checked = CheckIntegrity(problem); checked != OpenOutcome::Ready) return checked;
  // A table of the same name but another shape would take our rows and answer wrongly: without the primary
  // key every save adds a row and every read returns the oldest, so progress is lost without a word.
  if (std::string mismatch = SchemaMismatch(); !mismatch.empty()) {
    problem = "not a store of this game (" + mismatch + ")";
    Close();
    return OpenOutcome::Damaged;
  }

  Statement wal;
  int rc = sqlite3_prepare_v2(db_, (std::string("PRAGMA journal_mode=") + kJournalMode).c_str(), -1, &wal.stmt,
                              nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(wal.stmt);
  if (rc != SQLITE_ROW) return fail(rc);
  const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(wal.stmt, 0));
  if (!mode || std::strcmp(mode, kJournalMode) != 0) {
    problem = std::string("the file cannot use the journal mode '") + kJournalMode + "' (it has '" +
              (mode ? mode : "?") + "')";
    Close();
    return OpenOutcome::Failed;
  }
  sqlite3_finalize(wal.stmt);
  wal.stmt = nullptr;

  rc = sqlite3_exec(db_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  rc = sqlite3_exec(db_,
                    "CREATE TABLE IF NOT EXISTS prefs ("
                    " key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  return PrepareStatements(problem);
}

OpenOutcome SqliteStore::OpenImage(std::string_view image, std::string& problem) {
  Close();
  static constexpr char kMagic[] = "SQLite format 3";  // 16 bytes with the NUL
  if (!image.empty() && (image.size() < sizeof kMagic || std::memcmp(image.data(), kMagic, sizeof kMagic) != 0)) {
    problem = "file is not a database";
    return OpenOutcome::Damaged;
  }
  int rc = sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE, nullptr);
  if (rc != SQLITE_OK) {
    problem = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    Close();
    return OpenOutcome::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  // SQLite owns the copy from here on, and frees it with the database (or at once when it refuses it).
  const auto size = static_cast<sqlite3_int64>(image.size());
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(image.empty() ? 1 : image.size()));
  if (!copy) {
    problem = "out of memory";
    Close();
    return OpenOutcome::Failed;
  }
  if (!image.empty()) std::memcpy(copy, image.data(), image.size());
  // The game's files are kept in WAL mode, which an image in memory cannot take: the bytes are the file
  // alone, read as a file without its log.
  if (image.size() >= 20 && copy[18] == 2 && copy[19] == 2) copy[18] = copy[19] = 1;
  rc = sqlite3_deserialize(db_, "main", copy, size, size,
                           SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (rc != SQLITE_OK) {
    problem = sqlite3_errmsg(db_);
    Close();
    return IsDamage(rc) ? OpenOutcome::Damaged : OpenOutcome::Failed;
  }
  return CheckReadOnly(problem);
}

OpenOutcome SqliteStore::PrepareStatements(std::string& problem) {
  struct { Statement* target; const char* sql; } const statements[] = {
      {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
      {&has_, "SELECT 1 FROM prefs WHERE key = ?1"},
      {&set_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)"},
      {&delete_, "DELETE FROM prefs WHERE key = ?1"},
      {&deleteAll_, "DELETE FROM prefs"},
  };
  for (const auto& s : statements) {
    const int rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, &s.target->stmt, nullptr);
    if (rc != SQLITE_OK) {
      // A sound database whose "prefs" table is not ours: another program's file, kept aside like damage.
      problem = std::string("not a store of this game (") + sqlite3_errmsg(db_) + ")";
      Close();
      return OpenOutcome::Damaged;
    }
  }
  return OpenOutcome::Ready;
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

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& folder) {
  std::error_code ec;
  const fs::path dir = folder.empty() ? fs::path(".") : fs::path(folder);
  fs::create_directories(dir, ec);
  if (ec || !fs::is_directory(dir, ec)) {
    Log::Warning("cannot use the data folder '", folder, "' (", ec ? ec.message() : "not a folder",
                 "); progress is kept in memory only and will not be saved");
    return InMemory();
  }

  const std::string path = (dir / kFileName).string();
  if (fs::exists(path, ec)) {
    if (access(dir.c_str(), W_OK) != 0) return OpenReadOnly(path, "the data folder cannot be written");
    if (access(path.c_str(), W_OK) != 0) return OpenReadOnly(path, "the file cannot be written");
    MakeCompanionsWritable(path);
  }

  auto store = std::make_unique<SqliteStore>(path);
  std::string problem;
  OpenOutcome outcome = store->OpenDatabase(problem);
  if (outcome == OpenOutcome::Damaged) {
    std::string moveProblem;
    const std::string aside = MoveAside(store->path(), moveProblem);
    if (aside.empty()) {
      Log::Warning("the store '", store->path(), "' is damaged (", problem, ") and could not be moved aside (",
                   moveProblem, "); progress is kept in memory only and will not be saved");
      return InMemory();
    }
    std::string freshProblem;
    outcome = store->OpenDatabase(freshProblem);
    if (outcome != OpenOutcome::Ready) {
      Log::Warning("the store '", store->path(), "' was damaged (", problem, ") and moved to '", aside,
                   "', but a fresh one could not be started (", freshProblem,
                   "); progress is kept in memory only and will not be saved");
      return InMemory();
    }
    Log::Warning("the store '", store->path(), "' was damaged (", problem, "); moved it to '", aside,
                 "' and started a fresh one");
    return store;
  }
  if (outcome == OpenOutcome::Failed) {
    Log::Warning("cannot open the store '", store->path(), "' (", problem,
                 "); progress is kept in memory only and will not be saved");
    return InMemory();
  }
  return store;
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
