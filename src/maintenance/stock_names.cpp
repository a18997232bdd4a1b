#include "maintenance/stock_names.h"

#include <algorithm>

#include "base/conversions.h"
#include "console/answer_place.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "screens/stock_overview.h"
#include "session/list_load_save.h"
#include "store/stock_ticker.h"

namespace tarvex {

namespace {

constexpr int kMaxNameLength = 17;
constexpr int kRefusalColumn = 27;
constexpr int kRefusalWidth = 20;
constexpr int kAnswerBlanks = 30;
constexpr int kRefusalPause = 1500;
constexpr int kDeletedPause = 600;
constexpr int kFirstAddRow = 7;
constexpr int kAddPromptColumn = 27;
constexpr int kSelectionRow = 17;
constexpr int kRenameRow = 20;

// Shows why a typed name was refused on the row below it, then erases the
// message and the name. The read has ended the line, so the cursor row is
// the one below the name; a name that wrapped takes more rows above it.
// Returns the row the name began on, where its prompt is written again.
int RefuseName(RunState& rs, const std::string& message, int replyColumn, const std::string& name) {
  Console& con = rs.con;
  const int messageRow = con.CursorRow();
  const int nameRow = messageRow - 1 - (replyColumn - 1 + Length(name)) / kColumns;
  con.MoveCursor(messageRow, kRefusalColumn);
  con.PrintText(message);
  con.Pause(kRefusalPause);
  con.MoveCursor(messageRow, kRefusalColumn);
  con.PrintText(Blanks(kRefusalWidth));
  con.MoveCursor(nameRow, replyColumn);
  con.PrintText(Blanks(std::max(kAnswerBlanks, Length(name))));
  return nameRow;
}

// A name that gives no ticker is kept, but the import will find no price
// file for it: the user is told so while the screen goes on.
void WarnWithoutTicker(RunState& rs, const std::string& name) {
  if (name.empty() || TickerOf(name)) return;
  PassingBottomRowNotice(rs, "NO TICKER IN THIS NAME - PRICE FILES WILL NOT BE FOUND");
}

bool NameInSlots(const StockList& sl, const std::string& name, int last) {
  for (int s = 1; s <= last; ++s) {
    if (sl.StockNames[s] == name) return true;
  }
  return false;
}

// Why a name typed while adding at entry n is refused, if it is.
std::optional<std::string> AddRefusal(const StockList& sl, const std::string& name, int n) {
  if (n > 1 && NameInSlots(sl, name, n - 1)) return "NAME ALREADY IN LIST";
  if (Length(name) > kMaxNameLength) return "NAME TOO LONG";
  return NameFileProblem(name);
}

struct StockNumberReply {
  std::string answer;
  int column = 1;  // where the answer begins
  std::optional<AnswerPlace> place;
};

// The stock-number prompt of the delete and rename screens on `row`.
StockNumberReply AskStockNumber(RunState& rs, int row, int column, const char* prompt) {
  Console& con = rs.con;
  con.MoveCursor(row, column);
  con.PrintText(prompt);
  StockNumberReply reply;
  reply.column = con.CursorColumn() + 1;
  con.MoveCursor(std::nullopt, std::nullopt, true);
  reply.place.emplace(con);
  reply.answer = con.ReadField(" ", false);
  return reply;
}

// The heading, the overview and the two instruction lines of the delete and
// rename screens; the prompt follows on row 17.
void ShowSelectionScreen(RunState& rs, int instructionColumn, const char* instruction) {
  Console& con = rs.con;
  con.ClearScreen();
  con.MoveCursor(1, 1, false);
  con.EndLine();
  con.MoveCursor(std::nullopt, 32);
  con.PrintText("STOCKS ON RECORD");
  con.EndLine();
  ShowStockOverview(rs);
  con.EndLine();
  con.MoveCursor(std::nullopt, instructionColumn);
  con.PrintText(instruction);
  con.EndLine();
  con.MoveCursor(std::nullopt, 27);
  con.PrintText("PRESS <ENTER> ONLY TO END.");
  con.EndLine();
  con.EndLine();
}

struct ChosenStock {
  int stock = 0;
  int replyColumn = 1;  // where its number was typed
};

// Asks for a stock number on the selection screen until the answer lies in
// 1..StockCount (tested before rounding) and returns it made whole; an
// empty answer saves the list instead.
std::optional<ChosenStock> ChooseStock(RunState& rs, int row, int column, const char* prompt) {
  Console& con = rs.con;
  for (;;) {
    const StockNumberReply reply = AskStockNumber(rs, row, column, prompt);
    if (reply.answer.empty()) {
      SaveList(rs);
      return std::nullopt;
    }
    const float d = TextToNumber(reply.answer);
    if (d < 1 || d > rs.list.StockCount) {
      BadSelectionNotice(rs, reply.column, *reply.place);
      row = con.CursorRow();
      continue;
    }
    return ChosenStock{RoundToWhole(d), reply.column};
  }
}

}  // namespace

std::optional<std::string> NameFileProblem(const std::string& name) {
  if (name.find_first_of(",\"") != std::string::npos) return "NO COMMAS OR QUOTES";
  if (!name.empty() && name.find_first_not_of(' ') == std::string::npos) {
    return "NAME IS ONLY BLANKS";
  }
  if (!name.empty() && name.front() == ' ') return "NO LEADING BLANKS";
  return std::nullopt;
}

void RemoveStock(StockList& sl, int k) {
  const int count = RoundToWhole(sl.StockCount);
  const int periods = RoundToWhole(sl.PeriodCount);
  for (int i = k + 1; i <= count; ++i) {
    sl.StockNames[i - 1] = sl.StockNames[i];
    for (int p = 1; p <= periods; ++p) sl.PriceTable[i - 1][p] = sl.PriceTable[i][p];
  }
  sl.StockNames[count].clear();
  for (int p = 1; p <= periods; ++p) sl.PriceTable[count][p] = 0;
  for (int i = k + 1; i <= count; ++i) {
    sl.EpsRank[i - 1] = sl.EpsRank[i];
    sl.Timeliness[i - 1] = sl.Timeliness[i];
  }
  sl.EpsRank[count] = 0;
  sl.Timeliness[count] = 0;
  sl.StockCount = static_cast<float>(count - 1);
}

void AddStockNames(RunState& rs) {
  Console& con = rs.con;
  StockList& sl = rs.list;

  if (sl.StockCount >= kMaxStocks) {
    con.EndLine();
    con.MoveCursor(std::nullopt, 30);
    con.PrintText("STOCK LIST IS FULL.");
    con.EndLine();
    con.MoveCursor(std::nullopt, 25);
    con.PrintText("PRESS ANY KEY TO RETURN TO MENU.");
    con.EndLine();
    con.WaitKey();
    MainMenu(rs);
    return;
  }

  con.MoveCursor(1, 27);
  con.PrintText("Enter NAME - press <ENTER>");
  con.EndLine();
  con.MoveCursor(std::nullopt, 25);
  con.PrintText("Enter <-> to correct last entry");
  con.EndLine();
  con.MoveCursor(std::nullopt, 24);
  con.PrintText("Press <ENTER> only to end entries");
  con.EndLine();
  con.MoveCursor(5, 22);
  con.PrintText("ENTER NAMES IN THE FOLLOWING FORMAT:");
  con.EndLine();
  con.MoveCursor(std::nullopt, 20);
  con.PrintText("[ ChipsTec-CHPS(O) ]-- 17 CHARACTERS MAX");
  con.MoveCursor(kFirstAddRow, 1);

  // "-" steps back to the entry before, but never before the run's first
  // entry: that slot held a stock of the list already, which an accepted
  // name would overwrite and an empty answer would drop. There "-" asks
  // the same number again.
  const int first = RoundToWhole(sl.StockCount) + 1;
  const int periods = RoundToWhole(sl.PeriodCount);
  int n = first;
  for (;;) {
    if (n == kMaxStocks + 1) {
      sl.StockCount = kMaxStocks;
      SaveList(rs);
      return;
    }
    con.MoveCursor(std::nullopt, kAddPromptColumn);
    con.PrintText("STOCK # ");
    con.PrintNumber(n);
    con.PrintText(":  ");
    const int replyColumn = con.CursorColumn();
    con.MoveCursor(std::nullopt, std::nullopt, true);
    const std::string name = con.ReadLine("");

    if (name.empty()) {
      sl.StockNames[n].clear();
      sl.StockCount = static_cast<float>(n - 1);
      SaveList(rs);
      return;
    }
    if (name == "-") {
      sl.StockNames[n].clear();
      if (n > first) --n;
      continue;  // the next prompt comes on the next row
    }
    if (const auto refusal = AddRefusal(sl, name, n)) {
      const int row = RefuseName(rs, *refusal, replyColumn, name);
      con.MoveCursor(row, 1);
      continue;
    }
    sl.StockNames[n] = name;
    for (int p = 1; p <= periods; ++p) sl.PriceTable[n][p] = 0;
    WarnWithoutTicker(rs, name);
    ++n;
  }
}

void DeleteStock(RunState& rs) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  for (;;) {
    if (sl.StockCount <= 0) NoStocksNotice(rs);
    ShowSelectionScreen(rs, 21, "ENTER # TO BE DELETED, PRESS <ENTER>.");

    int row = kSelectionRow;
    for (;;) {
      const auto chosen = ChooseStock(rs, row, 30, "STOCK # TO DELETE:");
      if (!chosen) return;
      const int k = chosen->stock;
      const int replyColumn = chosen->replyColumn;

      // The confirmation on the row below the answer.
      const std::string question = "CONFIRM " + sl.StockNames[k] + " (Y/N): ";
      con.MoveCursor(std::nullopt, 25);
      con.PrintText(question);
      con.MoveCursor(std::nullopt, std::nullopt, true);
      const bool confirmed = AskYesNo(rs);
      // A long name wraps the question; count back from the echoed key.
      const int shown = Length(question) + 1;
      const int questionRow = con.CursorRow() - (24 + shown) / kColumns;

      if (!confirmed) {
        con.MoveCursor(questionRow, 20);
        con.PrintText(Blanks(std::max(40, 5 + shown)));
        // The whole answer goes, as after a bad selection, so that no digit
        // of it is left beside the next one.
        row = questionRow - 1;
        con.MoveCursor(row, replyColumn);
        con.PrintText(Blanks(10));
        continue;
      }

      RemoveStock(sl, k);
      con.EndLine();
      con.MoveCursor(std::nullopt, 36);
      con.PrintText("DELETED");
      con.EndLine();
      con.Pause(kDeletedPause);
      break;
    }
  }
}

void EditStockName(RunState& rs) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  if (sl.StockCount <= 0) NoStocksNotice(rs);
  for (;;) {
    ShowSelectionScreen(rs, 22, "ENTER # TO BE EDITED, PRESS <ENTER>.");
    const auto chosen = ChooseStock(rs, kSelectionRow, 32, "STOCK # TO EDIT:");
    if (!chosen) return;

    // Any name goes, even an empty one (the slot then counts as unnamed),
    // as long as the list file can hold it.
    for (;;) {
      con.MoveCursor(kRenameRow, 20);
      con.PrintText(" ENTER REVISED STOCK NAME: ");
      const int replyColumn = con.CursorColumn();
      const std::string name = con.ReadLine("");
      if (const auto problem = NameFileProblem(name)) {
        RefuseName(rs, *problem, replyColumn, name);
        continue;
      }
      sl.StockNames[chosen->stock] = name;
      WarnWithoutTicker(rs, name);
      break;
    }
  }
}

}  // namespace tarvex
