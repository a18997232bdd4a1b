// The archive as the screens fill it: weeks typed one after another (the
// archive keeps them all while the list keeps 52), a correction and a split
// on the edit screen replacing archived values, and an archive that cannot
// be written told on row 24 while the list is saved, then caught up.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "store/list_file.h"
#include "store/price_archive.h"
#include "support/archive_faults.h"
#include "support/archive_lists.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace fs = std::filesystem;

const std::vector<std::string> kTwoStocks = {"ChipsTec-CHPS(O)", "IBM(N)"};

std::string DateTyped(int week) {
  const auto d = WeekDay(week);
  return std::to_string(static_cast<unsigned>(d.month())) + "/" +
         std::to_string(static_cast<unsigned>(d.day())) + "/" +
         std::to_string(static_cast<int>(d.year()) % 100);
}

std::string PriceTyped(int stock, int week) {
  char text[16];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(WeekPrice(stock, week)));
  return text;
}

// Main menu 2, 1: the week's date, its confirmation and both prices. The
// first entry of a run goes through the market figures (0: none) and the
// chart; the list is saved after it.
std::vector<std::string> TypeWeek(int week, bool first) {
  std::vector<std::string> keys = {"2",
                                   "1",
                                   ENTER,
                                   DateTyped(week),
                                   ENTER,
                                   ENTER,
                                   PriceTyped(1, week),
                                   ENTER,
                                   PriceTyped(2, week),
                                   ENTER};
  if (first) keys.insert(keys.end(), {"0", ENTER, ENTER});
  return keys;
}

std::string ListOf(int first, int last) {
  StockList sl = WeeksList(first, last, kTwoStocks);
  sl.CurrentList = 1;
  return ListFileText(sl);
}

// A session in a folder holding list 1 and the archive of `from`.
std::unique_ptr<Session> SessionAfter(const Session& from,
                                      PauseScreens kept = PauseScreens::kDrop) {
  auto s = std::make_unique<Session>(kept);
  s->WriteFile("DATA1.LIS", from.ReadFile("DATA1.LIS"));
  fs::copy_file(ArchivePath(from.dir), ArchivePath(s->dir));
  return s;
}

// Sixty weeks typed into list 1 that held week 1.
std::unique_ptr<Session> SixtyWeeksTyped() {
  auto s = std::make_unique<Session>();
  s->WriteFile("DATA1.LIS", ListOf(1, 1));
  s->Keys({"1"});
  for (int week = 2; week <= 60; ++week) s->Keys(TypeWeek(week, week == 2));
  s->Run();
  return s;
}

TEST(ArchiveFromTheScreens, SixtyWeeksTypedAreAllArchivedWhileTheListKeeps52) {
  const auto s = SixtyWeeksTyped();
  EXPECT_EQ(s->ReadFile("DATA1.LIS"), ListOf(9, 60));
  for (int stock = 1; stock <= 2; ++stock) {
    const std::vector<ArchivedWeek> weeks = WeeksOf(s->dir, stock == 1 ? "CHPS" : "IBM");
    ASSERT_EQ(weeks.size(), 60u);
    for (int week = 1; week <= 60; ++week) {
      const ArchivedWeek& w = weeks[week - 1];
      EXPECT_EQ(w.day, WeekDayNumber(week));
      EXPECT_EQ(w.price, WeekPrice(stock, week));
      EXPECT_EQ(w.source, week == 1 ? PriceSource::kList : PriceSource::kTyped) << week;
      EXPECT_EQ(w.name, kTwoStocks[stock - 1]);
      EXPECT_EQ(w.list, 1);
    }
  }
}

TEST(ArchiveFromTheScreens, ACorrectionAndASplitReplaceTheArchivedPrices) {
  const auto typed = SixtyWeeksTyped();
  const auto s = SessionAfter(*typed);
  // Week 60's price of IBM corrected to 99; then CHPS split 2 for 1 at
  // week 59 (its periods up to there halved).
  s->Keys({"1", "2", "1", ENTER, DateTyped(60), ENTER, "2", ENTER, "n", "99", ENTER, ENTER});
  s->Keys({"2", "1", ENTER, DateTyped(59), ENTER, "1", ENTER, "y", "2,1", ENTER, "y", ENTER});
  s->Run();

  const std::vector<ArchivedWeek> ibm = WeeksOf(s->dir, "IBM");
  ASSERT_EQ(ibm.size(), 60u);
  EXPECT_EQ(ibm[59].price, 99);
  EXPECT_EQ(ibm[59].source, PriceSource::kCorrected);
  EXPECT_EQ(ibm[58].source, PriceSource::kTyped);

  StockList onFile;
  onFile.FillConstantTables();
  onFile.CurrentList = 1;
  ReadListFile(onFile, s->dir / "DATA1.LIS");
  const std::vector<ArchivedWeek> chps = WeeksOf(s->dir, "CHPS");
  ASSERT_EQ(chps.size(), 60u);
  for (int week = 1; week <= 60; ++week) {
    SCOPED_TRACE("week " + std::to_string(week));
    const ArchivedWeek& w = chps[week - 1];
    if (week < 9) {
      // Before the list: the archive's own weeks, halved alike.
      EXPECT_EQ(w.price, WeekPrice(1, week) / 2);
    } else {
      EXPECT_EQ(w.price, onFile.PriceTable[1][week - 8]);
    }
    EXPECT_EQ(w.source, week < 60 ? PriceSource::kSplit : PriceSource::kTyped);
  }
}

