// tarvex export: the exact bytes of a small list in both layouts, a read
// back of a full list, the analysis with the figures of the buy/sell report
// and the indicator readings.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_csv.h"
#include "store/list_file.h"
#include "support/command_run.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// The list saved by the program as list `list` into the session's folder.
void SaveAs(Session& s, const StockList& content, int list) {
  Session maker;
  maker.rs->list = content;
  maker.rs->list.CurrentList = list;
  EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
  const std::string name = ListFileName(list);
  s.WriteFile(name, maker.ReadFile(name));
}

// Two stocks over three December 2026 weeks; each misses one price, and
// the second has a CP437 letter in its name.
StockList SmallList() {
  StockList sl;
  sl.StockCount = 2;
  sl.PeriodCount = 3;
  sl.PeriodDates[1] = 261211;
  sl.PeriodDates[2] = 261218;
  sl.PeriodDates[3] = 261225;
  sl.StockNames[1] = "ChipsTec-CHPS(O)";
  sl.StockNames[2] = "Caf\x82-CAFE(N)";
  sl.PriceTable[1][1] = 12.5f;
  sl.PriceTable[1][3] = 113.25f;
  sl.PriceTable[2][1] = 7.1f;
  sl.PriceTable[2][2] = 7.2f;
  return sl;
}

std::string Export(Session& s, std::vector<std::string> args) {
  args.insert(args.begin(), {"-C", s.dir.string(), "export"});
  const auto r = RunArgs(args, s.dir);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  return r.out;
}

TEST(ListExport, SmallListInBothLayouts) {
  Session s;
  SaveAs(s, SmallList(), 2);
  EXPECT_EQ(Export(s, {"--list", "2"}),
            "list,slot,name,ticker,date,price\r\n"
            "2,1,ChipsTec-CHPS(O),CHPS,2026-12-11,12.50\r\n"
            "2,1,ChipsTec-CHPS(O),CHPS,2026-12-25,113.25\r\n"
            "2,2,Caf\u00e9-CAFE(N),CAFE,2026-12-11,7.10\r\n"
            "2,2,Caf\u00e9-CAFE(N),CAFE,2026-12-18,7.20\r\n");
  EXPECT_EQ(Export(s, {"--list", "2", "--format", "wide"}),
            "list,slot,name,ticker,2026-12-11,2026-12-18,2026-12-25\r\n"
            "2,1,ChipsTec-CHPS(O),CHPS,12.50,,113.25\r\n"
            "2,2,Caf\u00e9-CAFE(N),CAFE,7.10,7.20,\r\n");

  // -o writes the same bytes to a file.
  EXPECT_EQ(Export(s, {"--list", "2", "-o", (s.dir / "out.csv").string()}), "");
  EXPECT_EQ(s.ReadFile("out.csv").substr(0, 33), "list,slot,name,ticker,date,price\r");
}

// An exact half cent rounds up, as the reports round it (printf's "%.2f"
// would write 34.62 and 10.12). List prices are saved in cents, so the
// half cents the export meets are figures worked out from them.
TEST(ListExport, AnExactHalfCentRoundsUp) {
  EXPECT_EQ(CentsText(34.625), "34.63");
  EXPECT_EQ(CentsText(10.125), "10.13");
  EXPECT_EQ(CentsText(34.62), "34.62");
}

// A reader of the exported text as a data tool reads it: header row, then
// fields split at commas (the names here hold no quotes).
std::vector<std::vector<std::string>> ReadCsv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find("\r\n", start);
    const std::string line = text.substr(start, end - start);
    start = end + 2;
    std::vector<std::string> fields(1);
    for (const char c : line) {
      if (c == ',') {
        fields.emplace_back();
      } else {
        fields.back() += c;
      }
    }
    rows.push_back(fields);
  }
  return rows;
}

