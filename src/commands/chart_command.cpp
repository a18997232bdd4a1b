// tarvex chart: a stock's prices (or every stock's) as a line chart image.
#include <charconv>
#include <memory>
#include <optional>
#include <string>

#include "advice/buy_sell_engine.h"
#include "base/conversions.h"
#include "base/failure.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "reports/stock_chart_image.h"
#include "store/analysis_results.h"
#include "store/list_csv.h"

namespace tarvex {

namespace {

struct ChartOptions {
  int list = 1;
  std::optional<std::string> stock;
  bool all = false;
  std::string output;
};

StockChart ChartOf(const StockList& sl, const AnalysisResults& ar, int list, int slot,
                   const GlyphTable& glyphOf) {
  StockChart c;
  c.title = Utf8Text(sl.StockNames[slot], glyphOf) + "  (list " + std::to_string(list) +
            ", stock " + std::to_string(slot) + ")";
  const int periods = RoundToWhole(sl.PeriodCount);
  for (int p = 1; p <= periods && p <= kMaxPeriods; ++p) {
    const std::string date = IsoDate(sl.PeriodDates[p]);
    c.dates.push_back(date.empty() ? "period " + std::to_string(p) : date);
    c.prices.push_back(sl.PriceTable[slot][p]);
  }
  if (ar.PricedPeriods[slot] != 0) {
    if (ar.ProjectionMark[slot] == "B$") c.buyLevel = ar.ProjectedPrice[slot];
    if (ar.ProjectionMark[slot] == "S$") c.sellLevel = ar.ProjectedPrice[slot];
  }
  return c;
}

// The stock numbered `text` among a list's `stocks`, if there is one.
std::optional<int> StockNumber(const std::string& text, int stocks) {
  int s = 0;
  const char* end = text.data() + text.size();
  const auto [stop, ec] = std::from_chars(text.data(), end, s);
  if (ec != std::errc() || stop != end || s < 1 || s > stocks) return std::nullopt;
  return s;
}

std::string StocksText(int stocks) {
  if (stocks == 0) return "the list holds no stocks";
  if (stocks == 1) return "its one stock is 1";
  if (stocks == 2) return "its stocks are 1 and 2";
  return "its stocks are 1 to " + std::to_string(stocks);
}

int RunChart(const ChartOptions& o, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex chart");
  StockList sl;
  ReadListForCommand(sl, ctx.dir, o.list);
  CheckPricesForCommand(sl, o.list, ctx.glyphOf);
  const int stocks = RoundToWhole(sl.StockCount);
  int stock = 0;
  if (!o.all) {
    const std::optional<int> chosen = StockNumber(*o.stock, stocks);
    if (!chosen) {
      ctx.err << "tarvex: --stock: " << *o.stock << " is no stock of list " << o.list << "; "
              << StocksText(stocks) << "\n";
      return 2;
    }
    stock = *chosen;
  }
  std::string output = o.output.empty() ? (o.all ? "chart.pdf" : "chart.png") : o.output;
  const auto kind = ImageKindOf(output);
  // The analysis runs on a copy: its defaults for EPS rank and timeliness
  // are not the user's.
  StockList analysed = sl;
  AnalysisResults ar;
  std::vector<StockChart> charts;
  for (int s = o.all ? 1 : stock; s <= (o.all ? stocks : stock); ++s) {
    try {
      AnalyseStock(analysed, ar, s);
    } catch (const RunFailure& e) {
      throw RunFailure("list " + std::to_string(o.list) + ", stock " + std::to_string(s) + " (" +
                       Utf8Text(sl.StockNames[s], ctx.glyphOf) +
                       "): the analysis failed: " + e.what());
    }
    charts.push_back(ChartOf(sl, ar, o.list, s, ctx.glyphOf));
  }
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
  stock->excludes(all);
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
    const auto kind = ImageKindOf(output);
    if (!kind) {
      throw CLI::ValidationError("--output: " + output +
                                 " is no image file; give a file ending in .png, .svg or .pdf");
    }
    if (o->all && *kind != ImageKind::Pdf) {
      throw CLI::ValidationError("--output: " + output +
                                 " is no PDF file; --all draws a page per stock, give a file "
                                 "ending in .pdf");
    }
    chosen = [o](const CommandContext& ctx) { return RunChart(*o, ctx); };
  });
}

}  // namespace tarvex
