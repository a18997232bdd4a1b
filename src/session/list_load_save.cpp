#include "session/list_load_save.h"

#include <sys/stat.h>

#include <cerrno>

#include "base/conversions.h"
#include "base/failure.h"
#include "devices/text_file.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "store/file_identity.h"
#include "store/list_file.h"
#include "store/list_save.h"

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
  sl.CurrentList = RoundToWhole(list);
  return true;
}

int ListNumber(int list) { return list == 2 || list == 3 ? list : 1; }

// Row 24 asks before a list file that another program changed since this
// run loaded or saved it is overwritten: Y overwrites.
bool AskOverwrite(RunState& rs, int list) {
  Console& con = rs.con;
  con.MoveCursor(24, 1, false);
  con.SetColour(7, 0);
  con.PrintText(Blanks(79));
  con.MoveCursor(24, 11, true);
  con.SetColour(14, 0);
  con.PrintText("LIST " + std::to_string(list) +
                " WAS CHANGED BY ANOTHER PROGRAM - OVERWRITE (Y/N)? ");
  con.SetColour(7, 0);
  return AskYesNo(rs);
}

// The save of `lists` through the store, with the question, the notices
// of what it kept and the saving status line before the files are put in
// place. A failure is thrown on (told on row 24 first when `tell`); the
// store keeps its changes.
void SaveThroughStore(RunState& rs, std::vector<ListToSave> lists, bool tell) {
  std::vector<int> numbers;
  for (ListToSave& item : lists) {
    numbers.push_back(item.list);
    item.seen = rs.ListFileSeen[item.list];
    item.changes = &rs.ArchiveChanges;
  }
  try {
    ListSave save(rs.dir, std::move(lists), [&rs](int list) { return AskOverwrite(rs, list); });
    if (save.BackupFailure())
      BottomRowNotice(rs, "BACKUP NOT MADE: " + UpperCase(*save.BackupFailure()));
    for (const auto& [list, kept] : save.DamagedKept()) {
      std::error_code ec;
      const std::filesystem::path shown = std::filesystem::relative(kept, rs.dir, ec);
      BottomRowNotice(rs, "THE DAMAGED LIST IS KEPT AS " + (ec ? kept : shown).string());
    }
    ShowSavingStatus(rs.con);
    const std::vector<FileIdentity> saved = save.Commit();
    for (std::size_t i = 0; i < saved.size(); ++i) rs.ListFileSeen[numbers[i]] = saved[i];
    if (save.ArchiveFailure()) {
      // The list stands; the next save catches the archive up.
      BottomRowNotice(rs, "ARCHIVE NOT UPDATED: " + UpperCase(*save.ArchiveFailure()));
    } else {
      rs.ArchiveChanges.Clear();
    }
  } catch (const RunFailure& failure) {
    if (tell) SaveFailedNotice(rs, failure);
    throw;
  }
}

// WriteList without the main menu at its end.
void PutListInFile(RunState& rs) {
  StockList& sl = rs.list;
  const int offset = WholeSlotOffset(sl);
  // Event keys wait until the new file is in place: an F2 load in the
  // middle of the save would read the old file and drop the new one.
  EventHold hold(rs.con);
  StringTarget text;
  try {
    WriteListFile(sl, offset, text);
  } catch (const RunFailure& failure) {
    SaveFailedNotice(rs, failure);
    throw;
  }
  SaveThroughStore(rs, {{ListNumber(sl.CurrentList), std::move(text.bytes), std::nullopt}}, true);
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
bool ListFileMissing(const RunState& rs, int list) {
  struct stat st {};
  if (::stat(rs.File(ListFileName(list)).c_str(), &st) == 0) return false;
  return errno == ENOENT || errno == ENOTDIR;
}

}  // namespace

void LoadList(RunState& rs) {
  ShowLoadingStatus(rs.con);
  rs.ArchiveChanges.Clear();
  const std::filesystem::path path = rs.File(ListFileName(rs.list.CurrentList));
  const int list = ListNumber(rs.list.CurrentList);
  try {
    ReadListFile(rs.list, path);
  } catch (const RunFailure&) {
    // The file is closed; nothing more is read and the slots above
    // StockCount keep what they held. The save that replaces it keeps the
    // file aside first (store/list_save.h).
    rs.ListFileSeen[list] = IdentityOf(path);
    NoStocksNotice(rs);
  }
  rs.ListFileSeen[list] = IdentityOf(path);
  EmptySlotsAbove(rs.list);
  MainMenu(rs);
}

void LoadListInRun(RunState& rs) {
  StockList& sl = rs.list;
  const int offset = WholeSlotOffset(sl);
  // Nothing of the list loaded before stays under this list's number.
  SetEmptyList(sl, offset);
  rs.ArchiveChanges.Clear();
  const std::filesystem::path path = rs.File(ListFileName(sl.CurrentList));
  const int list = ListNumber(sl.CurrentList);
  // What the run found is what a later save of this list compares with.
  rs.ListFileSeen[list] = IdentityOf(path);
  if (ListFileMissing(rs, sl.CurrentList)) return;
  ShowLoadingStatus(rs.con);
  try {
    ReadListFile(sl, path);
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
  held.AllListsMode = false;
  // The list as its file holds it: the values a load would not replace are
  // the store's, the rest as loaded (all cleared for a file that is missing
  // or cannot be read).
  StockList onDisk = held;
  ClearListData(onDisk);
  const int list = held.CurrentList;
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
  ShowSavingStatus(rs.con);
  WriteListFile(rs.list, WholeSlotOffset(rs.list), out);
}

ListGroupSave::ListGroupSave(RunState& rs) : rs_(rs) {}

ListGroupSave::~ListGroupSave() = default;

PrintTarget& ListGroupSave::Add(int list) {
  members_.push_back({ListNumber(list), std::make_unique<StringTarget>()});
  return *members_.back().text;
}

void ListGroupSave::Commit() {
  std::vector<ListToSave> lists;
  for (Member& m : members_)
    lists.push_back({m.list, std::move(static_cast<StringTarget&>(*m.text).bytes), std::nullopt});
  members_.clear();
  SaveThroughStore(rs_, std::move(lists), false);
}

}  // namespace tarvex
