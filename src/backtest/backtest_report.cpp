/*
 * Lays out backtest figures as fixed-width text or CSV, and the tested weeks as a CSV trace.
 * BacktestReport::Add formats a stock's rows at once and passes its figures to the set, so the
 * report keeps strings and sums instead of whole stocks. Write prints those rows in the order they
 * were added and then the set's own. The text form shows the advice table for the set alone and
 * lists the stocks left out; the CSV form has the advice of each stock but no such list.
 */
#include "backtest/backtest_report.h"

#include <cmath>
#include <cstdio>
#include <ostream>

namespace tarvex {

// The form must take exactly one double; a result over 63 characters is cut.
std::string FormatNumber(const char* form, double x) {
  char text[64];
  std::snprintf(text, sizeof text, form, x);
  return text;
}

namespace {

// A fraction with four decimals (0.0310), as the CSV has it.
std::string Fraction(double x) {
  std::string t = FormatNumber("%.4f", x);
  // A tiny loss such as -0.00003 rounds to -0.0000; the sign is dropped so that zero has one
  // spelling.
  return t == "-0.0000" ? "0.0000" : t;
}

// A fraction as a signed percentage: +3.1%, and no decimal from 1000% on.
std::string Percent(double x) {
  const double p = x * 100;
  // From 999.95 on, one decimal would round to 1000.0 and need another character. So 999.9 prints
  // as +999.9% and 1000 as +1000%, both within 7 characters.
  std::string t = FormatNumber(std::fabs(p) >= 999.95 ? "%+.0f%%" : "%+.1f%%", p);
  return t == "-0.0%" ? "+0.0%" : t;
}

// A share as a percentage without decimals: 61%.
std::string Share(double x) { return FormatNumber("%.0f%%", x * 100); }

// Text too long for its column stays whole and pushes the rest of the line right; nothing is cut.
std::string Right(const std::string& text, std::size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// Text that fills the width still gets one space, so it never touches the next column.
std::string Left(const std::string& text, std::size_t width) {
  return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

// A ticker longer than the column has a line of its own above its figures.
std::string TextRow(const BacktestFigures& f) {
  // Without a closed trade the three trade columns show a dash, as a 0 would read like a result.
  // The widths add up to 78 and must match the headings in Write.
  const bool closed = f.closedTrades > 0;
  const bool own = f.ticker.size() > 5;
  return (own ? f.ticker + "\n" : "") + Left(own ? "" : f.ticker, 6) +
         Right(std::to_string(f.weeks), 6) + Right(std::to_string(f.trades), 7) +
         Right(closed ? Share(f.WonShare()) : "-", 5) +
         Right(closed ? Percent(f.MeanTradeReturn()) : "-", 7) +
         Right(closed ? FormatNumber("%.1f", f.MeanTradeWeeks()) : "-", 5) +
         Right(Share(f.InMarketShare()), 5) + Right(Percent(f.totalReturn), 8) +
         Right(Percent(f.yearlyReturn), 7) + Right(Percent(f.maxDrawdown), 7) +
         Right(Percent(f.holdReturn), 8) + Right(Percent(f.holdMaxDrawdown), 7);
}

// The fields follow the header line in Write, so a change to one needs the same change in the
// other. Here a stock without closed trades has 0.0000, not a dash.
std::string CsvRow(const BacktestFigures& f) {
  return CsvField(f.ticker) + "," + IsoDay(f.firstWeek) + "," + IsoDay(f.lastWeek) + "," +
         std::to_string(f.weeks) + "," + std::to_string(f.trades) + "," + Fraction(f.WonShare()) +
         "," + Fraction(f.MeanTradeReturn()) + "," + FormatNumber("%.1f", f.MeanTradeWeeks()) +
         "," + Fraction(f.InMarketShare()) + "," + Fraction(f.totalReturn) + "," +
         Fraction(f.yearlyReturn) + "," + Fraction(f.maxDrawdown) + "," + Fraction(f.holdReturn) +
         "," + Fraction(f.holdMaxDrawdown);
}

std::vector<std::string> AdviceCsvRows(const BacktestFigures& f) {
  std::vector<std::string> rows;
  for (int a = 0; a < kActionRows; ++a) {
    const AheadReturns& r = f.advice[a];
    std::string row = CsvField(f.ticker) + "," + kActionNames[a] + "," + std::to_string(r.count);
    for (int h = 0; h < 3; ++h) {
      // A horizon without samples leaves its three fields empty, which keeps it apart from a true
      // return of 0; the commas still hold the columns in place.
      const bool any = r.Samples(h) > 0;
      row += "," + (any ? Fraction(r.Mean(h)) : "") + "," + (any ? Fraction(r.Median(h)) : "") +
             "," + (any ? Fraction(r.UpShare(h)) : "");
    }
    rows.push_back(row);
  }
  return rows;
}

void WriteAdviceText(std::ostream& out, const BacktestFigures& f) {
  out << "\nThe stocks' returns after each week's advice; ALL WEEKS is the base rate:\n";
  // 19 covers the ACTION and COUNT columns (12 + 7), and the 20 for each horizon covers MEAN,
  // MEDIAN and UP (7 + 8 + 5).
  out << Left("", 19);
  for (int weeks : kAheadWeeks) out << Right(std::to_string(weeks) + " WEEKS AHEAD", 20);
  out << "\n" << Left("ACTION", 12) << Right("COUNT", 7);
  for (std::size_t h = 0; h < kAheadWeeks.size(); ++h) {
    out << Right("MEAN", 7) << Right("MEDIAN", 8) << Right("UP", 5);
  }
  out << "\n";
  for (int a = 0; a < kActionRows; ++a) {
    const AheadReturns& r = f.advice[a];
    out << Left(kActionNames[a], 12) << Right(std::to_string(r.count), 7);
    for (int h = 0; h < 3; ++h) {
      const bool any = r.Samples(h) > 0;
      out << Right(any ? Percent(r.Mean(h)) : "-", 7) << Right(any ? Percent(r.Median(h)) : "-", 8)
          << Right(any ? Share(r.UpShare(h)) : "-", 5);
    }
    out << "\n";
  }
}

}  // namespace

// Quotes a field only if it holds a comma, a quote or a line break, and doubles the quotes inside:
// a"b becomes "a""b".
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + "\"";
}

// Pads month and day with zeros: 20240105 gives 2024-01-05.
std::string IsoDay(CalendarDay day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return text;
}

// The format is settled when the rows are made, since the stock's figures are not kept to format
// again.
void BacktestReport::Add(const StockBacktest& stock) {
  set_.Add(stock);
  if (format_ == ReportFormat::Csv) {
    stockRows_.push_back(CsvRow(stock.figures));
    for (std::string& row : AdviceCsvRows(stock.figures)) adviceRows_.push_back(std::move(row));
  } else {
    stockRows_.push_back(TextRow(stock.figures));
  }
}

// Does not reach the set, so the ALL row covers the tested stocks alone.
void BacktestReport::LeaveOut(const std::string& ticker, const std::string& reason) {
  leftOut_.push_back(ticker + ": " + reason);
}

void BacktestReport::Write(std::ostream& out) const {
  // With no stocks the figures are empty, so the ALL rows below depend on Stocks().
  const BacktestFigures all = set_.Figures();
  if (format_ == ReportFormat::Csv) {
    out << "ticker,first_week,last_week,weeks,trades,won_share,mean_trade_return,mean_trade_weeks,"
           "in_market_share,total_return,yearly_return,max_drawdown,hold_return,hold_max_drawdown\r\n";
    for (const std::string& row : stockRows_) out << row << "\r\n";
    if (set_.Stocks() > 0) out << CsvRow(all) << "\r\n";
    // An empty line parts the two CSV tables, which have different columns.
    out << "\r\n";
    out << "ticker,action,count,mean_4,median_4,up_4,mean_13,median_13,up_13,mean_26,median_26,"
           "up_26\r\n";
    for (const std::string& row : adviceRows_) out << row << "\r\n";
    if (set_.Stocks() > 0) {
      for (const std::string& row : AdviceCsvRows(all)) out << row << "\r\n";
    }
    return;
  }
  out << note_ << "\n";
  if (set_.Stocks() > 0) {
    out << "Tested weeks " << IsoDay(all.firstWeek) << " to " << IsoDay(all.lastWeek)
        << ".\nALL holds an equal stake in each stock, in cash outside its weeks.\n\n";
    // The group headings span 19, 22, 22 and the rest, so THE RULE begins at TOTAL, after WON,
    // MEAN, WKS and HELD.
    out << Left("", 19) << Left("  CLOSED TRADES", 22) << Left("       THE RULE", 22)
        << "  BUY-AND-HOLD\n";
    out << Left("STOCK", 6) << Right("WEEKS", 6) << Right("TRADES", 7) << Right("WON", 5)
        << Right("MEAN", 7) << Right("WKS", 5) << Right("HELD", 5) << Right("TOTAL", 8)
        << Right("YEARLY", 7) << Right("DRAWDN", 7) << Right("TOTAL", 8) << Right("DRAWDN", 7)
        << "\n";
    for (const std::string& row : stockRows_) out << row << "\n";
    out << TextRow(all) << "\n";
    WriteAdviceText(out, all);
  }
  // Stands outside the test for stocks, so a run in which all were left out still says why.
  if (!leftOut_.empty()) {
    out << "\nLeft out:\n";
    for (const std::string& line : leftOut_) out << "  " << line << "\n";
  }
}

// Separate from the rows so that the traces of several stocks can follow one header.
void WriteTraceHeader(std::ostream& out) {
  out << "ticker,date,close,action,mark,projected,position\r\n";
}

void WriteTraceRows(std::ostream& out, const std::string& ticker,
                    const std::vector<TestedWeek>& weeks) {
  // The position is the one chosen by that week's action, which takes effect at the next week's
  // close, so it can differ from what was held on the date shown.
  for (const TestedWeek& w : weeks) {
    out << CsvField(ticker) << "," << IsoDay(w.day) << "," << FormatNumber("%.2f", w.close) << ","
        << CsvField(w.action) << "," << w.mark << "," << FormatNumber("%.3f", w.projected) << ","
        << w.position << "\r\n";
  }
}

}  // namespace tarvex
