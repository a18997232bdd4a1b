// The weekly run from the command line: `tarvex import` on a list of 2026
// weeks, with price files in a folder or one file of many stocks; its exit
// statuses, the saved list loaded back, and nothing saved on a refused run.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "base/failure.h"
#include "commands/import_command.h"
#include "session/list_load_save.h"
#include "support/command_run.h"
#include "support/fixed_today.h"
#include "support/load_back.h"
#include "support/price_layouts.h"
#include "support/scoped_environment.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
namespace ch = std::chrono;

const char* const kNames[] = {"", "ChipsTec-CHPS(O)", "IBM(N)", "Acme Mills Corp-ACME(N)"};

// The Friday of week w of 2026 (week 0 ends on 2 January) as YYMMDD.
float Friday(int w) {
  const ch::year_month_day d{ch::sys_days{ch::year(2026) / 1 / 2} + ch::days(7 * w)};
  return static_cast<float>((static_cast<int>(d.year()) % 100) * 10000 +
                            static_cast<int>(unsigned(d.month())) * 100 +
                            static_cast<int>(unsigned(d.day())));
}

// Daily closes in the Yahoo layout, Monday to Friday from `first` to
// `last` (YYYY-MM-DD), each close `base` plus a cent per day of the year.
std::string YahooFile(const std::string& first, const std::string& last, float base) {
  const auto parse = [](const std::string& t) {
    return ch::sys_days{ch::year(std::stoi(t.substr(0, 4))) /
                        ch::month(static_cast<unsigned>(std::stoi(t.substr(5, 2)))) /
                        ch::day(static_cast<unsigned>(std::stoi(t.substr(8, 2))))};
  };
  std::string text = "Date,Open,High,Low,Close,Adj Close,Volume\n";
  for (ch::sys_days d = parse(first); d <= parse(last); d += ch::days(1)) {
    if (ch::weekday(d).iso_encoding() > 5) continue;
    const ch::year_month_day ymd{d};
    const int dayOfYear = (d - ch::sys_days{ymd.year() / 1 / 1}).count();
    char line[128];
    std::snprintf(line, sizeof line, "%04d-%02u-%02u,1,1,1,%.2f,1,100\n",
                  static_cast<int>(ymd.year()), unsigned(ymd.month()), unsigned(ymd.day()),
                  static_cast<double>(base) + dayOfYear * 0.01);
    text += line;
  }
  return text;
}

class BatchImport : public ::testing::Test {
 protected:
  // List 1: three stocks, `periods` periods dated on the Fridays of 2026
  // from week `firstWeek` (none dated when firstWeek < 0).
  void WriteList(int periods, int firstWeek) {
    WriteList(periods, firstWeek, [](int st, int p) { return static_cast<float>(10 * st + p); });
  }
  // The same with stock st's price in period p from `price`.
  void WriteList(int periods, int firstWeek, const std::function<float(int st, int p)>& price) {
    Session maker;
    StockList& sl = maker.rs->list;
    sl.StockCount = static_cast<float>(names.size());
    sl.PeriodCount = static_cast<float>(periods);
    for (int st = 1; st <= static_cast<int>(names.size()); ++st) {
      sl.StockNames[st] = names[st - 1];
      for (int p = 1; p <= periods; ++p) sl.PriceTable[st][p] = price(st, p);
    }
    for (int p = 1; p <= periods; ++p) {
      sl.PeriodDates[p] = firstWeek < 0 ? 0.0f : Friday(firstWeek + p - 1);
    }
    sl.CurrentList = 1;
    EXPECT_THROW(tarvex::WriteList(*maker.rs), ToMainMenu);
    s.WriteFile("DATA1.LIS", maker.ReadFile("DATA1.LIS"));
    std::filesystem::create_directories(s.dir / "prices");
  }

  void Prices(const std::string& name, const std::string& bytes) {
    s.WriteFile("prices/" + name, bytes);
  }

  int Import(std::vector<std::string> args) {
    out.str("");
    err.str("");
    return RunImportCommand(args, s.dir, out, err);
  }

  StockList Saved() { return LoadedList(s.ReadFile("DATA1.LIS")); }

  std::vector<std::string> names = {kNames[1], kNames[2], kNames[3]};
  Session s;
  std::ostringstream out, err;
};

