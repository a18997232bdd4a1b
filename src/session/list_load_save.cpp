#include "session/list_load_save.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/text_file.h"
#include "session/control_transfers.h"
#include "session/list_backups.h"
#include "session/notices.h"
#include "store/list_file.h"

namespace tarvex {

namespace {

constexpr const char* kLoadingText = "               LOADING DATA               ";
constexpr const char* kSavingText = "     SAVING DATA    ";
constexpr const char* kListQuestion = "DATA LIST IS 0 - WHICH LIST DO YOU WANT TO STORE (1,2,3) ";

void ShowSavingStatus(Console& con) {
  con.MoveCursor(24, 1);
  con.PrintText(Blanks(64));
  con.MoveCursor(24, 29, false);
  con.SetColour(30, 0);
  con.PrintText(kSavingText);
}

// Asks for the list to store into while CurrentList is 0; false when the
// reply names no list.
bool ChooseListToStore(RunState& rs) {
  StockList& sl = rs.list;
  if (sl.CurrentList != 0) return true;
  Console& con = rs.con;
  con.MoveCursor(24, 11);
  con.PrintText(kListQuestion);
  const std::string reply = con.ReadField("", true);
  float list = 0;
  try {
    list = TextToNumber(reply);
  } catch (const RunFailure&) {
    // A number too large to hold is no list number either.
    list = 0;
  }
  if (!(list >= 1 && list <= 3)) return false;
  sl.CurrentList = static_cast<float>(RoundToWhole(list));
  return true;
}

// WriteList without the main menu at its end. A failure is told on row 24
// and then thrown on to the caller's failure handling; the store keeps the
// changes.
void PutListInFile(RunState& rs) {
  Console& con = rs.con;
  StockList& sl = rs.list;
  const int offset = WholeSlotOffset(sl);
  // Event keys wait until the new file is in place: an F2 load in the
  // middle of the save would read the old file and drop the new one.
  EventHold hold(con);
  BackUpListFile(rs, sl.CurrentList);
  ShowSavingStatus(con);
  try {
    TextFileWriter out(rs.File(ListFileName(sl.CurrentList)));
    WriteListFile(sl, offset, out);
    out.Commit();
  } catch (const RunFailure& failure) {
    SaveFailedNotice(rs, failure);
    throw;
  }
  hold.Release();
}

}  // namespace

namespace {

void ShowLoadingStatus(Console& con) {
  con.MoveCursor(24, 20, false);
  con.SetColour(30, 0);
  con.PrintText(kLoadingText);
}

// No file at all under the list's name; a file that cannot be looked at
// (a folder without search permission) is left to the load to refuse.
bool ListFileMissing(const RunState& rs, float list) {
  struct stat st {};
  if (::stat(rs.File(ListFileName(list)).c_str(), &st) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace

void LoadList(RunState& rs) {
  ShowLoadingStatus(rs.con);
  try {
    ReadListFile(rs.list, rs.File(ListFileName(rs.list.CurrentList)));
  } catch (const RunFailure&) {
    // The file is closed; nothing more is read and the slots above
    // StockCount keep what they held.
    NoStocksNotice(rs);
  }
  EmptySlotsAbove(rs.list);
  MainMenu(rs);
}

void LoadListInRun(RunState& rs) {
  StockList& sl = rs.list;
  const int offset = WholeSlotOffset(sl);
  // Nothing of the list loaded before stays under this list's number.
  SetEmptyList(sl, offset);
  if (ListFileMissing(rs, sl.CurrentList)) return;
  ShowLoadingStatus(rs.con);
  try {
    ReadListFile(sl, rs.File(ListFileName(sl.CurrentList)));
  } catch (const RunFailure&) {
    SetEmptyList(sl, offset);
    NoStocksNotice(rs);
  }
}

void SaveList(RunState& rs) {
  if (!ChooseListToStore(rs)) {
    MainMenu(rs);
    return;
  }
  WriteList(rs);
}

bool SaveListAndStay(RunState& rs) {
  if (!ChooseListToStore(rs)) return false;
  PutListInFile(rs);
  return true;
}

void WriteList(RunState& rs) {
  PutListInFile(rs);
  MainMenu(rs);
}

bool ListHasUnsavedChanges(const RunState& rs) {
  StockList held = rs.list;
  held.SlotOffset = 0;
  held.AllListsMode = 0;
  // The list as its file holds it: the values a load would not replace are
  // the store's, the rest as loaded (all cleared for a file that is missing
  // or cannot be read).
  StockList onDisk = held;
  ClearListData(onDisk);
  const int list = RoundToWhole(held.CurrentList);
  if (list >= 1 && list <= 3) {
    try {
      ReadListFile(onDisk, rs.File(ListFileName(held.CurrentList)));
      EmptySlotsAbove(onDisk);
    } catch (const RunFailure&) {
      ClearListData(onDisk);
    }
  }
  return ListFileText(held) != ListFileText(onDisk);
}

void WriteListTo(RunState& rs, PrintTarget& out) {
  BackUpListFile(rs, rs.list.CurrentList);
  ShowSavingStatus(rs.con);
  WriteListFile(rs.list, WholeSlotOffset(rs.list), out);
}

}  // namespace tarvex
