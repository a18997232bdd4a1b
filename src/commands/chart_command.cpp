// tarvex chart: a stock's prices (or every stock's) as a line chart image;
// with --history, all its archived weeks.
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "advice/buy_sell_engine.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "commands/archive_refusal.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "reports/stock_chart_image.h"
#include "store/analysis_results.h"
#include "store/archive_dates.h"
#include "store/list_csv.h"
#include "store/price_archive.h"
#include "store/price_source.h"

namespace tarvex {

namespace {

struct ChartOptions {
  int list = 1;
  std::optional<std::string> stock;
  bool all = false;
  bool history = false;
  std::string output;
};

// The chart of a stock of the list over its periods, or, given `weeks`,
// over its archived weeks; the levels are the list's.
StockChart ChartOf(const StockList& sl, const AnalysisResults& ar, int list, int slot,
                   const GlyphTable& glyphOf, const std::vector<ArchivedWeek>* weeks = nullptr) {
  // The points come from the archived weeks or the list's periods, the levels in either case from
  // the analysis, so AnalyseStock must have run for this slot before.
  StockChart c;
  c.title = Utf8Text(sl.StockNames[slot], glyphOf) + "  (list " + std::to_string(list) +
            ", stock " + std::to_string(slot) +
            (weeks ? ", " + std::to_string(weeks->size()) + " archived weeks" : "") + ")";
  if (weeks) {
    for (const ArchivedWeek& w : *weeks) {
      // days is filled for archived weeks only; a chart over periods has just its date texts.
      c.days.push_back(w.day);
      c.dates.push_back(ArchiveDay(w.day));
      c.prices.push_back(w.price);
    }
  } else {
    const int periods = RoundToWhole(sl.PeriodCount);
    // The second bound keeps p within the tables should PeriodCount be larger than kMaxPeriods.
    for (int p = 1; p <= periods && p <= kMaxPeriods; ++p) {
      const std::string date = IsoDate(sl.PeriodDates[p]);
      // A period without a date still gets a label, such as period 7, so dates and prices stay
      // equally long.
      c.dates.push_back(date.empty() ? "period " + std::to_string(p) : date);
      c.prices.push_back(sl.PriceTable[slot][p]);
    }
  }
  // A stock without priced periods gets no level. Otherwise its mark decides, and at most one of
  // the two levels is set.
  if (ar.PricedPeriods[slot] != 0) {
    if (ar.ProjectionMark[slot] == "B$") c.buyLevel = ar.ProjectedPrice[slot];
    if (ar.ProjectionMark[slot] == "S$") c.sellLevel = ar.ProjectedPrice[slot];
  }
  return c;
}

// The archived weeks of the chosen stocks of the list, a vector each.
// Refused when none of them has any, naming the stocks of the list that
// do have some.
std::vector<std::vector<ArchivedWeek>> ArchivedWeeksOf(const StockList& sl, int list, int first,
                                                       int last, bool all,
                                                       const CommandContext& ctx) {
  std::vector<std::vector<ArchivedWeek>> weeks;
  try {
    const PriceArchiveReader archive(ctx.dir);
    bool any = false;
    for (int s = first; s <= last; ++s) {
      // Stocks without weeks are pushed too: the caller finds a stock's weeks at s - first, which
      // a skipped entry would shift.
      weeks.push_back(archive.Weeks(ArchiveStockKey(sl.StockNames[s])));
      any = any || !weeks.back().empty();
    }
    // One stock with weeks is enough, so with --all some of the vectors returned may be empty.
    if (any) return weeks;
    const std::vector<ArchivedStock> archived = archive.Stocks();
    // From here on the refusal is put together. The keys of all archived stocks are gathered once,
    // then each stock of the list is looked up among them to tell which numbers would have worked.
    std::set<std::string> keys;
    for (const ArchivedStock& a : archived) keys.insert(a.stock);
    std::string held;
    const int stocks = RoundToWhole(sl.StockCount);
    for (int s = 1; s <= stocks; ++s) {
      if (keys.count(ArchiveStockKey(sl.StockNames[s])) == 0) continue;
      held += (held.empty() ? "" : ", ") + std::to_string(s);
    }
    const std::string listName = "list " + std::to_string(list);
    std::string refusal = "the archive holds no weeks of ";
    refusal += all ? listName + "'s stocks"
                   : listName + ", stock " + std::to_string(first) + " (" +
                         Utf8Text(sl.StockNames[first], ctx.glyphOf) + ")";
    if (!held.empty()) {
      // The comma chooses the plural: 2, 5 gives stocks and a lone 5 gives stock.
      refusal += "; it holds weeks of " + listName + "'s stock" +
                 (held.find(',') == std::string::npos ? " " : "s ") + held;
    } else if (archived.empty()) {
      refusal += "; it holds no weeks at all";
    } else {
      refusal += "; it holds " + std::to_string(archived.size()) + " stock" +
                 (archived.size() == 1 ? "" : "s") + " of other lists (tarvex history lists them)";
    }
    // Not caught by the handler below, which takes ArchiveUnavailable, so this text reaches the
    // caller as it stands.
    throw RunFailure(refusal);
  } catch (const ArchiveUnavailable& failure) {
    throw RunFailure(ArchiveRefusal(ctx.dir, failure));
  }
}

// Reads the list, settles which stocks are meant, fetches their archived weeks if asked to, then
// analyses each stock and makes its chart. The file is written once, after the last chart, so a
// failed analysis leaves no half-made image. A wrong stock number gives status 2; the other
// refusals are thrown.
int RunChart(const ChartOptions& o, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex chart");
  StockList sl;
  ReadListForCommand(sl, ctx.dir, o.list);
  CheckPricesForCommand(sl, o.list, ctx.glyphOf);
  const int stocks = RoundToWhole(sl.StockCount);
  int stock = 0;
  if (!o.all) {
    // Dereferencing o.stock relies on the parse callback, which lets no command through without
    // --stock or --all.
    const std::optional<int> chosen = StockNumber(*o.stock, stocks);
    if (!chosen) {
      ctx.err << "tarvex: --stock: " << *o.stock << " is no stock of list " << o.list << "; "
              << StockNumbersText(stocks) << "\n";
      return 2;
    }
    stock = *chosen;
  }
  // Must follow the same rule as the callback in AddChartCommand. That one made sure this name has
  // a known kind, and kind is dereferenced below without another test.
  std::string output = o.output.empty() ? (o.all ? "chart.pdf" : "chart.png") : o.output;
  const auto kind = ImageKindOf(output);
  // The analysis runs on a copy: its defaults for EPS rank and timeliness
  // are not the user's.
  StockList analysed = sl;
  AnalysisResults ar;
  std::vector<StockChart> charts;
  // Both bounds are included; a single stock is a range of one.
  const int first = o.all ? 1 : stock;
  const int last = o.all ? stocks : stock;
  std::vector<std::vector<ArchivedWeek>> archived;
  // With --all on an empty list, last is 0 and first is 1. Skipping the archive then leaves the
  // refusal to the clearer message about a list without stocks.
  if (o.history && first <= last) archived = ArchivedWeeksOf(sl, o.list, first, last, o.all, ctx);
  for (int s = first; s <= last; ++s) {
    try {
      AnalyseStock(analysed, ar, s);
    } catch (const RunFailure& e) {
      // The failure's own text does not tell which stock it came from, so the list, number and
      // name are put in front.
      throw RunFailure("list " + std::to_string(o.list) + ", stock " + std::to_string(s) + " (" +
                       Utf8Text(sl.StockNames[s], ctx.glyphOf) +
                       "): the analysis failed: " + e.what());
    }
    // The chart is drawn from sl, the list as read, and takes only the levels from the analysis. A
    // null pointer for the weeks chooses the list's periods.
    charts.push_back(
        ChartOf(sl, ar, o.list, s, ctx.glyphOf, o.history ? &archived[s - first] : nullptr));
  }
  // Happens with --all on an empty list; thrown before the writing, so no file without pages is
  // made.
  if (charts.empty()) throw RunFailure("list " + std::to_string(o.list) + " has no stocks");
  WriteChartImage(charts, output, *kind);
  ctx.out << output << "\n";
  return 0;
}

}  // namespace

void AddChartCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<ChartOptions>();
  CLI::App* sub =
      app.add_subcommand("chart", "Draw a stock's prices as a line chart (PNG, SVG or PDF)");
  sub->add_option("--list", o->list, "List 1, 2 or 3 (default 1)")
      ->check(ListNumberCheck())
      ->type_name("N");
  auto* stock = sub->add_option("--stock", o->stock, "Stock number K in the list")->type_name("K");
  auto* all = sub->add_flag("--all", o->all, "Every stock of the list, a page each (PDF only)");
  // Together with the first test in the callback, this leaves exactly one of --stock and --all.
  stock->excludes(all);
  sub->add_flag("--history", o->history,
                "All the stock's archived weeks (tarvex.db) instead of the list's periods");
  sub->add_option(
         "-o,--output", o->output,
         "Image file; its extension .png, .svg or .pdf chooses the kind (default chart.png, "
         "chart.pdf with --all)")
      ->type_name("FILE");
  sub->callback([o, &chosen] {
    if (!o->all && !o->stock) {
      throw CLI::ValidationError(
          "chart needs --stock K, the number of a stock of the list, or --all");
    }
    const std::string output = o->output.empty() ? (o->all ? "chart.pdf" : "chart.png") : o->output;
    // The default name goes through the same test as a typed one, so the kind is known for both.
    const auto kind = ImageKindOf(output);
    if (!kind) {
      throw CLI::ValidationError("--output: " + output +
                                 " is no image file; give a file ending in .png, .svg or .pdf");
    }
    // Several charts need several pages, so with --all only the PDF kind gets as far as
    // WriteChartImage.
    if (o->all && *kind != ImageKind::Pdf) {
      throw CLI::ValidationError("--output: " + output +
                                 " is no PDF file; --all draws a page per stock, give a file "
                                 "ending in .pdf");
    }
    chosen = [o](const CommandContext& ctx) { return RunChart(*o, ctx); };
  });
}

}  // namespace tarvex
