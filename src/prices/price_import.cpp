#include "prices/price_import.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "base/conversions.h"
#include "base/failure.h"
#include "price_files/csv_import.h"
#include "price_files/price_file.h"
#include "price_files/price_file_name.h"
#include "price_files/stock_closes.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "session/list_load_save.h"
#include "session/reset_list.h"
#include "store/date_window.h"

namespace tarvex {

namespace {

// The period one past a full list, where a file may run on to.
constexpr int kLastReadPeriod = kMaxPeriods + 1;

constexpr int kFormatPause = 200;
constexpr int kNoticePause = 1000;

enum class Visit { GoesOn, Ended };

// A stock's price file that gives no closes, told as the batch import
// tells it.
struct StockFileProblem : RunFailure {
  using RunFailure::RunFailure;
};

enum class EarlyLine { Skip, Restart };

// Table access by period: a period outside the tables is a failure, never
// a stray write.
float& DateOf(StockList& sl, int period) {
  if (period < 0 || period >= kPeriods) throw RunFailure("Subscript out of range");
  return sl.PeriodDates[period];
}

float& PriceOf(StockList& sl, int slot, int period) {
  if (period < 0 || period >= kPeriods) throw RunFailure("Subscript out of range");
  return sl.PriceTable[slot][period];
}

// A list whose last period has no real date is counted as a full list of
// periods. The periods counted anew are emptied: they may still hold dates
// and prices of a list loaded earlier in the run, which the fresh-list load
// and a later save would otherwise take for this list's.
void CountAllPeriods(StockList& sl) {
  const int count = RoundToWhole(sl.PeriodCount);
  if (IsRealDate(DateOf(sl, count))) return;
  for (int p = count + 1; p <= kMaxPeriods; ++p) {
    sl.PeriodDates[p] = 0;
    for (int s = 1; s <= kMaxStocks; ++s) sl.PriceTable[s][p] = 0;
  }
  sl.PeriodCount = kMaxPeriods;
}

// The drive prompt: where the price files are.
ImportPlace AskDrive(RunState& rs) {
  Console& con = rs.con;
  con.ClearScreen();
  con.PrintText("              Enter drive that contains .DAT files---C is default");
  con.EndLine();
  con.PrintText("       A path may be entered [ C:\\Path\\ ] must end in \\ if path is used");
  con.EndLine();
  con.MoveCursor(std::nullopt, 38, true);
  const std::string answer = con.ReadField("", true);
  const char* home = std::getenv("HOME");
  return ImportPlaceOf(answer, home ? home : "");
}

// The save that ends a visit: a failure during it empties the store.
void SaveAfterImport(RunState& rs) {
  try {
    SaveList(rs);
  } catch (const RunFailure&) {
    ResetList(rs);
  }
}

// The numbered stocks and the question which one to update. Returns its
// slot, or no value when the visit ended with ENTER (saved, or left for the
// main menu when nothing was read).
std::optional<int> SelectStock(RunState& rs) {
  Console& con = rs.con;
  const StockList& sl = rs.list;
  for (;;) {
    con.SetColour(7, 0);
    con.ClearScreen();
    con.MoveCursor(1, 28);
    con.PrintText("UPDATE STOCK PRICES FOR: ");
    con.EndLine();
    con.EndLine();
    for (int i = 1; i <= 10; ++i) {
      con.PrintNumber(i);
      con.PrintText(LeftPart(sl.StockNames[i], 17));
      con.TabTo(26);
      con.PrintNumber(i + 10);
      con.PrintText(LeftPart(sl.StockNames[i + 10], 17));
      con.TabTo(53);
      con.PrintNumber(i + 20);
      con.PrintText(LeftPart(sl.StockNames[i + 20], 17));
      con.EndLine();
    }
    con.MoveCursor(15, 26);
    con.PrintText("SELECT STOCK TO BE UPDATED:");
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const std::string answer = con.ReadField(" ", false);
    if (answer.empty()) {
      if (rs.PricesChanged) {
        SaveAfterImport(rs);
      } else {
        MainMenu(rs);
      }
      return std::nullopt;
    }
    const float s = TextToNumber(answer);
    if (s < 0 || s > sl.StockCount || RoundToWhole(s) == 0) continue;
    return RoundToWhole(s);
  }
}

// Asks whether to go on past a line whose date is not the expected period's;
// an empty answer is `lastAnswer`, a non-empty one becomes it.
bool ContinuePastDate(RunState& rs, float date, std::string& lastAnswer) {
  Console& con = rs.con;
  con.Beep();
  con.MoveCursor(20, 6);
  con.PrintText(" NON MATCHING DATE FOUND IN NEW DATA ");
  con.PrintNumber(date);
  con.PrintText(" - CONTINUE? [Y or N] ");
  con.MoveCursor(21, 15);
  con.PrintText("IF CONTINUED, NON MATCHING DATES WILL NOT BE USED");
  con.EndLine();
  con.MoveCursor(20, 74, true);
  std::string answer = con.ReadLine("");
  if (answer.empty()) {
    answer = lastAnswer;
  } else {
    lastAnswer = answer;
  }
  return answer == "Y" || answer == "y";
}

// A list without real dates takes the file's dates: the first data line is
// passed over, the next ones fill periods 1 on, and past 52 periods each
// line drops the oldest. Reading stops at the end of the file or at a line
// that is not a real date later than its period's. The periods stored are
// then the list's periods, also when a failure stops the reading, so that
// the last counted period carries a real date.
void LoadFreshList(StockList& sl, int slot, PriceFile& file) {
  int j = 1;
  try {
    while (!file.AtEnd() && j <= kLastReadPeriod) {
      const float date = file.NextLine();
      if (j > kMaxPeriods && IsRealDate(date)) {
        for (int p = 1; p <= kMaxPeriods; ++p) {
          sl.PeriodDates[p] = sl.PeriodDates[p + 1];
          sl.PriceTable[slot][p] = sl.PriceTable[slot][p + 1];
        }
        j = kMaxPeriods;
      }
      if (!(IsRealDate(date) && DateBefore(DateOf(sl, j), date))) break;
      const float price = file.Price();
      DateOf(sl, j) = date;
      PriceOf(sl, slot, j) = price;
      ++j;
    }
  } catch (const RunFailure&) {
    sl.PeriodCount = static_cast<float>(j - 1);
    throw;
  }
  sl.PeriodCount = static_cast<float>(j - 1);
}

// Stores the file's prices in the periods their dates match, from period j
// on; the period dates stay as they are. A line dated between two periods
// goes into the later one. A line earlier than the expected period is not
// stored; after it the search stays (Skip) or starts again at period 1
// (Restart).
Visit MatchDates(RunState& rs, int slot, PriceFile& file, int j, EarlyLine early,
                 std::string& lastAnswer) {
  StockList& sl = rs.list;
  while (!file.AtEnd() && j <= kLastReadPeriod) {
    const float date = file.NextLine();
    if (!SameDate(date, DateOf(sl, j)) && !ContinuePastDate(rs, date, lastAnswer)) {
      // Abandoned: the stock's prices are cleared and nothing is saved.
      for (int p = 1; p <= kLastReadPeriod; ++p) sl.PriceTable[slot][p] = 0;
      MainMenu(rs);
      return Visit::Ended;
    }
    if (DateBefore(date, DateOf(sl, j))) {
      if (early == EarlyLine::Restart) j = 1;
      continue;
    }
    while (DateBefore(DateOf(sl, j), date) && IsRealDate(DateOf(sl, j))) ++j;
    PriceOf(sl, slot, j) = file.Price();
    ++j;
  }
  return Visit::GoesOn;
}

// The file begins before the list's first period: its price at or after
// that period goes into period 1 (the last line's, if the file ends first).
Visit LoadEarlyStart(RunState& rs, int slot, PriceFile& file, float firstDate,
                     std::string& lastAnswer) {
  StockList& sl = rs.list;
  float date = firstDate;
  while (DateBefore(date, DateOf(sl, 1)) && !file.AtEnd()) date = file.NextLine();
  PriceOf(sl, slot, 1) = file.Price();
  return MatchDates(rs, slot, file, 2, EarlyLine::Skip, lastAnswer);
}

// The file begins within the list's periods: its first price goes into the
// last period not after its date.
Visit LoadInRange(RunState& rs, int slot, PriceFile& file, float firstDate,
                  std::string& lastAnswer) {
  StockList& sl = rs.list;
  Console& con = rs.con;
  const int count = RoundToWhole(sl.PeriodCount);
  int k = 0;
  for (int p = 1; p <= count; ++p) {
    if (!DateBefore(firstDate, DateOf(sl, p))) ++k;
  }
  if (k >= count && IsRealDate(DateOf(sl, count))) {
    con.MoveCursor(16, 20);
    con.Beep();
    con.PrintText("NEW INPUT STARTS AFTER END OF DATA BASE");
    con.EndLine();
    con.Pause(kNoticePause);
    MainMenu(rs);
    return Visit::Ended;
  }
  PriceOf(sl, slot, k) = file.Price();
  return MatchDates(rs, slot, file, k + 1, EarlyLine::Restart, lastAnswer);
}

// A CSV file: its closes go into the stock's periods by date, without the
// question about dates that do not match.
void ReadCsvFile(RunState& rs, int slot, const std::filesystem::path& path) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  con.MoveCursor(20, 30);
  con.PrintText("ANALIZING DATA FORMAT");
  con.EndLine();
  con.Pause(kFormatPause);
  const CsvPrices prices = ReadCsvPriceFile(path);
  const std::string ticker = TickerOf(sl.StockNames[slot]).value_or("");
  const std::vector<DailyClose>* closes = ClosesOf(prices, ticker, true);
  if (!closes) throw StockFileProblem(NoRowsProblem(ticker));
  con.MoveCursor(20, 30);
  con.PrintText("  LOADING STOCK DATA         ");
  con.EndLine();
  StoreCloses(sl, slot, *closes);
}

// What went wrong with a stock's file, below the data-error notice: the
// file and the reason, as `tarvex import` lists them, in the middle of the
// row.
void ShowFileProblem(RunState& rs, const std::string& file, const std::string& problem) {
  Console& con = rs.con;
  const std::string text = LeftPart(file.empty() ? problem : file + ": " + problem, 79);
  con.MoveCursor(19, static_cast<int>((80 - text.size()) / 2) + 1);
  con.PrintText(text);
}

// What the stock's name led to, centred on row 17 above the notices: the
// ticker and the file read, or why there is none. It stays until the stock
// selection is shown again.
void ShowTickerLine(RunState& rs, const std::string& text) {
  Console& con = rs.con;
  const std::string shown = LeftPart(text, kColumns - 2);
  con.MoveCursor(17, (kColumns - Length(shown)) / 2 + 1);
  con.PrintText(shown);
}

// Reads the price file of the stock in `slot` into its prices; `fileName`
// gets the file's name once it is found. Row 17 names the ticker looked for.
Visit ReadStockFile(RunState& rs, ImportScreenState& import, int slot, std::string& fileName) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  const std::optional<std::string> ticker = TickerOf(sl.StockNames[slot]);
  if (!ticker) {
    ShowTickerLine(rs, "NO TICKER IN THIS NAME");
    throw StockFileProblem(NoTickerProblem());
  }
  // Without a path the files lie in the data folder, as for the batch
  // import; a relative path starts where the program was started.
  const std::filesystem::path& base = import.path.empty() ? rs.dir : rs.startDir;
  std::filesystem::path path;
  try {
    path = LocatePriceFile(base, import.path, sl.StockNames[slot]);
  } catch (const RunFailure&) {
    ShowTickerLine(rs,
                   "TICKER " + *ticker + " - NO FILE " + *ticker + ".DAT OR " + *ticker + ".CSV");
    throw StockFileProblem(NoFileProblem(*ticker));
  }
  fileName = path.filename().string();
  ShowTickerLine(rs, "TICKER " + *ticker + " - FILE " + fileName);
  if (IsCsvFile(path)) {
    ReadCsvFile(rs, slot, path);
    return Visit::GoesOn;
  }
  PriceLineReader lines = PriceLineReader::Open(path);
  PriceFile file(lines, [&rs](const std::string& line) {
    // A refused date's notice blanks the status text above it.
    return CheckFileDate(rs, line, 30);
  });

