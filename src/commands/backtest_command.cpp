// tarvex backtest: the buy/sell advice tested week by week on the price
// files of a list's stocks or of a whole folder, or on the archived weeks
// of the stocks, beside buy-and-hold.
#include <memory>
#include <optional>
#include <sstream>

#include "backtest/backtest.h"
#include "backtest/backtest_pdf.h"
#include "backtest/backtest_report.h"
#include "backtest/price_folder.h"
#include "base/failure.h"
#include "commands/archive_refusal.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "commands/progress_line.h"
#include "devices/output_file.h"
#include "price_files/price_file_name.h"
#include "price_files/stock_closes.h"
#include "price_files/weekly_closes.h"
#include "store/list_counts.h"
#include "store/price_archive.h"
#include "store/price_source.h"
#include "store/stock_list.h"
#include "store/typed_date.h"

namespace tarvex {

namespace {

// An empty optional means that the option was not typed. The run then falls back to the data
// folder for prices, and to the list's own values or 70 and 3 for eps and timeliness.
struct BacktestOptions {
  std::optional<int> list;
  std::optional<std::filesystem::path> prices;
  bool archive = false;
  std::optional<std::string> from;
  std::optional<std::string> to;
  std::optional<float> eps;
  std::optional<float> timeliness;
  std::string format = "text";
  double costPercent = 0;
  bool adjusted = false;
  std::optional<std::string> trace;
  std::optional<std::string> pdf;
  // Stays 0 when --jobs is not typed; the option's check admits 1 to 1024.
  unsigned jobs = 0;
};

// Nothing to read: the line and exit status 2.
int NoFolder(const CommandContext& ctx, const std::filesystem::path& folder) {
  ctx.err << "tarvex backtest: no folder " << folder.string() << "\n";
  return 2;
}

// The archived weeks of a stock as the weekly closes a price file of the
// same closes gives.
std::vector<DailyClose> ArchivedCloses(const PriceArchiveReader& archive, const std::string& key) {
  std::vector<DailyClose> closes;
  for (const ArchivedWeek& w : archive.Weeks(key)) closes.push_back({w.day, w.price});
  return closes;
}

// Sets up the report and, if asked for, the trace and the PDF, then feeds them from one of three
// sources: the archive, the list's own price files or a whole folder. Each source goes through
// testOnly and take, which keeps the outputs in step. The status is 0 when nothing was left out, 1
// when something was, and 2 when the folder is missing or no stock was readable.
int RunBacktest(const BacktestOptions& o, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex backtest");
  BacktestSettings settings;
  if (o.from) settings.from = TypedCalendarDay(*o.from);
  if (o.to) settings.to = TypedCalendarDay(*o.to);
  // Percent to fraction: 1.5 becomes 0.015.
  settings.cost = o.costPercent / 100;
  auto sl = std::make_unique<StockList>();
  // Done without --list too, because ActionWords is copied from sl in either case.
  sl->FillConstantTables();
  if (o.list) ReadListForCommand(*sl, ctx.dir, *o.list);
  const ActionWordTable words = sl->ActionWords;

  const std::string note =
      o.list ? "The list's present EPS ranks and timeliness are applied to every past week."
             : "EPS rank " + std::to_string(static_cast<int>(o.eps.value_or(70))) +
                   " and timeliness " + std::to_string(static_cast<int>(o.timeliness.value_or(3))) +
                   " are applied to every week.";
  BacktestReport report(o.format == "csv" ? ReportFormat::Csv : ReportFormat::Text, note);
  // The trace is written as the stocks are tested, put in place at the end.
  std::optional<OutputFile> trace;
  if (o.trace) {
    trace.emplace(*o.trace);
    std::ostringstream header;
    WriteTraceHeader(header);
    trace->Write(header.str());
  }
  // The PDF: a page per stock as it is tested, the text report's tables at
  // the end.
  std::optional<BacktestPdf> pdf;
  std::optional<BacktestReport> pdfTables;
  if (o.pdf) {
    pdf.emplace(*o.pdf);
    // Text whatever --format says, since these tables go to pdf->Finish and not to the console.
    pdfTables.emplace(ReportFormat::Text, note);
  }
  // A stock left out has to reach both reports, or the tables in the PDF would differ from those
  // on the console.
  const auto leaveOut = [&](const std::string& what, const std::string& why) {
    report.LeaveOut(what, why);
    if (pdfTables) pdfTables->LeaveOut(what, why);
  };
  // Counts the stocks that reach take. Those whose closes could not be had go straight to leaveOut
  // and are not counted, so 0 at the end means that no source gave any closes.
  int readable = 0;
  // A stock tested and its trace rows written: the part that may run on a
  // worker thread.
  struct Tested {
    std::string ticker;
    std::optional<StockBacktest> result;
    std::string why;
    std::string traceRows;
  };
  const auto testOnly = [&](const std::string& ticker, const std::vector<DailyClose>& closes,
                            const BacktestSettings& s) {
    // Work is done on this local value, and trace and pdf are only asked whether they are set. The
    // report and the files are written in take, which keeps worker threads away from them.
    Tested t{ticker, std::nullopt, "", ""};
    // Without a result, t.why is the reason that take hands to leaveOut.
    t.result = RunStockBacktest(ticker, WeeklyCloses(closes), s, words, t.why);
    // The rows have to be made here, before the weeks they are made from are dropped below.
    if (t.result && trace) {
      std::ostringstream rows;
      WriteTraceRows(rows, ticker, t.result->weeks);
      t.traceRows = rows.str();
    }
    // The report needs only the figures, the PDF the values as well.
    if (t.result && !pdf) {
      t.result->weeks = {};
      // Emptying the container may keep its memory; this asks for it back, which matters when a
      // large folder yields many results.
      t.result->weeks.shrink_to_fit();
    }
    return t;
  };
  // The tested stock added to the report, in the order of the stocks.
  const auto take = [&](const Tested& t) {
    // Counted before the result is looked at: a stock with closes but no result was still
    // readable, and leads to status 1 instead of 2.
    ++readable;
    if (!t.result) {
      leaveOut(t.ticker, t.why);
      return;
    }
    report.Add(*t.result);
    // pdf and pdfTables are set together, so one test serves for both.
    if (pdf) {
      pdf->AddStock(*t.result);
      pdfTables->Add(*t.result);
    }
    if (trace) trace->Write(t.traceRows);
  };
  const auto test = [&](const std::string& ticker, const std::vector<DailyClose>& closes,
                        const BacktestSettings& s) { take(testOnly(ticker, closes, s)); };

  const std::filesystem::path folder = o.prices.value_or(ctx.dir);
  const CloseColumn close = o.adjusted ? CloseColumn::Adjusted : CloseColumn::Close;
  if (o.archive) {
    // The try covers the loops as well as the opening, so an archive that fails halfway through is
    // refused in the same words.
    try {
      const PriceArchiveReader archive(ctx.dir);
      if (o.list) {
        const int stocks = WholeStockCount(*sl);
        // Stocks are numbered from 1; slot 0 of the list's tables is not read.
        for (int s = 1; s <= stocks; ++s) {
          const std::string name = Utf8Text(sl->StockNames[s], ctx.glyphOf);
          // A name without a ticker gives an empty string here, and the whole name then stands in
          // for it in the report.
          const std::string ticker = TickerOf(sl->StockNames[s]).value_or("");
          const std::vector<DailyClose> closes =
              ArchivedCloses(archive, ArchiveStockKey(sl->StockNames[s]));
          // Skipping the stock before test leaves readable untouched. If this happens to every
          // stock, the run ends with the message about the archive and status 2.
          if (closes.empty()) {
            leaveOut(ticker.empty() ? name : ticker, "no archived weeks");
            continue;
          }
          // A copy for each stock, so that one stock's rank and timeliness cannot carry over to
          // the next.
          BacktestSettings mine = settings;
          mine.epsRank = o.eps.value_or(sl->EpsRank[s]);
          mine.timeliness = o.timeliness.value_or(sl->Timeliness[s]);
          test(ticker.empty() ? name : ticker, closes, mine);
        }
      } else {
        settings.epsRank = o.eps.value_or(70);
        settings.timeliness = o.timeliness.value_or(3);
        for (const ArchivedStock& stock : archive.Stocks()) {
          // The archived stock's own text serves twice: unchanged as the key for its weeks, and as
          // UTF-8 for the label in the report.
          test(Utf8Text(stock.stock, ctx.glyphOf), ArchivedCloses(archive, stock.stock), settings);
        }
      }
    } catch (const ArchiveUnavailable& failure) {
      throw RunFailure(ArchiveRefusal(ctx.dir, failure));
    }
  } else if (o.list) {
    std::error_code ec;
    // Leaves before trace->Commit and pdf->Finish are reached.
    if (!std::filesystem::is_directory(folder, ec)) return NoFolder(ctx, folder);
    const int stocks = WholeStockCount(*sl);
    for (int s = 1; s <= stocks; ++s) {
      const std::string name = Utf8Text(sl->StockNames[s], ctx.glyphOf);
      const std::string ticker = TickerOf(sl->StockNames[s]).value_or("");
      StockCloses own = ReadStockOwnFile(*sl, folder, sl->StockNames[s], close);
      // A non-empty problem means that there are no closes to use, and its text becomes the reason
      // in the report.
      if (!own.problem.empty()) {
        leaveOut(ticker.empty() ? name : ticker, own.problem);
        continue;
      }
      BacktestSettings mine = settings;
      mine.epsRank = o.eps.value_or(sl->EpsRank[s]);
      mine.timeliness = o.timeliness.value_or(sl->Timeliness[s]);
      test(ticker, own.closes, mine);
    }
  } else {
    // Set before the reading starts, because the stock callback below uses settings by reference,
    // possibly from several threads.
    settings.epsRank = o.eps.value_or(70);
    settings.timeliness = o.timeliness.value_or(3);
    FolderReading reading;
    // The work is split in two: the test runs inside this callback, and the function it returns
    // does the output through take. The result is shared so that it lives on until that function
    // is called.
    reading.stock = [&](FolderStock& stock) -> FolderTake {
      auto t = std::make_shared<Tested>(testOnly(stock.ticker, stock.closes, settings));
      return [t, &take] { take(*t); };
    };
    reading.jobs = o.jobs;
    // An unreadable file is listed as left out but does not raise readable, so a folder of nothing
    // but such files ends with status 2.
    reading.unreadable = [&](const std::string& file, const std::string& reason) {
      leaveOut(file, "not read: " + reason);
    };
    reading.progress = ProgressLine(ctx);
    reading.close = close;
    std::error_code ec;
    if (!std::filesystem::is_directory(folder, ec)) return NoFolder(ctx, folder);
    ReadPriceFolder(folder, reading);
  }
  // Reached after the last stock, also when none was readable. An exception on the way skips both
  // this and the PDF's Finish.
  if (trace) trace->Commit();
  if (pdf) {
    std::ostringstream tables;
    // The tables have to be complete before Finish, as they are handed over as one text.
    pdfTables->Write(tables);
    pdf->Finish(tables.str());
  }
  // Written even when nothing was readable, so that the reasons for the stocks left out are seen
  // before the error line.
  report.Write(ctx.out);
  if (readable == 0) {
    if (o.archive) {
      ctx.err << "tarvex backtest: the archive " << ArchivePath(ctx.dir).string()
              << " holds no weeks of "
              << (o.list ? "list " + std::to_string(*o.list) + "'s stocks" : "any stock") << "\n";
    } else {
      ctx.err << "tarvex backtest: no readable price file in " << folder.string() << "\n";
    }
    return 2;
  }
  return report.LeftOut() > 0 ? 1 : 0;
}

}  // namespace

void AddBacktestCommand(CLI::App& app, CommandRun& chosen) {
  // Shared with the callbacks below, which outlive this function.
  auto o = std::make_shared<BacktestOptions>();
  CLI::App* sub = app.add_subcommand(
      "backtest",
      "Test the buy/sell advice week by week on price files or the archive, beside buy-and-hold");
  sub->add_option("--list", o->list,
                  "Test list 1, 2 or 3's stocks with their EPS ranks and timeliness")
      ->check(ListNumberCheck())
      ->type_name("N");
  auto* prices =
      sub->add_option(
             "--prices", o->prices,
             "Folder of the price files (default: the data folder); alone, every file there")
          ->type_name("FOLDER");
  auto* archive = sub->add_flag(
      "--archive", o->archive,
      "Test on the archived weeks (tarvex.db) of the list's stocks; alone, of every stock there");
  // Both options name the source of the closes, so only one of them can hold. The list may be
  // combined with either.
  archive->excludes(prices);
  sub->add_option("--from", o->from, "First week tested (the weeks before warm up)")
      ->check(DateCheck())
      ->type_name("DATE");
  sub->add_option("--to", o->to, "Last week tested")->check(DateCheck())->type_name("DATE");
  sub->add_option("--eps", o->eps, "EPS rank for every stock (default 70, or the list's)")
      ->check(WholeNumberCheck(1, 99, "an EPS rank is a whole number from 1 to 99"))
      ->type_name("R");
  sub->add_option("--timeliness", o->timeliness,
                  "Timeliness for every stock (default 3, or the list's)")
      ->check(WholeNumberCheck(1, 5, "timeliness is a whole number from 1 to 5"))
      ->type_name("T");
  sub->add_option("--format", o->format, "text (default) or csv")
      ->check(ChoiceCheck({"text", "csv"}, "format", "formats"))
      ->type_name("FORMAT");
  sub->add_option("--cost", o->costPercent,
                  "Cost of each buy and each sell, in percent (default 0)")
      ->check(NumberCheck(0, 100, "the cost is 0 to 100 percent"))
      ->type_name("PERCENT");
  // Excluded with --archive because an archived week carries a single price, with no second column
  // to choose.
  sub->add_flag("--adjusted", o->adjusted, "Use the adjusted close where a CSV file has one")
      ->excludes(archive);
  sub->add_option("--trace", o->trace, "Write every tested week as CSV to FILE")->type_name("FILE");
  sub->add_option("-o,--output", o->pdf,
                  "Write the report as PDF: a chart per stock, then the tables")
      ->type_name("FILE.pdf");
  sub->add_option("--jobs", o->jobs,
                  "Worker threads reading the folder's files (default: one per core)")
      ->check(WholeNumberCheck(1, 1024, "the worker threads are 1 to 1024"))
      ->type_name("N");
  // These checks need a file name's ending or two options at once, which the checks on single
  // options do not cover. Made here, they refuse the command before any file is opened.
  sub->callback([o, &chosen] {
    if (o->pdf) {
      std::string ext = std::filesystem::path(*o->pdf).extension().string();
      // The cast is needed because tolower is undefined for negative char values. Lowering the
      // letters lets a name ending in .PDF pass.
      for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      if (ext != ".pdf") {
        throw CLI::ValidationError("--output: " + *o->pdf +
                                   " is no PDF file; the report is written as PDF, give a file "
                                   "ending in .pdf");
      }
    }
    // The dereferences rely on DateCheck having accepted both texts. Equal dates pass, as the test
    // is for a later first day only.
    if (o->from && o->to && *TypedCalendarDay(*o->from) > *TypedCalendarDay(*o->to)) {
      throw CLI::ValidationError("--from: " + *o->from + " is after --to " + *o->to +
                                 "; give a first week on or before the last");
    }
    chosen = [o](const CommandContext& ctx) { return RunBacktest(*o, ctx); };
  });
}

}  // namespace tarvex
