// tarvex indicators: the week's market figures added to list 1 as a
// reading, scored and saved as main-menu choice 0 adds it, without a
// screen. A figure is a number, or a CSV file of dated values whose latest
// value on or before the week's date is taken.
#include <array>
#include <iomanip>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "advice/market_reading.h"
#include "base/failure.h"
#include "commands/command_line.h"
#include "commands/commands.h"
#include "commands/data_folder_access.h"
#include "commands/option_checks.h"
#include "price_files/dated_values.h"
#include "store/date_window.h"
#include "store/file_identity.h"
#include "store/list_counts.h"
#include "store/list_file.h"
#include "store/list_save.h"
#include "store/price_source.h"
#include "store/stock_list.h"

namespace tarvex {

namespace {

// One row per figure. The member pointer lets the loop in RunIndicators store any figure without a
// switch on its kind.
struct FigureOption {
  const char* option;
  const char* name;
  float MarketFigures::*member;
  float least;  // not for the index
};

// In the order main-menu choice 0 asks for them.
const FigureOption kFigures[] = {
    {"--index", "the index value (X)", &MarketFigures::index, 0},
    {"--put-call", "the put/call price premium (PC)", &MarketFigures::putCall, kLeastPutCall},
    {"--pe", "the industrials' P/E ratio (PE)", &MarketFigures::peRatio, kLeastPeRatio},
    {"--prime", "the prime rate (PR)", &MarketFigures::primeRate, kLeastPrimeRate},
    {"--discount", "the discount rate (FD)", &MarketFigures::discountRate, kLeastDiscountRate},
    {"--tbill", "the 3-month T-bill rate (TB)", &MarketFigures::billRate, kLeastBillRate},
    {"--muni", "the tax-exempt muni bond rate (MB)", &MarketFigures::muniRate, kLeastMuniRate},
};
// The index of a row in kFigures also picks its entry in given, in taken and in the help texts, so
// all of them must keep the same order. Index 0 is treated apart, as the stock index.
constexpr std::size_t kFigureCount = std::size(kFigures);

struct IndicatorOptions {
  int list = 1;
  std::array<std::string, kFigureCount> given;
  double wait = 0;
};

// A figure as it was taken: its value and, for one from a file, the line.
struct TakenFigure {
  float value = 0;
  std::optional<DatedValue> from;
};

// A refusal that ends the command with status 2 and nothing saved, kept as its own type so that
// RunIndicators can tell it from other failures, which end with 1.
struct Refused : RunFailure {
  using RunFailure::RunFailure;
};

// Seven digits are about what a float holds: 5.1 stored as a float prints as 5.1 and not as
// 5.0999999.
std::string Shown(double value) {
  std::ostringstream text;
  text << std::setprecision(7) << value;
  return text.str();
}

std::string IsoDay(CalendarDay day) {
  std::ostringstream text;
  // Takes the number YYYYMMDD apart: 20240307 gives 2024, then 202403 % 100 = 3, then 7, shown as
  // 2024-03-07. The width holds for one value and is set again each time; the fill character
  // stays.
  text << std::setfill('0') << std::setw(4) << day / 10000 << '-' << std::setw(2) << day / 100 % 100
       << '-' << std::setw(2) << day % 100;
  return text.str();
}

std::string Allowed(std::size_t i) {
  if (i == 0) {
    return "a whole number from " + std::to_string(kLeastIndexValue) + " to " +
           std::to_string(kMostIndexValue) + " other than 0 (0 adds no reading)";
  }
  return "a number of at least " + Shown(kFigures[i].least);
}

// The value a figure's number gives, through the check its prompt makes.
std::optional<float> Accept(std::size_t i, const std::string& number) {
  // The index has its own check. A 0 passes that check but adds no reading, so it is turned into a
  // refusal here.
  if (i == 0) {
    const std::optional<float> index = AcceptIndexValue(number);
    if (index && *index == 0) return std::nullopt;
    return index;
  }
  try {
    // A number too large to hold throws; turned into nullopt, it gets the same refusal from Take
    // as one below the least value.
    return AcceptFigure(number, kFigures[i].least);
  } catch (const RunFailure&) {
    return std::nullopt;  // beyond what a number holds
  }
}

// Takes figure `i` as given, or says why it is refused.
TakenFigure Take(std::size_t i, const std::string& given, std::optional<CalendarDay> week) {
  const FigureOption& f = kFigures[i];
  const std::string head = std::string(f.option) + " " + given + ": ";
  TakenFigure taken;
  std::string number = given;
  // What reads as a number is never tried as a file name, so a file called 2024 is not opened when
  // given as just 2024.
  if (!IsWrittenNumber(given)) {
    // Not a number: the name of a file of dated values.
    if (!week) {
      throw Refused(head +
                    "a figure from a file needs the week's date, and list 1 has no dated "
                    "period (give " +
                    f.name + " as a number)");
    }
    try {
      taken.from = LatestValueOnOrBefore(given, *week);
    } catch (const RunFailure& e) {
      // The text may be a mistyped number and not a file name at all, so the refusal names the
      // allowed numbers as well as the file's trouble.
      throw Refused(head + e.what() + " (" + f.name + " is " + Allowed(i) +
                    ", or a CSV file of dated values)");
    }
    if (!taken.from) {
      throw Refused(head + "the file holds no value dated on or before " + IsoDay(*week) +
                    ", the week's date");
    }
    // The text from the file goes through the same check as a typed number, so a file cannot bring
    // in a value the option would refuse.
    number = taken.from->number;
  }
  const std::optional<float> value = Accept(i, number);
  if (!value) {
    std::string what = head;
    // For a value from a file the refusal also names its day, line and text, so the user can find
    // it there.
    if (taken.from) {
      what += "its value of " + IsoDay(taken.from->day) + " (line " +
              std::to_string(taken.from->line) + ") is " + taken.from->text + ", but ";
    }
    throw Refused(what + f.name + " is " + Allowed(i));
  }
  taken.value = *value;
  return taken;
}

void PrintReading(std::ostream& out, const StockList& sl, const std::vector<std::string>& given,
                  const std::vector<TakenFigure>& taken, const IndicatorScores& scores,
                  std::optional<CalendarDay> week) {
  out << "Market reading added to list 1"
      << (week ? " for the week of " + IsoDay(*week) : std::string(" (no dated period)"))
      << ", saved to " << ListFileName(1) << ":\n";
  for (std::size_t i = 0; i < kFigureCount; ++i) {
    std::string line = "  " + std::string(kFigures[i].name);
    // resize pads but also cuts: with the two leading spaces, a name longer than 38 characters
    // would lose its end. The longest one now fills 36 columns.
    line.resize(40, ' ');
    line += Shown(taken[i].value);
    if (taken[i].from) {
      line.resize(52, ' ');
      line += "from " + given[i] + ": " + IsoDay(taken[i].from->day) + ", " + taken[i].from->text;
    }
    out << line << "\n";
  }
  // Read back from the list, so what is printed is the reading as held there. The sum of the
  // scores is told beside it when the two differ.
  const float reading = LatestReading(sl);
  out << "Scores: index move " << Shown(scores.indexMove) << ", P/E " << Shown(scores.peRatio)
      << ", put/call " << Shown(scores.putCall) << ", discount spread "
      << Shown(scores.discountSpread) << ", prime spread " << Shown(scores.primeSpread) << "\n";
  out << "Reading " << Shown(reading);
  if (reading != scores.Sum()) out << " (the scores add up to " << Shown(scores.Sum()) << ")";
  // The element after the last indicator holds the count of readings.
  out << ", " << Shown(sl.IndicatorState[kIndicatorCount]) << " of " << kMaxReadings
      << " readings held\n";
  if (const std::optional<Recommendation> r = RecommendationFor(reading)) out << r->text << "\n";
}

// Locks, reads list 1, checks all figures, adds the reading, saves, and prints only then, so the
// report speaks of a reading that is on disk. Returns 0 when saved, 1 when the save failed, and 2
// for a refusal or a busy folder.
int RunIndicators(const IndicatorOptions& o, const CommandContext& ctx) {
  const std::string listFile = ListFileName(1);
  try {
    const FolderLock lock = HoldForWriting(ctx, "tarvex indicators", o.wait);
    StockList sl;
    sl.FillConstantTables();
    sl.CurrentList = 1;
    const std::filesystem::path path = ctx.dir / listFile;
    // Taken before the file is read, so a change made by someone else after this point can be
    // noticed when saving. Taken after the read, it could describe contents that sl never saw.
    const FileIdentity seen = IdentityOf(path);
    try {
      ReadListFile(sl, path);
      EmptySlotsAbove(sl);
    } catch (const RunFailure& e) {
      throw Refused(listFile + " cannot be read: " + e.what());
    }
    // The week is the date the chart carries: list 1's last period.
    std::optional<CalendarDay> week;
    // Periods count from 1, so with 12 periods the week is PeriodDates[12]. Without a period, or
    // with a date that is not real, week stays unset: typed numbers still work, but figures from
    // files are refused.
    const int periods = WholePeriodCount(sl);
    if (periods >= 1 && IsRealDate(sl.PeriodDates[periods])) {
      week = DateOrder(sl.PeriodDates[periods]);
    }

    MarketFigures figures;
    std::vector<TakenFigure> taken;
    std::vector<std::string> refusals;
    // Goes on after a refusal so that one run reports every bad figure. taken then has gaps, and
    // its indexes match kFigures only when refusals is empty.
    for (std::size_t i = 0; i < kFigureCount; ++i) {
      try {
        taken.push_back(Take(i, o.given[i], week));
        figures.*kFigures[i].member = taken.back().value;
      } catch (const Refused& e) {
        refusals.push_back(e.what());
      }
    }
    // Must come before AddMarketReading, which would otherwise work on figures that were never
    // set.
    if (!refusals.empty()) {
      for (const std::string& r : refusals) ctx.err << "tarvex indicators: " << r << "\n";
      ctx.err << "tarvex indicators: nothing saved\n";
      return kExitUsage;
    }

    // The index-move score is not kept in the list: it starts at 0, as at
    // the first update of a run of the screen program.
    float indexMoveScore = 0;
    const IndicatorScores scores = AddMarketReading(sl, figures, indexMoveScore);
    // The archive keeps the reading, dated by list 1's last period.
    PriceChanges reading;
    reading.MarkReading();
    std::optional<std::string> archiveFailure;
    try {
      // A returned text means that the archive alone failed: the list is saved, so it is told as a
      // warning and the status stays 0.
      archiveFailure =
          SaveLists(ctx.dir, {{1, ListFileText(sl), seen, &reading}}, [](int) { return false; });
    } catch (const ListChangedElsewhere& e) {
      // Thrown from inside a handler, this passes the RunFailure handler beside it and reaches the
      // outer one for Refused, giving status 2 and "nothing saved".
      throw Refused(listFile + " not saved: " + FailureReason(e));
    } catch (const RunFailure& e) {
      ctx.err << "tarvex indicators: " << listFile << " not saved: " << e.what() << "\n";
      return 1;
    }
    if (archiveFailure) {
      ctx.err << "tarvex indicators: archive not updated: " << *archiveFailure << "\n";
    }
    PrintReading(ctx.out, sl, {o.given.begin(), o.given.end()}, taken, scores, week);
    return 0;
  } catch (const FolderBusy& busy) {
    return FolderBusyRefusal(ctx, busy);
  } catch (const Refused& e) {
    ctx.err << "tarvex indicators: " << e.what() << "; nothing saved\n";
    return kExitUsage;
  }
}

}  // namespace

void AddIndicatorsCommand(CLI::App& app, CommandRun& chosen) {
  auto o = std::make_shared<IndicatorOptions>();
  CLI::App* sub = app.add_subcommand(
      "indicators",
      "Add the week's market figures to list 1 as a reading (as main-menu choice 0 does)");
  // Matched to kFigures by index: a figure added there needs its text here at the same place, or
  // help[i] reads past the end.
  const char* const help[] = {
      "Stock index value (a whole number)",
      "Put/call price premium (0 to 2.0)",
      "Industrials' P/E ratio",
      "Prime rate (8 for 8%)",
      "Fed discount rate (5.5 for 5.5%)",
      "3-month T-bill rate (6 for 6.0%)",
      "Tax-exempt muni bond rate",
  };
  for (std::size_t i = 0; i < kFigureCount; ++i) {
    // The parser keeps a reference to each element of given, which stays put because the array has
    // a fixed size and lives in the shared options.
    sub->add_option(kFigures[i].option, o->given[i],
                    std::string(help[i]) + ", or a CSV file of dated values (DATE,VALUE)")
        ->required()
        ->type_name("VALUE|FILE");
  }
  sub->add_option("--list", o->list, "The readings are kept with list 1 (the only value)")
      ->type_name("1")
      ->check(ListNumberCheck());
  AddWaitOption(*sub, o->wait);
  sub->callback([o, &chosen] {
    // The check on the option lets lists 2 and 3 through, so they are refused here, still during
    // the parse and with status 2.
    if (o->list != 1)
      throw CLI::ValidationError(
          "--list", std::to_string(o->list) + " holds no readings; they are kept with list 1");
    chosen = [o](const CommandContext& ctx) { return RunIndicators(*o, ctx); };
  });
}

}  // namespace tarvex
