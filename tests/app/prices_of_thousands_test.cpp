// Prices of 1000 and more on every screen and printout that shows prices:
// the high-low-last table, the buy/sell analysis on the screen and in the
// printout of all lists (with its high-low-last pages), the price
// correction, the price history on the screen and on the printer, and the
// projection of the import's changed advice. Each price ends in its
// field's last column with a blank before it, the other fields of its line
// stay in their columns and no line runs on into the next; a price that
// fits its field with its cents is written as it always was.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "advice/changed_advice.h"
#include "support/price_fixture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

struct WidePrice {
  std::string written;     // as the list file holds it
  std::string six;         // in a field of "###.##" (the column before it when it needs it)
  std::string ten;         // in a field of "#######.##"
  std::string projection;  // the analysis's mark and projection (1.73 times the price)
};

const WidePrice kPrices[] = {
    {"999.99", "999.99", "    999.99", "S$  1732"},
    {"1000", "  1000", "   1000.00", "S$  1732"},
    {"4766.18", "  4766", "   4766.18", "S$  8255"},
    {"99999.99", "100000", "  99999.99", "S$173205"},
    // Stored as 1,000,000, the top of the price range.
    {"999999.99", "1000000", "1000000.00", "S$1732051"},
    // A mean below a few cents gives no strength, so a buy projection of 0.
    {".005", "  0.00", "      0.00", "B$  0.00"},
};

// The slots that hold the wide price: the first of each column of the
// correction's table and of the high-low-last table's halves.
const std::vector<int> kWideSlots = {1, 11, 16, 21};
constexpr int kStocks = 21;
constexpr int kPeriods = 12;
constexpr float kMarker = 987.65f;  // stands for the wide price in the saved file

std::string NameOf(int slot) {
  const bool wide = std::find(kWideSlots.begin(), kWideSlots.end(), slot) != kWideSlots.end();
  return (wide ? "WIDE " : "S ") + std::to_string(slot);
}

// List 1: each stock has no price for nine periods, then the same price for
// three (the wide price, or 20 for the others), as a stock newly listed.
// The file is the program's own save with the wide price written as the
// list file holds it (".005" as a hand-made file can).
std::string ListBytes(const WidePrice& price) {
  StockList sl;
  FillFixture(sl, kStocks, kPeriods);
  for (int s = 1; s <= kStocks; ++s) {
    sl.StockNames[s] = NameOf(s);
    sl.EpsRank[s] = 0;
    sl.Timeliness[s] = 0;
    for (int p = 1; p <= kPeriods; ++p) sl.PriceTable[s][p] = p <= 9 ? 0.0f : 20.0f;
  }
  for (int s : kWideSlots) {
    for (int p = 10; p <= kPeriods; ++p) sl.PriceTable[s][p] = kMarker;
  }
  std::string bytes = SavedBytes(sl);
  const std::string marker = "987.65,";
  for (std::size_t at = bytes.find(marker); at != std::string::npos; at = bytes.find(marker, at)) {
    bytes.replace(at, marker.size(), price.written + ",");
  }
  return bytes;
}

// The field of `width` positions ending in column `last` of `line`: the
// price ends there, the column before it is blank (or the line begins
// there), and a price of the field's width or less starts in the field.
void ExpectField(const std::string& line, int last, int width, const std::string& text,
                 const std::string& where) {
  const int first = last - static_cast<int>(text.size()) + 1;
  ASSERT_GE(first, 1) << where;
  EXPECT_EQ(line.substr(static_cast<std::size_t>(first - 1), text.size()), text)
      << where << ", field ending in column " << last << "\n[" << line << "]";
  if (first > 1) {
    EXPECT_EQ(line[static_cast<std::size_t>(first - 2)], ' ') << where;
  }
  if (static_cast<int>(text.size()) <= width) {
    EXPECT_GE(first, last - width + 1) << where;
  }
}

std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size(), width), ' ');
  return text;
}

std::vector<std::string> PrinterLines(const Session& s) {
  std::vector<std::string> lines;
  const std::string bytes = s.Printer();
  std::size_t from = 0;
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       from = at + 2, at = bytes.find("\r\n", from)) {
    lines.push_back(bytes.substr(from, at - from));
  }
  return lines;
}

