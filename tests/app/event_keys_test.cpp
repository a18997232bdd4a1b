// F2: the stock input-list form of all three lists, as the printer gets it.
#include <gtest/gtest.h>

#include "app/event_keys.h"
#include "base/failure.h"
#include "reports/input_list_form.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/load_back.h"
#include "support/sample_list.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// Writes lists 1..3 with the given numbers of stocks to their files.
void WriteLists(Session& s, int a, int b, int c) {
  RunState& rs = *s.rs;
  const int counts[] = {a, b, c};
  rs.list.AllListsMode = true;  // the save returns instead of showing the menu
  for (int n = 1; n <= 3; ++n) {
    rs.list = StockList{};
    rs.list.AllListsMode = true;
    FillRichList(rs.list, counts[n - 1], 3, n * 100);
    rs.list.CurrentList = n;
    WriteList(rs);
  }
  rs.list = StockList{};
}

std::string FormLines(int list, int stocks) {
  StockList sl;
  FillRichList(sl, stocks, 3, list * 100);
  std::string out;
  for (int i = 1; i <= 30; ++i) {
    std::string line = " " + std::to_string(i) + " ) " + (i <= stocks ? sl.StockNames[i] : "----");
    line += std::string(25 - line.size(), ' ');
    out += line + "_________      _________      _________\r\n";
  }
  return out;
}

const std::string kHeading =
    std::string(25, ' ') + "CLOSE PRC.        EPS        TIMELINESS\r\n\r\n";
const std::string kIndicatorForm =
    "\r\n"
    "INVESTOR'S DAILY 6000 (or S & P 500) INDEX:______________\r\n"
    "RATIO OF PRICE PREMIUMS, PUT/CALL:______________\r\n"
    "DOW INDUSTRIALS PRICE/EARNINGS RATIO:_____________\r\n"
    "PRIME RATE :_____________\r\n"
    "FEDERAL RESERVE BOARD (FRB) DISCOUNT RATE:____________\r\n"
    "3 - MONTH TREASURY BILL RATE:_____________\r\n"
    "TAX EXEMPT BOND AVERAGE RATE:_____________\r\n"
    "\f\r\n";

TEST(InputListForm, PrintsTwoPagesAndEndsWithListThreeCurrent) {
  Session s;
  WriteLists(s, 5, 30, 2);
  s.Run({"2", F2});
  const std::string expected = kHeading + FormLines(1, 5) + FormLines(2, 30) + "\f\r\n" + kHeading +
                               FormLines(3, 2) + kIndicatorForm;
  EXPECT_EQ(s.Printer(), expected);
  EXPECT_EQ(s.rs->list.CurrentList, 3);
  EXPECT_FALSE(s.rs->list.AllListsMode);
  EXPECT_EQ(s.rs->list.StockCount, 2);
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
}

TEST(InputListForm, F2StaysLatchedUntilTheListSelection) {
  Session first;
  WriteLists(first, 1, 1, 1);
  first.Run({"1", F2});
  const std::string once = first.Printer();
  ASSERT_FALSE(once.empty());

  Session latched;
  WriteLists(latched, 1, 1, 1);
  latched.Run({"1", F2, F2, "q"});
  EXPECT_EQ(latched.Printer(), once);            // the second press did nothing yet
  EXPECT_EQ(latched.Text(24, 25 + 33, 1), " ");  // "q" was refused by the menu

  Session later;
  WriteLists(later, 1, 1, 1);
  // The selection enables F2 again: the press remembered meanwhile acts.
  later.Run({"1", F2, F2, "8"});
  EXPECT_EQ(later.Printer(), once + once);
  EXPECT_EQ(later.Text(12, 23, 18), "[TARVEX MAIN MENU]");
}

