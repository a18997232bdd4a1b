// CSV price files in the downloaded price import (menu 2, then 2), as a
// user meets them: TICKER.CSV read when there is no TICKER.DAT, a folder of
// this system typed at the drive prompt, daily rows put into the list's
// weeks, and a file it cannot read told with its line.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "prices/price_import.h"
#include "session/list_load_save.h"
#include "support/fixed_today.h"
#include "support/load_back.h"
#include "support/price_layouts.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const char* const kNames[] = {"", "ChipsTec-CHPS(O)", "IBM(N)", "Acme Mills Corp-ACME(N)"};

// List 1 with three stocks, stock s holding 100 s + p in period p, loaded.
void LoadList(Session& s, const std::vector<float>& dates) {
  {
    Session maker;
    StockList& sl = maker.rs->list;
    sl.StockCount = 3;
    sl.PeriodCount = static_cast<float>(dates.size());
    for (int st = 1; st <= 3; ++st) {
      sl.StockNames[st] = kNames[st];
      for (std::size_t p = 1; p <= dates.size(); ++p) {
        sl.PriceTable[st][p] = static_cast<float>(100 * st + p);
      }
    }
    for (std::size_t p = 1; p <= dates.size(); ++p) sl.PeriodDates[p] = dates[p - 1];
    sl.CurrentList = 1;
    EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
    s.WriteFile("DATA1.LIS", maker.ReadFile("DATA1.LIS"));
  }
  EXPECT_FALSE(s.Run({"1"}));
  s.backend.pauses.clear();
  s.backend.pauseScreens.clear();
  s.backend.bells = 0;
}

// Runs the import with the keys; true when it ended in the main menu.
bool Import(Session& s, std::initializer_list<std::string> keys) {
  s.Keys(keys);
  ImportScreenState state;
  try {
    ImportDownloadedPrices(*s.rs, state);
  } catch (const ToMainMenu&) {
    return true;
  } catch (const ScriptEnded&) {
  }
  return false;
}

// A file in a folder of the session, the folder made first.
void WriteIn(Session& s, const std::string& name, const std::string& bytes) {
  std::filesystem::create_directories((s.dir / name).parent_path());
  s.WriteFile(name, bytes);
}

std::string Cells(const ScreenModel& screen, int r, int c, int n) {
  return screen.RowText(r).substr(c - 1, n);
}

// A row's text without the blanks around it.
std::string Trimmed(const ScreenModel& screen, int r) {
  const std::string row = screen.RowText(r);
  const std::size_t first = row.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return row.substr(first, row.find_last_not_of(' ') - first + 1);
}

// December 2026: the weeks end on Friday 4, 11 and 18; Friday 18 is a
// holiday, and nothing is traded in the week of the 21st.
const std::string kDecember =
    "Date,Open,High,Low,Close,Adj Close,Volume\r\n"
    "2026-12-03,1,1,1,10.00,9,1\r\n"
    "2026-12-04,1,1,1,10.50,9,1\r\n"
    "2026-12-10,1,1,1,11.00,9,1\r\n"
    "2026-12-11,1,1,1,11.50,9,1\r\n"
    "2026-12-16,1,1,1,12.00,9,1\r\n"
    "2026-12-17,1,1,1,12.25,9,1\r\n";

