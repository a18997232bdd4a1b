// The backtest of the buy/sell advice on a stock's weekly closes, and the
// set of stocks it is run on. No screen and no files: weekly closes in,
// figures out.
//
// At every week with 52 weekly closes up to it the engine gives the week's
// action on the 52 closes ending there, with the carried values, EPS rank
// and timeliness of the stock's previous week. The position follows the
// action at the next week's close (BUY and CONS A BUY hold the stock, SELL
// and CONS A SELL hold cash, HOLD/WAIT keeps what is held); the test
// starts in cash at the first tested week.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "advice/buy_sell_engine.h"
#include "price_files/csv_price_file.h"

namespace tarvex {

// The weekly closes a window of the engine holds.
constexpr int kBacktestWindow = 52;
// The weeks ahead whose returns follow each action.
constexpr std::array<int, 3> kAheadWeeks = {4, 13, 26};
// The five actions, then all weeks (the base rate).
constexpr int kActionRows = 6;
extern const std::array<const char*, kActionRows> kActionNames;

struct BacktestSettings {
  std::optional<CalendarDay> from;  // first tested week on or after it
  std::optional<CalendarDay> to;    // last tested week on or before it
  float epsRank = 70;
  float timeliness = 3;
  double cost = 0;  // a fraction taken from each buy and each sell
};

// One tested week, as the trace shows it.
struct TestedWeek {
  CalendarDay day = 0;
  float close = 0;
  std::string action;
  std::string mark;
  float projected = 0;
  int position = 0;  // held from the next week's close on: 1 the stock, 0 cash
};

// Counts of returns in bins of 0.01%: in one array from -100% (no lower
// return exists) up to the highest bin below +900% seen, in a map outside
// it, so that adding a return costs no search.
class ReturnBins {
 public:
  void Add(long long bin, long long n = 1);
  void Merge(const ReturnBins& other);
  // Each bin with a count, lowest first.
  template <typename Visit>
  bool Each(Visit visit) const {
    for (auto it = outside_.begin(); it != outside_.end() && it->first < kLowest; ++it) {
      if (visit(it->first, it->second)) return true;
    }
    for (std::size_t i = 0; i < dense_.size(); ++i) {
      if (dense_[i] && visit(kLowest + static_cast<long long>(i), dense_[i])) return true;
    }
    for (auto it = outside_.lower_bound(kLowest); it != outside_.end(); ++it) {
      if (visit(it->first, it->second)) return true;
    }
    return false;
  }

 private:
  static constexpr long long kLowest = -10000;
  static constexpr long long kDenseEnd = 90000;
  std::vector<long long> dense_;  // bin kLowest + i
  std::map<long long, long long> outside_;
};

// Returns after an action: over the next 4, 13 and 26 weekly closes (those
// within the tested weeks).
class AheadReturns {
 public:
  // `binned`: the median from bins of 0.01% (a set of many stocks), else
  // from the returns themselves.
  explicit AheadReturns(bool binned = false) : binned_(binned) {}
  void Add(int horizon, double r);
  void Merge(const AheadReturns& other);
  int count = 0;  // how often the action was given
  int Samples(int horizon) const { return samples_[horizon]; }
  double Mean(int horizon) const;
  double Median(int horizon) const;
  double UpShare(int horizon) const;

 private:
  bool binned_;
  std::array<int, 3> samples_{};
  std::array<double, 3> sum_{};
  std::array<int, 3> up_{};
  std::array<std::vector<double>, 3> returns_;
  std::array<ReturnBins, 3> bins_;
};

// The figures of one stock or of the set.
struct BacktestFigures {
  std::string ticker;
  CalendarDay firstWeek = 0;
  CalendarDay lastWeek = 0;
  int weeks = 0;   // tested weeks
  int trades = 0;  // buys, the one still open at the end among them
  int closedTrades = 0;
  int wonTrades = 0;  // closed trades that gained (after costs)
  double sumTradeReturn = 0;
  double sumTradeWeeks = 0;
  int inMarketWeeks = 0;  // weeks (close to close) holding the stock
  int heldWeeks = 0;      // weeks from the first tested close to the last
  double totalReturn = 0;
  double yearlyReturn = 0;
  double maxDrawdown = 0;  // 0 or negative
  double holdReturn = 0;
  double holdMaxDrawdown = 0;
  std::array<AheadReturns, kActionRows> advice;

  double WonShare() const { return closedTrades ? double(wonTrades) / closedTrades : 0; }
  double MeanTradeReturn() const { return closedTrades ? sumTradeReturn / closedTrades : 0; }
  double MeanTradeWeeks() const { return closedTrades ? sumTradeWeeks / closedTrades : 0; }
  double InMarketShare() const { return heldWeeks ? double(inMarketWeeks) / heldWeeks : 0; }
};

// A stock's test: its figures, the rule's and buy-and-hold's value at each
// tested week (1 at the first), and the tested weeks.
struct StockBacktest {
  BacktestFigures figures;
  std::vector<std::pair<CalendarDay, double>> value;
  std::vector<std::pair<CalendarDay, double>> hold;
  std::vector<TestedWeek> weeks;
};

// A stock left out of the set, and why.
struct StockLeftOut {
  std::string ticker;
  std::string reason;
};

// Tests one stock on its weekly closes (oldest first). A stock with fewer
// than two tested weeks (53 weekly closes up to the last) is too short:
// no value, `why` says so; so is a week the engine cannot analyse.
std::optional<StockBacktest> RunStockBacktest(const std::string& ticker,
                                              const std::vector<DailyClose>& weekly,
                                              const BacktestSettings& settings,
                                              const ActionWordTable& words, std::string& why);

// The figures of tested weeks whose actions are known: `weeks[i]` is the
// week `weekly[i]`; their positions are set here from the actions.
StockBacktest AccountWeeks(const std::string& ticker, const std::vector<DailyClose>& weekly,
                           std::vector<TestedWeek> weeks, double cost);

// The set: equally weighted, never rebalanced; each stock its own equal
// stake, held in cash outside its tested weeks. Stocks are added one at a
// time; only their value changes by day and the sums are kept.
class BacktestSet {
 public:
  void Add(const StockBacktest& stock);
  int Stocks() const { return stocks_; }
  BacktestFigures Figures() const;

 private:
  int stocks_ = 0;
  BacktestFigures sums_;
  std::map<CalendarDay, double> valueSteps_;
  std::map<CalendarDay, double> holdSteps_;
};

// The yearly return of a total return over the days between two weeks.
double YearlyReturn(double total, CalendarDay first, CalendarDay last);

}  // namespace tarvex
