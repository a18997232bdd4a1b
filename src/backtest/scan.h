// The scan of a folder: each stock's advice for its latest week, the engine
// on its last 52 weekly closes, as a fresh list's analysis gives it.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "advice/buy_sell_engine.h"
#include "backtest/backtest_report.h"
#include "price_files/csv_price_file.h"

namespace tarvex {

struct ScanRow {
  std::string ticker;
  CalendarDay week = 0;  // the latest week's last trading day
  float close = 0;
  std::string action;
  float mean = 0;
  float strength = 0;  // the strength ratio the engine worked out
  std::string mark;
  float projected = 0;
};

// The advice of a stock's latest week, with EPS rank 70 and timeliness 3
// and nothing carried. No value when it has fewer than 52 weekly closes or
// the analysis fails; `why` says which.
std::optional<ScanRow> ScanStock(const std::string& ticker, const std::vector<DailyClose>& weekly,
                                 const ActionWordTable& words, std::string& why);

// Strongest first; of equal strength, by ticker.
void SortByStrength(std::vector<ScanRow>& rows);

// The rows as a text table, or CSV with the header
// ticker,week,close,action,mean,strength,mark,projected; then the stocks
// left out with their reasons (in CSV as rows with only the ticker and the
// reason in the action column's place: ticker,,,"too short: ...").
void WriteScan(std::ostream& out, ReportFormat format, const std::vector<ScanRow>& rows,
               const std::vector<std::pair<std::string, std::string>>& leftOut);

}  // namespace tarvex