// The printer lines that begin with `start`, in order.
std::vector<std::string> LinesBeginning(const Session& s, const std::string& start) {
  std::vector<std::string> found;
  for (const std::string& line : PrinterLines(s)) {
    if (line.rfind(start, 0) == 0) found.push_back(line);
  }
  return found;
}

// A high-low-last row: both halves hold a wide stock, or (the next row)
// small ones in their usual places.
void ExpectHighLowLastRow(const std::string& line, const WidePrice& price,
                          const std::string& where) {
  EXPECT_EQ(line.substr(0, 7), "WIDE 1 ") << where;
  for (int last : {18, 27, 36, 58, 67, 76}) ExpectField(line, last, 6, price.six, where);
  EXPECT_EQ(line[39], '|') << where;
  EXPECT_EQ(line.substr(40, 8), "WIDE 16 ") << where;
  EXPECT_EQ(line.size(), 76u) << where;
}

const std::string kSmallHalf = " 20.00    20.00    20.00";

void ExpectSmallRow(const std::string& line, int left, const std::string& where) {
  EXPECT_EQ(line.substr(0, 39), Padded(NameOf(left), 12) + kSmallHalf + "   ") << where;
  EXPECT_EQ(line[39], '|') << where;
  EXPECT_EQ(line.substr(40), Padded(NameOf(left + 15), 12) + kSmallHalf) << where;
}

// An analysis row: the wide stock's projection, mean and last price, then
// the volatility column in its place (no volatility with three prices).
void ExpectAnalysisRow(const std::string& line, const std::string& name, const WidePrice& price,
                       const std::string& where) {
  EXPECT_EQ(line.substr(0, 32), Padded(name, 21) + "HOLD/WAIT  ") << where;
  ExpectField(line, 46, 8, price.projection, where);
  ExpectField(line, 54, 6, price.six, where);
  ExpectField(line, 64, 6, price.six, where);
  EXPECT_EQ(line.substr(71), "  NA") << where;
}

const std::string kSmallAnalysis = "HOLD/WAIT    0   S$ 34.63   20.00     20.00         NA";

TEST(PricesOfThousands, HighLowLastOnTheScreen) {
  for (const WidePrice& price : kPrices) {
    const std::string where = "price " + price.written;
    Session s;
    s.WriteFile("DATA1.LIS", ListBytes(price));
    s.Run({"1", "4"});
    ExpectHighLowLastRow(s.Row(6), price, where);
    ExpectSmallRow(s.Row(7), 2, where);
    EXPECT_EQ(s.Row(20), "S 15" + std::string(8, ' ') + kSmallHalf + "   |") << where;
    EXPECT_EQ(s.Row(21), "") << where;
  }
}

TEST(PricesOfThousands, AnalysisOnTheScreen) {
  for (const WidePrice& price : kPrices) {
    const std::string where = "price " + price.written;
    Session s;
    s.WriteFile("DATA1.LIS", ListBytes(price));
    s.Run({"1", "5", "1", ENTER});
    // The first page: stocks 1..15 on rows 6..20, then the pause.
    ExpectAnalysisRow(s.Row(6), "WIDE 1", price, where);
    EXPECT_EQ(s.Row(7), "S 2" + std::string(18, ' ') + kSmallAnalysis) << where;
    ExpectAnalysisRow(s.Row(16), "WIDE 11", price, where);
    EXPECT_EQ(s.Row(17), "S 12" + std::string(17, ' ') + kSmallAnalysis) << where;
    EXPECT_EQ(s.Row(20), "S 15" + std::string(17, ' ') + kSmallAnalysis) << where;
    EXPECT_EQ(s.Row(21), "") << where;
    EXPECT_EQ(s.Row(22), "PRESS ANY KEY TO CONTINUE.") << where;

    // The projection of the import's changed advice is the same text.
    const std::vector<ListedAdvice> advice = FreshAdvice(s.rs->list);
    EXPECT_EQ(advice[1].projection, price.projection) << where;
  }
}

