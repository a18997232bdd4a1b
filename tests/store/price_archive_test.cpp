// The archive tarvex.db as the list saves write it: every week kept beyond
// the list's 52, the list the truth within its span, splits, renames and
// deletes, the sources of the prices, the first fill and the rebuild from
// the lists and backups, and an archive that cannot be written (not SQLite,
// newer, a full disk, a kill) never in the way of the save.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>

#include "devices/file_ops.h"
#include "store/list_backups.h"
#include "support/archive_faults.h"
#include "support/archive_lists.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

// day -> price of a stock's archived weeks.
std::map<std::int32_t, float> Prices(const std::vector<ArchivedWeek>& weeks) {
  std::map<std::int32_t, float> m;
  for (const ArchivedWeek& w : weeks) m[w.day] = w.price;
  return m;
}

std::map<std::int32_t, float> Expected(int stock, int first, int last) {
  std::map<std::int32_t, float> m;
  for (int w = first; w <= last; ++w) m[WeekDayNumber(w)] = WeekPrice(stock, w);
  return m;
}

// Runs an SQL query on the archive the way a user's sqlite3 shell would;
// the first column of each row.
std::vector<std::string> Query(const fs::path& dir, const std::string& sql) {
  sqlite3* db = nullptr;
  EXPECT_EQ(sqlite3_open_v2(ArchivePath(dir).c_str(), &db, SQLITE_OPEN_READONLY, nullptr),
            SQLITE_OK);
  std::vector<std::string> rows;
  sqlite3_exec(
      db, sql.c_str(),
      [](void* out, int, char** values, char**) {
        static_cast<std::vector<std::string>*>(out)->push_back(values[0] ? values[0] : "NULL");
        return 0;
      },
      &rows, nullptr);
  sqlite3_close(db);
  return rows;
}

TEST(PriceArchive, KeepsEveryWeekASaveWroteWhileTheListKeeps52) {
  Session s;
  // A new week each save: the list moves on, dropping its oldest period.
  for (int last = 52; last <= 60; ++last) {
    ASSERT_EQ(SaveForArchive(s.dir, WeeksList(last - 51, last)), std::nullopt);
  }
  for (int stock = 1; stock <= 3; ++stock) {
    EXPECT_EQ(Prices(WeeksOf(s.dir, ArchiveStockKey(kArchiveNames[stock - 1]))),
              Expected(stock, 1, 60));
  }
  const std::vector<ArchivedStock> stocks = PriceArchiveReader(s.dir).Stocks();
  ASSERT_EQ(stocks.size(), 3u);
  EXPECT_EQ(stocks[0].stock, "ACME");
  EXPECT_EQ(stocks[1].stock, "CHPS");
  EXPECT_EQ(stocks[2].stock, "IBM");
  EXPECT_EQ(stocks[1].weeks, 60);
  EXPECT_EQ(stocks[1].firstDay, 19870102);
  EXPECT_EQ(stocks[1].lastDay, WeekDayNumber(60));
  EXPECT_EQ(Query(s.dir, "PRAGMA journal_mode"), std::vector<std::string>{"wal"});
  EXPECT_EQ(Query(s.dir, "PRAGMA user_version"), std::vector<std::string>{"1"});
}

TEST(PriceArchive, WithinItsSpanTheListIsTheTruthAndOutsideNothingGoes) {
  Session s;
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 52)), std::nullopt);
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(5, 56)), std::nullopt);
  // The list now: weeks 5..56, with week 20's price of CHPS corrected, week
  // 30's date moved by a day and week 40 without a price of IBM.
  StockList sl = WeeksList(5, 56);
  sl.PriceTable[1][16] = 99.5f;
  sl.PeriodDates[26] = WeekDate(30) + 1;
  sl.PriceTable[2][36] = 0;
  ASSERT_EQ(SaveForArchive(s.dir, sl), std::nullopt);

  std::map<std::int32_t, float> chps = Expected(1, 1, 56);
  chps[WeekDayNumber(20)] = 99.5f;
  chps.erase(WeekDayNumber(30));
  chps[WeekDayNumber(30) + 1] = WeekPrice(1, 30);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), chps);
  // A period without a price keeps what was archived at its date.
  std::map<std::int32_t, float> ibm = Expected(2, 1, 56);
  ibm.erase(WeekDayNumber(30));
  ibm[WeekDayNumber(30) + 1] = WeekPrice(2, 30);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "IBM")), ibm);

  // Undo to an earlier list: its span is the truth again, the weeks after
  // it stay.
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 52)), std::nullopt);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), Expected(1, 1, 56));
}

