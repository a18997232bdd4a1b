// The CSV price reader on files shaped as quote sites and brokers export
// them, and on files it must refuse with the line at fault.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "price_files/csv_import.h"
#include "price_files/csv_price_file.h"
#include "support/fixed_today.h"
#include "support/price_layouts.h"

namespace tarvex {
namespace {

using Closes = std::vector<std::pair<CalendarDay, float>>;

// Drops everything but day and close, so whole lists can be compared with one EXPECT_EQ. The order
// is kept, which means each comparison also checks that the reader returns the days in ascending
// order.
Closes Flat(const std::vector<DailyClose>& closes) {
  Closes out;
  for (const DailyClose& c : closes) out.emplace_back(c.day, c.close);
  return out;
}

TEST(CsvPriceFile, ReadsTheLayoutsPeopleDownload) {
  // One downloaded file and what must come out of it. The text in what is used only to label
  // failures.
  struct Case {
    const char* what;
    std::string bytes;
    DateForm form;
    // Expected closes from the earliest day to the latest, whatever the order of the rows in
    // bytes. The broker export lists 18 December before 17 December, yet 20261217 comes first
    // here.
    Closes closes;
    // Counts rows whose date reads but whose price is unusable, such as null, a dash, abc, an
    // empty field or 0. Blank lines and rows replaced by a later one of the same date are not
    // counted.
    int skipped;
  };
  // Several cases come in pairs that pin down one decision from both sides. With tabs, "1,234" is
  // 1.234 when another row holds "9,50", because two digits after a comma cannot be a thousands
  // group. The same text is 1234 when the other price is "12,345.50".
  const Case cases[] = {
      {"Yahoo: Close before Adj Close, a null row, LF",
       "Date,Open,High,Low,Close,Adj Close,Volume\n"
       "2026-12-14,10.00,10.50,9.90,10.25,10.10,1000\n"
       "2026-12-15,null,null,null,null,null,null\n"
       "2026-12-16,10.30,10.60,10.20,10.55,10.40,1200\n",
       DateForm::Iso,
       {{20261214, 10.25f}, {20261216, 10.55f}},
       1},
      {"Stooq: no Adj Close, CR LF",
       "Date,Open,High,Low,Close,Volume\r\n2026-12-17,1,2,0.5,1.5,10\r\n2026-12-18,1,2,0.5,1.75,10\r\n",
       DateForm::Iso,
       {{20261217, 1.5f}, {20261218, 1.75f}},
       0},
      {"Adj Close only when there is no Close",
       "Date,Adj Close\n2026-12-18,99.5\n",
       DateForm::Iso,
       {{20261218, 99.5f}},
       0},
      {"broker export: semicolons, decimal commas, thousands dots, dotted dates, newest first",
       "Datum;Eröffnung;Hoch;Tief;Schluss;Volumen\n"
       "18.12.2026;1.230,00;1.240,00;1.220,00;1.234,50;100\n"
       "17.12.2026;1.200,00;1.210,00;1.190,00;1.205,25;100\n",
       DateForm::Dotted,
       {{20261217, 1205.25f}, {20261218, 1234.5f}},
       0},
      {"quoted numbers with thousands commas, a UTF-8 BOM, US dates",
       "\xEF\xBB\xBF\"Date\",\"Price\",\"Open\"\n"
       "\"12/18/2026\",\"1,234.50\",\"1,200.00\"\n"
       "\"12/17/2026\",\"1,230.00\",\"1,200.00\"\n",
       DateForm::MonthFirst,
       {{20261217, 1230.0f}, {20261218, 1234.5f}},
       0},
      {"investing-site layout: month names in quotes, Price column, newest first",
       "\"Date\",\"Price\",\"Open\",\"High\",\"Low\",\"Vol.\",\"Change %\"\n"
       "\"Dec 18, 2026\",\"52.10\",\"51.00\",\"52.50\",\"50.90\",\"1.2M\",\"1.10%\"\n"
       "\"Dec 11, 2026\",\"51.53\",\"51.00\",\"52.00\",\"50.50\",\"1.0M\",\"-0.20%\"\n",
       DateForm::MonthName,
       {{20261211, 51.53f}, {20261218, 52.1f}},
       0},
      {"compact dates, tab separated, a time column too",
       "<DATE>\t<TIME>\t<CLOSE>\n20261218\t000000\t7.25\n",
       DateForm::Compact,
       {{20261218, 7.25f}},
       0},
      {"day-first dates that only fit as day-first",
       "Date;Close\n25/11/2026;3,5\n02/12/2026;3,75\n",
       DateForm::DayFirst,
       {{20261125, 3.5f}, {20261202, 3.75f}},
       0},
      {"a time after the ISO date, a dollar sign, a dash for no price",
       "Timestamp,Close/Last\n2026-12-17T16:00:00Z,$5.50\n2026-12-18 16:00,-\n",
       DateForm::Iso,
       {{20261217, 5.5f}},
       1},
      {"rows out of order are sorted, a duplicate date keeps the last row",
       "Date,Close\n2026-12-16,2\n2026-12-14,1\n2026-12-16,3\n2026-12-15,1.5\n",
       DateForm::Iso,
       {{20261214, 1.0f}, {20261215, 1.5f}, {20261216, 3.0f}},
       0},
      {"not a number, empty, zero: skipped; blank lines and a final comma pass",
       "\n\nDate,Close\n2026-12-14,abc\n\n2026-12-15,\n2026-12-16,0\n2026-12-17,4,\n",
       DateForm::Iso,
       {{20261217, 4.0f}},
       3},
      {"a quoted field holding a line end, quotes and the separator",
       "Name,Date,Close\n\"Big \"\"A\"\",\nInc\",2026-12-18,8\n",
       DateForm::Iso,
       {{20261218, 8.0f}},
       0},
      {"the separator from a header whose quoted field holds the other one",
       "Datum;Schluss;\"Umsatz, Stk, EUR\"\n18.12.2026;1,5;3\n",
       DateForm::Dotted,
       {{20261218, 1.5f}},
       0},
      {"semicolons with a decimal point and no comma",
       "Date;Close\n2026-12-18;1234.50\n",
       DateForm::Iso,
       {{20261218, 1234.5f}},
       0},
      {"tabs and decimal commas: a comma that cannot group thousands makes every comma decimal",
       "Datum\tSchluss\n16.12.2026\t1,234\n17.12.2026\t9,50\n18.12.2026\t1,5\n",
       DateForm::Dotted,
       {{20261216, 1.234f}, {20261217, 9.5f}, {20261218, 1.5f}},
       0},
      {"tabs and commas that group thousands stay thousands",
       "Date\tClose\n2026-12-17\t1,234\n2026-12-18\t12,345.50\n",
       DateForm::Iso,
       {{20261217, 1234.0f}, {20261218, 12345.5f}},
       0},
      {"two-digit years lie within the date window",
       "Date,Close\n12/18/26,1\n01/05/99,2\n",
       DateForm::MonthFirst,
       {{19990105, 2.0f}, {20261218, 1.0f}},
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvPrices p = ReadCsvPrices(c.bytes);
    EXPECT_EQ(p.dateForm, c.form);
    EXPECT_FALSE(p.hasTickers);
    // An ASSERT, because the lookup below throws when its key is missing. A failure here ends the
    // whole test, so the cases after it do not run.
    ASSERT_EQ(p.closes.size(), 1u);
    // The floats are compared exactly, with no tolerance: the text 51.53 must become the very
    // float that the literal 51.53f gives.
    EXPECT_EQ(Flat(p.closes.at("")), c.closes);
    EXPECT_EQ(p.skippedRows, c.skipped);
  }
}

// Prices out of range and rows dated more than a week after today are
// skipped and counted; a header of 10 MB is read a field at a time.
TEST(CsvPriceFile, RowsItCannotUseAreSkippedAndCounted) {
  // Must stand before the reads, since the cut-off for future rows is counted from today. With
  // today at 20 December the last day taken is the 27th.
  const testing::FixedToday today("2026-12-20");
  const CsvPrices p = ReadCsvPrices(
      "Date,Close\n"
      "2026-12-14,999999.99\n"
      "2026-12-15,1000000\n"
      "2026-12-16,1" +
      std::string(400, '0') +
      "\n"                                                              // beyond any number
      "2026-12-17,0.00000000000000000000000000000000000000000000001\n"  // reads as 0
      "2026-12-27,5\n"    // a week after today: still taken
      "2026-12-28,6\n");  // more than a week after today
  // Near a million, floats are 1/16 apart, so 999999.99f is the same float as 1000000.0f. The row
  // with 999999.99 is kept and the one with 1000000 is skipped, so the limit has to be tested
  // before the price is narrowed to float.
  EXPECT_EQ(Flat(p.closes.at("")), (Closes{{20261214, 999999.99f}, {20261227, 5.0f}}));
  // Of six rows two are kept. The four skipped are 1000000, the number with 400 added zeros, the
  // one that reads as 0, and 28 December.
  EXPECT_EQ(p.skippedRows, 4);

  // Each added column takes 7 bytes, so the header ends up with about 1.5 million columns.
  std::string header = "Date,Close";
  while (header.size() < (10u << 20)) header += ",Volume";
  // The data row has two fields against that huge header and is still read: a row needs to reach
  // the date and price columns, not the header's full width.
  const CsvPrices wide = ReadCsvPrices(header + "\n2026-12-18,5\n");
  EXPECT_EQ(Flat(wide.closes.at("")), (Closes{{20261218, 5.0f}}));
  // A date field longer than any date is not readable.
  EXPECT_THROW(ReadCsvPrices("Date,Close\n" + std::string(5000, '1') + ",5\n"), CsvError);
}

// A date such as 03/04/2026 is valid both as 4 March and as 3 April, so the form has to be settled
// from the column as a whole and not row by row.
TEST(CsvPriceFile, DatesThatFitTwoFormsTakeTheOneInDateOrderElseTheUsForm) {
  struct Case {
    const char* what;
    std::string rows;
    DateForm form;
    // The earliest day after sorting, not the day of the first row.
    CalendarDay first;
  };
  // In the second case, day first gives 3, 4 and 5 April and then 1 May, which ascends. The US
  // form gives 4 March, 4 April, 4 May and then 5 January, which does not, so day first wins.
  const Case cases[] = {
      {"in order only as the US form", "03/04/2026,1\n03/05/2026,1\n04/01/2026,1\n",
       DateForm::MonthFirst, 20260304},
      {"in order only as day first", "03/04/2026,1\n04/04/2026,1\n05/04/2026,1\n01/05/2026,1\n",
       DateForm::DayFirst, 20260403},
      {"in order both ways: the US form", "01/02/2026,1\n02/03/2026,1\n", DateForm::MonthFirst,
       20260102},
      {"in order neither way: the US form", "03/04/2026,1\n01/02/2026,1\n02/05/2026,1\n",
       DateForm::MonthFirst, 20260102},
      {"newest first counts as in order", "02/04/2026,1\n01/04/2026,1\n12/03/2026,1\n",
       DateForm::DayFirst, 20260312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CsvPrices p = ReadCsvPrices("Date,Close\n" + c.rows);
    EXPECT_EQ(p.dateForm, c.form);
    // Checks the chosen form through the data as well: 12/03/2026 must come out as 12 March, not 3
    // December.
    EXPECT_EQ(p.closes.at("").front().day, c.first);
  }
}

// Rows of two stocks are interleaved, newest first. Each ticker must get its own list, sorted by
// itself.
TEST(CsvPriceFile, AFileOfManyStocksGivesTheClosesByTicker) {
  const CsvPrices p = ReadCsvPrices(
      "Ticker,Date,Close\n"
      "chps,2026-12-18,10\n"
      "IBM,2026-12-18,150\n"
      "CHPS,2026-12-11,9.5\n"
      "IBM,2026-12-11,149\n");
  EXPECT_TRUE(p.hasTickers);
  // Two keys from the spellings chps, CHPS and IBM: tickers are folded to upper case before
  // grouping, otherwise there would be three.
  ASSERT_EQ(p.closes.size(), 2u);
  EXPECT_EQ(Flat(p.closes.at("CHPS")), (Closes{{20261211, 9.5f}, {20261218, 10.0f}}));
  EXPECT_EQ(Flat(p.closes.at("IBM")), (Closes{{20261211, 149.0f}, {20261218, 150.0f}}));
}

TEST(CsvPriceFile, AFileItCannotReadNamesTheFirstBadLine) {
  struct Case {
    const char* what;
    std::string bytes;
    int line;
  };
  const Case cases[] = {
      {"no date column", "Day of week,Close\nMon,1\n", 1},
      {"no price column", "Date,Open,Volume\n2026-12-18,1,2\n", 1},
      {"a date that is no day", "Date,Close\n2026-12-17,1\n2026-02-30,1\n2026-12-18,1\n", 3},
      {"a date in another form than the rest", "Date,Close\n2026-12-17,1\n12/18/2026,1\n", 3},
      {"a first date in no form", "\n\nDate,Close\nyesterday,1\n", 4},
      {"an unquoted thousands comma splits the row",
       "Date,Close\n2026-12-17,1\n2026-12-18,1,234.50\n", 3},
      {"a row too short", "Date,Open,Close\n2026-12-17,1,2\n2026-12-18,1\n", 3},
      {"a quote not closed", "Date,Close\n2026-12-18,\"1.5\n", 2},
      {"a line end inside quotes counts its line",
       "Note,Date,Close\n\"two\nlines\",2026-12-18,1\nx,2026-13-01,1\n", 4},
      {"no data rows", "Date,Close\n\n", 0},
      {"nothing at all", "", 0},
      {"an empty ticker", "Symbol,Date,Close\nA,2026-12-18,1\n,2026-12-18,1\n", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      ReadCsvPrices(c.bytes);
      // Reached only if the read did not throw. It records a failure without leaving the loop, so
      // the remaining cases still run.
      ADD_FAILURE() << "read";
    } catch (const CsvError& e) {
      EXPECT_EQ(e.line, c.line) << e.what();
    }
  }
}

// The wide layouts, files without a header, event rows and web pages: each
// gives its closes by ticker (a stock's own file its one stock's), or is
// refused with what the imports show.
TEST(CsvPriceFile, ReadsTheOtherLayoutsPeopleHaveAndRefusesWebPages) {
  const testing::FixedToday today("2026-12-20");
  for (const testing::LayoutFixture& f : testing::LayoutFixtures()) {
    SCOPED_TRACE(f.what);
    // A fixture with a refusal text must throw with exactly that message. Its other expectations
    // are not looked at.
    if (!f.refusal.empty()) {
      try {
        ReadCsvPrices(f.bytes);
        ADD_FAILURE() << "read";
      } catch (const CsvError& e) {
        EXPECT_EQ(std::string(e.what()), f.refusal);
      }
      continue;
    }
    const CsvPrices p = ReadCsvPrices(f.bytes);
    EXPECT_EQ(p.hasTickers, f.manyStocks);
    EXPECT_EQ(p.skippedRows, f.skipped);
    EXPECT_EQ(p.eventRows, f.events);
    // Asked for in lower case, and with true as the last argument, so that the same call must find
    // the list both in a file of many stocks and in a stock's own file, which has no tickers.
    const std::vector<DailyClose>* chps = ClosesOf(p, "chps", true);
    // The pointer is dereferenced next, so a null has to end the test here.
    ASSERT_NE(chps, nullptr);
    EXPECT_EQ(Flat(*chps), Flat(testing::kChpsCloses));
    if (f.manyStocks) {
      ASSERT_NE(ClosesOf(p, "IBM", false), nullptr);
      EXPECT_EQ(Flat(*ClosesOf(p, "IBM", false)), Flat(testing::kIbmCloses));
      // A ticker that is not in the file gives null, not an empty list.
      EXPECT_EQ(ClosesOf(p, "ACME", false), nullptr);
    }
  }
}

TEST(CsvPriceFile, TheWideLayoutsInDetail) {
  // A header-less line whose thousands comma outnumbers its tabs.
  const CsvPrices tabs = ReadCsvPrices("2026-12-04\t1,009.50\n2026-12-11\t9.50\n");
  EXPECT_EQ(tabs.separator, '\t');
  EXPECT_EQ(Flat(tabs.closes.at("")), (Closes{{20261204, 1009.5f}, {20261211, 9.5f}}));
  // Day-first dates in the header of a row per stock, decided as a column
  // of dates is: only day first reads 25/11.
  const CsvPrices dayFirst = ReadCsvPrices("Ticker;02/12/2026;25/11/2026\nCHPS;2,5;2\n");
  EXPECT_EQ(dayFirst.dateForm, DateForm::DayFirst);
  // The header runs newest first, so the cell 2 belongs to 25 November and has to move ahead of
  // 2,5 from 2 December.
  EXPECT_EQ(Flat(dayFirst.closes.at("CHPS")), (Closes{{20261125, 2.0f}, {20261202, 2.5f}}));
  // Header dates in two forms: the line of the header.
  try {
    ReadCsvPrices("\nTicker,2026-12-11,12/18/2026\nCHPS,1,2\n");
    ADD_FAILURE() << "read";
  } catch (const CsvError& e) {
    EXPECT_EQ(std::string(e.what()), "date not readable in line 2");
  }
  // A column per ticker: an event row is skipped before its short row is
  // refused; a cell dated ahead of today is skipped; a row too short is
  // refused with its line.
  const testing::FixedToday today("2026-12-20");
  const CsvPrices events =
      ReadCsvPrices("Date,A,B\n2026-12-11,1,2\n2026-12-14,0.50 Dividend\n2026-12-31,3,4\n");
  EXPECT_EQ(Flat(events.closes.at("A")), (Closes{{20261211, 1.0f}}));
  // Only two data rows are left out, yet the count is 3, so with a column per ticker this is not a
  // plain count of rows.
  EXPECT_EQ(events.skippedRows, 3);
  EXPECT_EQ(events.eventRows, 1);
  // As short as the dividend row above, but its one field is a plain price, so the missing cell
  // for B makes the file unreadable instead of being skipped.
  EXPECT_THROW(ReadCsvPrices("Date,A,B\n2026-12-11,1\n"), CsvError);
  // One name of a day bar alone is a ticker's column.
  const CsvPrices low = ReadCsvPrices("Date,LOW,AAPL\n2026-12-11,1,2\n");
  EXPECT_EQ(Flat(low.closes.at("LOW")), (Closes{{20261211, 1.0f}}));
}

// Calls ParseDay directly with the form already given, so nothing here depends on how a file's
// form is chosen.
TEST(CsvPriceFile, EachDateForm) {
  struct Case {
    std::string text;
    DateForm form;
    // Empty when the text is not a day in that form. ParseDay reports this by its result, not by
    // throwing.
    std::optional<CalendarDay> day;
  };
  // The refusals mark the edges: mixed separators, seven digits in the compact form, a three-digit
  // year, a two-letter month, and 29 February in 2026, which is no leap year while 2028 is. A
  // two-digit year may fall in either century: 86 gives 1986 and 26 gives 2026.
  const Case cases[] = {
      {"2026-12-18", DateForm::Iso, 20261218},
      {"2026/1/5", DateForm::Iso, 20260105},
      {"2026-12/18", DateForm::Iso, std::nullopt},
      {"20261218", DateForm::Compact, 20261218},
      {"2026121", DateForm::Compact, std::nullopt},
      {"12/18/2026", DateForm::MonthFirst, 20261218},
      {"12-18-2026", DateForm::MonthFirst, 20261218},
      {"18/12/2026", DateForm::DayFirst, 20261218},
      {"18.12.2026", DateForm::Dotted, 20261218},
      {"18.12.86", DateForm::Dotted, 19861218},
      {"18.12.985", DateForm::Dotted, std::nullopt},
      {"Dec 18, 2026", DateForm::MonthName, 20261218},
      {"18 Dec 2026", DateForm::MonthName, 20261218},
      {"18-Dec-26", DateForm::MonthName, 20261218},
      {"September 1 2026", DateForm::MonthName, 20260901},
      {"Sept 1, 2026", DateForm::MonthName, 20260901},
      {"Feb 29, 2026", DateForm::MonthName, std::nullopt},
      {"Feb 29, 2028", DateForm::MonthName, 20280229},
      {"De 18, 2026", DateForm::MonthName, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseDay(c.text, c.form), c.day) << c.text;
}

}  // namespace
}  // namespace tarvex
