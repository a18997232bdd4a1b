// Every command's refusal of a value names the value and what is allowed:
// the command line as typed, its exit status and the line on standard
// error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/command_run.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// List n with the stocks named, a period each.
void WriteListOf(Session& s, int n, const std::vector<std::string>& names) {
  // The list is built and saved in a session of its own, and s is handed only the finished file.
  // The tables and the current list of s are therefore left alone, and several lists can be
  // written into one s, one call after the other.
  Session maker;
  StockList& sl = maker.rs->list;
  // This number must agree with the file name put together below: the save goes to the file of the
  // current list, so n = 2 has to be read back as DATA2.LIS.
  sl.CurrentList = n;
  // The count is kept as a float, hence the cast. No names give a count of 0, which is how the
  // tests make a list without stocks.
  sl.StockCount = static_cast<float>(names.size());
  sl.PeriodCount = 1;
  sl.PeriodDates[1] = 261218;
  // The list's tables are filled from index 1 while names starts at 0, so names[0] becomes stock 1
  // and three names become stocks 1 to 3. These are the numbers --stock takes and the refusals
  // quote. The one period is at index 1 too, so each stock gets a single price there.
  for (std::size_t i = 0; i < names.size(); ++i) {
    sl.StockNames[i + 1] = names[i];
    sl.PriceTable[i + 1][1] = 10;
  }
  // WriteList leaves by throwing ToMainMenu even when the save went well, so the throw is the
  // normal way out here. Uncaught, it would end the test before the file is copied. The file must
  // be read after this call, as it is the call that writes it.
  EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
  const std::string file = "DATA" + std::to_string(n) + ".LIS";
  s.WriteFile(file, maker.ReadFile(file));
}

