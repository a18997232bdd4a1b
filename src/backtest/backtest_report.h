// The backtest's report: a text table for an 80-column terminal, or CSV
// (RFC 4180) with a row per stock and one for the set, then a row per
// stock and action. Stocks are added one at a time; only their formatted
// rows are kept.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

#include "backtest/backtest.h"

namespace tarvex {

// One number in a printf form ("%.2f", "%+.1f%%"), for the report's columns.
std::string FormatNumber(const char* form, double x);

enum class ReportFormat { Text, Csv };

class BacktestReport {
 public:
  // `eachWeekNote`: the line saying which EPS ranks and timeliness every
  // past week was analysed with.
  BacktestReport(ReportFormat format, std::string eachWeekNote)
      : format_(format), note_(std::move(eachWeekNote)) {}
  void Add(const StockBacktest& stock);
  void LeaveOut(const std::string& ticker, const std::string& reason);
  int Tested() const { return set_.Stocks(); }
  int LeftOut() const { return static_cast<int>(leftOut_.size()); }
  void Write(std::ostream& out) const;

 private:
  ReportFormat format_;
  std::string note_;
  BacktestSet set_;
  std::vector<std::string> stockRows_;
  std::vector<std::string> adviceRows_;
  std::vector<std::string> leftOut_;
};

// The trace: its header line, and a stock's tested weeks as rows
// ticker,date,close,action,mark,projected,position.
void WriteTraceHeader(std::ostream& out);
void WriteTraceRows(std::ostream& out, const std::string& ticker,
                    const std::vector<TestedWeek>& weeks);

// A field quoted as RFC 4180 has it when it holds a comma, a quote or a
// line end.
std::string CsvField(const std::string& text);
// A calendar day as YYYY-MM-DD.
std::string IsoDay(CalendarDay day);

}  // namespace tarvex