  file.FindFirstDataLine();
  con.MoveCursor(20, 30);
  con.PrintText("ANALIZING DATA FORMAT");
  con.EndLine();
  con.Pause(kFormatPause);
  file.AnalyseFormat();
  con.MoveCursor(20, 30);
  con.PrintText("  LOADING STOCK DATA         ");
  con.EndLine();
  const float firstDate = file.FirstDate();

  if (!IsRealDate(DateOf(sl, RoundToWhole(sl.PeriodCount)))) {
    LoadFreshList(sl, slot, file);
    return Visit::GoesOn;
  }
  if (DateBefore(firstDate, DateOf(sl, 1))) {
    return LoadEarlyStart(rs, slot, file, firstDate, import.lastMatchAnswer);
  }
  return LoadInRange(rs, slot, file, firstDate, import.lastMatchAnswer);
}

// The closing step of one file.
void CloseImport(RunState& rs) {
  Console& con = rs.con;
  // The price file is closed as its reader goes; the printer spool too.
  rs.printer.Close();
  con.MoveCursor(18, 28);
  con.PrintText("     INPUT COMPLETE           ");
  con.EndLine();
  con.Pause(kNoticePause);
  rs.PricesChanged = true;
}

// The stock selection and the files read from it, until the visit ends.
// A failure while a file is read (or anywhere up to the save) shows the
// data-error notice and goes on with the closing step.
void RunStockSelection(RunState& rs, ImportScreenState& import, bool closeFirst) {
  // Reached after a failure elsewhere in the price update, the drive
  // prompt's default stands.
  if (import.drive.empty()) import.drive = "C";
  bool close = closeFirst;
  for (;;) {
    bool reading = false;
    std::string file;
    try {
      if (close) {
        close = false;
        CloseImport(rs);
      }
      const std::optional<int> slot = SelectStock(rs);
      if (!slot) return;
      reading = true;
      Visit visit = Visit::GoesOn;
      try {
        visit = ReadStockFile(rs, import, *slot, file);
      } catch (...) {
        // What the file brought before it failed is saved too.
        rs.ArchiveChanges.MarkSlot(rs.list, *slot, PriceSource::kImported);
        throw;
      }
      rs.ArchiveChanges.MarkSlot(rs.list, *slot, PriceSource::kImported);
      if (visit == Visit::Ended) return;
      close = true;
    } catch (const StockFileProblem& e) {
      ShowFileProblem(rs, file, e.what());
      DataErrorNotice(rs);
      close = true;
    } catch (const RunFailure& e) {
      if (reading) ShowFileProblem(rs, file, UnreadFileProblem(e));
      DataErrorNotice(rs);
      close = true;
    }
  }
}

}  // namespace

void ImportDownloadedPrices(RunState& rs, ImportScreenState& import) {
  bool failed = false;
  try {
    CountAllPeriods(rs.list);
    ImportPlace place = AskDrive(rs);
    import.drive = std::move(place.drive);
    import.path = std::move(place.path);
  } catch (const RunFailure&) {
    DataErrorNotice(rs);
    failed = true;
  }
  RunStockSelection(rs, import, failed);
}

void FinishImport(RunState& rs, ImportScreenState& import) { RunStockSelection(rs, import, true); }

}  // namespace tarvex