TEST(CsvImport, ADatedListTakesEachPeriodsCloseAndKeepsThePriceOfAWeekWithout) {
  Session s;
  LoadList(s, {261204, 261211, 261218, 261225});
  WriteIn(s, "prices/chps.csv", kDecember);
  EXPECT_TRUE(Import(s, {"prices", ENTER, "1", ENTER, ENTER}));
  EXPECT_EQ(s.backend.bells, 0) << "no question about dates";
  const StockList sl = LoadedList(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(sl.PeriodCount, 4);
  EXPECT_EQ(sl.PriceTable[1][1], 10.5f);
  EXPECT_EQ(sl.PriceTable[1][2], 11.5f);
  EXPECT_EQ(sl.PriceTable[1][3], 12.25f);  // the Thursday before the holiday
  EXPECT_EQ(sl.PriceTable[1][4], 104);     // a week without rows keeps its price
  EXPECT_EQ(sl.PriceTable[2][1], 201);
}

TEST(CsvImport, AFreshListTakesTheFilesWeeks) {
  Session s;
  LoadList(s, {0});
  s.WriteFile("CHPS.CSV", kDecember);
  EXPECT_TRUE(Import(s, {ENTER, "1", ENTER, ENTER}));
  const StockList sl = LoadedList(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(sl.PeriodCount, 3);
  EXPECT_EQ(sl.PeriodDates[1], 261204);
  EXPECT_EQ(sl.PeriodDates[2], 261211);
  EXPECT_EQ(sl.PeriodDates[3], 261217);
  EXPECT_EQ(sl.PriceTable[1][3], 12.25f);
}

TEST(CsvImport, TheDatFileComesFirst) {
  Session s;
  LoadList(s, {261204, 261211});
  s.WriteFile("CHPS.DAT", "261204 1 2 3 77\r\n261211 1 2 3 78\r\n");
  s.WriteFile("CHPS.CSV", kDecember);
  EXPECT_TRUE(Import(s, {ENTER, "1", ENTER, ENTER}));
  EXPECT_EQ(s.rs->list.PriceTable[1][1], 77);
  EXPECT_EQ(s.rs->list.PriceTable[1][2], 78);
}

TEST(CsvImport, TheDrivePromptTakesAFolderOfThisSystem) {
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  struct Case {
    std::string answer;
    bool inHome;
  };
  Session probe;
  const std::string absolute = (probe.dir / "prices").string();
  const Case cases[] = {
      {"prices", false},     {"prices/", false},
      {"PRICES", false},     {"./prices/", false},
      {absolute, false},     {absolute + "/", false},
      {"~/prices", true},    {"~/prices/", true},
      {"C:PRICES\\", false}, {"C:\\" + absolute.substr(1) + "\\", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    Session s;
    // Both sessions' folders hold the file: the home one and the working one.
    ::setenv("HOME", probe.dir.c_str(), 1);
    WriteIn(probe, "prices/CHPS.CSV", kDecember);
    LoadList(s, {261204});
    if (!c.inHome && c.answer.find(absolute) == std::string::npos) {
      WriteIn(s, "prices/CHPS.CSV", kDecember);
    }
    EXPECT_TRUE(Import(s, {c.answer, ENTER, "1", ENTER, ENTER}));
    EXPECT_EQ(s.rs->list.PriceTable[1][1], 10.5f);
  }
  if (oldHome) {
    ::setenv("HOME", savedHome.c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST(CsvImport, AFileItCannotReadShowsDataErrorWithTheFileLineAndReason) {
  Session s;
  s.backend.keepPauseScreens = true;
  LoadList(s, {261204, 261211});
  s.WriteFile("CHPS.CSV", "Date,Close\n2026-12-04,5\n2026-12-11,5,5\n");
  EXPECT_TRUE(Import(s, {ENTER, "1", ENTER, ENTER}));
  EXPECT_EQ(s.backend.bells, 1);
  ASSERT_EQ(s.backend.pauses, (std::vector<int>{200, 1000, 1000}));
  const ScreenModel& notice = s.backend.pauseScreens[1];
  EXPECT_EQ(Cells(notice, 18, 31, 21), "    DATA ERROR       ");
  // Below it, what `tarvex import` lists for the file, in the middle of the row.
  EXPECT_EQ(Trimmed(notice, 19), "CHPS.CSV: file not read: more fields than the header in line 3");
  EXPECT_EQ(Cells(notice, 19, 10, 8), "CHPS.CSV");
  EXPECT_EQ(Cells(s.backend.pauseScreens[2], 18, 28, 30), "     INPUT COMPLETE           ");
  // Nothing of the file went in; the visit still saves.
  EXPECT_EQ(s.rs->list.PriceTable[1][1], 101);
  EXPECT_TRUE(s.FileExists("DATA1.LIS"));
}

// Files neither reader takes, refused at once: a .DAT price out of range
// names its line; a file over 64 MB (sparse, so a reader that went through
// it would take seconds) and a pipe are refused before a byte is read.
TEST(CsvImport, PriceFilesRefusedAtOnceShowDataError) {
  struct Case {
    const char* what;
    const char* file;
    const char* bytes;  // null for the special files
    const char* says;   // row 19
  };
  const Case cases[] = {
      {"a .DAT price beyond 999,999.99", "CHPS.DAT", "261204 1 2 3 5\r\n261211 1 2 3 1E30\r\n",
       "CHPS.DAT: file not read: price out of range in line 2"},
      {"a .DAT over 64 MB", "CHPS.DAT", nullptr,
       "CHPS.DAT: file not read: File too large: over 64 MB"},
      {"a .CSV over 64 MB", "CHPS.CSV", nullptr,
       "CHPS.CSV: file not read: File too large: over 64 MB"},
      {"a .CSV that is a pipe", "CHPS.CSV", nullptr,
       "CHPS.CSV: file not read: Bad file name: not a regular file"},
      {"a web page saved as the .DAT file", "CHPS.DAT",
       "<!DOCTYPE html>\n<html>\n261204 1 2 3 5\n</html>\n",
       "CHPS.DAT: file not read: not a price file: the file is a web page"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    s.backend.keepPauseScreens = true;
    LoadList(s, {261204, 261211});
    const std::filesystem::path path = s.dir / c.file;
    if (c.bytes) {
      s.WriteFile(c.file, c.bytes);
    } else if (std::string(c.what).find("pipe") != std::string::npos) {
      ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
    } else {
      s.WriteFile(c.file, "");
      std::filesystem::resize_file(path, (64u << 20) + 1);
    }
    EXPECT_TRUE(Import(s, {ENTER, "1", ENTER, ENTER}));
    const ScreenModel* notice = nullptr;
    for (const ScreenModel& screen : s.backend.pauseScreens) {
      if (Cells(screen, 18, 31, 21) == "    DATA ERROR       ") notice = &screen;
    }
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Trimmed(*notice, 19), c.says);
  }
}

// Each layout of the reader's table as the stock's CHPS.CSV: its closes go
// into the list's two periods, or DATA ERROR shows with the reader's
// reason below it and nothing of the file goes in.
TEST(CsvImport, TheLayoutsPeopleHave) {
  const FixedToday today("2026-12-20");
  for (const LayoutFixture& f : LayoutFixtures()) {
    SCOPED_TRACE(f.what);
    Session s;
    s.backend.keepPauseScreens = true;
    LoadList(s, {261211, 261218});
    s.WriteFile("CHPS.CSV", f.bytes);
    EXPECT_TRUE(Import(s, {ENTER, "1", ENTER, ENTER}));
    if (f.refusal.empty()) {
      EXPECT_EQ(s.backend.bells, 0);
      EXPECT_EQ(s.rs->list.PriceTable[1][1], 9.5f);
      EXPECT_EQ(s.rs->list.PriceTable[1][2], 10);
      continue;
    }
    EXPECT_EQ(s.backend.bells, 1);
    ASSERT_GE(s.backend.pauseScreens.size(), 2u);
    const ScreenModel& notice = s.backend.pauseScreens[1];
    EXPECT_EQ(Cells(notice, 18, 31, 21), "    DATA ERROR       ");
    EXPECT_EQ(Trimmed(notice, 19), "CHPS.CSV: file not read: " + f.refusal);
    EXPECT_EQ(s.rs->list.PriceTable[1][1], 101);
    EXPECT_EQ(s.rs->list.PriceTable[1][2], 102);
  }
}

// A folder typed at the drive prompt starts where the program was started
// (as `tarvex import --prices` does), not in the data folder; without a
// path the files are the data folder's. A file not found is told below
// DATA ERROR as the batch import tells it.
TEST(CsvImport, AFolderAnswerStartsWhereTheProgramWasStarted) {
  struct Case {
    std::string answer;
    const char* where;    // where CHPS.CSV lies: "start" or "data" folder
    std::string problem;  // row 19 below DATA ERROR; empty: the file is read
  };
  const Case cases[] = {
      {"prices", "start", ""},    {"C:PRICES\\", "start", ""},
      {"./prices/", "start", ""}, {"", "data", ""},
      {"C", "data", ""},          {"prices", "data", "no file CHPS.DAT or CHPS.CSV"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer + " with the file in the " + c.where + " folder");
    Session s;
    s.backend.keepPauseScreens = true;
    s.rs->startDir = s.dir / "started";
    LoadList(s, {261204});
    const std::string top = std::string(c.where) == "start" ? "started/" : "";
    WriteIn(s, top + (c.answer.empty() || c.answer == "C" ? "" : "prices/") + "CHPS.CSV",
            kDecember);
    EXPECT_TRUE(Import(s, {c.answer, ENTER, "1", ENTER, ENTER}));
    if (c.problem.empty()) {
      EXPECT_EQ(s.rs->list.PriceTable[1][1], 10.5f);
      EXPECT_EQ(s.backend.bells, 0);
      continue;
    }
    EXPECT_EQ(s.rs->list.PriceTable[1][1], 101);
    ASSERT_GE(s.backend.pauseScreens.size(), 1u);
    EXPECT_EQ(Trimmed(s.backend.pauseScreens[0], 19), c.problem);
    EXPECT_EQ(Cells(s.backend.pauseScreens[0], 18, 31, 21), "    DATA ERROR       ");
  }
}

TEST(CsvImport, AFolderInPlaceOfTheFileIsADataError) {
  Session s;
  s.backend.keepPauseScreens = true;
  LoadList(s, {261204});
  std::filesystem::create_directories(s.dir / "IBM.CSV");
  EXPECT_TRUE(Import(s, {ENTER, "2", ENTER, ENTER}));
  EXPECT_EQ(s.backend.bells, 1);
  ASSERT_GE(s.backend.pauseScreens.size(), 2u);
  EXPECT_EQ(Cells(s.backend.pauseScreens[1], 18, 31, 21), "    DATA ERROR       ");
  EXPECT_TRUE(ScreenShows(s.backend.pauseScreens[1], 18, 19, R"(
                                  DATA ERROR
           IBM.CSV: file not read: Bad file name: not a regular file
)"));
  EXPECT_EQ(s.rs->list.PriceTable[2][1], 201);
}

}  // namespace
}  // namespace tarvex
