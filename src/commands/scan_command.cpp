// tarvex scan: every price file's advice for its latest week, strongest
// first.
#include <memory>
#include <set>
#include <sstream>

#include "backtest/price_folder.h"
#include "backtest/scan.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "commands/progress_line.h"
#include "price_files/weekly_closes.h"
#include "store/stock_list.h"

namespace tarvex {

namespace {

struct ScanOptions {
  std::optional<std::filesystem::path> prices;
  std::string actions;
  std::string format = "text";
  // 0 stands for "not given": the check on --jobs refuses a typed 0.
  unsigned jobs = 0;
};

// Compared with the action of a finished ScanRow as well as with the typed words, so the spelling
// here has to match the rows' exactly.
const char* const kActions[] = {"BUY", "CONS A BUY", "HOLD/WAIT", "CONS A SELL", "SELL"};

std::string Upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  // Only spaces at the ends go, inner ones stay: in " BUY " the first letter is at 1 and the last
  // at 3, so 3 - 1 + 1 = 3 characters are kept.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The actions of a comma-separated list, in capitals; an unknown one is
// returned in `unknown`.
std::set<std::string> ActionsOf(const std::string& text, std::string& unknown) {
  std::set<std::string> chosen;
  std::stringstream in(text);
  std::string part;
  // "buy, cons a sell" gives BUY and CONS A SELL. An empty text has no parts and gives an empty
  // set, which RunScan takes as no filter.
  while (std::getline(in, part, ',')) {
    const std::string action = Upper(Trimmed(part));
    bool known = false;
    for (const char* a : kActions) known = known || action == a;
    if (!known) {
      // Reported as typed, before trimming and capitals, so the user recognises it.
      unknown = part;
      return {};
    }
    chosen.insert(action);
  }
  return chosen;
}

// Reads the folder, keeps the rows that pass the action filter, sorts them and writes the report.
// Returns 0 when every file gave its advice, 1 when some were left out, and 2 when the folder is
// missing or nothing in it was readable.
int RunScan(const ScanOptions& o, const CommandContext& ctx) {
  RecoverBeforeReading(ctx, "tarvex scan");
  std::string unknown;
  const std::set<std::string> actions = ActionsOf(o.actions, unknown);
  // This list is never loaded from a file: it exists to have its constant tables filled, from
  // which the action words are copied.
  auto sl = std::make_unique<StockList>();
  sl->FillConstantTables();
  const ActionWordTable words = sl->ActionWords;
  std::vector<ScanRow> rows;
  std::vector<std::pair<std::string, std::string>> leftOut;
  int readable = 0;
  FolderReading reading;
  // The stock's scan on a worker thread; the row kept on this one, in the
  // order of the stocks.
  reading.stock = [&](FolderStock& stock) -> FolderTake {
    // The reason and the row are shared pointers because the returned step runs after this
    // function has ended, and a std::function needs captures it can copy.
    auto why = std::make_shared<std::string>();
    auto row = std::make_shared<std::optional<ScanRow>>(
        ScanStock(stock.ticker, WeeklyCloses(stock.closes), words, *why));
    // Ticker, reason and row travel by value. The counters and vectors are references to RunScan's
    // locals, which outlive the reading; they need no lock because these steps run on one thread.
    return [&, ticker = stock.ticker, why, row] {
      // Counted even when the scan gives no row: the file was read, so a folder of such files is
      // not reported as having no readable price file.
      ++readable;
      if (!*row) {
        leftOut.push_back({ticker, *why});
      } else if (actions.empty() || actions.count((*row)->action)) {
        rows.push_back(std::move(**row));
      }
    };
  };
  reading.jobs = o.jobs;
  reading.unreadable = [&](const std::string& file, const std::string& reason) {
    leftOut.push_back({file, "not read: " + reason});
  };
  reading.progress = ProgressLine(ctx);
  const std::filesystem::path folder = o.prices.value_or(ctx.dir);
  std::error_code ec;
  // Tested before the reading starts, so a mistyped folder ends with its own message and no
  // report; the error_code form keeps the test from throwing.
  if (!std::filesystem::is_directory(folder, ec)) {
    ctx.err << "tarvex scan: no folder " << folder.string() << "\n";
    return 2;
  }
  ReadPriceFolder(folder, reading);
  // Rows arrived in the order of the stocks, so the ranking can only be made once the whole folder
  // is read.
  SortByStrength(rows);
  // Written before the check for readable files, so the files left out and their reasons are shown
  // even when the command then returns 2.
  WriteScan(ctx.out, o.format == "csv" ? ReportFormat::Csv : ReportFormat::Text, rows, leftOut);
  if (readable == 0) {
    ctx.err << "tarvex scan: no readable price file in " << folder.string() << "\n";
    return 2;
  }
  return leftOut.empty() ? 0 : 1;
}

}  // namespace

void AddScanCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<ScanOptions>();
  CLI::App* sub =
      app.add_subcommand("scan", "Every price file's advice for its latest week, strongest first");
  sub->add_option("--prices", o->prices, "Folder of the price files (default: the data folder)")
      ->type_name("FOLDER");
  sub->add_option("--action", o->actions,
                  "Only these actions, separated by commas (BUY,CONS A BUY,HOLD/WAIT,CONS A "
                  "SELL,SELL)")
      ->check(CLI::Validator(
          [](std::string& text) {
            std::string unknown;
            // Run here just for the word it rejects; the text stays as typed and RunScan splits it
            // again.
            ActionsOf(text, unknown);
            if (unknown.empty()) return std::string();
            return unknown +
                   " is no action; the actions are BUY, CONS A BUY, HOLD/WAIT, "
                   "CONS A SELL and SELL (in any case, separated by commas)";
          },
          ""))
      ->type_name("ACTIONS");
  sub->add_option("--format", o->format, "text (default) or csv")
      ->check(ChoiceCheck({"text", "csv"}, "format", "formats"))
      ->type_name("FORMAT");
  sub->add_option("--jobs", o->jobs,
                  "Worker threads reading the folder's files (default: one per core)")
      ->check(WholeNumberCheck(1, 1024, "the worker threads are 1 to 1024"))
      ->type_name("N");
  sub->callback(
      [o, &chosen] { chosen = [o](const CommandContext& ctx) { return RunScan(*o, ctx); }; });
}

}  // namespace tarvex
