// ESC at the main menu with changes that the list file does not hold asks
// whether to save them: Y saves and ends, N ends without saving. With
// nothing unsaved the program ends at once, as it always did.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <string>

#include "devices/file_ops.h"
#include "support/load_back.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kQuestion = "LIST 1 HAS UNSAVED CHANGES - SAVE (Y/N)? ";

// The period-date correction (menu 1, then 4) changes the date of period 1
// (01/03/87 in the list of SavedListText(3, 4, 1)) and does not save.
const std::vector<std::string> kCorrectFirstDate = {"1",   "4",        ENTER, "01/03/87",
                                                    ENTER, "01/09/87", ENTER};

// A session's script ends where the program waits, so each test runs the
// keys up to the question in one session and the whole run in another.
TEST(ExitWithUnsavedChanges, AsksAndSavesOnYesOrEndsOnNo) {
  const std::string file = SavedListText(3, 4, 1);
  {
    Session s;
    s.WriteFile("DATA1.LIS", file);
    s.Keys({"1"});
    s.Keys(kCorrectFirstDate);
    EXPECT_FALSE(s.Run({ESC}));  // waiting for the answer
    EXPECT_EQ(s.rs->list.PeriodDates[1], 870109);
    EXPECT_EQ(s.Text(24, 20, static_cast<int>(kQuestion.size())), kQuestion);
    EXPECT_EQ(s.rs->con.CursorColumn(), 20 + static_cast<int>(kQuestion.size()));
  }
  for (const char* answer : {"Y", "y", "N", "n"}) {
    SCOPED_TRACE(answer);
    Session s;
    s.WriteFile("DATA1.LIS", file);
    s.Keys({"1"});
    s.Keys(kCorrectFirstDate);
    EXPECT_TRUE(s.Run({ESC, answer}));
    const bool yes = answer[0] == 'Y' || answer[0] == 'y';
    if (yes) {
      EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).PeriodDates[1], 870109);
    } else {
      EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
    }
  }
}

TEST(ExitWithUnsavedChanges, OtherKeysGetTheYesNoNoticeAndTheQuestionWaits) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  s.Keys({"1"});
  s.Keys(kCorrectFirstDate);
  EXPECT_TRUE(s.Run({ESC, "x", ENTER, "n"}));
  EXPECT_EQ(std::count(s.backend.pauses.begin(), s.backend.pauses.end(), 1000),
            3);  // the date's result, two notices
}

TEST(ExitWithUnsavedChanges, NothingUnsavedEndsAtOnce) {
  struct Case {
    const char* what;
    std::vector<std::string> keys;
  };
  const std::string file = SavedListText(3, 4, 1);
  const Case cases[] = {
      {"list loaded, nothing changed", {"1", ESC}},
      {"a change that was saved (EPS entry)",
       {"1", "9", "42", ENTER, ENTER, ENTER, ENTER, ENTER, ENTER, ESC}},
      {"no list chosen, empty store", {ENTER, ESC}},
      {"a list without a file, empty store", {"2", ESC}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.WriteFile("DATA1.LIS", file);
    s.Keys(c.keys);
    EXPECT_TRUE(s.Run());
    EXPECT_EQ(s.backend.KeysLeft(), 0u);
  }
}

// A failing save at the question shows why and goes back to the main
// menu, the changes still held; the next ESC asks again.
TEST(ExitWithUnsavedChanges, AFailedSaveReturnsToTheMenuAndAsksAgain) {
  // The first answer's save meets a full disk; the second one's does not.
  struct FullDiskOnce : FileOps {
    bool full = true;
    ssize_t Write(int fd, const void* data, std::size_t size) override {
      if (!full) return FileOps::Write(fd, data, size);
      full = false;
      errno = ENOSPC;
      return -1;
    }
  };
  const std::string file = SavedListText(3, 4, 1);
  {
    FullDiskOnce ops;
    ScopedFileOps scope(ops);
    Session s;
    s.WriteFile("DATA1.LIS", file);
    s.Keys({"1"});
    s.Keys(kCorrectFirstDate);
    EXPECT_FALSE(s.Run({ESC, "Y"}));
    EXPECT_EQ(s.Text(12, 23, 18), "[TARVEX MAIN MENU]");
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
    EXPECT_EQ(s.rs->list.PeriodDates[1], 870109);
  }
  FullDiskOnce ops;
  ScopedFileOps scope(ops);
  Session s;
  s.WriteFile("DATA1.LIS", file);
  s.Keys({"1"});
  s.Keys(kCorrectFirstDate);
  EXPECT_TRUE(s.Run({ESC, "Y", ESC, "Y"}));
  EXPECT_EQ(LoadedList(s.ReadFile("DATA1.LIS")).PeriodDates[1], 870109);
}

// Changes in a store that no file holds: list 0 asks for the list number
// when saving; a reply that names no list goes back to the main menu.
TEST(ExitWithUnsavedChanges, ListZeroAsksWhichListToStoreInto) {
  // Changes in a store that no file holds (no list chosen): the save asks
  // for the list number; a reply that names no list goes back to the menu.
  auto start = [](Session& s) { s.Keys({ENTER}); };  // no list chosen
  {
    Session s;
    start(s);
    // Names come in through the edit menu's add (menu 1, then 1): ALPHA,
    // then ENTER ends the adding and saves, which asks the list number;
    // ENTER there saves nothing.
    s.Keys({"1", "1", ENTER, "ALPHA", ENTER, ENTER, ENTER});
    EXPECT_FALSE(s.Run({ESC}));
    EXPECT_EQ(s.Text(24, 20, 41), "LIST 0 HAS UNSAVED CHANGES - SAVE (Y/N)? ") << s.Dump();
  }
  Session s;
  start(s);
  s.Keys({"1", "1", ENTER, "ALPHA", ENTER, ENTER, ENTER});
  EXPECT_TRUE(s.Run({ESC, "Y", "5", ENTER, ESC, "Y", "2", ENTER}));
  EXPECT_FALSE(s.FileExists("DATA1.LIS"));
  EXPECT_EQ(LoadedList(s.ReadFile("DATA2.LIS"), 2).StockNames[1], "ALPHA");
}

}  // namespace
}  // namespace tarvex
