#include "price_files/batch_import.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "advice/changed_advice.h"
#include "base/failure.h"
#include "price_files/csv_import.h"
#include "price_files/price_file_name.h"
#include "price_files/stock_closes.h"
#include "price_files/weekly_closes.h"
#include "store/date_window.h"
#include "store/file_identity.h"
#include "store/list_counts.h"
#include "store/list_file.h"
#include "store/list_save.h"
#include "store/place_period.h"
#include "store/typed_date.h"

namespace tarvex {

namespace {

// Where one stock's closes came from, or why it has none.
struct StockSource {
  std::string stock;
  std::string ticker;  // the ticker looked for, "" when the name gives none
  std::string file;    // the file's name, "" when there is none
  std::vector<DailyClose> closes;
  std::string problem;
  std::string skipped;  // what its CSV file's reader passed over, "" when nothing
};

// What one stock got: the day whose close it took and the close, or what
// was missing.
struct StockResult {
  std::optional<CalendarDay> used;
  float price = 0;
  std::string missing;
};

class Refused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

std::string DayText(CalendarDay day) {
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d", day / 10000, day / 100 % 100, day % 100);
  return text;
}

std::string PriceText(float price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", static_cast<double>(price));
  return text;
}

std::string Padded(std::string text, std::size_t width) {
  text.append(text.size() < width ? width - text.size() : 1, ' ');
  return text;
}

// Every stock's closes: from the one file of many stocks, or from each
// stock's own file in the folder.
std::vector<StockSource> FindSources(const StockList& sl, const BatchImportOptions& o,
                                     std::string& sharedSkipped) {
  const int stocks = WholeStockCount(sl);
  std::vector<StockSource> sources(stocks + 1);
  std::optional<CsvPrices> shared;
  std::string sharedName;
  if (o.file) {
    sharedName = o.file->filename().string();
    try {
      shared = ReadCsvPriceFile(*o.file);
    } catch (const CsvError& e) {
      throw Refused(o.file->string() + ": " + e.what());
    } catch (const RunFailure& e) {
      throw Refused(o.file->string() + ": " + e.what());
    }
    if (!shared->hasTickers) throw Refused(o.file->string() + ": no ticker column");
    sharedSkipped = SkippedRowsText(sharedName, shared->skippedRows, shared->eventRows);
  }
  const std::filesystem::path folder = o.prices.value_or(o.listFolder);
  std::error_code ec;
  if (!o.file && !std::filesystem::is_directory(folder, ec)) {
    throw Refused("no folder " + folder.string());
  }
  for (int s = 1; s <= stocks; ++s) {
    StockSource& src = sources[s];
    const std::string& name = sl.StockNames[s];
    src.stock = name;
    const std::optional<std::string> ticker = TickerOf(name);
    if (!ticker) {
      src.problem = NoTickerProblem();
      continue;
    }
    src.ticker = *ticker;
    if (shared) {
      const std::vector<DailyClose>* closes = ClosesOf(*shared, *ticker, false);
      if (!closes) {
        src.problem = "not in " + sharedName;
        continue;
      }
      src.file = sharedName;
      src.closes = *closes;
      continue;
    }
    StockCloses own = ReadStockOwnFile(sl, folder, name);
    src.file = std::move(own.file);
    src.closes = std::move(own.closes);
    src.problem = std::move(own.problem);
    src.skipped = SkippedRowsText(src.file, own.skippedRows, own.eventRows);
  }
  return sources;
}

// The date typed for the new period.
CalendarDay TypedDay(const std::string& text) {
  const std::optional<CalendarDay> day = TypedCalendarDay(text);
  if (!day) throw Refused("the date " + text + " is not a date (MM/DD/YYYY or YYYY-MM-DD)");
  if (!StoredDate(*day)) throw Refused("the date " + text + " lies outside 1986..2085");
  if (DayInFuture(*day)) {
    throw Refused("the date " + DayText(*day) + " is in the future (more than " +
                  std::to_string(kFutureDays) + " days after today, " + DayText(TodayOrder()) +
                  ")");
  }
  return *day;
}

// The latest trading day of the files, which must be in one week for all.
CalendarDay LatestDay(const std::vector<StockSource>& sources) {
  std::optional<CalendarDay> latest;
  for (const StockSource& s : sources) {
    if (!s.closes.empty()) latest = std::max(latest.value_or(0), s.closes.back().day);
  }
  if (!latest) throw Refused("no prices found in the files");
  std::string stale;
  for (const StockSource& s : sources) {
    if (s.closes.empty() || WeekStart(s.closes.back().day) == WeekStart(*latest)) continue;
    stale += "\n  " + s.stock + " (" + s.file + ") ends on " + DayText(s.closes.back().day);
  }
  if (!stale.empty()) {
    throw Refused("the files end in different weeks (the latest on " + DayText(*latest) +
                  "):" + stale + "\n  give the date with --date");
  }
  return *latest;
}

StockResult PriceFor(const StockSource& src, CalendarDay day) {
  StockResult r;
  if (!src.problem.empty()) {
    r.missing = src.problem;
    return r;
  }
  if (const auto close = CloseForPeriod(src.closes, day)) {
    r.used = close->day;
    r.price = close->close;
  } else {
    r.missing = "no close from " + DayText(AddDays(day, -kPeriodReachDays)) + " to " + DayText(day);
  }
  return r;
}

// A line for each stock: its name, its file and what it was missing.
std::string WhatWasMissing(const std::vector<StockSource>& sources,
                           const std::vector<StockResult>& results) {
  std::string text;
  for (std::size_t s = 1; s < results.size(); ++s) {
    text += "\n  " + sources[s].stock;
    if (!sources[s].file.empty()) text += " (" + sources[s].file + ")";
    text += ": " + (results[s].missing.empty() ? sources[s].problem : results[s].missing);
  }
  return text;
}

// The period of `day` with every stock's close for it: a new period after
// the list's last one or, when `day` lies in the week (Monday to Sunday) of
// the last period and not before its date, that period again, dated `day`
// (`updated` is set then); a stock without a close keeps its price there.
std::vector<StockResult> AddPeriod(StockList& sl, const std::vector<StockSource>& sources,
                                   CalendarDay day, bool& updated) {
  const float date = *StoredDate(day);
  const int periods = WholePeriodCount(sl);
  const float last = sl.PeriodDates[periods];
  const CalendarDay lastDay = DateOrder(last);
  updated = WeekStart(day) == WeekStart(lastDay) && !DateBefore(date, last);
  if (!updated && !DateBefore(last, date)) {
    throw Refused("the date " + DayText(day) + " is not after the list's last period, " +
                  DayText(lastDay));
  }
  const int stocks = WholeStockCount(sl);
  std::vector<StockResult> results(stocks + 1);
  for (int s = 1; s <= stocks; ++s) results[s] = PriceFor(sources[s], day);
  // A week of nothing is never saved.
  if (std::none_of(results.begin() + 1, results.end(),
                   [](const StockResult& r) { return r.used.has_value(); })) {
    throw Refused("no stock got a price for " + DayText(day) + ":" +
                  WhatWasMissing(sources, results));
  }
  const int k = updated ? periods : PlaceNewPeriod(sl, date);
  sl.PeriodDates[k] = date;
  for (int s = 1; s <= stocks; ++s) {
    if (results[s].used) {
      sl.PriceTable[s][k] = results[s].price;
    } else if (updated && sl.PriceTable[s][k] != 0) {
      results[s].missing += "; keeps " + PriceText(sl.PriceTable[s][k]);
    } else {
      sl.PriceTable[s][k] = 0;
    }
  }
  return results;
}

// A list without dated periods: the last 52 weeks of all files up to
// `day`, each dated by the latest trading day of its week in any file.
std::vector<StockResult> FillWeeks(StockList& sl, const std::vector<StockSource>& sources,
                                   CalendarDay day) {
  std::vector<CalendarDay> days;
  for (const StockSource& s : sources) {
    for (const DailyClose& c : s.closes) days.push_back(c.day);
  }
  std::sort(days.begin(), days.end());
  const std::vector<CalendarDay> weeks = LastWeekDays(days, kMaxPeriods, day);
  if (weeks.empty()) throw Refused("no prices on or before " + DayText(day));

  const int stocks = WholeStockCount(sl);
  const int count = static_cast<int>(weeks.size());
  std::vector<StockResult> results(stocks + 1);
  bool anyPriced = false;
  for (int p = 1; p < kPeriods; ++p) {
    sl.PeriodDates[p] = p <= count ? *StoredDate(weeks[p - 1]) : 0.0f;
  }
  for (int s = 1; s <= stocks; ++s) {
    const StockSource& src = sources[s];
    StockResult& r = results[s];
    auto& prices = sl.PriceTable[s];
    prices.fill(0);
    int without = 0;
    for (int p = 1; p <= count; ++p) {
      const StockResult week = PriceFor(src, weeks[p - 1]);
      prices[p] = week.price;
      if (!week.used) ++without;
      if (week.used) anyPriced = true;
      if (p == count) {
        r.used = week.used;
        r.price = week.price;
      }
    }
    if (!src.problem.empty()) {
      r.missing = src.problem;
    } else if (without > 0) {
      r.missing =
          std::to_string(without) + " of " + std::to_string(count) + " weeks without a close";
    }
  }
  if (!anyPriced) {
    throw Refused("no stock got a price on or before " + DayText(day) + ":" +
                  WhatWasMissing(sources, results));
  }
  sl.PeriodCount = static_cast<float>(count);
  return results;
}

void PrintTable(std::ostream& out, const StockList& sl, const std::vector<StockSource>& sources,
                const std::vector<StockResult>& results) {
  out << Padded("STOCK", 19) << Padded("TICKER", 9) << Padded("FILE", 16) << Padded("DATE USED", 12)
      << "    PRICE  "
      << "MISSING\n";
  for (std::size_t s = 1; s < results.size(); ++s) {
    const StockResult& r = results[s];
    const std::string price = r.used ? PriceText(r.price) : "0";
    std::string priceColumn(std::max<std::size_t>(price.size(), 9) - price.size(), ' ');
    out << Padded(sl.StockNames[s], 19)
        << Padded(sources[s].ticker.empty() ? "-" : sources[s].ticker, 9)
        << Padded(sources[s].file.empty() ? "-" : sources[s].file, 16)
        << Padded(r.used ? DayText(*r.used) : "-", 12) << priceColumn << price << "  " << r.missing
        << "\n";
  }
}

// A line for each file whose reader passed over rows (no price, dated
// ahead, an event such as a dividend), so that none is passed over unseen.
void PrintSkippedRows(std::ostream& out, const std::vector<StockSource>& sources,
                      const std::string& sharedSkipped) {
  if (!sharedSkipped.empty()) out << sharedSkipped << "\n";
  for (std::size_t s = 1; s < sources.size(); ++s) {
    if (!sources[s].skipped.empty()) out << sources[s].skipped << "\n";
  }
}

std::string TrimmedRight(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

// The lines of the stocks whose action changed from `before` to `after`,
// under a line that says between which periods; or the one line that says
// nothing changed (`changed` false then).
std::string ChangedAdviceText(int list, const StockList& before, const StockList& after,
                              bool updated, bool& changed) {
  const std::vector<AdviceChange> changes = ChangedAdvice(before, after);
  changed = !changes.empty();
  const std::string periods = "in list " + std::to_string(list) + " from the period of " +
                              DayText(DateOrder(before.PeriodDates[WholePeriodCount(before)])) +
                              (updated ? " (before this update)" : "") + " to that of " +
                              DayText(DateOrder(after.PeriodDates[WholePeriodCount(after)]));
  if (!changed) return "No advice changed " + periods + ".\n";
  std::string text = "Advice changed " + periods + ":\n";
  for (const AdviceChange& c : changes) {
    text += TrimmedRight("  " + Padded(after.StockNames[c.slot], 19) + Padded(c.before.action, 12) +
                         "-> " + Padded(c.after.action, 12) + c.after.projection) +
            "\n";
  }
  return text;
}

}  // namespace

int RunBatchImport(const BatchImportOptions& o, std::ostream& out, std::ostream& err,
                   std::string* changedAdvice) {
  StockList sl;
  sl.FillConstantTables();
  const std::string listFile = ListFileName(o.list);
  try {
    if (o.list < 1 || o.list > 3) throw Refused("the list is 1, 2 or 3");
    sl.CurrentList = o.list;
    const FileIdentity seen = IdentityOf(o.listFolder / listFile);
    try {
      ReadListFile(sl, o.listFolder / listFile);
      EmptySlotsAbove(sl);
    } catch (const RunFailure& e) {
      throw Refused(listFile + " cannot be read: " + e.what());
    }
    if (WholeStockCount(sl) == 0) throw Refused(listFile + " holds no stocks");

    std::string sharedSkipped;
    const std::vector<StockSource> sources = FindSources(sl, o, sharedSkipped);
    const CalendarDay day = o.date ? TypedDay(*o.date) : LatestDay(sources);
    const int periods = WholePeriodCount(sl);
    const bool dated = periods >= 1 && IsRealDate(sl.PeriodDates[periods]);
    const float lastDate = sl.PeriodDates[periods];
    // The list as it was, for the advice of its previous week.
    const std::unique_ptr<const StockList> before =
        dated ? std::make_unique<StockList>(sl) : nullptr;
    bool updated = false;
    const std::vector<StockResult> results =
        dated ? AddPeriod(sl, sources, day, updated) : FillWeeks(sl, sources, day);

    try {
      // Saved as the program saves; a file that another program changed
      // while the import ran is not overwritten.
      const PriceChanges batch(PriceSource::kBatch);
      if (const std::optional<std::string> failed =
              SaveLists(o.listFolder, {{o.list, ListFileText(sl), seen, &batch}},
                        [](int) { return false; })) {
        err << "tarvex import: archive not updated: " << *failed << "\n";
      }
    } catch (const RunFailure& e) {
      throw Refused(listFile + " not saved: " + FailureReason(e));
    }

    PrintTable(out, sl, sources, results);
    PrintSkippedRows(out, sources, sharedSkipped);
    const int stocks = WholeStockCount(sl);
    int priced = 0;
    for (int s = 1; s <= stocks; ++s) {
      if (results[s].missing.empty()) ++priced;
    }
    if (updated) {
      out << "List " << o.list << ": the period of " << DayText(DateOrder(lastDate))
          << " (the same week) updated";
      if (!SameDate(lastDate, sl.PeriodDates[periods])) out << " and dated " << DayText(day);
      out << ", ";
    } else if (dated) {
      out << "List " << o.list << ": the period of " << DayText(day) << " added, ";
    } else {
      out << "List " << o.list << ": " << WholePeriodCount(sl) << " weeks up to "
          << DayText(DateOrder(sl.PeriodDates[WholePeriodCount(sl)])) << " filled, ";
    }
    out << priced << " of " << stocks << " stocks complete; saved to " << listFile << "\n";
    if (before) {
      bool changed = false;
      const std::string advice = ChangedAdviceText(o.list, *before, sl, updated, changed);
      out << "\n" << advice;
      if (changed && changedAdvice) *changedAdvice = advice;
    } else {
      out << "\nNo advice to compare in list " << o.list << ": it had no dated period before.\n";
    }
    return priced == stocks ? kImportComplete : kImportIncomplete;
  } catch (const Refused& e) {
    err << "tarvex import: " << e.what() << "; nothing saved\n";
    return kImportRefused;
  } catch (const RunFailure& e) {
    err << "tarvex import: " << e.what() << "; nothing saved\n";
    return kImportRefused;
  }
}

}  // namespace tarvex
