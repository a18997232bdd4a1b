// tarvex history: the archived weeks of the stocks as CSV, as export writes
// a list.
#include <algorithm>
#include <memory>
#include <optional>
#include <sstream>

#include "base/conversions.h"
#include "base/failure.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "commands/text_output.h"
#include "price_files/stock_closes.h"
#include "store/archive_csv.h"
#include "store/price_archive.h"
#include "store/stock_list.h"

namespace tarvex {

namespace {

struct HistoryOptions {
  std::optional<int> list;
  std::optional<std::string> stock;
  std::optional<std::string> ticker;
  // The name of the stock --stock numbers in its list, when it is a number.
  std::optional<std::string> stockName;
  std::string stockShown;  // that name in UTF-8, for a refusal
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::string format = "csv";
  std::string output;
};

// Gives a date as the number YYYYMMDD, so 03/15/2024 becomes 20240315 and dates compare as whole
// numbers. An option left out gives `otherwise`.
std::int32_t DayOption(const std::optional<std::string>& text, std::int32_t otherwise) {
  if (!text) return otherwise;
  const std::optional<CalendarDay> day = TypedCalendarDay(*text);
  if (!day) throw RunFailure("the date " + *text + " is not a date (MM/DD/YYYY or YYYY-MM-DD)");
  return *day;
}

// The stocks asked for: all (of the list), or the one named.
std::vector<ArchivedStock> ChosenStocks(const PriceArchiveReader& archive,
                                        const HistoryOptions& o) {
  // A stock given by its number in its list is looked for wherever its
  // weeks were (a stock the sort moved keeps them).
  std::vector<ArchivedStock> stocks = archive.Stocks(o.stockName ? std::nullopt : o.list);
  if (!o.stock && !o.ticker) return stocks;
  // A name as the list holds it gives its key; the key itself is taken too.
  std::vector<std::string> keys;
  // Compared exactly as typed, upper and lower case included.
  if (o.ticker) keys.push_back(*o.ticker);
  if (o.stockName) {
    // Here just the key made from the list's own name is tried; the typed digits are no key.
    keys = {ArchiveStockKey(*o.stockName)};
  } else if (o.stock) {
    keys = {ArchiveStockKey(*o.stock), *o.stock};
  }
  // Keys are the outer loop, so a match on the key made from the name wins over a match on the raw
  // text, whatever the order of the stocks. One stock at most is returned.
  for (const std::string& key : keys) {
    for (const ArchivedStock& s : stocks) {
      if (s.stock == key) return {s};
    }
  }
  const std::string asked = o.ticker ? "ticker " + *o.ticker
                            : o.stockName
                                ? "stock " + *o.stock + " of list " +
                                      std::to_string(o.list.value_or(1)) + " (" + o.stockShown + ")"
                                : "stock " + *o.stock;
  throw RunFailure("the archive holds no weeks of the " + asked +
                   (o.list ? " in list " + std::to_string(*o.list) : ""));
}

// Takes the options by value because it fills in stockName and stockShown itself; the shared copy
// stays as parsed.
int RunHistory(HistoryOptions o, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex history");
  // The test for empty is needed because all_of is true of an empty range. Any text made up of
  // digits alone is taken as a number, so "--stock 12" means slot 12 and not a stock named 12.
  if (o.stock && !o.stock->empty() &&
      std::all_of(o.stock->begin(), o.stock->end(), [](char c) { return c >= '0' && c <= '9'; })) {
    // A number: the stock of that number in the list (1 unless --list).
    const int list = o.list.value_or(1);
    StockList sl;
    ReadListForCommand(sl, ctx.dir, list);
    const int stocks = RoundToWhole(sl.StockCount);
    const std::optional<int> number = StockNumber(*o.stock, stocks);
    // Returns 2 itself, as for a bad option value; a RunFailure would end with status 1. The
    // parser could not make this check, since the number of stocks is known once the list has been
    // read.
    if (!number) {
      ctx.err << "tarvex: --stock: " << *o.stock << " is no stock of list " << list << "; "
              << StockNumbersText(stocks) << "\n";
      return 2;
    }
    // From here on the stock is sought by name, and ChosenStocks drops the --list filter, so a
    // number picks the stock from today's list but finds its weeks wherever they were archived.
    o.stockName = sl.StockNames[*number];
    o.stockShown = Utf8Text(*o.stockName, ctx.glyphOf);
  }
  // The defaults 0 and 99991231 enclose every date written as YYYYMMDD, so a side left out is
  // open. Both dates are converted before the archive is opened.
  const std::int32_t from = DayOption(o.from, 0);
  const std::int32_t to = DayOption(o.to, 99991231);
  std::vector<StockHistory> chosen;
  try {
    const PriceArchiveReader archive(ctx.dir);
    for (ArchivedStock& s : ChosenStocks(archive, o)) {
      // The weeks are fetched while s still holds its key; the next line moves s away, so the two
      // cannot change places.
      std::vector<ArchivedWeek> weeks = archive.Weeks(s.stock, from, to);
      chosen.push_back({std::move(s), std::move(weeks)});
    }
  } catch (const ArchiveUnavailable& failure) {
    // Rethrown as a RunFailure so that RunCommandLine reports it with status 1, with the archive's
    // path and the way to create it added.
    throw RunFailure(ArchivePath(ctx.dir).string() + ": " + failure.what() +
                     " (a list save or tarvex archive --rebuild makes it)");
  }
  const CsvNaming naming = CommandCsvNaming(ctx);
  std::ostringstream text;
  if (o.format == "wide") {
    WriteWideHistoryCsv(chosen, naming, text);
  } else {
    WriteHistoryCsv(chosen, naming, text);
  }
  WriteCommandOutput(ctx, o.output, text.str());
  return 0;
}

}  // namespace

void AddHistoryCommand(CLI::App& app, CommandRun& chosen) {
  // Shared with the stored function, which runs long after this one has returned.
  auto o = std::make_shared<HistoryOptions>();
  CLI::App* sub = app.add_subcommand(
      "history", "Write the archived weeks of the stocks as CSV (beyond the list's 52 periods)");
  sub->add_option("--list", o->list, "Only the stocks now in list 1, 2 or 3 (default: all)")
      ->check(ListNumberCheck())
      ->type_name("N");
  auto* stock = sub->add_option("--stock", o->stock,
                                "Only this stock: its number in the list (--list, default 1), "
                                "or its name as the list holds it, e.g. ChipsTec-CHPS(O)")
                    ->type_name("K|NAME");
  auto* ticker =
      sub->add_option("--ticker", o->ticker, "Only the stock of this ticker")->type_name("TICKER");
  // Because the two cannot both be given, ChosenStocks may fill its keys from one or the other
  // without ranking them.
  stock->excludes(ticker);
  sub->add_option("--from", o->from, "Weeks from this date on (MM/DD/YYYY or YYYY-MM-DD)")
      ->check(DateCheck())
      ->type_name("DATE");
  sub->add_option("--to", o->to, "Weeks up to this date")->check(DateCheck())->type_name("DATE");
  sub->add_option("--format", o->format,
                  "csv: a row per stock and week; wide: a row per stock, a column per date")
      ->check(ChoiceCheck({"csv", "wide"}, "format", "formats"))
      ->type_name("csv|wide");
  sub->add_option("-o,--output", o->output, "Write to FILE instead of standard output")
      ->type_name("FILE");
  // The callback just stores the run. Whether the stock exists is settled in RunHistory, which has
  // the data folder.
  sub->callback(
      [o, &chosen] { chosen = [o](const CommandContext& ctx) { return RunHistory(*o, ctx); }; });
}

}  // namespace tarvex