TEST(ArchiveFromTheScreens, AnImportedStocksChangedPricesAreArchivedAsImported) {
  Session s;
  s.WriteFile("DATA1.LIS", ListOf(1, 3));
  RebuildArchive(s.dir);
  // CHPS's file changes weeks 2 and 3; week 1 closes as the list holds it.
  s.WriteFile("CHPS.CSV", "Date,Close\n1987-01-02,10.25\n1987-01-09,20\n1987-01-16,21\n");
  // Main menu 2, then 2: the drive (the data folder), stock 1, and ENTER
  // at the selection saves.
  s.Run({"1", "2", "2", ENTER, ENTER, "1", ENTER, ENTER});
  ASSERT_TRUE(s.InMainMenu()) << s.Dump();
  const std::vector<ArchivedWeek> chps = WeeksOf(s.dir, "CHPS");
  ASSERT_EQ(chps.size(), 3u);
  EXPECT_EQ(chps[1].price, 20);
  using P = PriceSource;
  EXPECT_EQ((std::vector<P>{chps[0].source, chps[1].source, chps[2].source}),
            (std::vector<P>{P::kList, P::kImported, P::kImported}));
  for (const ArchivedWeek& w : WeeksOf(s.dir, "IBM")) EXPECT_EQ(w.source, P::kList);
}

TEST(ArchiveFromTheScreens, TheWeeksReadingIsArchivedWithItsDate) {
  Session s;
  s.WriteFile("DATA1.LIS", ListOf(1, 3));
  // The week's figures: 7 points, kept as the top reading 5.
  std::vector<std::string> keys = TypeWeek(4, false);
  keys.insert(keys.end(), {"5000", ENTER, "1.31", ENTER, "16", ENTER, "8", ENTER, "6", ENTER, "5.5",
                           ENTER, "7.6", ENTER, ENTER});
  s.Keys({"1"});
  s.Keys(keys);
  s.Run();
  ASSERT_TRUE(s.InMainMenu()) << s.Dump();
  const std::vector<ArchivedReading> readings = PriceArchiveReader(s.dir).Readings();
  ASSERT_EQ(readings.size(), 1u);
  EXPECT_EQ(readings[0].day, WeekDayNumber(4));
  EXPECT_EQ(readings[0].reading, 5);
}

struct Unwritable {
  const char* what;
  bool damaged;  // tarvex.db is not a database; else the disk is full
  const char* notice;
};

TEST(ArchiveFromTheScreens, AnArchiveThatCannotBeWrittenIsToldAndCaughtUpLater) {
  const Unwritable cases[] = {
      {"damaged", true, "ARCHIVE NOT UPDATED: NOT AN SQLITE DATABASE"},
      {"full disk", false, "ARCHIVE NOT UPDATED: DATABASE OR DISK IS FULL"},
  };
  for (const Unwritable& c : cases) {
    SCOPED_TRACE(c.what);
    Session s(PauseScreens::kKeep);
    s.WriteFile("DATA1.LIS", ListOf(1, 52));
    std::string damage(4096, 'D');
    if (c.damaged) {
      s.WriteFile("tarvex.db", damage);
    } else {
      Session first;
      first.WriteFile("DATA1.LIS", ListOf(1, 52));
      RebuildArchive(first.dir);
      fs::copy_file(ArchivePath(first.dir), ArchivePath(s.dir));
    }
    {
      std::optional<ScopedArchiveFaults> full;
      if (!c.damaged) {
        full.emplace([](const char* call) {
          return std::string(call) == "write" ? SQLITE_FULL : SQLITE_OK;
        });
      }
      s.Keys({"1"});
      s.Keys(TypeWeek(53, true));
      s.Run();
    }
    // The list is saved, the notice shown on row 24 during its pause, and
    // the main menu follows.
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), ListOf(2, 53));
    bool told = false;
    for (const ScreenModel& screen : s.backend.pauseScreens) {
      if (screen.RowText(24).rfind(c.notice, 0) == 0) told = true;
    }
    EXPECT_TRUE(told);
    EXPECT_TRUE(s.InMainMenu());
    if (c.damaged) {
      EXPECT_EQ(s.ReadFile("tarvex.db"), damage);
      fs::remove(ArchivePath(s.dir));
    } else {
      EXPECT_EQ(WeeksOf(s.dir, "CHPS").size(), 52u);
    }

    // The next save catches up: week 1 from the backup, 53 and 54 from the
    // list.
    Session next;
    next.WriteFile("DATA1.LIS", s.ReadFile("DATA1.LIS"));
    fs::copy(s.dir / "backups", next.dir / "backups");
    if (!c.damaged) fs::copy_file(ArchivePath(s.dir), ArchivePath(next.dir));
    next.Keys({"1"});
    next.Keys(TypeWeek(54, true));
    next.Run();
    const std::vector<ArchivedWeek> weeks = WeeksOf(next.dir, "CHPS");
    ASSERT_EQ(weeks.size(), 54u);
    EXPECT_EQ(weeks.front().day, WeekDayNumber(1));
    EXPECT_EQ(weeks.back().day, WeekDayNumber(54));
  }
}

}  // namespace
}  // namespace tarvex