TEST_F(BatchImport, AddsTheWeekOfTheLatestTradingDayAndListsWhatIsMissing) {
  WriteList(10, 0);  // 2 January to 6 March
  Prices("CHPS.csv", YahooFile("2026-01-05", "2026-03-13", 20));
  // IBM's file ends on Thursday of the same week, semicolons and commas.
  Prices("ibm.CSV", "Datum;Schluss\n12.03.2026;150,25\n11.03.2026;149,00\n");

  EXPECT_EQ(Import({"--prices", (s.dir / "prices").string()}), 1) << err.str();
  const StockList sl = Saved();
  EXPECT_EQ(sl.PeriodCount, 11);
  EXPECT_EQ(sl.PeriodDates[11], 260313);
  EXPECT_EQ(sl.PeriodDates[10], 260306);
  EXPECT_FLOAT_EQ(sl.PriceTable[1][11], 20.71f);  // 13 March is day 71
  EXPECT_EQ(sl.PriceTable[2][11], 150.25f);
  EXPECT_EQ(sl.PriceTable[3][11], 0);        // no file: 0, and listed
  EXPECT_EQ(sl.PriceTable[1][10], 10 + 10);  // the earlier periods stay

  const std::string table = out.str();
  EXPECT_NE(table.find("ChipsTec-CHPS(O)   CHPS     CHPS.csv        2026-03-13      20.71"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("IBM(N)             IBM      ibm.CSV         2026-03-12     150.25"),
            std::string::npos)
      << table;
  EXPECT_NE(table.find("Acme Mills Corp-ACME(N) ACME     -"), std::string::npos) << table;
  EXPECT_NE(table.find("no file ACME.DAT or ACME.CSV"), std::string::npos) << table;
  EXPECT_NE(table.find("2 of 3 stocks complete"), std::string::npos) << table;
}

// Names as people type them find their files by the text after the dash,
// or the whole name; the table names the ticker each stock looked for, and
// "-" where the name gives none.
TEST_F(BatchImport, TheTableNamesTheTickerEachStockLookedFor) {
  names = {"Apple-AAPL",       "MSFT",       "Siemens - SIE.DE", "Apple Inc",
           "ChipsTec-CHPS(O)", "Nokia-NOKIA"};
  WriteList(10, 0);
  Prices("AAPL.CSV", "Date,Close\n2026-03-13,250.5\n");
  Prices("msft.csv", "Date,Close\n2026-03-13,410\n");
  Prices("SIE.DE.CSV", "Date,Close\n2026-03-13,180.25\n");
  Prices("CHPS.CSV", "Date,Close\n2026-03-13,20\n");
  // What the old rule looked for is no longer taken.
  Prices("A.CSV", "Date,Close\n2026-03-13,1\n");
  Prices("NO.CSV", "Date,Close\n2026-03-13,1\n");
  EXPECT_EQ(Import({"--prices", (s.dir / "prices").string()}), 1) << err.str();
  EXPECT_EQ(out.str().substr(0, out.str().find("List 1:")),
            "STOCK              TICKER   FILE            DATE USED       PRICE  MISSING\n"
            "Apple-AAPL         AAPL     AAPL.CSV        2026-03-13     250.50  \n"
            "MSFT               MSFT     msft.csv        2026-03-13     410.00  \n"
            "Siemens - SIE.DE   SIE.DE   SIE.DE.CSV      2026-03-13     180.25  \n"
            "Apple Inc          -        -               -                   0  no ticker in the "
            "name\n"
            "ChipsTec-CHPS(O)   CHPS     CHPS.CSV        2026-03-13      20.00  \n"
            "Nokia-NOKIA        NOKIA    -               -                   0  no file NOKIA.DAT "
            "or NOKIA.CSV\n");
  const StockList sl = Saved();
  EXPECT_FLOAT_EQ(sl.PriceTable[1][11], 250.5f);
  EXPECT_FLOAT_EQ(sl.PriceTable[3][11], 180.25f);
  EXPECT_EQ(sl.PriceTable[6][11], 0);
}

TEST_F(BatchImport, EveryStockPricedIsStatusZeroAndAFullListDropsItsOldestPeriod) {
  WriteList(52, 0);
  Prices("CHPS.CSV", YahooFile("2026-12-01", "2027-01-01", 20));
  Prices("IBM.CSV", YahooFile("2026-12-01", "2026-12-31", 30));
  // The old blank-separated file serves where there is no CSV.
  Prices("ACME.DAT", "261231 1 2 3 44.5\r\n");
  EXPECT_EQ(Import({"--prices=" + (s.dir / "prices").string(), "--list", "1"}), 0) << err.str();
  const StockList sl = Saved();
  EXPECT_EQ(sl.PeriodCount, 52);
  EXPECT_EQ(sl.PeriodDates[1], Friday(1));  // the oldest went
  EXPECT_EQ(sl.PeriodDates[51], Friday(51));
  EXPECT_EQ(sl.PeriodDates[52], 270101);
  EXPECT_EQ(sl.PriceTable[1][51], 10 + 52);           // moved down with its period
  EXPECT_FLOAT_EQ(sl.PriceTable[1][52], 20.0f);       // 1 January is day 0
  EXPECT_FLOAT_EQ(sl.PriceTable[2][52], 30 + 3.64f);  // Thursday 31 December
  EXPECT_EQ(sl.PriceTable[3][52], 44.5f);
}

TEST_F(BatchImport, AGivenDateTakesEachStocksLastCloseOnOrBeforeIt) {
  WriteList(10, 0);
  Prices("CHPS.CSV", YahooFile("2026-01-05", "2026-03-20", 20));
  Prices("IBM.CSV", YahooFile("2026-01-05", "2026-03-06", 30));  // ends a week early
  Prices("ACME.CSV", "Date,Close\n2026-03-13,7\n");
  // Sunday 15 March: Friday's closes; IBM's last row is nine days before.
  EXPECT_EQ(Import({"--prices", (s.dir / "prices").string(), "--date", "3/15/2026"}), 1);
  const StockList sl = Saved();
  EXPECT_EQ(sl.PeriodDates[11], 260315);
  EXPECT_FLOAT_EQ(sl.PriceTable[1][11], 20.71f);
  EXPECT_EQ(sl.PriceTable[2][11], 0);
  EXPECT_EQ(sl.PriceTable[3][11], 7);
  EXPECT_NE(out.str().find("no close from 2026-03-09 to 2026-03-15"), std::string::npos)
      << out.str();
}

// --date takes the forms of the screens' DATE prompts: each of them names
// the same day and saves the same list.
TEST_F(BatchImport, TheDateTakesEveryTypedForm) {
  const FixedToday today("2026-03-21");
  std::string saved;
  for (const char* date : {"3/15/2026", "3/15/26", "03/15/26", " 3/ 15/26", "2026-03-15",
                           "2026-3-15", "2026/03/15", "20260315", "2026-03-15T18:00"}) {
    SCOPED_TRACE(date);
    WriteList(10, 0);
    Prices("CHPS.CSV", YahooFile("2026-01-05", "2026-03-20", 20));
    EXPECT_EQ(Import({"--prices", (s.dir / "prices").string(), "--date", date}), 1) << err.str();
    EXPECT_EQ(Saved().PeriodDates[11], 260315);
    const std::string file = s.ReadFile("DATA1.LIS");
    if (saved.empty()) saved = file;
    EXPECT_EQ(file, saved);
    std::filesystem::remove_all(s.dir / "backups");
  }
  // Refused with the value and the forms: a month-first date with dashes
  // (dashes are year first), a day that is none, a year outside the window.
  WriteList(10, 0);
  const std::string before = s.ReadFile("DATA1.LIS");
  for (const char* date : {"03-15-2026", "2026-02-29", "2/29/2026", "15.03.2026", "1985-03-15"}) {
    SCOPED_TRACE(date);
    EXPECT_EQ(Import({"--prices", (s.dir / "prices").string(), "--date", date}), 2);
    EXPECT_NE(err.str().find(std::string("the date ") + date), std::string::npos) << err.str();
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
  }
}

TEST_F(BatchImport, ARefusedRunSavesNothing) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    const char* says;
  };
  WriteList(10, 0);
  Prices("CHPS.CSV", YahooFile("2026-01-05", "2026-03-13", 20));
  Prices("IBM.CSV", YahooFile("2026-01-05", "2026-03-06", 30));
  Prices("many.csv", "Date,Close\n2026-03-13,1\n");
  const std::string folder = (s.dir / "prices").string();
  const Case cases[] = {
      {"the files end in different weeks",
       {"--prices", folder},
       "IBM(N) (IBM.CSV) ends on 2026-03-06"},
      {"a date before the last period in its week",
       {"--prices", folder, "--date", "03/05/2026"},
       "is not after the list's last period, 2026-03-06"},
      {"no stock priced: a week of nothing is not saved",
       {"--prices", folder, "--date", "2026-03-21"},
       "no stock got a price for 2026-03-21"},
      {"a date more than a week after today",
       {"--prices", folder, "--date", "2026-03-22"},
       "the date 2026-03-22 is in the future (more than 7 days after today, 2026-03-14)"},
      {"a date before it", {"--prices", folder, "--date", "2026-02-27"}, "not after"},
      {"no date", {"--prices", folder, "--date", "13/13/2026"}, "is not a date"},
      {"a file of many stocks without tickers",
       {"--file", folder + "/many.csv"},
       "no ticker column"},
      {"a prices folder that is not there",
       {"--prices", folder + "/x", "--date", "3/13/2026"},
       "no folder"},
      {"a list without a file", {"--prices", folder, "--list", "2"}, "DATA2.LIS cannot be read"},
      {"a list number out of range",
       {"--list", "4"},
       "--list: 4 is no list; the lists are 1, 2 and 3"},
      {"an unknown option", {"--folder", folder}, "--folder is no option of tarvex import; "},
      {"an option without its value", {"--date"}, "--date needs a value, DATE: "},
      {"an unknown option last", {"--bogus"}, "--bogus is no option of tarvex import; "},
  };
  const std::string before = s.ReadFile("DATA1.LIS");
  const FixedToday today("2026-03-14");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(Import(c.args), 2);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
  }
  EXPECT_FALSE(std::filesystem::exists(s.dir / "backups"));
}

