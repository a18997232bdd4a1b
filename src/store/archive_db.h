// The connection to tarvex.db that the archive's reading and writing share:
// opening (with the checks that leave a foreign or newer file alone), the
// schema and its migrations, and prepared statements. A thin layer over
// SQLite's C API; failures throw ArchiveUnavailable.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "store/price_archive.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarvex {

class ArchiveDb {
 public:
  enum class Mode {
    kRead,   // an archive that is there, read as it is; nothing written
    kWrite,  // made when missing, migrated to this build's schema
  };
  ArchiveDb(const std::filesystem::path& path, Mode mode);
  ~ArchiveDb();
  ArchiveDb(const ArchiveDb&) = delete;
  ArchiveDb& operator=(const ArchiveDb&) = delete;

  // The archive held nothing (made now, or found empty) when it was opened
  // or, for a write, when its transaction began.
  bool Fresh() const { return fresh_; }

  // Runs statements that return no rows.
  void Exec(const char* sql);
  // The transaction of a write: taken at once, so that a busy archive
  // fails here and not half way; the schema is made or migrated in it.
  void Begin();
  void Commit();

  [[noreturn]] void Fail();
  sqlite3* Handle() { return db_; }

 private:
  void Open(const std::filesystem::path& path, Mode mode);
  int SchemaVersion();
  int CheckVersion();
  void Migrate(int from);

  sqlite3* db_ = nullptr;
  bool fresh_ = false;
  bool inTransaction_ = false;
};

class Statement {
 public:
  Statement(ArchiveDb& db, const char* sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // Parameters, 1 on.
  Statement& Bind(int i, std::string_view text);
  Statement& Bind(int i, double value);
  Statement& Bind(int i, std::int64_t value);
  // The next row: false when there is none (the statement is reset then,
  // its parameters kept).
  bool Step();
  // Runs a statement that returns no row, then resets it.
  void Run();

  std::string Text(int column) const;
  double Real(int column) const;
  std::int64_t Int(int column) const;

 private:
  ArchiveDb& db_;
  sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace tarvex