TEST(PricesOfThousands, PrintoutOfAllLists) {
  for (const WidePrice& price : kPrices) {
    const std::string where = "price " + price.written;
    Session s;
    s.WriteFile("DATA1.LIS", ListBytes(price));
    s.Run({"1", "5", "2", ENTER});
    // The analysis lines of list 1, then its high-low-last table.
    const std::vector<std::string> wide = LinesBeginning(s, "WIDE 1 ");
    ASSERT_EQ(wide.size(), 2u) << where << "\n" << s.Printer();
    ExpectAnalysisRow(wide[0], "WIDE 1", price, where);
    ExpectHighLowLastRow(wide[1], price, where);
    const std::vector<std::string> second = LinesBeginning(s, "S 2 ");
    ASSERT_EQ(second.size(), 2u) << where;
    EXPECT_EQ(second[0], "S 2" + std::string(18, ' ') + kSmallAnalysis) << where;
    ExpectSmallRow(second[1], 2, where);
    const std::vector<std::string> eleven = LinesBeginning(s, "WIDE 11 ");
    ASSERT_EQ(eleven.size(), 2u) << where;
    ExpectAnalysisRow(eleven[0], "WIDE 11", price, where);
  }
}

TEST(PricesOfThousands, PriceCorrectionTable) {
  for (const WidePrice& price : kPrices) {
    const std::string where = "price " + price.written;
    Session s;
    s.WriteFile("DATA1.LIS", ListBytes(price));
    s.Run({"1", "2", "1", ENTER, FixtureDateText(kPeriods), ENTER});
    // Row 3: slots 1, 11 and 21, their prices ending in columns 24, 50, 75.
    const std::string row3 = s.Row(3);
    EXPECT_EQ(row3.substr(0, 10), " 1 WIDE 1 ") << where;
    EXPECT_EQ(row3.substr(25, 11), " 11 WIDE 11") << where;
    EXPECT_EQ(row3.substr(52, 11), " 21 WIDE 21") << where;
    for (int last : {24, 50, 75}) ExpectField(row3, last, 6, price.six, where);
    EXPECT_EQ(row3.size(), 75u) << where;
    // The next rows begin with their own slots: nothing ran on.
    EXPECT_EQ(s.Text(4, 1, 6), " 2 S 2") << where;
    EXPECT_EQ(s.Text(4, 19, 6), " 20.00") << where;
    EXPECT_EQ(s.Text(4, 26, 8), " 12 S 12") << where;
    EXPECT_EQ(s.Text(4, 45, 6), " 20.00") << where;
    EXPECT_EQ(s.Row(4).substr(52), " 22") << where;
    EXPECT_EQ(s.Text(12, 1, 8), " 10 S 10") << where;
    EXPECT_EQ(s.Row(13), "") << where;
    EXPECT_EQ(s.Text(15, 25, 26), "SELECT STOCK TO BE EDITED:") << where;
  }
}

TEST(PricesOfThousands, PriceHistoryOnTheScreenAndThePrinter) {
  for (const WidePrice& price : kPrices) {
    for (const std::string output : {"2", "1"}) {
      const bool screen = output == "2";
      const std::string where = "price " + price.written + (screen ? ", screen" : ", printer");
      Session s;
      s.WriteFile("DATA1.LIS", ListBytes(price));
      s.Run({"1", "7", "3", ENTER, "1,11,16,21,2", ENTER, output, ENTER});
      std::vector<std::string> lines;
      if (screen) {
        for (int r = 3; r <= 17; ++r) lines.push_back(s.Row(r));
      } else {
        const std::vector<std::string> printed = PrinterLines(s);
        ASSERT_GE(printed.size(), 18u) << where;
        lines.assign(printed.begin() + 3, printed.begin() + 18);
      }
      // The names line, twelve period lines and the empty line after them.
      EXPECT_EQ(lines[0].substr(0, 20), std::string(12, ' ') + "WIDE 1  ") << where;
      const std::string latest = lines[12];
      EXPECT_EQ(latest.substr(0, 9), "03/06/87 ") << where;
      for (int last : {19, 32, 45, 58}) ExpectField(latest, last, 10, price.ten, where);
      ExpectField(latest, 71, 10, "     20.00", where);
      EXPECT_EQ(latest.size(), screen ? 71u : 74u) << where;
      EXPECT_EQ(lines[11].substr(0, 9), "03/01/87 ") << where;
      EXPECT_EQ(lines[13], "") << where;
      if (screen) {
        EXPECT_EQ(lines[14], "") << where;
      }
    }
  }
}

}  // namespace
}  // namespace tarvex