// A second run in the week of the list's last period updates that period:
// its date becomes the new one, the stocks priced take their new closes and
// the others keep theirs.
TEST_F(BatchImport, ASecondRunInTheSameWeekUpdatesItsPeriod) {
  WriteList(10, 0);  // the last period is Friday 6 March
  Prices("CHPS.CSV", YahooFile("2026-01-05", "2026-03-11", 20));
  Prices("ACME.CSV", "Date,Close\n2026-03-10,7\n");
  const std::string folder = (s.dir / "prices").string();
  EXPECT_EQ(Import({"--prices", folder, "--date", "2026-03-11"}), 1) << err.str();
  EXPECT_NE(out.str().find("the period of 2026-03-11 added"), std::string::npos) << out.str();

  Prices("CHPS.CSV", YahooFile("2026-01-05", "2026-03-13", 20));
  Prices("IBM.CSV", YahooFile("2026-01-05", "2026-03-13", 30));
  std::filesystem::remove(s.dir / "prices" / "ACME.CSV");
  EXPECT_EQ(Import({"--prices", folder}), 1) << err.str();
  StockList sl = Saved();
  EXPECT_EQ(sl.PeriodCount, 11);
  EXPECT_EQ(sl.PeriodDates[11], 260313);
  EXPECT_EQ(sl.PeriodDates[10], 260306);
  EXPECT_FLOAT_EQ(sl.PriceTable[1][11], 20.71f);
  EXPECT_FLOAT_EQ(sl.PriceTable[2][11], 30.71f);
  EXPECT_EQ(sl.PriceTable[3][11], 7);  // no file this time: keeps its price
  EXPECT_NE(out.str().find("the period of 2026-03-11 (the same week) updated and dated 2026-03-13"),
            std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("keeps 7.00"), std::string::npos) << out.str();

  // Every stock priced again on the same day: status 0, still one period.
  Prices("ACME.CSV", "Date,Close\n2026-03-13,8\n");
  EXPECT_EQ(Import({"--prices", folder}), 0) << err.str();
  EXPECT_NE(out.str().find("the period of 2026-03-13 (the same week) updated,"), std::string::npos)
      << out.str();
  sl = Saved();
  EXPECT_EQ(sl.PeriodCount, 11);
  EXPECT_EQ(sl.PriceTable[3][11], 8);

  // A date before the period's own is refused.
  const std::string before = s.ReadFile("DATA1.LIS");
  EXPECT_EQ(Import({"--prices", folder, "--date", "2026-03-12"}), 2);
  EXPECT_NE(err.str().find("not after the list's last period, 2026-03-13"), std::string::npos)
      << err.str();
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
}