TEST(ListExport, AFullListReadsBackToItsPrices) {
  Session s;
  StockList sl;
  FillRichList(sl, 30, 52, 5);
  for (int p = 1; p <= 52; p += 7) sl.PriceTable[4][p] = 0;  // gaps are left out
  SaveAs(s, sl, 1);

  const auto rows = ReadCsv(Export(s, {}));
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0], (std::vector<std::string>{"list", "slot", "name", "ticker", "date", "price"}));
  std::map<std::pair<int, std::string>, double> read;
  for (std::size_t i = 1; i < rows.size(); ++i) {
    ASSERT_EQ(rows[i].size(), 6u) << i;
    read[{std::stoi(rows[i][1]), rows[i][4]}] = std::stod(rows[i][5]);
  }
  std::size_t priced = 0;
  for (int slot = 1; slot <= 30; ++slot) {
    for (int p = 1; p <= 52; ++p) {
      const double price = sl.PriceTable[slot][p];
      const int d = static_cast<int>(sl.PeriodDates[p]);
      char iso[32];
      std::snprintf(iso, sizeof iso, "19%02d-%02d-%02d", d / 10000, d / 100 % 100, d % 100);
      const auto found = read.find({slot, iso});
      if (price == 0) {
        EXPECT_EQ(found, read.end()) << slot << " " << iso;
        continue;
      }
      ++priced;
      ASSERT_NE(found, read.end()) << slot << " " << iso;
      EXPECT_NEAR(found->second, price, 0.005) << slot << " " << iso;
    }
  }
  EXPECT_EQ(read.size(), priced);

  const auto wide = ReadCsv(Export(s, {"--format", "wide"}));
  ASSERT_EQ(wide.size(), 31u);
  for (std::size_t r = 1; r < wide.size(); ++r) {
    ASSERT_EQ(wide[r].size(), 4u + 52u);
    for (int p = 1; p <= 52; ++p) {
      const std::string& cell = wide[r][3 + p];
      const double price = sl.PriceTable[r][p];
      if (price == 0) {
        EXPECT_EQ(cell, "");
      } else {
        EXPECT_NEAR(std::stod(cell), price, 0.005);
      }
    }
  }
}

std::vector<float> Prices(std::initializer_list<std::pair<int, float>> runs) {
  std::vector<float> out;
  for (const auto& [n, price] : runs) out.insert(out.end(), static_cast<std::size_t>(n), price);
  return out;
}

TEST(ListExport, AnalysisHasTheFiguresOfTheBuySellReport) {
  struct Stock {
    std::string name;
    std::vector<float> prices;  // the latest periods of twelve
    float eps, timeliness;
  };
  // The stocks and figures of the buy/sell report's own tests.
  const std::vector<Stock> stocks = {
      {"FLAT", Prices({{2, 0}, {10, 20}}), 70, 3},
      {"DROP", Prices({{2, 0}, {9, 20}, {1, 10}}), 70, 4},
      {"DROP THREE", Prices({{2, 0}, {9, 20}, {1, 10}}), 70, 3},
      {"FALL", Prices({{5, 40}, {7, 20}}), 70, 3},
      {"THREE", Prices({{9, 0}, {3, 20}}), 0, 0},
      {"WIDE SWING CORP", Prices({{5, 0}, {5, 1}, {1, 999}, {1, 1}}), 70, 3},
      {"NONE", Prices({{12, 0}}), 70, 5},
  };
  StockList sl;
  sl.StockCount = static_cast<float>(stocks.size());
  sl.PeriodCount = 12;
  for (int p = 1; p <= 12; ++p) sl.PeriodDates[p] = static_cast<float>(880101 + p);
  for (std::size_t i = 0; i < stocks.size(); ++i) {
    const int slot = static_cast<int>(i) + 1;
    sl.StockNames[slot] = stocks[i].name;
    sl.EpsRank[slot] = stocks[i].eps;
    sl.Timeliness[slot] = stocks[i].timeliness;
    for (int p = 1; p <= 12; ++p) sl.PriceTable[slot][p] = stocks[i].prices[p - 1];
  }
  Session s;
  SaveAs(s, sl, 1);
  const std::string before = s.ReadFile("DATA1.LIS");
  EXPECT_EQ(Export(s, {"--analysis"}),
            "list,slot,name,ticker,action,time,projection,projected,mean,last,beta\r\n"
            "1,1,FLAT,FLAT,HOLD/WAIT,3,--,,20.00,20.00,\r\n"
            "1,2,DROP,DROP,SELL,4,--,,19.00,10.00,5.50\r\n"
            "1,3,DROP THREE,,CONS A SELL,3,B$,9.50,19.00,10.00,5.50\r\n"
            "1,4,FALL,FALL,BUY,3,--,,28.33,20.00,10.90\r\n"
            "1,5,THREE,THREE,HOLD/WAIT,,S$,34.63,20.00,20.00,\r\n"
            "1,6,WIDE SWING CORP,,SELL,3,--,,143.57,1.00,107.20\r\n"
            "1,7,NONE,NONE,NO PRICES,,,,,,\r\n");
  // The analysis's defaults stay out of the file.
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
}

