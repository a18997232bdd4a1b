// tarvex backtest --archive: the archived weeks tested as the weekly closes
// of price files are, the same report from either, and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "store/list_file.h"
#include "support/archive_lists.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

constexpr int kWeeks = 130;

// A walk in cents for each stock of kArchiveNames, week 1 to kWeeks.
float WalkPrice(int stock, int week) {
  unsigned state = 17u * static_cast<unsigned>(stock);
  double p = 20 + 7 * stock;
  for (int w = 1; w <= week; ++w) {
    state = state * 1103515245u + 12345u;
    p *= 1 + 0.002 * (stock - 2) + (static_cast<int>((state >> 16) % 1000) - 500) / 4000.0;
  }
  return static_cast<float>(std::round(p * 100) / 100);
}

StockList WalkList(int first, int last) {
  StockList sl = WeeksList(first, last);
  for (int s = 1; s <= 3; ++s) {
    for (int p = 1; p <= last - first + 1; ++p) sl.PriceTable[s][p] = WalkPrice(s, first + p - 1);
    sl.EpsRank[s] = static_cast<float>(30 * s);
    sl.Timeliness[s] = static_cast<float>(s);
  }
  return sl;
}

// The walk saved 52 weeks at a time (the archive keeps all 130, the list
// the last 52), and the same weekly closes as a price file per stock.
void ArchiveAndPriceFiles(Session& s) {
  ASSERT_EQ(SaveForArchive(s.dir, WalkList(1, 52)), std::nullopt);
  ASSERT_EQ(SaveForArchive(s.dir, WalkList(53, 104)), std::nullopt);
  ASSERT_EQ(SaveForArchive(s.dir, WalkList(kWeeks - 51, kWeeks)), std::nullopt);
  std::filesystem::create_directories(s.dir / "prices");
  const char* const tickers[] = {"CHPS", "IBM", "ACME"};
  for (int stock = 1; stock <= 3; ++stock) {
    std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
    for (int w = 1; w <= kWeeks; ++w) {
      const std::int32_t day = WeekDayNumber(w);
      char line[96];
      std::snprintf(line, sizeof line, "%04d-%02d-%02d,1,1,1,%.2f,1,100\n", day / 10000,
                    day / 100 % 100, day % 100, static_cast<double>(WalkPrice(stock, w)));
      text += line;
    }
    s.WriteFile(std::string("prices/") + tickers[stock - 1] + ".csv", text);
  }
}

CommandRunResult Backtest(const Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string(), "backtest"});
  return RunArgs(args, s.dir);
}

TEST(BacktestArchive, TheArchivedWeeksGiveTheReportOfPriceFilesOfTheSameCloses) {
  Session s;
  ArchiveAndPriceFiles(s);
  const std::string prices = (s.dir / "prices").string();
  const std::vector<std::vector<std::string>> runs = {
      {"--list", "1"},
      {"--list", "1", "--format", "csv", "--from", "1988-01-01", "--to", "06/30/1989"},
      {"--list", "1", "--eps", "90", "--timeliness", "1", "--cost", "0.5"},
      {},  // every stock, EPS rank 70 and timeliness 3
  };
  for (const auto& run : runs) {
    std::vector<std::string> fromFiles = run;
    fromFiles.insert(fromFiles.end(), {"--prices", prices, "--trace", "files.csv"});
    std::vector<std::string> fromArchive = run;
    fromArchive.insert(fromArchive.end(), {"--archive", "--trace", "archive.csv"});
    const auto files = Backtest(s, fromFiles);
    const auto archive = Backtest(s, fromArchive);
    ASSERT_EQ(files.exitCode, 0) << files.err << files.out;
    EXPECT_EQ(archive.exitCode, 0) << archive.err;
    EXPECT_EQ(archive.err, "");
    EXPECT_EQ(archive.out, files.out);
    EXPECT_EQ(s.ReadFile("archive.csv"), s.ReadFile("files.csv"));
  }
  // All 130 weeks were tested, not the list's 52: 130 - 51.
  const auto all = Backtest(s, {"--list", "1", "--archive"});
  EXPECT_NE(all.out.find("\nCHPS      79"), std::string::npos) << all.out;
  EXPECT_NE(all.out.find("Tested weeks 1987-12-25 to 1989-06-23."), std::string::npos) << all.out;
}

TEST(BacktestArchive, StocksWithoutWeeksAndTheRefusals) {
  Session s;
  ArchiveAndPriceFiles(s);
  // A stock added to the list file that no save has archived yet.
  StockList sl = WalkList(kWeeks - 51, kWeeks);
  sl.CurrentList = 1;
  sl.StockCount = 4;
  sl.StockNames[4] = "Newco-NEWC(N)";
  s.WriteFile("DATA1.LIS", ListFileText(sl));
  const auto newco = Backtest(s, {"--list", "1", "--archive"});
  EXPECT_EQ(newco.exitCode, 1) << newco.err;
  EXPECT_NE(newco.out.find("\nCHPS      79"), std::string::npos) << newco.out;
  EXPECT_NE(newco.out.find("Left out:\n  NEWC: no archived weeks\n"), std::string::npos)
      << newco.out;

  // A list none of whose stocks the archive holds.
  StockList other = WeeksList(1, 1, {"Other-OTHR(N)"});
  other.CurrentList = 2;
  s.WriteFile("DATA2.LIS", ListFileText(other));
  const auto none = Backtest(s, {"--list", "2", "--archive"});
  EXPECT_EQ(none.exitCode, 2);
  EXPECT_EQ(none.err, "tarvex backtest: the archive " + (s.dir / "tarvex.db").string() +
                          " holds no weeks of list 2's stocks\n");

  // --archive and --prices exclude each other, as do --archive and
  // --adjusted (no CSV file is read).
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--archive", "--prices", "prices"},
        std::vector<std::string>{"--archive", "--adjusted"}}) {
    const auto r = Backtest(s, args);
    EXPECT_EQ(r.exitCode, 2) << args[1];
    EXPECT_NE(r.err.find("exclude each other; give one of them"), std::string::npos) << r.err;
  }

  // No archive.
  for (const char* file : {"tarvex.db", "tarvex.db-wal", "tarvex.db-shm"}) {
    std::filesystem::remove(s.dir / file);
  }
  const auto missing = Backtest(s, {"--list", "1", "--archive"});
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.out, "");
  EXPECT_EQ(missing.err, "tarvex: " + (s.dir / "tarvex.db").string() +
                             ": no archive (a list save or tarvex archive --rebuild makes it)\n");
}

}  // namespace
}  // namespace tarvex