TEST(PriceArchive, UndefinedAndZeroPricesAndUndatedPeriodsAreNotArchived) {
  Session s;
  StockList sl = WeeksList(1, 4);
  sl.PriceTable[1][2] = 0;
  sl.PriceTable[1][3] = -4.5f;
  sl.PeriodDates[4] = 0;
  ASSERT_EQ(SaveForArchive(s.dir, sl), std::nullopt);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")),
            (std::map<std::int32_t, float>{{WeekDayNumber(1), WeekPrice(1, 1)}}));
}

TEST(PriceArchive, ASplitScalesTheWeeksBeforeTheListAlike) {
  Session s;
  for (int last = 52; last <= 60; ++last) {
    ASSERT_EQ(SaveForArchive(s.dir, WeeksList(last - 51, last)), std::nullopt);
  }
  // CHPS splits 2 for 1 at the list's week 59: its periods up to there are
  // halved in the list, as the correction screen does.
  StockList sl = WeeksList(9, 60);
  PriceChanges changes;
  for (int p = 1; p <= 51; ++p) {
    sl.PriceTable[1][p] = Store(Divide(static_cast<double>(sl.PriceTable[1][p]) * 1, 2));
    changes.Mark(sl.StockNames[1], sl.PeriodDates[p], PriceSource::kSplit);
  }
  changes.MarkSplit(sl.StockNames[1], 2, 1);
  ASSERT_EQ(SaveForArchive(s.dir, sl, 1, &changes), std::nullopt);

  // Within the list's span the weeks are the list file's (two decimals),
  // before it the archive's own halved.
  StockList onFile;
  onFile.FillConstantTables();
  onFile.CurrentList = 1;
  ReadListFile(onFile, s.dir / "DATA1.LIS");
  const std::vector<ArchivedWeek> weeks = WeeksOf(s.dir, "CHPS");
  ASSERT_EQ(weeks.size(), 60u);
  for (int w = 1; w <= 60; ++w) {
    const ArchivedWeek& got = weeks[w - 1];
    EXPECT_EQ(got.price, w < 9 ? WeekPrice(1, w) / 2 : onFile.PriceTable[1][w - 8]) << "week " << w;
    EXPECT_EQ(got.source, w < 60 ? PriceSource::kSplit : PriceSource::kList) << "week " << w;
  }
  // The other stocks are as they were.
  EXPECT_EQ(Prices(WeeksOf(s.dir, "IBM")), Expected(2, 1, 60));
  // The split is applied once: a later save without it changes nothing.
  ASSERT_EQ(SaveForArchive(s.dir, sl), std::nullopt);
  EXPECT_EQ(WeeksOf(s.dir, "CHPS")[0].price, WeekPrice(1, 1) / 2);
}

TEST(PriceArchive, ARenameKeepsTheHistoryWhenTheTickerStaysAndADeleteKeepsIt) {
  Session s;
  for (int last = 52; last <= 55; ++last) {
    ASSERT_EQ(SaveForArchive(s.dir, WeeksList(last - 51, last)), std::nullopt);
  }
  // ChipsTec is renamed with its ticker kept, IBM is deleted, Acme renamed
  // with a new ticker.
  const std::vector<std::string> renamed = {"Chips Technology-CHPS(O)", "Acme Tools-ACMT(N)"};
  StockList sl = WeeksList(5, 56, renamed);
  sl.PriceTable[2] = {};
  for (int p = 1; p <= 52; ++p) sl.PriceTable[2][p] = WeekPrice(3, p + 4);
  ASSERT_EQ(SaveForArchive(s.dir, sl), std::nullopt);

  const std::vector<ArchivedWeek> chps = WeeksOf(s.dir, "CHPS");
  ASSERT_EQ(chps.size(), 56u);
  EXPECT_EQ(Prices(chps), Expected(1, 1, 56));
  // Each week holds the name it had: the new one within the list's span.
  EXPECT_EQ(chps[3].name, "ChipsTec-CHPS(O)");
  EXPECT_EQ(chps[4].name, "Chips Technology-CHPS(O)");
  EXPECT_EQ(Prices(WeeksOf(s.dir, "IBM")), Expected(2, 1, 55));
  EXPECT_EQ(Prices(WeeksOf(s.dir, "ACME")), Expected(3, 1, 55));
  EXPECT_EQ(WeeksOf(s.dir, "ACMT").size(), 52u);
  const std::vector<ArchivedStock> stocks = PriceArchiveReader(s.dir).Stocks();
  EXPECT_EQ(stocks.size(), 4u);
}

