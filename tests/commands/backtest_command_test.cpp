// tarvex backtest and tarvex scan on folders of price files: what is left
// out and the exit statuses, the CSV columns, the trace, the list's stocks,
// the look-ahead on appended weeks, the engine against the analysis of a
// list built from the same file, and the scan's order.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "advice/buy_sell_engine.h"
#include "price_files/csv_import.h"
#include "price_files/weekly_closes.h"
#include "store/analysis_results.h"
#include "store/list_file.h"
#include "store/stock_list.h"
#include "support/command_run.h"

namespace tarvex {
namespace {

using testing::RunArgs;
namespace fs = std::filesystem;

// Daily closes Monday to Friday for `weeks` weeks from Monday 1 January
// 2018, a walk of its own seed with a drift, in the Yahoo layout.
std::string DailyFile(int weeks, unsigned seed, double drift = 0, int firstWeek = 0) {
  std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
  // The seed sets both the starting price, from 30 to 79, and the sequence of steps. The same seed
  // and drift therefore give the same file on every run.
  double p = 30 + seed % 50;
  unsigned state = seed;
  for (int w = 0; w < firstWeek + weeks; ++w) {
    for (int d = 0; d < 5; ++d) {
      state = state * 1103515245u + 12345u;
      // Without the drift a day moves the price by -2% to just under +2%. The cast to int comes
      // before the subtraction because an unsigned value below 500 would wrap round to a huge
      // number.
      p *= 1 + drift + (static_cast<int>((state >> 16) % 1000) - 500) / 25000.0;
      // The weeks before firstWeek are walked but not written. A file that starts at week 100 thus
      // goes on exactly where one of 100 weeks with the same seed and drift ended, as the test of
      // appended weeks needs.
      if (w < firstWeek) continue;
      const CalendarDay day = AddDays(20180101, 7 * w + d);
      char line[96];
      // Only the close varies; the adjusted close is 1 in each row. The test of --adjusted relies
      // on this to tell which of the two columns was read.
      std::snprintf(line, sizeof line, "%04d-%02d-%02d,1,1,1,%.2f,1,100\n", day / 10000,
                    day / 100 % 100, day % 100, p);
      text += line;
    }
  }
  return text;
}

// Gives each test a folder of its own with an empty prices folder in it, and removes it
// afterwards. Write and Read take names relative to that folder, and Run passes it with -C, so a
// test can mix relative names with full paths under dir.
class BacktestCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the folder's name, so tests of this fixture that run at the same
    // time in separate processes do not disturb each other's files.
    dir = fs::temp_directory_path() /
          ("tarvex_backtest_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was cut short never reached TearDown. Its files would otherwise be read as
    // further price files and change the counts.
    fs::remove_all(dir);
    fs::create_directories(dir / "prices");
  }
  void TearDown() override { fs::remove_all(dir); }

  void Write(const std::string& name, const std::string& bytes) {
    // The stream is a temporary and closes at the end of the statement, so the bytes are in the
    // file before the command under test opens it. Binary mode keeps the line ends as given.
    std::ofstream(dir / name, std::ios::binary) << bytes;
  }
  // A file that cannot be opened reads as an empty text. A trace that was not written then shows
  // up as a wrong number of lines.
  std::string Read(const std::string& name) {
    std::ifstream in(dir / name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  testing::CommandRunResult Run(std::vector<std::string> args) {
    args.insert(args.begin(), {"-C", dir.string()});
    return RunArgs(args, dir);
  }
  // Drops the carriage return of each line, so the CSV output and the text report can be compared
  // in the same way. Blank lines inside the text are kept and counted, but the line end at the
  // very end adds no further line.
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
    }
    return lines;
  }