// A list without a file prints as an empty list and the printout goes on
// to its end; the store never keeps one list's names under another number.
TEST(InputListForm, MissingListFilesPrintAsEmptyLists) {
  struct Case {
    const char* missing;
    std::string printed;  // the lists' pages, without the indicator form
    int stocksAtEnd;      // of list 3, in the store afterwards
  };
  const Case cases[] = {
      {"DATA2.LIS", "", 3},
      {"DATA3.LIS", "", 0},
      {"DATA1.LIS", "", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    Session s;
    WriteLists(s, 3, 3, 3);
    std::filesystem::remove(s.dir / c.missing);
    const std::string list1 =
        c.missing == std::string("DATA1.LIS") ? FormLines(1, 0) : FormLines(1, 3);
    const std::string list2 =
        c.missing == std::string("DATA2.LIS") ? FormLines(2, 0) : FormLines(2, 3);
    const std::string list3 =
        c.missing == std::string("DATA3.LIS") ? FormLines(3, 0) : FormLines(3, 3);
    s.Run({ENTER, F2});  // F2 at the main menu, no list loaded before
    EXPECT_EQ(s.Printer(), kHeading + list1 + list2 + "\f\r\n" + kHeading + list3 + kIndicatorForm);
    EXPECT_FALSE(s.rs->list.AllListsMode);
    EXPECT_EQ(s.rs->list.CurrentList, 3);
    EXPECT_EQ(s.rs->list.StockCount, c.stocksAtEnd);
    EXPECT_EQ(s.rs->list.StockNames[1], c.stocksAtEnd == 0 ? EmptySlotName : "STOCK 301-AB");
    EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
    EXPECT_EQ(s.backend.bells, 0);  // no notice
    EXPECT_FALSE(s.FileExists(c.missing));
  }
}

// An edit made after F2 reached the main menu goes into the file of the
// list it was made in (list 3), never into another list's file.
TEST(InputListForm, AnEditAfterAMissingListGoesToItsOwnFile) {
  Session s;
  WriteLists(s, 2, 2, 2);
  std::filesystem::remove(s.dir / "DATA3.LIS");
  const std::string list1 = s.ReadFile("DATA1.LIS");
  // After F2 the store is list 3's (empty), so a save writes DATA3.LIS only.
  s.Run({"1", F2});
  ASSERT_EQ(s.rs->list.CurrentList, 3);
  EXPECT_THROW(SaveList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), list1);
  EXPECT_EQ(LoadedList(s.ReadFile("DATA3.LIS"), 3).StockCount, 0);
  EXPECT_EQ(s.ReadFile("DATA3.LIS").find("STOCK"), std::string::npos);
}

// A list file that is there but does not load keeps the load's notice.
TEST(InputListForm, AnUnreadableListFileGivesTheNoticeAndTheMenu) {
  Session s;
  WriteLists(s, 3, 3, 3);
  std::filesystem::remove(s.dir / "DATA2.LIS");
  std::filesystem::create_directory(s.dir / "DATA2.LIS");
  s.Run({"1", F2});
  EXPECT_EQ(s.Printer(), kHeading + FormLines(1, 3));
  EXPECT_FALSE(s.rs->list.AllListsMode);
  EXPECT_EQ(s.rs->list.CurrentList, 2);
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  EXPECT_GE(s.backend.bells, 1);
}

TEST(InputListForm, UnsavedEditsAreNotPrintedAndAreLost) {
  Session s;
  WriteLists(s, 2, 2, 2);
  s.Run({"2"});
  s.rs->list.StockNames[1] = "CHANGED";
  EXPECT_THROW(InputListFormKey(*s.rs), ToMainMenu);
  EXPECT_EQ(s.rs->list.CurrentList, 3);
  EXPECT_EQ(s.Printer().find("CHANGED"), std::string::npos);
  EXPECT_NE(s.rs->list.StockNames[1], "CHANGED");
}

TEST(InputListForm, PrinterFailureStopsTheFormWithTheNotice) {
  Session s;
  WriteLists(s, 1, 1, 1);
  std::filesystem::create_directory(s.dir / "LPT1.PRN");  // cannot be opened for writing
  s.backend.keepPauseScreens = true;
  s.Run({"1", F2});
  EXPECT_FALSE(s.rs->list.AllListsMode);
  EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
  EXPECT_GE(s.backend.bells, 1);
  // The notice showed during the pause before the menu; the menu then
  // says on row 25 that the printer was not ready.
  ASSERT_GE(s.backend.pauses.size(), 2u);
  EXPECT_EQ(s.backend.pauses.back(), 1500);
  const auto& notice = s.backend.pauseScreens[s.backend.pauseScreens.size() - 2];
  EXPECT_TRUE(ScreenShows(notice, 1, 1, R"(
                               NO STOCKS IN LIST
)"));
  EXPECT_EQ(s.backend.pauseScreens.back().RowText(25).substr(0, 37),
            "PRINTER NOT READY: NOT A REGULAR FILE");
}

}  // namespace
}  // namespace tarvex
