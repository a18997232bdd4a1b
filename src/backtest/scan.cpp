/*
 * Turns a stock's weekly closes into one row of advice, ranks such rows and prints them as a table
 * or as CSV. ScanStock gives either a row or a reason, which match the two lists that WriteScan
 * takes. WriteScan prints both lists in the order given, so a ranked table needs SortByStrength
 * first. Nothing is kept between calls.
 */
#include "backtest/scan.h"

#include <algorithm>
#include <cstdio>
#include <ostream>

#include "backtest/backtest.h"
#include "backtest/backtest_report.h"
#include "base/failure.h"

namespace tarvex {

namespace {

std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// A text that fills its width still gets one blank, so that it cannot run into the next column: a
// ticker of nine characters takes ten places and shifts the rest of its row by one.
std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

}  // namespace

std::optional<ScanRow> ScanStock(const std::string& ticker, const std::vector<DailyClose>& weekly,
                                 const ActionWordTable& words, std::string& why) {
  if (weekly.size() < static_cast<std::size_t>(kBacktestWindow)) {
    why = "too short: " + std::to_string(weekly.size()) + " weekly closes (52 are needed)";
    return std::nullopt;
  }
  std::vector<float> window;
  // The size check above keeps this subtraction from wrapping below zero. The closes must come
  // oldest first: with 60 of them the window is 8 to 59, and back() is taken as the latest week.
  for (std::size_t i = weekly.size() - kBacktestWindow; i < weekly.size(); ++i) {
    window.push_back(weekly[i].close);
  }
  try {
    const StockAdvice a = AdviseStock({window, 70, 3}, {}, words);
    return ScanRow{ticker,      weekly.back().day,       weekly.back().close, a.action,
                   a.meanPrice, a.carried.strengthRatio, a.projectionMark,    a.projectedPrice};
  } catch (const RunFailure& e) {
    // Only a RunFailure becomes a reason; other exceptions pass through to the caller.
    why = std::string("the analysis failed: ") + e.what();
    return std::nullopt;
  }
}

void SortByStrength(std::vector<ScanRow>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const ScanRow& a, const ScanRow& b) {
    if (a.strength != b.strength) return a.strength > b.strength;
    return a.ticker < b.ticker;
  });
}

void WriteScan(std::ostream& out, ReportFormat format, const std::vector<ScanRow>& rows,
               const std::vector<std::pair<std::string, std::string>>& leftOut) {
  if (format == ReportFormat::Csv) {
    out << "ticker,week,close,action,mean,strength,mark,projected\r\n";
    for (const ScanRow& r : rows) {
      out << CsvField(r.ticker) << "," << IsoDay(r.week) << "," << FormatNumber("%.2f", r.close)
          << "," << CsvField(r.action) << "," << FormatNumber("%.2f", r.mean) << ","
          << FormatNumber("%.4f", r.strength) << "," << r.mark << ","
          << FormatNumber("%.3f", r.projected) << "\r\n";
    }
    for (const auto& [ticker, reason] : leftOut) {
      // Seven commas keep the header's eight columns.
      out << CsvField(ticker) << ",,," << CsvField(reason) << ",,,,\r\n";
    }
    return;
  }
  // The widths add up to 78 and must match those of the rows below.
  out << Left("STOCK", 9) << Left("WEEK", 11) << Right("CLOSE", 10) << "  " << Left("ACTION", 12)
      << Right("MEAN", 10) << Right("STRENGTH", 10) << Right("PROJECTION", 14) << "\n";
  for (const ScanRow& r : rows) {
    const std::string projection =
        r.mark == "--" ? "--" : r.mark + " " + FormatNumber("%.3f", r.projected);
    out << Left(r.ticker, 9) << Left(IsoDay(r.week), 11) << Right(FormatNumber("%.2f", r.close), 10)
        << "  " << Left(r.action, 12) << Right(FormatNumber("%.2f", r.mean), 10)
        << Right(FormatNumber("%.4f", r.strength), 10) << Right(projection, 14) << "\n";
  }
  if (!leftOut.empty()) {
    out << "\nLeft out:\n";
    for (const auto& [ticker, reason] : leftOut) out << "  " << ticker << ": " << reason << "\n";
  }
}

}  // namespace tarvex