  fs::path dir;
};

TEST_F(BacktestCommand, AFolderWithBadShortAndUnreadableFilesListsThemAndExitsOne) {
  Write("prices/GOOD.csv", DailyFile(120, 3));
  Write("prices/SHORT.csv", DailyFile(52, 4));  // 52 weekly closes: one tested week
  Write("prices/LONGNAME.csv", DailyFile(60, 5));
  Write("prices/BAD.csv", "hello,world\n1,2\n");
  Write("prices/EMPTY.DAT", "");
  Write("prices/notes.txt", "not a price file\n");
  fs::create_directories(dir / "prices/DIR.CSV");
  // Status 1 means that some stocks were tested and others left out. A week is tested once it has
  // 52 closes up to and including itself, so n weekly closes give n - 51 tested weeks: 69 for 120,
  // 9 for 60 and 1 for 52, which is reported as too short.
  const auto r = Run({"backtest", "--prices", (dir / "prices").string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("GOOD      69"), std::string::npos) << r.out;  // 120 - 51 weeks
  EXPECT_NE(r.out.find("SHORT: too short: 1 tested weeks"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nLONGNAME\n           9      1"), std::string::npos)
      << r.out;  // its own line
  EXPECT_NE(r.out.find("BAD.csv: not read: no date column"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EMPTY.DAT: not read:"), std::string::npos) << r.out;
  // Entries that are not price files are passed over without a word: the text file by its
  // extension, and DIR.CSV because it is a folder.
  EXPECT_EQ(r.out.find("notes"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("DIR"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("EPS rank 70 and timeliness 3 are applied to every week."),
            std::string::npos);
  for (const std::string& line : Lines(r.out)) EXPECT_LE(line.size(), 79u) << line;

  // Nothing readable: status 2.
  fs::remove(dir / "prices/GOOD.csv");
  fs::remove(dir / "prices/SHORT.csv");
  fs::remove(dir / "prices/LONGNAME.csv");
  // BAD.csv and EMPTY.DAT are still there. They are price files by name, but neither can be read,
  // so there is nothing to test and the status is 2 instead of 1.
  const auto none = Run({"backtest", "--prices", (dir / "prices").string()});
  EXPECT_EQ(none.exitCode, 2) << none.out;
  EXPECT_NE(none.err.find("no readable price file"), std::string::npos);
  EXPECT_EQ(Run({"backtest", "--prices", (dir / "nowhere").string()}).exitCode, 2);
  EXPECT_EQ(Run({"scan", "--prices", (dir / "nowhere").string()}).exitCode, 2);
  // Every file tested: status 0.
  fs::remove_all(dir / "prices");
  fs::create_directories(dir / "prices");
  Write("prices/GOOD.csv", DailyFile(120, 3));
  EXPECT_EQ(Run({"backtest", "--prices", (dir / "prices").string()}).exitCode, 0);
}

// --from and --to take the typed date forms; each names the same weeks.
TEST_F(BacktestCommand, FromAndToTakeEveryTypedForm) {
  Write("prices/UP.csv", DailyFile(150, 11, 0.002));
  const std::string folder = (dir / "prices").string();
  // The reference for the other forms. The file's first tested week is 1988's counterpart of week
  // 52, 2018-12-28, so all 52 Fridays of 2019 are tested weeks and the span is cut by the dates
  // alone.
  const auto first = Run({"backtest", "--prices", folder, "--format", "csv", "--from", "2019-01-01",
                          "--to", "2019-12-31"});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_NE(first.out.find("UP,2019-01-04,2019-12-27,52,"), std::string::npos) << first.out;
  const std::pair<const char*, const char*> forms[] = {
      {"1/1/2019", "12/31/2019"}, {"01/01/19", "12/31/19"},         {"20190101", "20191231"},
      {"2019/1/1", "2019/12/31"}, {"2019-01-01T00:00", "20191231"},
  };
  for (const auto& [from, to] : forms) {
    SCOPED_TRACE(std::string(from) + " to " + to);
    const auto r =
        Run({"backtest", "--prices", folder, "--format", "csv", "--from", from, "--to", to});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.out, first.out);
  }
  // Dates outside the lists' window are weeks of price files all the same.
  EXPECT_EQ(Run({"backtest", "--prices", folder, "--to", "1985-12-31"}).exitCode, 1);
  // The year 1985 above is a good date that leaves no week to test, hence status 1. These are no
  // dates, hence status 2: a month-first date with hyphens, 29 February of a common year, dots as
  // separators and a month 13.
  for (const char* bad : {"01-01-2019", "2019-02-29", "1.1.2019", "2019-13-01"}) {
    SCOPED_TRACE(bad);
    const auto r = Run({"backtest", "--prices", folder, "--from", bad});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("not a date"), std::string::npos) << r.err;
  }
}

TEST_F(BacktestCommand, TheCsvColumnsAndTheTrace) {
  Write("prices/UP.csv", DailyFile(150, 11, 0.002));
  // The comma in the file's name becomes part of the ticker, so both tables and the trace must
  // quote it.
  Write("prices/A,B.csv", DailyFile(150, 12, -0.002));
  const auto r =
      Run({"backtest", "--prices", (dir / "prices").string(), "--format", "csv", "--trace",
           (dir / "trace.csv").string(), "--from", "2019-01-01", "--to", "12/31/2019"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_EQ(lines.size(), 1u + 3 + 1 + 1 + 3 * 6);
  EXPECT_EQ(
      lines[0],
      "ticker,first_week,last_week,weeks,trades,won_share,mean_trade_return,mean_trade_weeks,"
      "in_market_share,total_return,yearly_return,max_drawdown,hold_return,hold_max_drawdown");
  EXPECT_EQ(lines[1].rfind("\"A,B\",2019-01-04,2019-12-27,52,", 0), 0u) << lines[1];
  EXPECT_EQ(lines[2].rfind("UP,2019-01-04,2019-12-27,52,", 0), 0u) << lines[2];
  EXPECT_EQ(lines[3].rfind("ALL,2019-01-04,2019-12-27,52,", 0), 0u) << lines[3];
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5],
            "ticker,action,count,mean_4,median_4,up_4,mean_13,median_13,up_13,mean_26,median_26,"
            "up_26");
  const char* const actions[] = {"BUY",         "CONS A BUY", "HOLD/WAIT",
                                 "CONS A SELL", "SELL",       "ALL WEEKS"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(lines[6 + i].rfind(std::string("\"A,B\",") + actions[i] + ",", 0), 0u);
    EXPECT_EQ(lines[18 + i].rfind(std::string("ALL,") + actions[i] + ",", 0), 0u);
  }
  EXPECT_EQ(lines[17].rfind("UP,ALL WEEKS,52,", 0), 0u) << lines[17];
  // Fractions with four decimals, a drawdown negative; the falling stock's
  // buy-and-hold is below 0.
  std::vector<std::string> fields;
  // The quoted ticker and its comma take six characters. Cutting them off keeps the comma inside
  // the quotes from splitting the ticker, and it leaves 13 of the 14 columns, so fields[11] is
  // hold_return.
  std::stringstream row(lines[1].substr(6));
  for (std::string f; std::getline(row, f, ',');) fields.push_back(f);
  ASSERT_EQ(fields.size(), 13u);
  EXPECT_EQ(fields[11].size(), std::string("-0.0000").size()) << fields[11];
  EXPECT_EQ(fields[11][0], '-');
  EXPECT_LT(std::stod(fields[11]), 0);

  const std::vector<std::string> trace = Lines(Read("trace.csv"));
  ASSERT_EQ(trace.size(), 1u + 2 * 52);
  EXPECT_EQ(trace[0], "ticker,date,close,action,mark,projected,position");
  EXPECT_EQ(trace[1].rfind("\"A,B\",2019-01-04,", 0), 0u) << trace[1];
  // The position follows the action: held after BUY, cash after SELL.
  int position = 0;
  // Replays the rule from the action column and compares it with the last column. HOLD/WAIT
  // changes nothing, so the position carries over from the week before. It starts in cash at the
  // first week of the chosen span.
  for (std::size_t i = 1; i < trace.size(); ++i) {
    // Rows 1 to 52 belong to the first stock, so row 53 is the first of the second.
    if (i == 53) position = 0;  // the next stock starts in cash
    const std::string& t = trace[i];
    if (t.find(",BUY,") != std::string::npos || t.find(",CONS A BUY,") != std::string::npos) {
      position = 1;
    }
    if (t.find(",SELL,") != std::string::npos || t.find(",CONS A SELL,") != std::string::npos) {
      position = 0;
    }
    EXPECT_EQ(t.back(), position ? '1' : '0') << t;
  }
}

TEST_F(BacktestCommand, AppendingFutureWeeksChangesNoEarlierWeek) {
  Write("prices/X.csv", DailyFile(100, 21));
  ASSERT_EQ(Run({"backtest", "--prices", (dir / "prices").string(), "--trace",
                 (dir / "short.csv").string()})
                .exitCode,
            0);
  // 40 whole weeks more, from the Monday after the file's last Friday.
  std::string more = DailyFile(40, 21, 0, 100);
  // The header of the second part is cut off, leaving one file of 140 weeks whose first 100 are
  // the same bytes as before.
  Write("prices/X.csv", DailyFile(100, 21) + more.substr(more.find('\n') + 1));
  ASSERT_EQ(Run({"backtest", "--prices", (dir / "prices").string(), "--trace",
                 (dir / "long.csv").string()})
                .exitCode,
            0);
  const auto early = Lines(Read("short.csv"));
  const auto late = Lines(Read("long.csv"));
  ASSERT_EQ(early.size(), 1u + 49);
  ASSERT_EQ(late.size(), 1u + 89);
  // The 49 tested weeks of the short file must come out the same, column for column, when 40 later
  // weeks are known. A difference would mean that some week's advice used prices from after it.
  for (std::size_t i = 0; i < early.size(); ++i) EXPECT_EQ(early[i], late[i]);
}

TEST_F(BacktestCommand, TheLastWeeksActionIsTheAnalysisOfAListBuiltFromTheFile) {
  for (unsigned seed : {31u, 32u, 33u, 34u, 35u}) {
    // Odd seeds drift up and even ones down, so that the comparison covers rising and falling
    // prices.
    Write("prices/S.csv", DailyFile(90, seed, seed % 2 ? 0.003 : -0.003));
    // The list: a fresh list takes the file's last 52 weeks; analysed as
    // the analysis screen analyses a slot.
    StockList sl;
    sl.FillConstantTables();
    sl.StockCount = 1;
    sl.StockNames[1] = "S(N)";
    const CsvPrices prices = ReadCsvPriceFile(dir / "prices/S.csv");
    // The file has 90 weekly closes but the list takes only 52 of them. The advice for the last
    // week must therefore depend on those 52 alone, or the backtest, which has read the whole
    // file, would differ.
    ASSERT_EQ(StoreCloses(sl, 1, prices.closes.at("")), 52);
    AnalysisResults ar;
    AnalyseStock(sl, ar, 1);

    const auto trace = Run({"backtest", "--prices", (dir / "prices").string(), "--trace",
                            (dir / "trace.csv").string()});
    ASSERT_EQ(trace.exitCode, 0) << trace.err;
    const std::string last = Lines(Read("trace.csv")).back();
    // The commas on both sides make the whole field match; without them BUY would also be found
    // inside CONS A BUY.
    EXPECT_NE(last.find("," + ar.ActionText[1] + ","), std::string::npos)
        << last << " / " << ar.ActionText[1];
    const auto scan = Run({"scan", "--prices", (dir / "prices").string(), "--format", "csv"});
    ASSERT_EQ(scan.exitCode, 0) << scan.err;
    EXPECT_NE(Lines(scan.out)[1].find("," + ar.ActionText[1] + ","), std::string::npos) << scan.out;
  }
}

TEST_F(BacktestCommand, AListsStocksByTickerWithTheirEpsRanksAndTimeliness) {
  StockList sl;
  sl.FillConstantTables();
  sl.StockCount = 3;
  sl.PeriodCount = 1;
  sl.StockNames[1] = "ChipsTec-CHPS(O)";
  sl.StockNames[2] = "IBM(N)";
  sl.StockNames[3] = "Acme-ACME(N)";
  // CHPS and IBM get opposite ranks and, below, files with identical prices. A difference in their
  // advice can then come only from the list's EPS ranks and timeliness.
  sl.EpsRank[1] = 95;
  sl.Timeliness[1] = 5;
  sl.EpsRank[2] = 10;
  sl.Timeliness[2] = 1;
  Write("DATA2.LIS", ListFileText(sl));
  // One name is in small letters and the other in capitals; both must be found for the tickers of
  // the list. ACME gets no file, which makes the status 1.
  Write("prices/chps.csv", DailyFile(120, 41, 0.001));
  Write("prices/IBM.CSV", DailyFile(120, 41, 0.001));
  const auto r = Run({"backtest", "--list", "2", "--prices", (dir / "prices").string(), "--trace",
                      (dir / "trace.csv").string()});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("The list's present EPS ranks and timeliness are applied to every past "
                       "week."),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("\nCHPS "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("\nIBM "), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("ACME: no file ACME.DAT or ACME.CSV"), std::string::npos) << r.out;
  // The same prices, other ranks: the advice differs somewhere.
  const auto trace = Lines(Read("trace.csv"));
  ASSERT_EQ(trace.size(), 1u + 2 * 69);
  int differ = 0;
  for (int i = 1; i <= 69; ++i) {
    // The ticker is cut off so that only the date and what follows are compared. Rows 1 to 69 are
    // CHPS and rows 70 to 138 are IBM, so 69 + i is the same week of the other stock.
    const std::string a = trace[i].substr(trace[i].find(','));
    const std::string b = trace[69 + i].substr(trace[69 + i].find(','));
    if (a != b) ++differ;
  }
  EXPECT_GT(differ, 0);
}

TEST_F(BacktestCommand, TheScanIsSortedByStrengthAndChoosesActions) {
  Write("prices/RISE.csv", DailyFile(60, 51, 0.004));
  Write("prices/FALL.csv", DailyFile(60, 52, -0.004));
  Write("prices/SIDE.csv", DailyFile(60, 53, 0));
  Write("prices/TINY.csv", DailyFile(20, 54));
  const auto r = Run({"scan", "--prices", (dir / "prices").string(), "--format", "csv"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  const auto lines = Lines(r.out);
  // A header, the three stocks that can be analysed, and TINY. Its 20 weekly closes are too few,
  // so it comes after the sorted rows and has no strength to be sorted by.
  ASSERT_EQ(lines.size(), 5u) << r.out;
  EXPECT_EQ(lines[0], "ticker,week,close,action,mean,strength,mark,projected");
  std::vector<double> strengths;
  for (int i = 1; i <= 3; ++i) {
    std::vector<std::string> f;
    std::stringstream row(lines[i]);
    for (std::string x; std::getline(row, x, ',');) f.push_back(x);
    ASSERT_EQ(f.size(), 8u) << lines[i];
    strengths.push_back(std::stod(f[5]));
  }
  // The strongest stock comes first; equal strengths are allowed.
  EXPECT_GE(strengths[0], strengths[1]);
  EXPECT_GE(strengths[1], strengths[2]);
  for (const char* ticker : {"RISE,", "FALL,", "SIDE,"}) {
    EXPECT_NE(r.out.find(std::string("\n") + ticker), std::string::npos) << r.out;
  }
  EXPECT_EQ(lines[4].rfind("TINY,,,too short: 20 weekly closes", 0), 0u) << lines[4];

  // Only some actions.
  std::string action = lines[1].substr(lines[1].find(',', lines[1].find(',', 5) + 1) + 1);
  // Leaves the fourth field of the first row. The search for it begins at 5 because each ticker
  // here has four letters and a comma.
  action = action.substr(0, action.find(','));
  // The small letters and the blank after the comma are part of the test: the list of actions must
  // be accepted in this form.
  const auto only = Run({"scan", "--prices", (dir / "prices").string(), "--action",
                         "sell, " + action, "--format", "csv"});
  const std::string first = lines[1].substr(0, 5);
  EXPECT_NE(only.out.find("\n" + first), std::string::npos) << only.out;
  for (const std::string& line : Lines(only.out)) {
    // Skips the header and the too-short row, which has no action and is shown whatever actions
    // are chosen.
    if (line.find(",,,") != std::string::npos || line.rfind("ticker", 0) == 0) continue;
    EXPECT_TRUE(line.find(",SELL,") != std::string::npos ||
                line.find("," + action + ",") != std::string::npos)
        << line;
  }
  EXPECT_EQ(Run({"scan", "--prices", (dir / "prices").string(), "--action", "BUYS"}).exitCode, 2);
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

TEST(BacktestAdjusted, TheAdjustedCloseWhereTheFileHasOne) {
  const std::string bytes = "Date,Close,Adj Close\n2026-01-05,10.00,5.00\n2026-01-06,12.00,6.00\n";
  // The second day's close is 12 and its adjusted close 6, so the value alone shows which column
  // was read.
  EXPECT_EQ(ReadCsvPrices(bytes).closes.at("")[1].close, 12.0f);
  EXPECT_EQ(ReadCsvPrices(bytes, CloseColumn::Adjusted).closes.at("")[1].close, 6.0f);
  // Without an adjusted column, the close.
  EXPECT_EQ(
      ReadCsvPrices("Date,Close\n2026-01-05,10.00\n", CloseColumn::Adjusted).closes.at("")[0].close,
      10.0f);
}

TEST_F(BacktestCommand, AdjustedTakesTheAdjustedColumnAndCostLowersTheRule) {
  Write("prices/X.csv", DailyFile(120, 61, 0.002));
  const std::string folder = (dir / "prices").string();
  ASSERT_EQ(
      Run({"backtest", "--prices", folder, "--adjusted", "--trace", (dir / "trace.csv").string()})
          .exitCode,
      0);
  // The 1.00 is the constant adjusted column of DailyFile. The date is the Friday of the 52nd
  // week, the first that can be tested.
  EXPECT_EQ(Lines(Read("trace.csv"))[1].substr(0, 18), "X,2018-12-28,1.00,");
  for (unsigned seed : {62u, 63u, 64u, 65u, 66u}) {
    Write("prices/S" + std::to_string(seed) + ".csv", DailyFile(150, seed));
  }
  const auto free = Run({"backtest", "--prices", folder, "--format", "csv"});
  const auto paid = Run({"backtest", "--prices", folder, "--format", "csv", "--cost", "2"});
  // The set's row: its trades and the rule's total return.
  const auto field = [](const std::string& out, int i) {
    const std::string row = Lines(out)[7];
    std::vector<std::string> f;
    std::stringstream in(row);
    for (std::string x; std::getline(in, x, ',');) f.push_back(x);
    EXPECT_EQ(f[0], "ALL");
    return std::stod(f[i]);
  };
  // With no trades the cost would have nothing to act on, and the comparison of the returns below
  // could not hold. The cost must lower the return without changing how many trades are made.
  ASSERT_GT(field(free.out, 4), 0);
  EXPECT_EQ(field(paid.out, 4), field(free.out, 4));
  EXPECT_LT(field(paid.out, 9), field(free.out, 9));
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

TEST_F(BacktestCommand, APdfReportOfAChartPerStockAndTheTables) {
  Write("prices/X.csv", DailyFile(120, 71));
  Write("prices/Y.csv", DailyFile(120, 72));
  const std::string folder = (dir / "prices").string();
  const auto r = Run({"backtest", "--prices", folder, "-o", (dir / "report.pdf").string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string pdf = Read("report.pdf");
  EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
  // Two chart pages and one of tables.
  int pages = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
       at = pdf.find("/Type /Page", at + 1)) {
    // The text searched for is also the start of /Type /Pages, the node of the page tree, which is
    // not a page and must not be counted.
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++pages;
  }
  EXPECT_EQ(pages, 3);
  EXPECT_EQ(Run({"backtest", "--prices", folder, "-o", (dir / "report.png").string()}).exitCode, 2);
  EXPECT_FALSE(fs::exists(dir / "report.png"));
}

TEST_F(BacktestCommand, ManyWorkersGiveTheOutputOfOne) {
  // More files than workers, some of many stocks, bad, short and too large
  // ones among them, so that workers finish out of the files' order.
  for (int i = 0; i < 40; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "prices/S%02d.csv", i);
    // Each seventh file, from S03 on, has only 30 weeks and is too short. The others grow from 60
    // weeks to 333, so the work for a file differs widely.
    Write(name, DailyFile(i % 7 == 3 ? 30 : 60 + 7 * i, 100 + i, (i % 5 - 2) * 0.001));
  }
  // Replaces the good S05 written by the loop with a file that cannot be read.
  Write("prices/S05.csv", "hello,world\n1,2\n");
  std::string many = "Ticker,Date,Close\n";
  // MB is written before MA on purpose: the report must order the tickers itself and not follow
  // the file.
  for (const char* ticker : {"MB", "MA"}) {
    std::stringstream rows(DailyFile(90, ticker[1]));
    std::string line;
    std::getline(rows, line);
    while (std::getline(rows, line)) {
      const auto date = line.substr(0, line.find(','));
      std::string close = line;
      // Drops the date, open, high and low, so that the close is the first field left.
      for (int f = 0; f < 4; ++f) close = close.substr(close.find(',') + 1);
      many += std::string(ticker) + "," + date + "," + close.substr(0, close.find(',')) + "\n";
    }
  }
  Write("prices/S20_MANY.csv", many);
  // A many-stock file over the readers' limit (sparse: its size is what is
  // refused).
  {
    std::ofstream(dir / "prices/S30_HUGE.csv") << "Ticker,Date,Close\n";
    // One byte more than 64 MB, the smallest size that is over the limit.
    fs::resize_file(dir / "prices/S30_HUGE.csv", (64u << 20) + 1);
  }
  const std::string folder = (dir / "prices").string();
  const auto backtest = [&](const std::string& jobs, const std::string& trace) {
    auto r = Run({"backtest", "--prices", folder, "--format", "csv", "--jobs", jobs, "--trace",
                  (dir / trace).string()});
    // The trace is joined to the output so that one comparison covers both. Each number of jobs
    // writes a trace file of its own.
    r.out += "--trace--\n" + Read(trace);
    return r;
  };
  const auto one = backtest("1", "trace1.csv");
  EXPECT_EQ(one.exitCode, 1) << one.err;
  EXPECT_LT(one.out.find("\nMA,"), one.out.find("\nMB,"));  // the file's tickers in order
  for (const std::string jobs : {"3", "16"}) {
    const auto many = backtest(jobs, "trace" + jobs + ".csv");
    EXPECT_EQ(many.exitCode, one.exitCode);
    EXPECT_EQ(many.out, one.out) << jobs;
  }
  // The CSV runs above compare bytes; the text report is used here to check that the reasons for
  // leaving files out are the expected ones.
  const auto text = Run({"backtest", "--prices", folder, "--jobs", "1"});
  EXPECT_NE(text.out.find("S30_HUGE.csv: not read: File too large: over 64 MB"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("S05.csv: not read:"), std::string::npos);
  EXPECT_NE(text.out.find("S03: too short"), std::string::npos);
  EXPECT_EQ(Run({"backtest", "--prices", folder, "--jobs", "8"}).out, text.out);

  const auto scan = Run({"scan", "--prices", folder, "--jobs", "1"});
  EXPECT_EQ(scan.exitCode, 1);
  EXPECT_NE(scan.out.find("S30_HUGE.csv"), std::string::npos) << scan.out;
  for (const std::string jobs : {"4", "16"}) {
    const auto many = Run({"scan", "--prices", folder, "--jobs", jobs});
    EXPECT_EQ(many.exitCode, scan.exitCode);
    EXPECT_EQ(many.out, scan.out) << jobs;
  }
  EXPECT_EQ(Run({"scan", "--prices", folder, "--jobs", "0"}).exitCode, 2);
}

}  // namespace
}  // namespace tarvex