// Text without a line end comes back whole, because find then gives npos and substr takes
// everything up to the end; empty text stays empty.
std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Runs each row of a table as a command line against one folder with three prepared lists, and
// compares exit status, first error line and standard output. The rows share that folder, so they
// rely on a refused command leaving the lists as they were; the check after the loop holds list 1
// to that.
TEST(OptionRefusals, EachNamesTheValueAndWhatIsAllowed) {
  struct Case {
    // The words after the program name. The data folder is not among them: the loop puts -C in
    // front, except for the row that is about -C itself.
    std::vector<std::string> args;
    int status;
    std::string line;  // the first line on standard error
  };
  // The common tail of the refusals of a list number. It is a std::string so that a literal can be
  // joined to it with + in the rows.
  const std::string lists = "; the lists are 1, 2 and 3";
  // The rows on --stock depend on the lists written after the table: three stocks in list 1, none
  // in list 2 and one in list 3. Changing those lists changes the expected lines.
  const Case cases[] = {
      // The commands and the options there are.
      {{"frobnicate"},
       2,
       "tarvex: frobnicate is no command; the commands are import, export, history, print, chart, undo, "
       "backups, restore, archive, backtest, scan and indicators"},
      {{"--frobnicate"},
       2,
       "tarvex: --frobnicate is no option of tarvex; tarvex takes the options --version, "
       "-C/--dir, --no-color and -h/--help"},
      {{"export", "--bogus"},
       2,
       "tarvex: --bogus is no option of tarvex export; tarvex export takes the options --list, "
       "--format, --analysis, --indicators, -o/--output and -h/--help"},
      {{"export", "extra"},
       2,
       "tarvex: extra is not expected; tarvex export takes the options --list, --format, "
       "--analysis, --indicators, -o/--output and -h/--help"},
      {{"print", "a", "b"},
       2,
       "tarvex: b is not expected; tarvex print takes SPOOL and the options --pdf, --all and -h/--help"},
      {{"print", "--spool", "x"},
       2,
       "tarvex: --spool is no option of tarvex print; tarvex print takes SPOOL and the options "
       "--pdf, --all and -h/--help"},
      // Options without their value, or given twice.
      {{"import", "--date"},
       2,
       "tarvex: --date needs a value, DATE: Date of the new period (default: the latest trading "
       "day in the files)"},
      {{"-C"},
       2,
       "tarvex: --dir needs a value, DIR: Data folder: the list files, the printer "
       "spool, price files"},
      {{"export", "--list", "1", "--list", "2"},
       2,
       "tarvex: --list is given 2 times; give it once"},
      {{"chart", "--stock", "1", "--all"},
       2,
       "tarvex: --stock and --all exclude each other; give one of them"},
      {{"export", "--analysis", "--indicators"},
       2,
       "tarvex: --analysis and --indicators exclude each other; give one of them"},
      // List numbers, in every command that takes one.
      {{"import", "--list", "4"}, 2, "tarvex: --list: 4 is no list" + lists},
      {{"export", "--list", "0"}, 2, "tarvex: --list: 0 is no list" + lists},
      {{"chart", "--list", "x", "--stock", "1"}, 2, "tarvex: --list: x is no list" + lists},
      {{"undo", "--list", "9"}, 2, "tarvex: --list: 9 is no list" + lists},
      {{"backups", "--list", "-1"}, 2, "tarvex: --list: -1 is no list" + lists},
      {{"restore", "--list", "1.5", "x.LIS"}, 2, "tarvex: --list: 1.5 is no list" + lists},
      {{"backtest", "--list", "4"}, 2, "tarvex: --list: 4 is no list" + lists},
      {{"export", "--indicators", "--list", "2"},
       2,
       "tarvex: --list: 2 keeps no readings; --indicators exports those of list 1, give --list 1 "
       "or leave --list out"},
      {{"indicators", "--index", "1", "--put-call", "1", "--pe", "1", "--prime", "1", "--discount",
        "1", "--tbill", "1", "--muni", "1", "--list", "x"},
       2,
       "tarvex: --list: x is no list" + lists},
      {{"indicators", "--index", "1", "--put-call", "1", "--pe", "1", "--prime", "1", "--discount",
        "1", "--tbill", "1", "--muni", "1", "--list", "2"},
       2,
       "tarvex: --list: 2 holds no readings; they are kept with list 1"},
      // Stock numbers: those of the list chosen.
      {{"chart", "--stock", "0"},
       2,
       "tarvex: --stock: 0 is no stock of list 1; its stocks are 1 to 3"},
      {{"chart", "--stock", "4"},
       2,
       "tarvex: --stock: 4 is no stock of list 1; its stocks are 1 to 3"},
      {{"chart", "--stock", "abc"},
       2,
       "tarvex: --stock: abc is no stock of list 1; its stocks are 1 to 3"},
      {{"chart", "--list", "2", "--stock", "1"},
       2,
       "tarvex: --stock: 1 is no stock of list 2; the list holds no stocks"},
      {{"chart", "--list", "3", "--stock", "2"},
       2,
       "tarvex: --stock: 2 is no stock of list 3; its one stock is 1"},
      {{"chart"}, 2, "tarvex: chart needs --stock K, the number of a stock of the list, or --all"},
      // File kinds.
      {{"chart", "--stock", "1", "-o", "chart.gif"},
       2,
       "tarvex: --output: chart.gif is no image file; give a file ending in .png, .svg or .pdf"},
      {{"chart", "--all", "-o", "all.png"},
       2,
       "tarvex: --output: all.png is no PDF file; --all draws a page per stock, give a file "
       "ending in .pdf"},
      {{"backtest", "-o", "report.txt"},
       2,
       "tarvex: --output: report.txt is no PDF file; the report is written as PDF, give a file "
       "ending in .pdf"},
      // Formats and actions.
      {{"export", "--format", "xml"},
       2,
       "tarvex: --format: xml is no format; the formats are csv and wide"},
      {{"backtest", "--format", "CSV"},
       2,
       "tarvex: --format: CSV is no format; the formats are text and csv"},
      {{"scan", "--format", "wide"},
       2,
       "tarvex: --format: wide is no format; the formats are text and csv"},
      {{"scan", "--action", "buy,STRONG BUY"},
       2,
       "tarvex: --action: STRONG BUY is no action; the actions are BUY, CONS A BUY, HOLD/WAIT, "
       "CONS A SELL and SELL (in any case, separated by commas)"},
      // Dates.
      {{"history", "--list", "4"}, 2, "tarvex: --list: 4 is no list" + lists},
      {{"history", "--format", "xml"},
       2,
       "tarvex: --format: xml is no format; the formats are csv and wide"},
      {{"history", "--to", "12/32/2026"},
       2,
       "tarvex: --to: 12/32/2026 is not a date; give MM/DD/YYYY or YYYY-MM-DD"},
      {{"backtest", "--from", "13/45/2026"},
       2,
       "tarvex: --from: 13/45/2026 is not a date; give MM/DD/YYYY or YYYY-MM-DD"},
      {{"backtest", "--to", "tomorrow"},
       2,
       "tarvex: --to: tomorrow is not a date; give MM/DD/YYYY or YYYY-MM-DD"},
      {{"backtest", "--from", "2026-12-01", "--to", "1/2/2026"},
       2,
       "tarvex: --from: 2026-12-01 is after --to 1/2/2026; give a first week on or before the "
       "last"},
      {{"import", "--date", "13/13/2026"},
       2,
       "tarvex import: the date 13/13/2026 is not a date (MM/DD/YYYY or YYYY-MM-DD); nothing "
       "saved"},
      // Numbers.
      {{"backtest", "--eps", "100"},
       2,
       "tarvex: --eps: 100 is out of range; an EPS rank is a whole number from 1 to 99"},
      {{"backtest", "--eps", "7.5"},
       2,
       "tarvex: --eps: 7.5 is not a whole number; an EPS rank is a whole number from 1 to 99"},
      {{"backtest", "--timeliness", "0"},
       2,
       "tarvex: --timeliness: 0 is out of range; timeliness is a whole number from 1 to 5"},
      {{"backtest", "--cost", "120"},
       2,
       "tarvex: --cost: 120 is out of range; the cost is 0 to 100 percent"},
      {{"backtest", "--cost", "nan"},
       2,
       "tarvex: --cost: nan is not a number; the cost is 0 to 100 percent"},
      {{"backtest", "--jobs", "0"},
       2,
       "tarvex: --jobs: 0 is out of range; the worker threads are 1 to 1024"},
      {{"scan", "--jobs", "many"},
       2,
       "tarvex: --jobs: many is not a number; the worker threads are 1 to 1024"},
      {{"import", "--wait", "-1"},
       2,
       "tarvex: --wait: -1 is out of range; the wait is 0 to 86400 seconds"},
      {{"undo", "--wait", "soon"},
       2,
       "tarvex: --wait: soon is not a number; the wait is 0 to 86400 seconds"},
      // What restore needs.
      {{"restore", "x.LIS"}, 2, "tarvex: --list is required, N: List 1, 2 or 3"},
      {{"restore", "--list", "1"},
       2,
       "tarvex: FILE is required: The file to put back, e.g. DATA1-2026-12-20.LIS (looked for in "
       "backups/ too)"},
  };
  Session s;
  // Three stocks put 0 and 4 just outside the two ends of the range, so both are refused with "its
  // stocks are 1 to 3".
  WriteListOf(s, 1, {"ChipsTec-CHPS(O)", "IBM(N)", "Apple-AAPL"});
  // Without stocks there is no range to name, so even stock 1 is refused, with "the list holds no
  // stocks".
  WriteListOf(s, 2, {});
  // A single stock has a wording of its own, "its one stock is 1", reached by asking for stock 2.
  WriteListOf(s, 3, {"Apple-AAPL"});
  const std::string before = s.ReadFile("DATA1.LIS");
  for (const Case& c : cases) {
    // Each word gets a blank before it, so a failure is traced as, for example, "tarvex chart
    // --stock 0", without the folder the loop adds.
    std::string typed;
    for (const std::string& a : c.args) typed += " " + a;
    SCOPED_TRACE("tarvex" + typed);
    // The folder option belongs to tarvex and not to a command, so it has to come before the
    // command's name.
    std::vector<std::string> args = {"-C", s.dir.string()};
    args.insert(args.end(), c.args.begin(), c.args.end());
    // The row with a bare -C tests the missing value. Behind the usual prefix it would be a second
    // -C, so its words replace the whole command line. Reading front() needs every row to have at
    // least one word.
    if (c.args.front() == "-C") args = c.args;
    const CommandRunResult r = RunArgs(args, s.dir);
    EXPECT_EQ(r.exitCode, c.status);
    // The whole first line must match, so a reworded message or a new option in a command's list
    // has to be changed in the table too. Lines after the first are not compared.
    EXPECT_EQ(FirstLine(r.err), c.line);
    // A refusal goes to standard error alone, so output sent to a file or a pipe holds no part of
    // the message.
    EXPECT_EQ(r.out, "");
  }
  // Compared once, after all rows, so a difference here does not tell which command made it.
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
}