TEST(PriceArchive, AStockMovedToAnotherListKeepsItsWeeks) {
  Session s;
  for (int last = 52; last <= 54; ++last) {
    ASSERT_EQ(SaveForArchive(s.dir, WeeksList(last - 51, last)), std::nullopt);
  }
  // The sort of all lists saves both lists as one: CHPS is in list 2 now.
  StockList one = WeeksList(3, 54, {"IBM(N)", "Acme Tools-ACME(N)"});
  one.CurrentList = 1;
  StockList two = WeeksList(3, 54, {"ChipsTec-CHPS(O)"});
  two.CurrentList = 2;
  ASSERT_EQ(
      SaveLists(s.dir, {{1, ListFileText(one), std::nullopt}, {2, ListFileText(two), std::nullopt}},
                [](int) { return true; }),
      std::nullopt);
  const std::vector<ArchivedWeek> chps = WeeksOf(s.dir, "CHPS");
  EXPECT_EQ(Prices(chps), Expected(1, 1, 54));
  EXPECT_EQ(chps[1].list, 1);
  EXPECT_EQ(chps[2].list, 2);
  const PriceArchiveReader archive(s.dir);
  ASSERT_EQ(archive.Stocks(2).size(), 1u);
  EXPECT_EQ(archive.Stocks(2)[0].stock, "CHPS");
  EXPECT_EQ(archive.Stocks(1).size(), 2u);
}

TEST(PriceArchive, EachWeekKeepsWhereItsPriceCameFromUntilThePriceChanges) {
  Session s;
  PriceChanges typed;
  StockList sl = WeeksList(1, 3);
  for (int p = 1; p <= 3; ++p) typed.Mark(sl.StockNames[1], sl.PeriodDates[p], PriceSource::kTyped);
  ASSERT_EQ(SaveForArchive(s.dir, sl, 1, &typed), std::nullopt);
  // An import of the whole list brings the same prices but for week 2.
  PriceChanges imported(PriceSource::kImported);
  sl.PriceTable[1][2] = 50;
  sl.PriceTable[2][2] = 51;
  ASSERT_EQ(SaveForArchive(s.dir, sl, 1, &imported), std::nullopt);
  // A save that changed nothing keeps every source.
  ASSERT_EQ(SaveForArchive(s.dir, sl), std::nullopt);

  auto sources = [&](const std::string& stock) {
    std::vector<PriceSource> got;
    for (const ArchivedWeek& w : WeeksOf(s.dir, stock)) got.push_back(w.source);
    return got;
  };
  using P = PriceSource;
  EXPECT_EQ(sources("CHPS"), (std::vector<P>{P::kTyped, P::kImported, P::kTyped}));
  EXPECT_EQ(sources("IBM"), (std::vector<P>{P::kList, P::kImported, P::kList}));
  EXPECT_EQ(Query(s.dir, "SELECT source FROM weekly_price WHERE stock = 'CHPS' ORDER BY date"),
            (std::vector<std::string>{"typed", "imported", "typed"}));
}

TEST(PriceArchive, ListOnesNewReadingIsDatedByItsLastPeriod) {
  Session s;
  StockList sl = WeeksList(1, 10);
  sl.IndicatorState[4] = 2;
  sl.IndicatorHistory[1] = 3;
  sl.IndicatorHistory[2] = -2;
  PriceChanges reading;
  reading.MarkReading();
  ASSERT_EQ(SaveForArchive(s.dir, sl, 1, &reading), std::nullopt);
  // A save without a new reading dates none; list 2 keeps no readings.
  StockList next = WeeksList(1, 11);
  next.IndicatorState = sl.IndicatorState;
  next.IndicatorHistory = sl.IndicatorHistory;
  ASSERT_EQ(SaveForArchive(s.dir, next), std::nullopt);
  ASSERT_EQ(SaveForArchive(s.dir, next, 2, &reading), std::nullopt);
  const std::vector<ArchivedReading> got = PriceArchiveReader(s.dir).Readings();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].day, WeekDayNumber(10));
  EXPECT_EQ(got[0].date, WeekDate(10));
  EXPECT_EQ(got[0].reading, -2);
}

// Writes `sl` as the list file `name` of the backups folder, last changed
// `age` hours ago.
void WriteBackup(const fs::path& dir, const std::string& name, StockList sl, int list, int age) {
  sl.CurrentList = list;
  MakeBackupFolder(dir);
  const fs::path path = BackupFolder(dir) / name;
  WriteWholeFile(path, ListFileText(sl));
  fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(age));
}