// What the readers make of price files that are not what they seem: a
// volume after the .DAT price, lines dated ahead of today, prices out of
// range, a file too large, a pipe or a device under the name.
TEST_F(BatchImport, PriceFilesOutOfTheOrdinary) {
  struct Case {
    const char* what;
    const char* file;
    std::string bytes;  // "" for the special files made below
    int status;
    const char* says;
    float price;
  };
  const Case cases[] = {
      {".DAT: the fifth field is the price, a sixth (a volume) is not read", "ACME.DAT",
       "260312 1 2 3 6.5 791011745\r\n260313 1 2 3 7.25 791011745970144673792\r\n", 0,
       "2026-03-13       7.25", 7.25f},
      {".DAT: a line dated ahead of today has no date", "ACME.DAT",
       "260313 1 2 3 7\r\n260401 1 2 3 8\r\n", 0, "2026-03-13       7.00", 7},
      {".DAT newest first: sorted, the latest day used, a repeated date keeps its last row",
       "ACME.DAT", "260313 1 2 3 9\r\n260312 1 2 3 6\r\n260313 1 2 3 7.5\r\n260311 1 2 3 5\r\n", 0,
       "2026-03-13       7.50", 7.5f},
      {".CSV: a row dated ahead of today is skipped", "ACME.CSV",
       "Date,Close\n2026-03-13,7\n2026-04-01,8\n", 0, "2026-03-13       7.00", 7},
      {".DAT: a price beyond 999,999.99 is a data error of its line", "ACME.DAT",
       "260312 1 2 3 5\r\n260313 1 2 3 1E30\r\n", 1, "file not read: price out of range in line 2",
       0},
      {".DAT: one no number holds", "ACME.DAT", "260313 1 2 3 1E39\r\n", 1,
       "price out of range in line 1", 0},
      {".CSV: a price beyond 999,999.99 is skipped", "ACME.CSV",
       "Date,Close\n2026-03-12,7\n2026-03-13,1000000\n", 0, "2026-03-12       7.00", 7},
      {".DAT over 64 MB", "ACME.DAT", "", 1, "File too large: over 64 MB", 0},
      {".CSV over 64 MB", "ACME.CSV", "", 1, "File too large: over 64 MB", 0},
      {".DAT a pipe", "ACME.DAT", "", 1, "not a regular file", 0},
      {".CSV a pipe", "ACME.CSV", "", 1, "not a regular file", 0},
      {".DAT a device", "ACME.DAT", "", 1, "not a regular file", 0},
      {".DAT a web page", "ACME.DAT", "\n<!DOCTYPE html><html><body>261218 1 2 3 4</body></html>\n",
       1, "file not read: not a price file: the file is a web page", 0},
  };
  WriteList(10, 0);
  Prices("CHPS.CSV", YahooFile("2026-01-05", "2026-03-13", 20));
  Prices("IBM.CSV", YahooFile("2026-01-05", "2026-03-13", 30));
  const std::string folder = (s.dir / "prices").string();
  const std::string list = s.ReadFile("DATA1.LIS");
  const FixedToday today("2026-03-14");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.WriteFile("DATA1.LIS", list);
    const std::filesystem::path path = s.dir / "prices" / c.file;
    const std::string what = c.what;
    if (!c.bytes.empty()) {
      Prices(c.file, c.bytes);
    } else if (what.find("64 MB") != std::string::npos) {
      // Sparse: refused by its size before a byte is read.
      Prices(c.file, "");
      std::filesystem::resize_file(path, (64u << 20) + 1);
    } else if (what.find("pipe") != std::string::npos) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      std::filesystem::create_symlink("/dev/zero", path);
    }
    EXPECT_EQ(Import({"--prices", folder}), c.status) << err.str();
    EXPECT_NE(out.str().find(c.says), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("the period of 2026-03-13 added"), std::string::npos) << out.str();
    EXPECT_EQ(Saved().PriceTable[3][11], c.price);
    std::filesystem::remove(path);
  }
}

