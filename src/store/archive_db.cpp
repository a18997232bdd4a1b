#include "store/archive_db.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <cerrno>

namespace tarvex {

namespace {

constexpr int kBusyMilliseconds = 2000;

// The steps from each schema version to the next: kSteps[v] takes an
// archive of version v to v + 1. A later schema adds its step here.
constexpr const char* kSteps[] = {
    // 0 -> 1: the weekly prices, the indicator readings, and the fingerprint
    // of the list file each list's weeks were last taken from.
    R"(CREATE TABLE weekly_price (
         stock  TEXT NOT NULL,
         date   TEXT NOT NULL,
         name   TEXT NOT NULL,
         list   INTEGER NOT NULL CHECK (list BETWEEN 1 AND 3),
         price  REAL NOT NULL CHECK (price > 0),
         source TEXT NOT NULL
                CHECK (source IN ('typed','imported','batch','corrected','split','list')),
         PRIMARY KEY (stock, date)
       ) WITHOUT ROWID;
       CREATE TABLE indicator_reading (
         date    TEXT PRIMARY KEY,
         reading REAL NOT NULL
       ) WITHOUT ROWID;
       CREATE TABLE archived_list (
         list        INTEGER PRIMARY KEY CHECK (list BETWEEN 1 AND 3),
         fingerprint TEXT NOT NULL
       );)",
};
static_assert(sizeof kSteps / sizeof kSteps[0] == kArchiveSchemaVersion);

bool FileThere(const std::filesystem::path& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 || errno != ENOENT;
}

}  // namespace

ArchiveDb::ArchiveDb(const std::filesystem::path& path, Mode mode) {
  try {
    Open(path, mode);
  } catch (...) {
    sqlite3_close_v2(db_);
    throw;
  }
}

void ArchiveDb::Open(const std::filesystem::path& path, Mode mode) {
  const bool there = FileThere(path);
  if (mode == Mode::kRead && !there) throw ArchiveUnavailable("no archive");
  int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
  if (mode == Mode::kWrite) flags |= SQLITE_OPEN_CREATE;
  int rc = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
  if (rc != SQLITE_OK && mode == Mode::kRead) {
    // A folder or file that may only be read is still read.
    sqlite3_close(db_);
    db_ = nullptr;
    rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
  }
  if (rc != SQLITE_OK) Fail();
  sqlite3_busy_timeout(db_, kBusyMilliseconds);
  // The version is read before anything is written: a file that is not an
  // SQLite database, or of a newer schema, is left as it is.
  CheckVersion();
  if (mode == Mode::kRead) {
    if (fresh_) throw ArchiveUnavailable("no archive");
    return;
  }
  Exec("PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL");
}

int ArchiveDb::CheckVersion() {
  const int version = SchemaVersion();
  if (version > kArchiveSchemaVersion) {
    throw ArchiveUnavailable("made by a newer TARVEX (schema " + std::to_string(version) + ")");
  }
  fresh_ = false;
  if (version == 0) {
    Statement tables(*this, "SELECT count(*) FROM sqlite_master");
    tables.Step();
    if (tables.Int(0) != 0) throw ArchiveUnavailable("not an archive of TARVEX");
    fresh_ = true;
  }
  return version;
}

ArchiveDb::~ArchiveDb() {
  if (inTransaction_) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close_v2(db_);
}

int ArchiveDb::SchemaVersion() {
  Statement version(*this, "PRAGMA user_version");
  version.Step();
  return static_cast<int>(version.Int(0));
}

void ArchiveDb::Migrate(int from) {
  for (int v = from; v < kArchiveSchemaVersion; ++v) Exec(kSteps[v]);
  Exec(("PRAGMA user_version=" + std::to_string(kArchiveSchemaVersion)).c_str());
}

void ArchiveDb::Exec(const char* sql) {
  if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) Fail();
}

void ArchiveDb::Begin() {
  Exec("BEGIN IMMEDIATE");
  inTransaction_ = true;
  // Read again under the write lock; the schema is made or brought up to
  // date in the same transaction as what is written next, so that a write
  // cut short leaves an archive that is still fresh.
  const int version = CheckVersion();
  if (version < kArchiveSchemaVersion) Migrate(version);
}

void ArchiveDb::Commit() {
  Exec("COMMIT");
  inTransaction_ = false;
}

void ArchiveDb::Fail() {
  const int code = db_ ? sqlite3_errcode(db_) : SQLITE_CANTOPEN;
  if (code == SQLITE_NOTADB) throw ArchiveUnavailable("not an SQLite database");
  throw ArchiveUnavailable(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code));
}

Statement::Statement(ArchiveDb& db, const char* sql) : db_(db) {
  if (sqlite3_prepare_v2(db.Handle(), sql, -1, &stmt_, nullptr) != SQLITE_OK) db.Fail();
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

Statement& Statement::Bind(int i, std::string_view text) {
  if (sqlite3_bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) !=
      SQLITE_OK) {
    db_.Fail();
  }
  return *this;
}

Statement& Statement::Bind(int i, double value) {
  if (sqlite3_bind_double(stmt_, i, value) != SQLITE_OK) db_.Fail();
  return *this;
}

Statement& Statement::Bind(int i, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, i, value) != SQLITE_OK) db_.Fail();
  return *this;
}

bool Statement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  sqlite3_reset(stmt_);
  if (rc != SQLITE_DONE) db_.Fail();
  return false;
}

void Statement::Run() {
  while (Step()) {
  }
}

std::string Statement::Text(int column) const {
  const auto* text = sqlite3_column_text(stmt_, column);
  return text ? std::string(reinterpret_cast<const char*>(text),
                            static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)))
              : std::string();
}

double Statement::Real(int column) const { return sqlite3_column_double(stmt_, column); }

std::int64_t Statement::Int(int column) const { return sqlite3_column_int64(stmt_, column); }

}  // namespace tarvex
