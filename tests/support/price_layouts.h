// Small price files in the layouts people have besides a row per day, and
// files the CSV reader refuses, shared by the reader's tests and the runs
// of both imports on them. Every file that reads gives CHPS the closes
// 9.50 on Friday 11 and 10.00 on Friday 18 December 2026; a file of many
// stocks gives IBM 149 and 150 too.
#pragma once

#include <string>
#include <vector>

#include "price_files/csv_price_file.h"

namespace tarvex::testing {

struct LayoutFixture {
  const char* what;
  std::string bytes;
  bool manyStocks;      // CHPS and IBM by ticker; else one stock's file
  int skipped;          // rows (or cells) skipped, events among them
  int events;           // event rows
  std::string refusal;  // what the reader says of the file; empty: it reads
};

inline const std::vector<DailyClose> kChpsCloses = {{20261211, 9.5f}, {20261218, 10.0f}};
inline const std::vector<DailyClose> kIbmCloses = {{20261211, 149.0f}, {20261218, 150.0f}};

inline const std::vector<LayoutFixture>& LayoutFixtures() {
  static const std::vector<LayoutFixture> fixtures = {
      {"a date column and a column per ticker",
       "Date,CHPS,IBM\n2026-12-11,9.5,149\n2026-12-18,10,150\n", true, 0, 0, ""},
      {"a column per ticker: semicolons, decimal commas, a ticker without prices",
       "Datum;chps;IBM;ACME\r\n11.12.2026;9,50;149;\r\n18.12.2026;10,00;150;\r\n", true, 2, 0, ""},
      {"export --format wide: a row per stock, a column per period date",
       "list,slot,name,ticker,2026-12-11,2026-12-18,period 3\r\n"
       "1,1,ChipsTec-CHPS(O),CHPS,9.50,10.00,\r\n"
       "1,2,IBM(N),IBM,149.00,150.00,\r\n"
       "1,3,Big Corp,,1.00,2.00,\r\n",
       true, 1, 0, ""},
      {"a row per stock, US dates newest first",
       "Symbol,12/18/2026,12/11/2026\nCHPS,10,9.5\nIBM,150,149\n", true, 0, 0, ""},
      {"no header: date and close with commas", "2026-12-11,9.5\n2026-12-18,10\n", false, 0, 0, ""},
      {"no header: tabs, US dates, a blank line first, CR LF",
       "\r\n12/11/2026\t9.50\r\n12/18/2026\t10.00\r\n", false, 0, 0, ""},
      {"no header: tabs, day-first dates, decimal commas", "11.12.2026\t9,50\n18.12.2026\t10,00\n",
       false, 0, 0, ""},
      {"quote history with a dividend and a split",
       "Date\tOpen\tHigh\tLow\tClose*\tAdj Close**\tVolume\n"
       "Dec 18, 2026\t10.10\t10.20\t9.90\t10.00\t10.00\t1,000\n"
       "Dec 16, 2026\t0.22 Dividend\n"
       "Dec 11, 2026\t9.40\t9.60\t9.30\t9.50\t9.28\t1,200\n"
       "Dec 09, 2026\t2:1 Stock Split\n",
       false, 2, 2, ""},
      {"a web page after a byte-order mark and blank lines",
       "\xEF\xBB\xBF\r\n  \r\n<!DOCTYPE html>\n<html><head><title>Sign in</title></head></html>\n",
       false, 0, 0, "not a CSV file: the file is a web page"},
      {"a web page without a doctype", "<HTML lang=\"en\">\n<body>Date,Close</body>\n", false, 0, 0,
       "not a CSV file: the file is a web page"},
      {"no header: more than a date and a close", "2026-12-11,9.4,9.6,9.5\n", false, 0, 0,
       "no header row in line 1"},
      {"no header: a later row longer", "2026-12-11,9.5\n2026-12-18,10,3\n", false, 0, 0,
       "more fields than a date and a close in line 2"},
      {"day bars without a close are no column per ticker",
       "Date,Open,High,Volume\n2026-12-18,1,2,3\n", false, 0, 0, "no price column in line 1"},
      {"a row per stock without a column headed by a date", "Ticker,Name\nCHPS,ChipsTec\n", false,
       0, 0, "no date column in line 1"},
  };
  return fixtures;
}

}  // namespace tarvex::testing