TEST(ListExport, IndicatorReadingsOldestFirst) {
  StockList sl;
  sl.StockCount = 1;
  sl.PeriodCount = 3;
  sl.StockNames[1] = "ONE";
  sl.IndicatorHistory[1] = -2;
  sl.IndicatorHistory[2] = 0;
  sl.IndicatorHistory[3] = 4.5f;
  sl.IndicatorState[4] = 3;
  Session s;
  SaveAs(s, sl, 1);
  EXPECT_EQ(Export(s, {"--indicators"}), "reading,value\r\n1,-2\r\n2,0\r\n3,4.5\r\n");
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

using namespace tarvex::testing;

// What export writes, the batch import reads back: list 1 exported, imported
// with --file into list 2 (the same stocks, no dated periods yet), and list 2
// exported again gives the same rows, prices and dates.
TEST(ListExport, AnExportedListImportsBackToTheSamePrices) {
  Session s;
  StockList dated;
  dated.StockCount = 3;
  dated.PeriodCount = 12;
  const char* names[] = {"", "ChipsTec-CHPS(O)", "Big Blue-IBM(N)", "Caf\x82-CAFE(N)"};
  for (int p = 1; p <= 12; ++p) {
    // Fridays from 2 October 2026 on, a week apart.
    const int day = 2 + 7 * (p - 1);
    const int month = day <= 31 ? 10 : day <= 61 ? 11 : 12;
    const int dom = month == 10 ? day : month == 11 ? day - 31 : day - 61;
    dated.PeriodDates[p] = static_cast<float>(260000 + month * 100 + dom);
  }
  for (int st = 1; st <= 3; ++st) {
    dated.StockNames[st] = names[st];
    for (int p = 1; p <= 12; ++p) dated.PriceTable[st][p] = static_cast<float>(st * 10 + p) + 0.25f;
  }
  dated.PriceTable[2][5] = 0;  // a week without a price stays without one
  SaveAs(s, dated, 1);
  StockList fresh;
  fresh.StockCount = 3;
  for (int st = 1; st <= 3; ++st) fresh.StockNames[st] = names[st];
  SaveAs(s, fresh, 2);

  const std::string first = Export(s, {"--list", "1"});
  s.WriteFile("list1.csv", first);
  const auto imported = RunArgs(
      {"-C", s.dir.string(), "import", "--list", "2", "--file", (s.dir / "list1.csv").string()},
      s.dir);
  // Status 1: the week without a price is named as missing.
  EXPECT_EQ(imported.exitCode, 1) << imported.err << imported.out;
  EXPECT_NE(imported.out.find("Big Blue-IBM(N)"), std::string::npos) << imported.out;

  std::string expected;
  std::istringstream rows(first);
  for (std::string row; std::getline(rows, row);) {
    expected += (row.rfind("1,", 0) == 0 ? "2" + row.substr(1) : row) + "\n";
  }
  EXPECT_EQ(Export(s, {"--list", "2"}), expected);
}

}  // namespace
}  // namespace tarvex

namespace tarvex {
namespace {

using namespace tarvex::testing;

// A list file holding a price out of range loads, but no command computes
// or writes with it: each names the list, the stock and the period, exits
// 1 and writes nothing.
TEST(ListExport, APriceOutOfRangeIsNamedAndNothingWritten) {
  struct Value {
    float price;
    const char* text;
  };
  for (const Value v : {Value{1e30f, "1E+30"}, Value{-3.4e38f, "-3.4E+38"}}) {
    SCOPED_TRACE(v.text);
    Session s;
    StockList sl = SmallList();
    sl.PriceTable[2][2] = v.price;
    SaveAs(s, sl, 1);
    const std::string says = std::string(
                                 "list 1 (DATA1.LIS), stock 2 (Café-CAFE(N)), period 2 "
                                 "(12/18/26): price ") +
                             v.text + " is out of range";
    const std::vector<std::vector<std::string>> commands = {
        {"export"},
        {"export", "--format", "wide"},
        {"export", "--analysis"},
        {"export", "-o", "out.csv"},
        {"chart", "--stock", "1", "-o", "out.png"},
        {"chart", "--all", "-o", "out.pdf"},
    };
    for (std::vector<std::string> args : commands) {
      SCOPED_TRACE(args.size() > 1 ? args[0] + " " + args[1] : args[0]);
      args.insert(args.begin(), {"-C", s.dir.string()});
      const auto r = RunArgs(args, s.dir);
      EXPECT_EQ(r.exitCode, 1);
      EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
      EXPECT_EQ(r.out, "");
    }
    for (const char* name : {"out.csv", "out.png", "out.pdf"}) EXPECT_FALSE(s.FileExists(name));
    // The readings need no price.
    const auto r = RunArgs({"-C", s.dir.string(), "export", "--indicators"}, s.dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
}

}  // namespace
}  // namespace tarvex
