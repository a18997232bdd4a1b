// tarvex export: a list, its analysis or the indicator readings as CSV.
#include <memory>
#include <sstream>

#include "advice/analysis_csv.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "commands/text_output.h"
#include "store/list_csv.h"

namespace tarvex {

namespace {

struct ExportOptions {
  int list = 1;
  std::string format = "csv";
  bool analysis = false;
  bool indicators = false;
  std::string output;
};

// The whole CSV is built in memory before any of it is written out, so a list that cannot be read
// or is refused leaves no partial output.
int RunExport(const ExportOptions& o, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex export");
  StockList sl;
  ReadListForCommand(sl, ctx.dir, o.list);
  CsvNaming naming = CommandCsvNaming(ctx);
  naming.list = o.list;

  // The readings are exported without this check, so a price out of range does not stand in their
  // way.
  if (!o.indicators) CheckPricesForCommand(sl, o.list, ctx.glyphOf);
  std::ostringstream text;
  if (o.indicators) {
    WriteIndicatorCsv(sl, text);
  } else if (o.analysis) {
    WriteAnalysisCsv(sl, naming, text);
  } else if (o.format == "wide") {
    WriteWideCsv(sl, naming, text);
  } else {
    WriteListCsv(sl, naming, text);
  }
  WriteCommandOutput(ctx, o.output, text.str());
  return 0;
}

}  // namespace

void AddExportCommand(CLI::App& app, CommandRun& chosen) {
  // Shared because the parser writes into these fields and the stored function reads them, both
  // after this function has returned.
  auto o = std::make_shared<ExportOptions>();
  CLI::App* sub = app.add_subcommand(
      "export", "Write a list as CSV (or its analysis, or the indicator readings)");
  sub->add_option("--list", o->list, "List 1, 2 or 3 (default 1)")
      ->check(ListNumberCheck())
      ->type_name("N");
  auto* format =
      sub->add_option("--format", o->format,
                      "csv: a row per stock and period; wide: a row per stock, a column per date")
          ->check(ChoiceCheck({"csv", "wide"}, "format", "formats"))
          ->type_name("csv|wide");
  auto* analysis = sub->add_flag("--analysis", o->analysis, "The buy/sell analysis of the list");
  auto* indicators =
      sub->add_flag("--indicators", o->indicators, "The bull/bear readings (kept with list 1)");
  analysis->excludes(indicators);
  // Excluding concerns options actually typed: the default format does no harm beside --analysis,
  // but an explicit --format csv is refused with it.
  format->excludes(analysis)->excludes(indicators);
  sub->add_option("-o,--output", o->output, "Write to FILE instead of standard output")
      ->type_name("FILE");
  sub->callback([o, &chosen] {
    // Runs during the parse, once the options are filled. The ValidationError is a ParseError, so
    // RunCommandLine reports it with the usage hint and status 2, before the data folder is looked
    // at.
    if (o->indicators && o->list != 1) {
      throw CLI::ValidationError("--list: " + std::to_string(o->list) +
                                 " keeps no readings; --indicators exports those of list 1, "
                                 "give --list 1 or leave --list out");
    }
    chosen = [o](const CommandContext& ctx) { return RunExport(*o, ctx); };
  });
}

}  // namespace tarvex
