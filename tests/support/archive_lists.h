// Lists of weekly prices for the archive's tests: week w (1 on) is dated
// seven days after week w-1, from Friday 1/2/1987, and each stock's price
// in it tells the stock and the week. Saved through the store's save, which
// writes the archive after the list.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "store/list_file.h"
#include "store/list_save.h"
#include "store/price_archive.h"
#include "store/stock_list.h"

namespace tarvex::testing {

inline std::chrono::year_month_day WeekDay(int week) {
  using namespace std::chrono;
  return year_month_day{sys_days{1987y / January / 2} + days{7 * (week - 1)}};
}

// The stored date (YYMMDD) and the calendar day (YYYYMMDD) of week `week`.
inline float WeekDate(int week) {
  const auto d = WeekDay(week);
  return static_cast<float>(static_cast<int>(d.year()) % 100 * 10000 +
                            static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
                            static_cast<int>(static_cast<unsigned>(d.day())));
}
inline std::int32_t WeekDayNumber(int week) {
  const auto d = WeekDay(week);
  return static_cast<int>(d.year()) * 10000 +
         static_cast<int>(static_cast<unsigned>(d.month())) * 100 +
         static_cast<int>(static_cast<unsigned>(d.day()));
}

// A price in quarters: stock 1 of week 1 is 10.25.
inline float WeekPrice(int stock, int week) {
  return static_cast<float>(10 * stock) + 0.25f * static_cast<float>(week);
}

inline const std::vector<std::string> kArchiveNames = {"ChipsTec-CHPS(O)", "IBM(N)",
                                                       "Acme Tools-ACME(N)"};

// The stocks `names` with weeks first..last (at most 52) priced.
inline StockList WeeksList(int first, int last,
                           const std::vector<std::string>& names = kArchiveNames) {
  StockList sl;
  sl.FillConstantTables();
  sl.StockCount = static_cast<float>(names.size());
  sl.PeriodCount = static_cast<float>(last - first + 1);
  for (int p = 1; p <= last - first + 1; ++p) sl.PeriodDates[p] = WeekDate(first + p - 1);
  for (std::size_t s = 1; s <= names.size(); ++s) {
    sl.StockNames[s] = names[s - 1];
    for (int p = 1; p <= last - first + 1; ++p) {
      sl.PriceTable[s][p] = WeekPrice(static_cast<int>(s), first + p - 1);
    }
  }
  return sl;
}

// Saves `sl` as list `list` of `dir` as the commands save; returns why the
// archive was not written, if it was not.
inline std::optional<std::string> SaveForArchive(const std::filesystem::path& dir,
                                                 const StockList& sl, int list = 1,
                                                 const PriceChanges* changes = nullptr) {
  StockList copy = sl;
  copy.CurrentList = list;
  return SaveLists(dir, {{list, ListFileText(copy), std::nullopt, changes}},
                   [](int) { return true; });
}

// The archived weeks of a stock, read afresh.
inline std::vector<ArchivedWeek> WeeksOf(const std::filesystem::path& dir,
                                         const std::string& stock) {
  return PriceArchiveReader(dir).Weeks(stock);
}

}  // namespace tarvex::testing
