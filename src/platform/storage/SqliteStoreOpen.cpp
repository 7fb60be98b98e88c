// Opening a store file: the checks of its integrity and its table's shape before anything is written, read-only
// opens that leave nothing beside the file, a store given as bytes, and the statements every call reuses.

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/storage/SqliteStoreParts.h"

namespace jb::sqlitestore {
namespace {

// A browser's files are memory, copied to its storage whole after each save: there is no shared memory for a
// write-ahead log, and a rollback journal deleted at each commit leaves the one file, complete, to copy.
#ifdef __EMSCRIPTEN__
constexpr const char* kJournalMode = "delete";
#else
constexpr const char* kJournalMode = "wal";
#endif

constexpr int kBusyTimeoutMs = 2000;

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

}  // namespace

OpenOutcome SqliteStore::CheckIntegrity(std::string& problem) {
  auto fail = [&](int rc) {
    problem = ErrorText(db_);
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
    problem = ErrorText(db_);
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
    problem = db_ ? ErrorText(db_) : sqlite3_errstr(openRc);
    Close();
    return OpenOutcome::Failed;
  }
  sqlite3_extended_result_codes(db_, 1);
  sqlite3_busy_timeout(db_, kBusyTimeoutMs);

  auto fail = [&](int rc) {
    problem = ErrorText(db_);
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

  rc = sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr);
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
    problem = ErrorText(db_);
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

}  // namespace jb::sqlitestore