TEST(PriceArchive, AMissingArchiveIsMadeFromTheListsAndBackupsTheNewestWinning) {
  Session s;
  // The backups reach back to week 1; the older one holds a price that the
  // newer one corrected.
  StockList oldest = WeeksList(1, 52);
  oldest.PriceTable[1][10] = 77;
  WriteBackup(s.dir, "DATA1-2026-12-01.LIS", oldest, 1, 48);
  StockList newer = WeeksList(3, 54);
  WriteBackup(s.dir, "DATA1-last.LIS", newer, 1, 24);
  // A list 2 with a stock of its own, and a file that is no list.
  WriteBackup(s.dir, "DATA2-2026-12-02.LIS", WeeksList(1, 5, {"Zeta-ZZZ(N)"}), 2, 30);
  s.WriteFile("backups/DATA3-2026-12-03.LIS", "not a list");
  s.WriteFile("DATA2.LIS", [] {
    StockList l2 = WeeksList(4, 8, {"Zeta-ZZZ(N)"});
    l2.CurrentList = 2;
    return ListFileText(l2);
  }());

  // The first save: list 1 moves on to week 56.
  ASSERT_FALSE(fs::exists(ArchivePath(s.dir)));
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(5, 56)), std::nullopt);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), Expected(1, 1, 56));
  EXPECT_EQ(Prices(WeeksOf(s.dir, "ZZZ")), Expected(1, 1, 8));
  EXPECT_EQ(PriceArchiveReader(s.dir).Stocks(2).size(), 1u);

  // The rebuild merges: a week only the archive still has stays.
  fs::remove_all(BackupFolder(s.dir));
  const RebuildSummary done = RebuildArchive(s.dir);
  EXPECT_EQ(done.files, 2);
  EXPECT_EQ(done.weeks, 3 * 56 + 8);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), Expected(1, 1, 56));
  // And the rebuild after the archive was lost takes what the files hold.
  fs::remove(ArchivePath(s.dir));
  EXPECT_EQ(RebuildArchive(s.dir).weeks, 3 * 52 + 5);
}

TEST(PriceArchive, AnOlderBackupNeverOverwritesANewerOne) {
  Session s;
  StockList older = WeeksList(1, 10);
  older.PriceTable[1][5] = 77;
  StockList newer = WeeksList(1, 10);
  newer.PriceTable[1][5] = 88;
  // Named so that the older one sorts last: the time decides, not the name.
  WriteBackup(s.dir, "DATA1-2026-12-09.LIS", older, 1, 48);
  WriteBackup(s.dir, "DATA1-2026-12-01.LIS", newer, 1, 24);
  RebuildArchive(s.dir);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS"))[WeekDayNumber(5)], 88);
}

struct Unusable {
  const char* what;
  std::string bytes;  // of the file put as tarvex.db, or "" for a newer archive
  const char* reason;
};

TEST(PriceArchive, AFileThatIsNoArchiveOfThisBuildIsLeftAsItIsAndTheSaveStands) {
  const Unusable cases[] = {
      {"not SQLite", std::string(8192, 'x'), "not an SQLite database"},
      {"a newer schema", "", "made by a newer TARVEX (schema 2)"},
  };
  for (const Unusable& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    if (c.bytes.empty()) {
      ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 52)), std::nullopt);
      sqlite3* db = nullptr;
      sqlite3_open(ArchivePath(s.dir).c_str(), &db);
      sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA user_version=2", nullptr, nullptr,
                   nullptr);
      sqlite3_close(db);
    } else {
      StockList first = WeeksList(1, 52);
      first.CurrentList = 1;
      s.WriteFile("DATA1.LIS", ListFileText(first));
      s.WriteFile("tarvex.db", c.bytes);
    }
    const std::string before = s.ReadFile("tarvex.db");
    const std::optional<std::string> failed = SaveForArchive(s.dir, WeeksList(2, 53));
    EXPECT_EQ(failed, std::optional<std::string>(c.reason));
    // The list is saved; the archive is as it was, with nothing beside it.
    StockList expected = WeeksList(2, 53);
    expected.CurrentList = 1;
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), ListFileText(expected));
    EXPECT_EQ(s.ReadFile("tarvex.db"), before);
    EXPECT_FALSE(s.FileExists("tarvex.db-wal"));
    EXPECT_FALSE(s.FileExists("tarvex.db-journal"));
    EXPECT_THROW(PriceArchiveReader reader(s.dir), ArchiveUnavailable);
    EXPECT_THROW(RebuildArchive(s.dir), ArchiveUnavailable);
    EXPECT_EQ(s.ReadFile("tarvex.db"), before);

    // Moved away by the user: the next save makes a new one from the lists
    // and the backups (the list before this save is DATA1-last.LIS).
    fs::rename(ArchivePath(s.dir), s.dir / "old.db");
    ASSERT_EQ(SaveForArchive(s.dir, WeeksList(3, 54)), std::nullopt);
    EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), Expected(1, 1, 54));
  }
}

