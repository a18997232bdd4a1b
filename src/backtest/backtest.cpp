/*
 * Replays a stock's weekly closes through the advice engine and turns the actions into figures.
 * RunStockBacktest slides a 52-close window forward, passing one week's carried values, EPS rank
 * and timeliness on to the next, and hands the tested weeks to AccountWeeks, which sets the
 * positions, trades them one close later beside buy-and-hold and gathers the returns that followed
 * the actions. BacktestSet adds finished stocks as sums and as changes of value by day, from which
 * Figures rebuilds the equal-stake curve without keeping the stocks.
 */
#include "backtest/backtest.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "base/failure.h"

namespace tarvex {

// The index here is the row in BacktestFigures::advice, and ActionRow compares these texts with
// the engine's action exactly, so order and spelling both matter. ALL WEEKS has to stay last,
// where kAllWeeksRow points.
const std::array<const char*, kActionRows> kActionNames = {
    "BUY", "CONS A BUY", "HOLD/WAIT", "CONS A SELL", "SELL", "ALL WEEKS"};

namespace {

constexpr int kAllWeeksRow = kActionRows - 1;

// Gives -1 for a word that is none of the five actions; such a week then counts under ALL WEEKS
// alone.
int ActionRow(const std::string& action) {
  for (int i = 0; i < kAllWeeksRow; ++i) {
    if (action == kActionNames[i]) return i;
  }
  return -1;
}

// Splits the yyyymmdd number, 20240315 into 2024, 3 and 15, and makes a day count of it, so that
// subtracting two gives true days across months and leap years.
std::chrono::sys_days AsDays(CalendarDay day) {
  return std::chrono::sys_days{std::chrono::year(day / 10000) /
                               std::chrono::month(static_cast<unsigned>(day / 100 % 100)) /
                               std::chrono::day(static_cast<unsigned>(day % 100))};
}

// The largest fall from a peak of a value series: 0 or negative.
template <typename Values>
double MaxDrawdown(const Values& values) {
  // Starting the peak at 0 needs the test below before dividing. The values 1, 1.2, 0.9, 1.1 give
  // 0.9 / 1.2 - 1 = -0.25.
  double peak = 0;
  double worst = 0;
  for (const auto& [day, v] : values) {
    peak = std::max(peak, v);
    if (peak > 0) worst = std::min(worst, v / peak - 1);
  }
  return worst;
}

std::string IsoWeek(CalendarDay day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return text;
}

// A return's bin of 0.01%.
long long BinOf(double r) { return static_cast<long long>(std::floor(r * 10000)); }

}  // namespace

// Compound rate: 0.4641 over 1461 days, exactly 4 years, gives 1.4641^(1/4) - 1 = 0.10. Without
// elapsed days it is 0, and a loss of everything is -1, since the power is not usable for a base
// below 0.
double YearlyReturn(double total, CalendarDay first, CalendarDay last) {
  const double years = (AsDays(last) - AsDays(first)).count() / 365.25;
  if (years <= 0) return 0;
  if (1 + total <= 0) return -1;
  return std::pow(1 + total, 1 / years) - 1;
}

void ReturnBins::Add(long long bin, long long n) {
  // A return of 0.03125 is bin 312 and lands at index 312 + 10000 = 10312.
  if (bin < kLowest || bin >= kDenseEnd) {
    outside_[bin] += n;
    return;
  }
  const auto i = static_cast<std::size_t>(bin - kLowest);
  // Grows by at least half, so slowly rising bins do not resize at each step: from 10000 entries,
  // index 10312 makes 15000. The new entries are 0, which Each skips.
  if (i >= dense_.size()) dense_.resize(std::max(i + 1, dense_.size() * 3 / 2));
  dense_[i] += n;
}

// Both arrays begin at kLowest, so equal indexes are equal bins and the counts add directly.
void ReturnBins::Merge(const ReturnBins& other) {
  if (other.dense_.size() > dense_.size()) dense_.resize(other.dense_.size());
  for (std::size_t i = 0; i < other.dense_.size(); ++i) dense_[i] += other.dense_[i];
  for (const auto& [bin, n] : other.outside_) outside_[bin] += n;
}

// The horizon is an index into kAheadWeeks (0 to 2), not a number of weeks. A return of exactly 0
// does not count as up.
void AheadReturns::Add(int horizon, double r) {
  ++samples_[horizon];
  sum_[horizon] += r;
  if (r > 0) ++up_[horizon];
  if (binned_) {
    bins_[horizon].Add(BinOf(r));
  } else {
    returns_[horizon].push_back(r);
  }
}

void AheadReturns::Merge(const AheadReturns& other) {
  count += other.count;
  for (int h = 0; h < 3; ++h) {
    samples_[h] += other.samples_[h];
    sum_[h] += other.sum_[h];
    up_[h] += other.up_[h];
    // Returns kept singly by the other side are binned here when this side is binned, which is how
    // a stock's figures enter the set.
    for (double r : other.returns_[h]) {
      if (binned_) {
        bins_[h].Add(BinOf(r));
      } else {
        returns_[h].push_back(r);
      }
    }
    bins_[h].Merge(other.bins_[h]);
  }
}

double AheadReturns::Mean(int h) const { return samples_[h] ? sum_[h] / samples_[h] : 0; }

double AheadReturns::UpShare(int h) const { return samples_[h] ? double(up_[h]) / samples_[h] : 0; }

double AheadReturns::Median(int h) const {
  const long long n = samples_[h];
  if (n == 0) return 0;
  if (!binned_) {
    // Sorts a copy, as the method is const; an even count averages the two middle returns.
    std::vector<double> sorted = returns_[h];
    std::sort(sorted.begin(), sorted.end());
    return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
  }
  // The bins' middles at the (0-based) ranks (n-1)/2 and n/2.
  const auto middleAt = [this, h](long long rank) {
    long long seen = 0;
    double middle = 0;
    // Stops at the first bin whose running count passes the rank. With two returns in bin 100 and
    // two in bin 300, ranks 1 and 2 give 0.01005 and 0.03005, so the median is 0.02005. For an odd
    // count both ranks are the same.
    bins_[h].Each([&](long long bin, long long count) {
      seen += count;
      if (seen <= rank) return false;
      middle = (bin + 0.5) / 10000;
      return true;
    });
    return middle;
  };
  return (middleAt((n - 1) / 2) + middleAt(n / 2)) / 2;
}

std::optional<StockBacktest> RunStockBacktest(const std::string& ticker,
                                              const std::vector<DailyClose>& weekly,
                                              const BacktestSettings& settings,
                                              const ActionWordTable& words, std::string& why) {
  const int n = static_cast<int>(weekly.size());
  // The tested weeks t0..t1: 52 closes up to each, within --from and --to.
  int t0 = kBacktestWindow - 1;
  while (t0 < n && settings.from && weekly[t0].day < *settings.from) ++t0;
  int t1 = n - 1;
  while (t1 >= 0 && settings.to && weekly[t1].day > *settings.to) --t1;
  // With no date limits 60 closes give t0 = 51 and t1 = 59, nine tested weeks; 53 closes give just
  // the two required. Limits that leave nothing make the difference negative, hence the max with
  // 0.
  if (t1 - t0 + 1 < 2) {
    why = "too short: " + std::to_string(std::max(0, t1 - t0 + 1)) +
          " tested weeks (53 weekly closes up to the last are needed)";
    return std::nullopt;
  }

  std::vector<TestedWeek> weeks;
  std::vector<float> window(kBacktestWindow);
  CarriedValues carried;
  float epsRank = settings.epsRank;
  float timeliness = settings.timeliness;
  // The weeks before t0 run the engine too: their carried values, EPS rank
  // and timeliness are what the first tested week starts from.
  for (int t = kBacktestWindow - 1; t <= t1; ++t) {
    // The window ends at week t itself: t = 51 takes closes 0 to 51, so no later close reaches the
    // engine.
    for (int i = 0; i < kBacktestWindow; ++i) window[i] = weekly[t - kBacktestWindow + 1 + i].close;
    StockAdvice advice;
    try {
      advice = AdviseStock({window, epsRank, timeliness}, carried, words);
    } catch (const RunFailure& e) {
      // A failure in a week before t0 also drops the stock, because the tested weeks would lack
      // their starting values.
      why = "the analysis failed at the week of " + IsoWeek(weekly[t].day) + ": " + e.what();
      return std::nullopt;
    }
    carried = advice.carried;
    epsRank = advice.epsRank;
    timeliness = advice.timeliness;
    if (t < t0) continue;
    weeks.push_back({weekly[t].day, weekly[t].close, advice.action, advice.projectionMark,
                     advice.projectedPrice, 0});
  }
  // Cut to the same t0..t1 as the recorded weeks, so that index i means the same week in both, as
  // AccountWeeks requires.
  const std::vector<DailyClose> tested(weekly.begin() + t0, weekly.begin() + t1 + 1);
  return AccountWeeks(ticker, tested, std::move(weeks), settings.cost);
}

// Needs at least one close and as many weeks as closes.
StockBacktest AccountWeeks(const std::string& ticker, const std::vector<DailyClose>& weekly,
                           std::vector<TestedWeek> weeks, double cost) {
  StockBacktest result;
  BacktestFigures& f = result.figures;
  const int last = static_cast<int>(weekly.size()) - 1;
  f.ticker = ticker;
  f.firstWeek = weekly.front().day;
  f.lastWeek = weekly.back().day;
  f.weeks = last + 1;
  f.heldWeeks = last;
  // What is held from the next week's close on, once each week's action
  // is acted on there; the test starts in cash.
  int position = 0;
  // Any other word, HOLD/WAIT included, keeps the position: BUY, HOLD/WAIT, SELL give 1, 1, 0.
  for (TestedWeek& w : weeks) {
    if (w.action == "BUY" || w.action == "CONS A BUY") position = 1;
    if (w.action == "SELL" || w.action == "CONS A SELL") position = 0;
    w.position = position;
  }
  result.weeks = std::move(weeks);
  const std::vector<TestedWeek>& tested = result.weeks;

  // Over the week ending at close k the rule holds what week k-2's action
  // chose (cash before that); week k-1's choice is traded at close k.
  const double keep = 1 - cost;
  double value = 1;
  double hold = keep;  // buy-and-hold pays for its one buy
  result.value.push_back({f.firstWeek, value});
  result.hold.push_back({f.firstWeek, hold});
  int entry = -1;
  // Closes 100, 110, 121 with BUY, SELL, HOLD/WAIT and cost 0.01: at k = 1 the buy leaves 0.99; at
  // k = 2 the held week makes it 1.089 and the sale 1.07811. The last week's action is never
  // traded, having no later close.
  for (int k = 1; k <= last; ++k) {
    const int held = k >= 2 ? tested[k - 2].position : 0;
    const double move = weekly[k].close / static_cast<double>(weekly[k - 1].close);
    if (held) {
      // The week's move comes before any trade at close k, since it belongs to the position held
      // until then.
      value *= move;
      ++f.inMarketWeeks;
    }
    hold *= move;
    const int next = tested[k - 1].position;
    if (next != held) {
      value *= keep;
      if (next) {
        entry = k;
        ++f.trades;
      } else if (entry >= 0) {
        // Pays the cost on both sides: 1.1 * 0.99 * 0.99 - 1 = 0.07811 in the trace above.
        const double r =
            weekly[k].close / static_cast<double>(weekly[entry].close) * keep * keep - 1;
        ++f.closedTrades;
        if (r > 0) ++f.wonTrades;
        f.sumTradeReturn += r;
        f.sumTradeWeeks += k - entry;
        entry = -1;
      }
    }
    result.value.push_back({weekly[k].day, value});
    result.hold.push_back({weekly[k].day, hold});
  }
  f.totalReturn = value - 1;
  f.yearlyReturn = YearlyReturn(f.totalReturn, f.firstWeek, f.lastWeek);
  f.maxDrawdown = MaxDrawdown(result.value);
  f.holdReturn = hold - 1;
  f.holdMaxDrawdown = MaxDrawdown(result.hold);

  // The advice: the stock's returns over the weeks after each action.
  for (int t = 0; t <= last; ++t) {
    const int row = ActionRow(tested[t].action);
    for (int r : {row, kAllWeeksRow}) {
      if (r >= 0) ++f.advice[r].count;
    }
    for (int h = 0; h < 3; ++h) {
      // A horizon ending after the last tested week is skipped, so an action's samples can be
      // fewer than its count: with last = 10, week 6 has a 4-week return and week 7 has none.
      if (t + kAheadWeeks[h] > last) continue;
      const double ret =
          weekly[t + kAheadWeeks[h]].close / static_cast<double>(weekly[t].close) - 1;
      if (row >= 0) f.advice[row].Add(h, ret);
      f.advice[kAllWeeksRow].Add(h, ret);
    }
  }
  return result;
}

void BacktestSet::Add(const StockBacktest& stock) {
  const BacktestFigures& f = stock.figures;
  if (stocks_ == 0) {
    sums_.ticker = "ALL";
    // Must come before the first Merge, so that the set counts returns in bins instead of storing
    // them all.
    for (AheadReturns& a : sums_.advice) a = AheadReturns(true);
    sums_.firstWeek = f.firstWeek;
    sums_.lastWeek = f.lastWeek;
  }
  ++stocks_;
  sums_.firstWeek = std::min(sums_.firstWeek, f.firstWeek);
  sums_.lastWeek = std::max(sums_.lastWeek, f.lastWeek);
  sums_.trades += f.trades;
  sums_.closedTrades += f.closedTrades;
  sums_.wonTrades += f.wonTrades;
  sums_.sumTradeReturn += f.sumTradeReturn;
  sums_.sumTradeWeeks += f.sumTradeWeeks;
  sums_.inMarketWeeks += f.inMarketWeeks;
  sums_.heldWeeks += f.heldWeeks;
  for (int r = 0; r < kActionRows; ++r) sums_.advice[r].Merge(f.advice[r]);
  // The stake's value changes, by day; it is 1 before its first week.
  const auto addSteps = [](std::map<CalendarDay, double>& steps,
                           const std::vector<std::pair<CalendarDay, double>>& values) {
    double last = 1;
    for (const auto& [day, v] : values) {
      // Values 1, 1.1, 1.05 become steps 0, +0.1, -0.05. A step of 0 still creates its day, which
      // Figures relies on to count the weeks.
      steps[day] += v - last;
      last = v;
    }
  };
  addSteps(valueSteps_, stock.value);
  addSteps(holdSteps_, stock.hold);
}

BacktestFigures BacktestSet::Figures() const {
  BacktestFigures f = sums_;
  if (stocks_ == 0) return f;
  f.weeks = static_cast<int>(valueSteps_.size());
  const auto series = [this](const std::map<CalendarDay, double>& steps) {
    std::vector<std::pair<CalendarDay, double>> values;
    double sum = 0;
    for (const auto& [day, step] : steps) {
      sum += step;
      // Adding the steps in day order keeps a stock at 1 before its first week and at its last
      // value after its end. Two stocks at 1.1 and 0.95 give 1 + 0.05 / 2 = 1.025.
      values.push_back({day, 1 + sum / stocks_});
    }
    return values;
  };
  const auto value = series(valueSteps_);
  const auto hold = series(holdSteps_);
  f.totalReturn = value.back().second - 1;
  f.yearlyReturn = YearlyReturn(f.totalReturn, f.firstWeek, f.lastWeek);
  f.maxDrawdown = MaxDrawdown(value);
  f.holdReturn = hold.back().second - 1;
  f.holdMaxDrawdown = MaxDrawdown(hold);
  return f;
}

}  // namespace tarvex