// Values written as the parser takes them are taken; a whole number given
// with leading zeros is the number, not an octal one.
TEST(OptionRefusals, AllowedValuesPass) {
  Session s;
  WriteListOf(s, 1, {"ChipsTec-CHPS(O)", "IBM(N)", "Apple-AAPL"});
  // List 2 has a stock here, so --list 2 --stock 1, refused in the test above for an empty list,
  // is now allowed.
  WriteListOf(s, 2, {"ONE"});
  for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
           {"chart", "--stock", "03", "-o", (s.dir / "c.svg").string()},
           {"chart", "--list", "2", "--stock", "1", "-o", (s.dir / "c.svg").string()},
           {"export", "--format", "wide", "-o", (s.dir / "w.csv").string()},
           {"backups", "--list", "2"},
       }) {
    // The first two words tell the rows apart, "chart --stock" from "chart --list"; each row
    // therefore needs at least two.
    SCOPED_TRACE(args.front() + " " + args[1]);
    std::vector<std::string> full = {"-C", s.dir.string()};
    full.insert(full.end(), args.begin(), args.end());
    const CommandRunResult r = RunArgs(full, s.dir);
    EXPECT_EQ(r.exitCode, 0) << r.err;
  }
  // Both chart rows write to c.svg, so this shows that a chart was drawn, not which row drew it.
  EXPECT_TRUE(s.FileExists("c.svg"));
}

}  // namespace
}  // namespace tarvex