TEST_F(BatchImport, OneFileOfManyStocksServesTheWholeList) {
  WriteList(10, 0);
  s.WriteFile("week.csv",
              "Symbol,Date,Close\n"
              "chps,2026-03-12,5\nCHPS,2026-03-13,5.5\n"
              "IBM,2026-03-13,150\n"
              "OTHER,2026-03-13,1\n");
  EXPECT_EQ(Import({"--file", (s.dir / "week.csv").string()}), 1);
  const StockList sl = Saved();
  EXPECT_EQ(sl.PeriodDates[11], 260313);
  EXPECT_EQ(sl.PriceTable[1][11], 5.5f);
  EXPECT_EQ(sl.PriceTable[2][11], 150);
  EXPECT_EQ(sl.PriceTable[3][11], 0);
  EXPECT_NE(out.str().find("not in week.csv"), std::string::npos) << out.str();
}

// Each layout of the reader's table: a file of many stocks as --file, one
// stock's as its file in the folder; a file refused is listed with the
// reason the reader gives.
TEST_F(BatchImport, TheLayoutsPeopleHave) {
  const FixedToday today("2026-12-20");
  WriteList(1, 49);  // 11 December
  const std::string list = s.ReadFile("DATA1.LIS");
  const std::string folder = (s.dir / "prices").string();
  for (const LayoutFixture& f : LayoutFixtures()) {
    SCOPED_TRACE(f.what);
    s.WriteFile("DATA1.LIS", list);
    std::filesystem::remove_all(s.dir / "prices");
    std::filesystem::create_directories(s.dir / "prices");
    if (f.manyStocks) {
      s.WriteFile("all.csv", f.bytes);
      EXPECT_EQ(Import({"--file", (s.dir / "all.csv").string()}), 1) << err.str();
      EXPECT_NE(out.str().find("not in all.csv"), std::string::npos) << out.str();
      EXPECT_EQ(Saved().PriceTable[2][2], 150);
    } else if (f.refusal.empty()) {
      Prices("CHPS.CSV", f.bytes);
      EXPECT_EQ(Import({"--prices", folder}), 1) << err.str();
    } else {
      Prices("CHPS.CSV", f.bytes);
      Prices("IBM.CSV", "Date,Close\n2026-12-18,150\n");
      EXPECT_EQ(Import({"--prices", folder}), 1) << err.str();
      EXPECT_NE(
          out.str().find("CHPS.CSV        -                   0  file not read: " + f.refusal),
          std::string::npos)
          << out.str();
      EXPECT_EQ(Saved().PriceTable[1][2], 0);
      continue;
    }
    // What the reader passed over is said under the table, a line a file.
    const std::string file = f.manyStocks ? "all.csv" : "CHPS.CSV";
    if (f.skipped == 0) {
      EXPECT_EQ(out.str().find("skipped"), std::string::npos) << out.str();
    } else {
      std::string line = file + ": " + std::to_string(f.skipped) +
                         (f.skipped == 1 ? " row skipped" : " rows skipped");
      if (f.events > 0) line += " (" + std::to_string(f.events) + " of them events)";
      EXPECT_NE(out.str().find("\n" + line + "\n"), std::string::npos) << out.str();
    }
    const StockList sl = Saved();
    EXPECT_EQ(sl.PeriodDates[2], 261218);
    EXPECT_EQ(sl.PriceTable[1][2], 10);
    EXPECT_EQ(sl.PriceTable[3][2], 0);
  }
  // A web page as the one file of many stocks refuses the run.
  s.WriteFile("DATA1.LIS", list);
  s.WriteFile("all.csv", "<!doctype html>\n<title>429 Too Many Requests</title>\n");
  EXPECT_EQ(Import({"--file", (s.dir / "all.csv").string()}), 2);
  EXPECT_NE(err.str().find("all.csv: not a CSV file: the file is a web page; nothing saved"),
            std::string::npos)
      << err.str();
}