TEST(PriceArchive, AFullDiskLeavesTheArchiveAsItWasAndTheNextSaveCatchesUp) {
  Session s;
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 52)), std::nullopt);
  {
    ScopedArchiveFaults full(
        [](const char* call) { return std::string(call) == "write" ? SQLITE_FULL : SQLITE_OK; });
    EXPECT_EQ(SaveForArchive(s.dir, WeeksList(2, 53)),
              std::optional<std::string>("database or disk is full"));
  }
  StockList expected = WeeksList(2, 53);
  expected.CurrentList = 1;
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), ListFileText(expected));
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), Expected(1, 1, 52));
  // The next save, of another list, takes list 1's new week too.
  ASSERT_EQ(SaveForArchive(s.dir, WeeksList(1, 2, {"Zeta-ZZZ(N)"}), 2), std::nullopt);
  EXPECT_EQ(Prices(WeeksOf(s.dir, "CHPS")), Expected(1, 1, 53));
  EXPECT_EQ(Prices(WeeksOf(s.dir, "ZZZ")), Expected(1, 1, 2));
}

// Counts the file operations of a save, the list's and the archive's
// together, and ends the process at the killAt-th, as a kill would.
struct KillCounter : FileOps {
  int killAt = 0;
  int calls = 0;
  void Step() {
    if (++calls == killAt) ::_exit(0);
  }
  int Open(const char* path, int flags, mode_t mode) override {
    Step();
    return FileOps::Open(path, flags, mode);
  }
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    Step();
    return FileOps::Write(fd, data, size);
  }
  int Fsync(int fd) override {
    Step();
    return FileOps::Fsync(fd);
  }
  int Rename(const char* from, const char* to) override {
    Step();
    return FileOps::Rename(from, to);
  }
};

TEST(PriceArchive, AKillAtAnyStepOfASaveLeavesTheArchiveWholeAndCaughtUpNextTime) {
  const StockList before = WeeksList(1, 52);
  const StockList after = WeeksList(2, 53);
  auto prepared = [&] {
    auto s = std::make_unique<Session>();
    EXPECT_EQ(SaveForArchive(s->dir, before), std::nullopt);
    return s;
  };
  auto save = [&](Session& s, KillCounter& counter) {
    ScopedFileOps ops(counter);
    ScopedArchiveFaults faults([&counter](const char*) {
      counter.Step();
      return SQLITE_OK;
    });
    return SaveForArchive(s.dir, after);
  };
  int steps = 0;
  {
    auto s = prepared();
    KillCounter counter;
    ASSERT_EQ(save(*s, counter), std::nullopt);
    steps = counter.calls;
  }
  int archiveCut = 0;
  for (int k = 1; k <= steps; ++k) {
    SCOPED_TRACE("killed at step " + std::to_string(k));
    auto s = prepared();
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      KillCounter counter;
      counter.killAt = k;
      save(*s, counter);
      ::_exit(1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save ended before the kill";
    // The archive is whole and holds the old weeks or the new ones.
    EXPECT_EQ(Query(s->dir, "PRAGMA integrity_check"), std::vector<std::string>{"ok"});
    const std::map<std::int32_t, float> got = Prices(WeeksOf(s->dir, "CHPS"));
    EXPECT_TRUE(got == Expected(1, 1, 52) || got == Expected(1, 1, 53));
    StockList saved = after;
    saved.CurrentList = 1;
    if (s->ReadFile("DATA1.LIS") == ListFileText(saved) && got == Expected(1, 1, 52)) ++archiveCut;
    // The next save (of list 2) catches the archive up with the list file.
    ASSERT_EQ(SaveForArchive(s->dir, WeeksList(1, 2, {"Zeta-ZZZ(N)"}), 2), std::nullopt);
    StockList kept = before;
    kept.CurrentList = 1;
    const bool listNew = s->ReadFile("DATA1.LIS") == ListFileText(saved);
    EXPECT_TRUE(listNew || s->ReadFile("DATA1.LIS") == ListFileText(kept));
    EXPECT_EQ(Prices(WeeksOf(s->dir, "CHPS")), Expected(1, 1, listNew ? 53 : 52));
  }
  // Some kills fell within the archive's write, after the list was saved.
  EXPECT_GT(archiveCut, 3);
}

}  // namespace
}  // namespace tarvex