// What `export` writes, in either layout, reads back through `import
// --file` into a list of the same stocks without dated periods: the same
// dates and prices.
TEST_F(BatchImport, AnExportReadsBackIntoAnEmptyList) {
  const FixedToday today("2026-12-20");
  const auto price = [](int st, int p) {
    if (st == 2 && p == 3) return 0.0f;  // unpriced
    if (st == 3 && p == 6) return 1234.56f;
    return static_cast<float>(10 * st + p) + 0.25f;
  };
  for (const char* format : {"wide", "csv"}) {
    SCOPED_TRACE(format);
    WriteList(6, 45, price);  // the Fridays from 13 November to 18 December
    const StockList original = Saved();
    const CommandRunResult exported = RunArgs(
        {"-C", s.dir.string(), "export", "--format", format, "-o", (s.dir / "export.csv").string()},
        s.dir);
    ASSERT_EQ(exported.exitCode, 0) << exported.err;
    WriteList(1, -1, [](int, int) { return 0.0f; });
    EXPECT_EQ(Import({"--file", (s.dir / "export.csv").string()}), 1) << err.str();
    EXPECT_NE(out.str().find("1 of 6 weeks without a close"), std::string::npos) << out.str();
    const StockList back = Saved();
    EXPECT_EQ(back.PeriodCount, 6);
    for (int p = 1; p <= 6; ++p) {
      EXPECT_EQ(back.PeriodDates[p], original.PeriodDates[p]) << p;
      for (int st = 1; st <= 3; ++st) EXPECT_EQ(back.PriceTable[st][p], price(st, p)) << st << p;
    }
  }
}

TEST_F(BatchImport, AListWithoutDatedPeriodsGetsTheFilesLast52Weeks) {
  WriteList(1, -1);
  Prices("CHPS.CSV", YahooFile("2025-06-02", "2026-12-18", 20));
  Prices("IBM.CSV", YahooFile("2026-06-01", "2026-12-17", 30));  // half a year only
  Prices("ACME.CSV", YahooFile("2025-06-02", "2026-12-18", 40));
  EXPECT_EQ(Import({"--prices", (s.dir / "prices").string()}), 1) << err.str();
  const StockList sl = Saved();
  EXPECT_EQ(sl.PeriodCount, 52);
  EXPECT_EQ(sl.PeriodDates[52], 261218);
  EXPECT_EQ(sl.PeriodDates[51], 261211);
  EXPECT_EQ(sl.PeriodDates[1], 251226);
  EXPECT_FLOAT_EQ(sl.PriceTable[1][52], 20 + 3.51f);
  EXPECT_FLOAT_EQ(sl.PriceTable[2][52], 30 + 3.50f);  // Thursday's close
  EXPECT_EQ(sl.PriceTable[2][1], 0);                  // before its file began
  EXPECT_FLOAT_EQ(sl.PriceTable[3][1], 40 + 3.59f);   // 26 December 2025
  EXPECT_NE(out.str().find("weeks without a close"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("52 weeks up to 2026-12-18"), std::string::npos) << out.str();
}

// The week's changed advice. Nine weeks at 20 are HOLD/WAIT; a tenth at 10
// makes CONS A SELL with a buy projection of 9.50 (EPS rank 70 and
// timeliness 3, the defaults); a stock's first price makes HOLD/WAIT of a
// stock without prices, with the projection the analysis shows for one
// price in a slot never analysed (a strength ratio of 0: B$ 0.00).
class ChangedAdvice : public BatchImport {
 protected:
  // List 1: nine weeks to Friday 27 February, CHPS and IBM at 20, ACME
  // without prices; price files for the week of Friday 6 March.
  void SetUp() override {
    WriteList(9, 0, [](int st, int) { return st == 3 ? 0.0f : 20.0f; });
    WeekCloses("2026-03-06", 10, 20, 7);
    list = s.ReadFile("DATA1.LIS");
  }

  void WeekCloses(const std::string& day, float chps, float ibm, float acme) {
    const auto file = [&day](float close) {
      return "Date,Close\n" + day + "," + std::to_string(close) + "\n";
    };
    Prices("CHPS.CSV", file(chps));
    Prices("IBM.CSV", file(ibm));
    Prices("ACME.CSV", file(acme));
  }

  int ImportWith(std::vector<std::string> args) {
    args.insert(args.begin(), {"--prices", (s.dir / "prices").string()});
    return Import(args);
  }

  std::string Tail() const {
    const std::string text = out.str();
    const std::size_t at = text.find("saved to DATA1.LIS\n");
    return at == std::string::npos ? text : text.substr(at + 19);
  }

  std::string list;  // the list as it was before the import
};

constexpr const char* kChanged =
    "Advice changed in list 1 from the period of 2026-02-27 to that of 2026-03-06:\n"
    "  ChipsTec-CHPS(O)   HOLD/WAIT   -> CONS A SELL B$  9.50\n"
    "  Acme Mills Corp-ACME(N) NO PRICES   -> HOLD/WAIT   B$  0.00\n";

TEST_F(ChangedAdvice, TheStocksWhoseActionChangedFollowTheTable) {
  EXPECT_EQ(ImportWith({}), 0) << err.str();
  EXPECT_EQ(Tail(), std::string("\n") + kChanged);
  EXPECT_EQ(err.str(), "");
}

// A second run in the same week compares with the advice before it, not
// with the week before: CHPS back at 20 is HOLD/WAIT again. A third run
// that changes nothing says so.
TEST_F(ChangedAdvice, AnUpdateOfTheWeekComparesWithTheAdviceBeforeIt) {
  WeekCloses("2026-03-04", 10, 20, 7);
  EXPECT_EQ(ImportWith({}), 0) << err.str();
  EXPECT_NE(Tail().find("CONS A SELL"), std::string::npos) << out.str();
  WeekCloses("2026-03-06", 20, 20, 7);
  EXPECT_EQ(ImportWith({}), 0) << err.str();
  EXPECT_EQ(Tail(),
            "\nAdvice changed in list 1 from the period of 2026-03-04 (before this update) to that "
            "of 2026-03-06:\n"
            "  ChipsTec-CHPS(O)   CONS A SELL -> HOLD/WAIT   --  0.00\n");
  EXPECT_EQ(ImportWith({}), 0) << err.str();
  EXPECT_EQ(Tail(),
            "\nNo advice changed in list 1 from the period of 2026-03-06 (before this update) to "
            "that of 2026-03-06.\n");
}

TEST_F(ChangedAdvice, NothingChangedIsOneLine) {
  WeekCloses("2026-03-06", 20, 20, 0);  // ACME's file without a price
  EXPECT_EQ(ImportWith({}), 1) << err.str();
  EXPECT_EQ(Tail(),
            "\nNo advice changed in list 1 from the period of 2026-02-27 to that of 2026-03-06.\n");
}

// A full list drops its oldest week: the advice after it is that of the 52
// weeks ending at the new one. IBM's only price was in the week dropped.
TEST_F(ChangedAdvice, TheWeekDroppedFromAFullListCountsNoMore) {
  WriteList(52, 0, [](int st, int p) { return st == 2 ? (p == 1 ? 30.0f : 0.0f) : 20.0f; });
  WeekCloses("2027-01-01", 20, 0, 20);
  EXPECT_EQ(ImportWith({}), 1) << err.str();
  EXPECT_EQ(Tail(),
            "\nAdvice changed in list 1 from the period of 2026-12-25 to that of 2027-01-01:\n"
            "  IBM(N)             HOLD/WAIT   -> NO PRICES\n");
}

TEST_F(ChangedAdvice, AFilledListHasNoEarlierAdvice) {
  WriteList(1, -1);
  Prices("CHPS.CSV", YahooFile("2025-06-02", "2026-12-18", 20));
  Prices("IBM.CSV", YahooFile("2025-06-02", "2026-12-18", 30));
  Prices("ACME.CSV", YahooFile("2025-06-02", "2026-12-18", 40));
  const std::string notified = (s.dir / "notified.txt").string();
  EXPECT_EQ(ImportWith({"--notify", "cat > '" + notified + "'"}), 0) << err.str();
  EXPECT_EQ(Tail(), "\nNo advice to compare in list 1: it had no dated period before.\n");
  EXPECT_FALSE(std::filesystem::exists(notified));
}

// A stock the analysis fails on has no advice, with the analysis's reason
// in place of the projection. IBM's prices add up to 0 once the full list
// has dropped its oldest week: a mean price of 0.
TEST_F(ChangedAdvice, AFailedAnalysisIsNoAdvice) {
  WriteList(52, 0, [](int st, int p) {
    if (st != 2) return 20.0f;
    return p == 1 ? 40.0f : p == 52 ? -20.0f : p % 2 == 0 ? 20.0f : -20.0f;
  });
  WeekCloses("2027-01-01", 20, 20, 20);
  EXPECT_EQ(ImportWith({}), 0) << err.str();
  EXPECT_EQ(Tail(),
            "\nAdvice changed in list 1 from the period of 2026-12-25 to that of 2027-01-01:\n"
            "  IBM(N)             SELL        -> NO ADVICE   Division by zero\n");
}

// The notify command gets the changed advice, exactly, once the list is
// saved and the data folder free again.
TEST_F(ChangedAdvice, TheNotifyCommandGetsTheLinesAfterTheSave) {
  const std::string dir = s.dir.string();
  const std::string command = "cat > '" + dir + "/notified.txt'; cp '" + dir + "/DATA1.LIS' '" +
                              dir + "/seen.LIS'; flock -n '" + dir +
                              "/TARVEX.LCK' true && echo free > '" + dir + "/lock.txt'";
  EXPECT_EQ(ImportWith({"--notify", command}), 0) << err.str();
  EXPECT_EQ(err.str(), "");
  EXPECT_EQ(s.ReadFile("notified.txt"), kChanged);
  EXPECT_EQ(s.ReadFile("seen.LIS"), s.ReadFile("DATA1.LIS"));
  EXPECT_NE(s.ReadFile("seen.LIS"), list);
  EXPECT_EQ(s.ReadFile("lock.txt"), "free\n");
}

// Where the command comes from, when it runs, and a command that fails
// (its error output's first line, else how it ended): the import's status
// is the import's own.
TEST_F(ChangedAdvice, TheNotifyCommandAndHowItFails) {
  struct Case {
    const char* what;
    const char* notifyEnv;              // TARVEX_NOTIFY, nullptr: unset
    const char* timeoutEnv;             // TARVEX_PRINTER_TIMEOUT
    std::optional<std::string> option;  // --notify
    float chps;  // the week's closes: CHPS at 20 and ACME at 0 change nothing
    float acme;
    int status;
    const char* says;  // on standard error, "" nothing
    bool ran;
  };
  const std::string ran = (s.dir / "ran").string();
  const std::string mark = "cat > /dev/null; touch '" + ran + "'";
  const Case cases[] = {
      {"--notify", nullptr, nullptr, mark, 10, 7, 0, "", true},
      {"TARVEX_NOTIFY", mark.c_str(), nullptr, std::nullopt, 10, 7, 0, "", true},
      {"--notify before TARVEX_NOTIFY", "exit 1", nullptr, mark, 10, 7, 0, "", true},
      {"an empty --notify: none", mark.c_str(), nullptr, "", 10, 7, 0, "", false},
      {"nothing changed: not run", nullptr, nullptr, mark, 20, 0, 1, "", false},
      {"its error output", nullptr, nullptr, mark + "; echo no mail today >&2; exit 3", 10, 7, 0,
       "tarvex import: the notify command failed: no mail today\n", true},
      {"its exit status", nullptr, nullptr, mark + "; exit 3", 10, 7, 0,
       "tarvex import: the notify command failed: EXIT STATUS 3\n", true},
      {"the import's status stays", nullptr, nullptr, "exit 3", 10, 0, 1,
       "tarvex import: the notify command failed: EXIT STATUS 3\n", false},
      {"no such command", nullptr, nullptr, "/nonexistent/mailer", 10, 7, 0,
       "tarvex import: the notify command failed: ", false},
      {"the printer's time limit", nullptr, "1", mark + "; exec sleep 60", 10, 7, 0,
       "tarvex import: the notify command failed: TIMED OUT\n", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    s.WriteFile("DATA1.LIS", list);
    std::filesystem::remove(ran);
    WeekCloses("2026-03-06", c.chps, 20, c.acme);
    const ScopedEnvironment notify("TARVEX_NOTIFY", c.notifyEnv);
    const ScopedEnvironment timeout("TARVEX_PRINTER_TIMEOUT", c.timeoutEnv);
    std::vector<std::string> args;
    if (c.option) args = {"--notify", *c.option};
    EXPECT_EQ(ImportWith(args), c.status);
    if (*c.says == '\0') {
      EXPECT_EQ(err.str(), "");
    } else {
      // One line; the shell's own words for a command not found vary.
      EXPECT_EQ(err.str().substr(0, std::string(c.says).size()), c.says);
      EXPECT_EQ(err.str().find('\n'), err.str().size() - 1) << err.str();
    }
    EXPECT_EQ(std::filesystem::exists(ran), c.ran);
    EXPECT_NE(s.ReadFile("DATA1.LIS"), list);  // saved all the same
  }
}

// A time limit that is no number of seconds is refused before anything is
// read or saved, but only where there is a command to limit.
TEST_F(ChangedAdvice, ABadTimeLimitRefusesARunWithANotifyCommand) {
  const ScopedEnvironment timeout("TARVEX_PRINTER_TIMEOUT", "soon");
  EXPECT_EQ(ImportWith({"--notify", "cat"}), 2);
  EXPECT_EQ(err.str(),
            "tarvex import: TARVEX_PRINTER_TIMEOUT must be a whole number of seconds from 1 to "
            "86400, not \"soon\"; nothing saved\n");
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), list);
  EXPECT_EQ(ImportWith({}), 0) << err.str();
}

}  // namespace
}  // namespace tarvex
