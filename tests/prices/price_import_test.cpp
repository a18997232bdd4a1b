// The downloaded price import as a user meets it: the drive prompt, the
// stock selection, the reading of price files into a fresh list, before or
// within the list's periods, the question about dates that do not match,
// the failures that end a file, and the save that ends the visit.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "base/failure.h"
#include "devices/file_ops.h"
#include "prices/price_import.h"
#include "run/control_transfers.h"
#include "screens/notices.h"
#include "session/list_load_save.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// The blanks are part of each notice and count in the comparison: a test reads exactly as many
// columns as the text is long, such as 30 for the completed input. The loading text has 29
// characters and covers the whole of the 21-character analysing text at the same place.
const std::string kDataError = "    DATA ERROR       ";
const std::string kInputComplete = "     INPUT COMPLETE           ";
const std::string kAnalysing = "ANALIZING DATA FORMAT";
const std::string kLoading = "  LOADING STOCK DATA         ";
const std::string kAfterEnd = "NEW INPUT STARTS AFTER END OF DATA BASE";
const std::string kSaving = "     SAVING DATA    ";

// Stocks count from 1, so entry 0 only fills the gap. The part after the first dash, or the whole
// name without one, loses its last three characters and names the price file: CHPS, IBM and ACME.
const char* const kNames[] = {"", "ChipsTec-CHPS(O)", "IBM(N)", "Acme Mills Corp-ACME(N)"};

// Price of stock s in period p in the fixture lists.
float Listed(int s, int p) { return static_cast<float>(100 * s + p); }

// Writes list 1 with three stocks and the given period dates (0: an
// undated period); stock s holds Listed(s, p) in period p. Then starts the
// program and chooses list 1, which loads it.
void LoadList(Session& s, const std::vector<float>& dates) {
  {
    // A session of its own builds and saves the list, so that the one under test gets it only by
    // loading the file.
    Session maker;
    StockList& sl = maker.rs->list;
    sl.StockCount = 3;
    sl.PeriodCount = static_cast<float>(dates.size());
    for (int st = 1; st <= 3; ++st) {
      sl.StockNames[st] = kNames[st];
      for (std::size_t p = 1; p <= dates.size(); ++p) sl.PriceTable[st][p] = Listed(st, p);
    }
    for (std::size_t p = 1; p <= dates.size(); ++p) sl.PeriodDates[p] = dates[p - 1];
    sl.CurrentList = 1;
    // WriteList leaves by throwing ToMainMenu after a good save too, so the exception is the
    // expected end and the file can be copied afterwards.
    EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
    s.WriteFile("DATA1.LIS", maker.ReadFile("DATA1.LIS"));
  }
  EXPECT_FALSE(s.Run({"1"}));
  ASSERT_EQ(s.rs->list.StockCount, 3);
  s.backend.pauses.clear();
  s.backend.pauseScreens.clear();
  s.backend.bells = 0;
}

// The list as the save left it on the disk.
StockList Saved(const Session& s) {
  // The bytes are loaded through the program itself, so this shows what a later visit would see.
  // The list is returned by value because the reader ends with the function.
  Session reader;
  reader.WriteFile("DATA1.LIS", s.ReadFile("DATA1.LIS"));
  reader.Run({"1"});
  return reader.rs->list;
}

struct ImportRun {
  bool toMainMenu = false;
  bool scriptEnded = false;
  int callerHandled = 0;    // failures that reached the price update's handler
  ImportScreenState state;  // what the import keeps for the run, afterwards
};

// Runs the import as the price-update menu runs it, with the price
// update's failure handling around it: a failure that reaches it shows the
// data-error notice and goes on with the closing step. `state` is what the
// run kept from earlier visits.
ImportRun Import(Session& s, std::initializer_list<std::string> keys,
                 void (*first)(RunState&, ImportScreenState&) = ImportDownloadedPrices,
                 ImportScreenState state = {}) {
  s.Keys(keys);
  ImportRun run;
  run.state = std::move(state);
  void (*step)(RunState&, ImportScreenState&) = first;
  try {
    for (;;) {
      try {
        step(*s.rs, run.state);
        return run;
      } catch (const RunFailure&) {
        ++run.callerHandled;
        DataErrorNotice(*s.rs);
        step = FinishImport;
      }
    }
  } catch (const ToMainMenu&) {
    run.toMainMenu = true;
  } catch (const ScriptEnded&) {
    run.scriptEnded = true;
  }
  return run;
}

std::string Line(int date, float price) {
  char text[64];
  // Only the fourth number after the date is the price that gets imported; the other three are
  // fillers. Line(860110, 5.5f) gives 860110 11.00 12.50 10.75 5.50, and the price begins after
  // column 25. An eight-digit date moves it two columns to the right.
  std::snprintf(text, sizeof text, "%d 11.00 12.50 10.75 %.2f\r\n", date, price);
  return text;
}

// n weekly dates from the first of January 1986: four a month.
std::vector<int> Weeks(int n) {
  std::vector<int> dates;
  for (int i = 0; i < n; ++i) {
    // 48 dates fill a year, on days 1, 8, 15 and 22 of each month. Index 5 gives 860208, index 47
    // gives 861222 and index 48 starts the next year at 870101.
    const int year = 86 + i / 48;
    const int month = i / 4 % 12 + 1;
    const int day = i % 4 * 7 + 1;
    dates.push_back(year * 10000 + month * 100 + day);
  }
  return dates;
}

float Price(const Session& s, int slot, int period) { return s.rs->list.PriceTable[slot][period]; }

std::string ScreenText(const ScreenModel& screen, int r, int c, int n) {
  return screen.RowText(r).substr(c - 1, n);
}

// ---- entry and stock selection ------------------------------------------------

TEST(PriceImport, DrivePromptThenTheNumberedStocks) {
  Session s;
  LoadList(s, {860103});
  ImportRun run = Import(s, {});
  EXPECT_TRUE(run.scriptEnded);
  EXPECT_TRUE(ScreenShows(s, 1, 3, R"(
              Enter drive that contains .DAT files---C is default
       A path may be entered [ C:\Path\ ] must end in \ if path is used
                                     ?
)"));
  EXPECT_EQ(s.rs->con.CursorColumn(), 40);

  run = Import(s, {"A:\\PRICES\\", ENTER});
  EXPECT_EQ(run.state.drive, "A");
  EXPECT_EQ(run.state.path, "\\PRICES\\");
  // All thirty slots, names cut to 17 characters.
  EXPECT_TRUE(ScreenShows(s, 1, 15, R"(
                           UPDATE STOCK PRICES FOR:

 1 ChipsTec-CHPS(O)       11                         21
 2 IBM(N)                 12                         22
 3 Acme Mills Corp-A      13                         23
 4                        14                         24
 5                        15                         25
 6                        16                         26
 7                        17                         27
 8                        18                         28
 9                        19                         29
 10                       20                         30


                         SELECT STOCK TO BE UPDATED:
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 15);
  EXPECT_EQ(s.rs->con.CursorColumn(), 54);
  EXPECT_TRUE(s.rs->con.Screen().cursorVisible);
}

TEST(PriceImport, EmptyDriveAnswerIsDriveC) {
  Session s;
  LoadList(s, {860103});
  const ImportRun run = Import(s, {ENTER}, ImportDownloadedPrices, {"A", "\\OLD\\", ""});
  EXPECT_EQ(run.state.drive, "C");
  EXPECT_EQ(run.state.path, "");
}

TEST(PriceImport, StockNumbersOutsideTheListShowTheSelectionAgain) {
  Session s;
  LoadList(s, {860103, 860110});
  s.WriteFile("IBM.DAT", Line(860103, 5) + Line(860110, 6));
  // 3.4 is above the count of 3 before any rounding, so it is refused and not taken as stock 3. If
  // it were taken, the missing ACME.DAT would ring the bell and add pauses.
  ImportRun run = Import(s, {ENTER, "0", ENTER, "4", ENTER, "3.4", ENTER, "-1", ENTER, "0.4", ENTER,
                             "x", ENTER, "1.6", ENTER});
  EXPECT_TRUE(run.scriptEnded);
  // No message for any of them; 1.6 rounds to stock 2.
  EXPECT_EQ(s.backend.bells, 0);
  EXPECT_EQ(s.backend.pauses, (std::vector<int>{200, 1000}));
  EXPECT_EQ(Price(s, 2, 1), 5);
  EXPECT_EQ(Price(s, 2, 2), 6);
  EXPECT_EQ(Price(s, 1, 1), Listed(1, 1));
}

TEST(PriceImport, LeavingWithoutReadingAFileSavesNothing) {
  Session s;
  LoadList(s, {860103});
  const std::string before = s.ReadFile("DATA1.LIS");
  // The first ENTER takes the default drive and the second leaves the selection. With no file read
  // there is no change to save, so the bytes stay and row 24 has no saving notice.
  ImportRun run = Import(s, {ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_FALSE(s.rs->PricesChanged);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
  EXPECT_EQ(s.Text(24, 29, 20), std::string(20, ' '));
}

TEST(PriceImport, UndatedLastPeriodCountsAllPeriodsAndEmptiesTheNewOnes) {
  Session s;
  // List 2 with twenty dated periods is loaded first; list 1 is a new list
  // with one undated period, so the store still holds list 2's later periods.
  {
    Session maker;
    StockList& sl = maker.rs->list;
    sl.StockCount = 3;
    sl.PeriodCount = 20;
    for (int p = 1; p <= 20; ++p) {
      sl.PeriodDates[p] = static_cast<float>(Weeks(20)[p - 1]);
      for (int st = 1; st <= 3; ++st) sl.PriceTable[st][p] = 50;
    }
    sl.CurrentList = 2;
    EXPECT_THROW(WriteList(*maker.rs), ToMainMenu);
    s.WriteFile("DATA2.LIS", maker.ReadFile("DATA2.LIS"));
  }
  s.Run({"2", "8"});
  LoadList(s, {0});
  StockList& sl = s.rs->list;
  // These three checks secure the starting point: one period counted, but old dates and prices
  // behind it. Without such remains the loop at the end would pass even if nothing were emptied.
  ASSERT_EQ(sl.PeriodCount, 1);
  ASSERT_NE(sl.PeriodDates[5], 0);
  ASSERT_EQ(sl.PriceTable[2][5], 50);
  const std::string before = s.ReadFile("DATA1.LIS");

  ImportRun run = Import(s, {ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  // The count stays although nothing was read, and nothing is saved.
  EXPECT_EQ(sl.PeriodCount, 52);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
  EXPECT_EQ(sl.PriceTable[2][1], Listed(2, 1));
  for (int p = 2; p <= 52; ++p) {
    EXPECT_EQ(sl.PeriodDates[p], 0) << p;
    for (int st = 1; st <= 30; ++st) EXPECT_EQ(sl.PriceTable[st][p], 0) << st << " " << p;
  }
}

// ---- fresh list -----------------------------------------------------------------

TEST(PriceImport, FreshListTakesTheLatestFiftyTwoOfSixtyLines) {
  Session s;
  s.backend.keepPauseScreens = true;
  LoadList(s, {0});
  const std::vector<int> weeks = Weeks(60);
  std::string file = "CHIPSTEC WEEKLY\r\nDATE OPEN HIGH LOW CLOSE\r\n";
  for (int i = 0; i < 60; ++i) file += Line(weeks[i], static_cast<float>(i + 1));
  s.WriteFile("CHPS.DAT", file + "\x1a");

  ImportRun run = Import(s, {ENTER, "1", ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_EQ(run.callerHandled, 0);
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.PeriodCount, 52);
  for (int p = 1; p <= 52; ++p) {
    // Period p holds line p + 8 of the data.
    EXPECT_EQ(sl.PeriodDates[p], weeks[p + 7]) << p;
    EXPECT_EQ(sl.PriceTable[1][p], p + 8) << p;
  }
  // The other stocks keep what their slots held.
  EXPECT_EQ(sl.PriceTable[2][1], Listed(2, 1));
  EXPECT_EQ(sl.PriceTable[3][2], 0);

  ASSERT_EQ(s.backend.pauses, (std::vector<int>{200, 1000}));
  EXPECT_EQ(ScreenText(s.backend.pauseScreens[0], 20, 30, 21), kAnalysing);
  EXPECT_EQ(ScreenText(s.backend.pauseScreens[1], 20, 30, 29), kLoading);
  EXPECT_EQ(ScreenText(s.backend.pauseScreens[1], 18, 28, 30), kInputComplete);
  EXPECT_EQ(s.Text(24, 29, 20), kSaving);

  const StockList saved = Saved(s);
  EXPECT_EQ(saved.PeriodCount, 52);
  EXPECT_EQ(saved.PeriodDates, sl.PeriodDates);
  EXPECT_EQ(saved.PriceTable[1], sl.PriceTable[1]);
}

TEST(PriceImport, FreshListStopsAtALineBefore1986) {
  Session s;
  LoadList(s, {0});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860110, 2) + Line(860117, 3) + Line(19851227, 4) +
                              Line(860124, 5));
  Import(s, {ENTER, "1", ENTER});
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.PeriodCount, 2);
  EXPECT_EQ(sl.PeriodDates[1], 860110);
  EXPECT_EQ(sl.PeriodDates[2], 860117);
  EXPECT_EQ(sl.PeriodDates[3], 0);
  EXPECT_EQ(sl.PriceTable[1][1], 2);
  EXPECT_EQ(sl.PriceTable[1][2], 3);
  EXPECT_EQ(sl.PriceTable[1][3], 0);
}

TEST(PriceImport, FreshListEndingEarlyCountsTheStoredPeriodsForTheNextFile) {
  Session s;
  LoadList(s, {0});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860110, 2) + Line(860117, 3) + Line(860124, 4) +
                              Line(860131, 5));
  s.WriteFile("IBM.DAT", Line(860110, 20) + Line(860117, 30) + Line(860124, 40) + Line(860131, 50));
  // Five lines give four periods, as the first line is not stored. The second file starts on
  // period 1's date and meets each later one in turn, so the question about dates is not asked.
  ImportRun run = Import(s, {ENTER, "1", ENTER, "2", ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  const StockList saved = Saved(s);
  ASSERT_EQ(saved.PeriodCount, 4);
  const float dates[] = {860110, 860117, 860124, 860131};
  for (int p = 1; p <= 4; ++p) {
    EXPECT_EQ(saved.PeriodDates[p], dates[p - 1]);
    EXPECT_EQ(saved.PriceTable[1][p], p + 1);
    // The second file is matched against the dates the first one gave.
    EXPECT_EQ(saved.PriceTable[2][p], 10 * (p + 1));
  }
  EXPECT_EQ(s.backend.bells, 0);
}

TEST(PriceImport, FreshListStoppedByAFailureKeepsItsStoredPeriods) {
  Session s;
  LoadList(s, {0});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860110, 2) + Line(860117, 3) +
                              "9E99 11.00 12.50 10.75 4.00\r\n" + Line(860131, 5));
  s.WriteFile("IBM.DAT", Line(860110, 20) + Line(860117, 30));
  ImportRun run = Import(s, {ENTER, "1", ENTER, "2", ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_EQ(run.callerHandled, 0);
  const StockList saved = Saved(s);
  ASSERT_EQ(saved.PeriodCount, 2);
  EXPECT_EQ(saved.PeriodDates[2], 860117);
  EXPECT_EQ(saved.PriceTable[1][2], 3);
  EXPECT_EQ(saved.PriceTable[2][1], 20);
  EXPECT_EQ(saved.PriceTable[2][2], 30);
}

// ---- dated lists -------------------------------------------------------------------

TEST(PriceImport, BothDateStylesGiveTheSamePrices) {
  // The files start at period 2, so period 1 keeps 101. In the slashed file the price column is
  // searched for in each line, which is why its shorter second line still gives 6.50.
  const std::string files[] = {
      Line(860110, 5.5f) + Line(860117, 6.5f),
      "19860110 11.00 12.50 10.75 5.50\r\n19860117 11.00 12.50 10.75 6.50\r\n",
      "TITLE\r\nDATE O H L C\r\n1/10/86 11.00 12.50 10.75 5.50\r\n1/17/86 1 2 3 6.50\r\n\x1a",
  };
  for (const std::string& file : files) {
    Session s;
    LoadList(s, {860103, 860110, 860117});
    s.WriteFile("CHPS.DAT", file);
    Import(s, {ENTER, "1", ENTER});
    EXPECT_EQ(Price(s, 1, 1), Listed(1, 1)) << file;
    EXPECT_EQ(Price(s, 1, 2), 5.5f) << file;
    EXPECT_EQ(Price(s, 1, 3), 6.5f) << file;
    EXPECT_EQ(s.rs->list.PeriodDates[2], 860110) << file;
    EXPECT_EQ(s.backend.bells, 0) << file;
    EXPECT_TRUE(s.rs->PricesChanged);
  }
}

TEST(PriceImport, InRangeStartGoesIntoTheLastPeriodNotAfterIt) {
  // 860110 equals period 2's date, and 860112 lies between periods 2 and 3; both go into period 2.
  // The first line of the file is placed without the question about dates, so even 860112 rings no
  // bell.
  for (int first : {860110, 860112}) {
    Session s;
    LoadList(s, {860103, 860110, 860117});
    s.WriteFile("CHPS.DAT", Line(first, 7) + Line(860117, 8));
    Import(s, {ENTER, "1", ENTER});
    EXPECT_EQ(Price(s, 1, 1), Listed(1, 1)) << first;
    EXPECT_EQ(Price(s, 1, 2), 7) << first;
    EXPECT_EQ(Price(s, 1, 3), 8) << first;
    EXPECT_EQ(s.backend.bells, 0) << first;
  }
}

TEST(PriceImport, StartOnTheLastPeriodsDateLeavesWithoutSaving) {
  Session s;
  LoadList(s, {860103, 860110, 860117});
  const std::string before = s.ReadFile("DATA1.LIS");
  s.WriteFile("IBM.DAT", Line(860103, 9) + Line(860110, 10));
  // A start on the last period's date already counts as past the end, though 860117 could match
  // it. The import rings, shows the notice and leaves by itself, so the keys need no closing
  // ENTER. The prices read from IBM.DAT before it are not written.
  s.WriteFile("CHPS.DAT", Line(860117, 7) + Line(860124, 8));
  ImportRun run = Import(s, {ENTER, "2", ENTER, "1", ENTER});
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_EQ(s.Text(16, 20, 39), kAfterEnd);
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_EQ(s.backend.pauses, (std::vector<int>{200, 1000, 200, 1000}));
  EXPECT_EQ(Price(s, 1, 3), Listed(1, 3));
  // The first file's prices stay in memory only.
  EXPECT_EQ(Price(s, 2, 1), 9);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
}

TEST(PriceImport, EarlyStartStoresTheFirstPriceFromTheListsFirstPeriodOn) {
  Session s;
  LoadList(s, {860110, 860117, 860124});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860110, 2) + Line(860117, 3) + Line(860124, 4));
  Import(s, {ENTER, "1", ENTER});
  EXPECT_EQ(Price(s, 1, 1), 2);
  EXPECT_EQ(Price(s, 1, 2), 3);
  EXPECT_EQ(Price(s, 1, 3), 4);
  EXPECT_EQ(s.backend.bells, 0);
}

TEST(PriceImport, EarlyStartEndingBeforeTheFirstPeriodStoresTheLastLine) {
  Session s;
  LoadList(s, {860110, 860117, 860124});
  // No line reaches 860110, so the last one read, 860103 with price 3, goes into period 1. That
  // period keeps its own date.
  s.WriteFile("CHPS.DAT", Line(19851220, 1) + Line(19851227, 2) + Line(19860103, 3));
  Import(s, {ENTER, "1", ENTER});
  EXPECT_EQ(Price(s, 1, 1), 3);
  EXPECT_EQ(Price(s, 1, 2), Listed(1, 2));
  EXPECT_EQ(Price(s, 1, 3), Listed(1, 3));
  EXPECT_EQ(s.rs->list.PeriodDates[1], 860110);
}

// ---- the non-matching-date question --------------------------------------------------

TEST(PriceImport, NonMatchingDateQuestion) {
  Session s;
  LoadList(s, {860103, 860110, 860117, 860124});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860112, 2) + Line(860124, 3));
  ImportRun run = Import(s, {ENTER, "1", ENTER});
  EXPECT_TRUE(run.scriptEnded);
  EXPECT_TRUE(ScreenShows(s, 20, 21, R"(
      NON MATCHING DATE FOUND IN NEW DATA  860112  - CONTINUE? [Y or N]
              IF CONTINUED, NON MATCHING DATES WILL NOT BE USED
)"));
  EXPECT_EQ(s.rs->con.CursorRow(), 20);
  EXPECT_EQ(s.rs->con.CursorColumn(), 74);
  EXPECT_EQ(s.backend.bells, 1);
}

TEST(PriceImport, NonMatchingDateAnswers) {
  struct Case {
    std::string answer;
    bool goesOn;
  };
  const Case cases[] = {{"Y", true}, {"y", true}, {"N", false}, {"YES", false}, {"", false}};
  for (const Case& c : cases) {
    Session s;
    LoadList(s, {860103, 860110, 860117, 860124});
    const std::string before = s.ReadFile("DATA1.LIS");
    s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860112, 2) + Line(860124, 3));
    ImportRun run = Import(s, {ENTER, "1", ENTER, c.answer, ENTER, ENTER});
    EXPECT_TRUE(run.toMainMenu) << c.answer;
    if (c.goesOn) {
      // Stored in the later period; the period passed over keeps its price.
      EXPECT_EQ(Price(s, 1, 1), 1) << c.answer;
      EXPECT_EQ(Price(s, 1, 2), Listed(1, 2)) << c.answer;
      EXPECT_EQ(Price(s, 1, 3), 2) << c.answer;
      EXPECT_EQ(Price(s, 1, 4), 3) << c.answer;
      EXPECT_EQ(Saved(s).PriceTable[1][3], 2) << c.answer;
    } else {
      // Abandoned: the stock's prices are cleared, nothing is saved.
      for (int p = 1; p <= 53; ++p) EXPECT_EQ(Price(s, 1, p), 0) << c.answer << " " << p;
      EXPECT_EQ(Price(s, 2, 1), Listed(2, 1));
      EXPECT_EQ(s.ReadFile("DATA1.LIS"), before) << c.answer;
      EXPECT_EQ(s.backend.KeysLeft(), 1u) << c.answer;
    }
    EXPECT_EQ(run.state.lastMatchAnswer, c.answer) << c.answer;
  }
}

TEST(PriceImport, EmptyAnswerRepeatsTheLastOne) {
  Session s;
  LoadList(s, {860103, 860110, 860117, 860124, 860131});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860112, 2) + Line(860126, 3));
  ImportRun run = Import(s, {ENTER, "1", ENTER, "Y", ENTER, ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_EQ(s.backend.bells, 2);
  EXPECT_EQ(Price(s, 1, 3), 2);
  EXPECT_EQ(Price(s, 1, 4), Listed(1, 4));
  EXPECT_EQ(Price(s, 1, 5), 3);
  EXPECT_EQ(run.state.lastMatchAnswer, "Y");
}

// The last answer lasts for the run: in a second visit through the menus,
// ENTER at the question repeats the Y of the first one, and the stock is
// read and saved again instead of abandoned.
TEST(PriceImport, TheLastAnswerLastsForTheRun) {
  Session s;
  LoadList(s, {860103, 860110, 860117, 860124, 860131});
  s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860112, 2) + Line(860126, 3));
  EXPECT_FALSE(
      s.Run({"1",                                                                   // list 1
             "2", "2", ENTER, ENTER, "1", ENTER, "Y",   ENTER, "Y",  ENTER, ENTER,  // visit 1
             "2", "2", ENTER, ENTER, "1", ENTER, ENTER, ENTER, ENTER}));            // visit 2
  EXPECT_EQ(s.backend.bells, 4);
  EXPECT_EQ(s.Row(24).find("ENTER CHOICE"), 24u);
  EXPECT_EQ(Price(s, 1, 1), 1);
  EXPECT_EQ(Price(s, 1, 3), 2);
  EXPECT_EQ(Price(s, 1, 5), 3);
  EXPECT_EQ(Saved(s).PriceTable[1][5], 3);
}

TEST(PriceImport, EarlyLineAfterTheQuestion) {
  {
    // In range: the line of 860108 comes before period 3's date and is not
    // stored; the search starts again at period 1, so the next line is
    // asked about again before it goes into period 2.
    Session s;
    LoadList(s, {860103, 860110, 860117});
    s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860110, 2) + Line(860108, 3) + Line(860110, 4));
    Import(s, {ENTER, "1", ENTER, "Y", ENTER, ENTER, ENTER});
    EXPECT_EQ(s.backend.bells, 2);
    EXPECT_EQ(Price(s, 1, 1), 1);
    EXPECT_EQ(Price(s, 1, 2), 4);
    EXPECT_EQ(Price(s, 1, 3), Listed(1, 3));
  }
  {
    // Early start: after the early line the search stays at period 2.
    Session s;
    LoadList(s, {860110, 860117, 860124});
    s.WriteFile("CHPS.DAT", Line(860103, 1) + Line(860110, 2) + Line(860108, 3) + Line(860117, 4) +
                                Line(860124, 5));
    Import(s, {ENTER, "1", ENTER, "Y", ENTER, ENTER});
    EXPECT_EQ(s.backend.bells, 1);
    EXPECT_EQ(Price(s, 1, 1), 2);
    EXPECT_EQ(Price(s, 1, 2), 4);
    EXPECT_EQ(Price(s, 1, 3), 5);
  }
}

// ---- failures --------------------------------------------------------------------------

TEST(PriceImport, MissingFileShowsDataErrorThenEnterSaves) {
  Session s;
  s.backend.keepPauseScreens = true;
  LoadList(s, {860103});
  std::filesystem::remove(s.dir / "DATA1.LIS");
  ImportRun run = Import(s, {ENTER, "1", ENTER});
  EXPECT_TRUE(run.scriptEnded);
  EXPECT_EQ(run.callerHandled, 0);
  EXPECT_EQ(s.backend.bells, 1);
  ASSERT_EQ(s.backend.pauses, (std::vector<int>{1000, 1000}));
  EXPECT_EQ(ScreenText(s.backend.pauseScreens[0], 18, 31, 21), kDataError);
  EXPECT_EQ(ScreenText(s.backend.pauseScreens[1], 18, 28, 30), kInputComplete);
  EXPECT_TRUE(s.rs->PricesChanged);
  EXPECT_EQ(s.Text(15, 26, 27), "SELECT STOCK TO BE UPDATED:");

  // Without any handler around it, the import handles its own failures.
  ImportScreenState state;
  s.Keys({ENTER});
  EXPECT_THROW(ImportDownloadedPrices(*s.rs, state), ScriptEnded);
  s.Keys({"1", ENTER, ENTER});
  EXPECT_THROW(ImportDownloadedPrices(*s.rs, state), ToMainMenu);
  EXPECT_TRUE(s.FileExists("DATA1.LIS"));
  EXPECT_EQ(Saved(s).StockNames[1], kNames[1]);
}

TEST(PriceImport, TickersFromStockNames) {
  struct Case {
    std::string name;
    std::string file;  // "" : the name gives no usable ticker
  };
  const Case cases[] = {
      {"IBM(N)", "IBM.DAT"},
      {"ChipsTec-CHPS(O)", "chps.dat"},
      {"ChipsTec-CHPS(O)", "Chps.Dat"},
      {"ChipsTec-chps(O)", "CHPS.DAT"},
      {"Foo-(N)", ""},
      {"Foo-AB", "AB.DAT"},
      {"Apple-AAPL", "aapl.DAT"},
      {"AAPL", "AAPL.DAT"},
      {"Apple Inc", ""},
      {"Apple-AA/PL", ""},
  };
  for (const Case& c : cases) {
    Session s;
    LoadList(s, {860103, 860110});
    s.rs->list.StockNames[1] = c.name;
    // A file that an empty ticker would name.
    s.WriteFile(".DAT", Line(860103, 7) + Line(860110, 8));
    if (!c.file.empty()) s.WriteFile(c.file, Line(860103, 7) + Line(860110, 8));
    ImportRun run = Import(s, {ENTER, "1", ENTER});
    EXPECT_EQ(run.callerHandled, 0);
    if (c.file.empty()) {
      EXPECT_EQ(s.backend.pauses, (std::vector<int>{1000, 1000})) << c.name;
      EXPECT_EQ(Price(s, 1, 1), Listed(1, 1)) << c.name;
    } else {
      EXPECT_EQ(s.backend.pauses, (std::vector<int>{200, 1000})) << c.name;
      EXPECT_EQ(Price(s, 1, 2), 8) << c.name << " " << c.file;
    }
  }
}

// Row 17 names the ticker the stock's name gave and the file read, or
// why none was read, through the notice below it; the stock selection
// shown again has it no more.
TEST(PriceImport, TheTickerLookedForIsNamedAboveTheNotice) {
  struct Case {
    std::string name;
    std::string file;  // "": none written
    std::string line;  // row 17 during the first pause, its blanks trimmed
  };
  const Case cases[] = {
      {"Apple-AAPL", "AAPL.DAT", "TICKER AAPL - FILE AAPL.DAT"},
      {"AAPL", "aapl.dat", "TICKER AAPL - FILE aapl.dat"},
      {"ChipsTec-CHPS(O)", "", "TICKER CHPS - NO FILE CHPS.DAT OR CHPS.CSV"},
      {"Apple-AAPL", "", "TICKER AAPL - NO FILE AAPL.DAT OR AAPL.CSV"},
      {"Apple Inc", "", "NO TICKER IN THIS NAME"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + c.file);
    Session s;
    s.backend.keepPauseScreens = true;
    LoadList(s, {860103, 860110});
    s.rs->list.StockNames[1] = c.name;
    // What the first rule made of "Apple-AAPL" is not read.
    s.WriteFile("A.DAT", Line(860103, 5) + Line(860110, 6));
    if (!c.file.empty()) s.WriteFile(c.file, Line(860103, 7) + Line(860110, 8));
    ImportRun run = Import(s, {ENTER, "1", ENTER});
    EXPECT_TRUE(run.scriptEnded);
    ASSERT_FALSE(s.backend.pauseScreens.empty());
    const ScreenModel& first = s.backend.pauseScreens[0];
    const std::size_t column = (80 - c.line.size()) / 2;
    EXPECT_EQ(first.RowText(17),
              std::string(column, ' ') + c.line + std::string(80 - column - c.line.size(), ' '));
    EXPECT_EQ(ScreenText(first, 18, 31, 21), c.file.empty() ? kDataError : std::string(21, ' '));
    EXPECT_EQ(Price(s, 1, 2), c.file.empty() ? Listed(1, 2) : 8);
    EXPECT_EQ(s.Row(17), "");
  }
}

TEST(PriceImport, DriveAnswersWithPaths) {
  struct Case {
    std::string answer;  // {dir} stands for the working directory
    std::string file;    // where the file lies, in the working directory
  };
  const Case cases[] = {
      {"C:PRICES\\", "prices/CHPS.DAT"},
      {"C:PRICES", "PRICESCHPS.DAT"},            // no final backslash
      {"A:{dir}\\Prices\\", "PRICES/chps.dat"},  // an absolute path
      {"a:.\\prices\\", "PRICES/CHPS.DAT"},
  };
  for (const Case& c : cases) {
    Session s;
    LoadList(s, {860103, 860110});
    std::string answer = c.answer;
    std::string dir = s.dir.string();
    for (char& ch : dir) {
      if (ch == '/') ch = '\\';
    }
    if (const auto at = answer.find("{dir}"); at != std::string::npos) answer.replace(at, 5, dir);
    std::filesystem::create_directories((s.dir / c.file).parent_path());
    s.WriteFile(c.file, Line(860103, 7) + Line(860110, 8));
    const ImportRun run = Import(s, {answer, ENTER, "1", ENTER});
    EXPECT_EQ(run.state.drive, answer.substr(0, 1));
    EXPECT_EQ(run.state.path, answer.substr(2));
    EXPECT_EQ(Price(s, 1, 2), 8) << answer;
    EXPECT_EQ(s.backend.bells, 0) << answer;
  }

  // A:\PRICES\ looks in /PRICES, which is not there.
  Session s;
  LoadList(s, {860103, 860110});
  s.WriteFile("CHPS.DAT", Line(860103, 7) + Line(860110, 8));
  Import(s, {"A:\\PRICES\\", ENTER, "1", ENTER});
  EXPECT_EQ(s.backend.pauses, (std::vector<int>{1000, 1000}));
  EXPECT_EQ(Price(s, 1, 2), Listed(1, 2));
}

TEST(PriceImport, WhatIsNoRegularFileFailsWithoutWaiting) {
  for (int kind = 0; kind < 3; ++kind) {
    Session s;
    LoadList(s, {860103});
    const std::filesystem::path p = s.dir / "CHPS.DAT";
    // Three things that a plain open could accept or hang on: a directory, a pipe without a
    // writer, and a link to a device whose data never ends. The test itself would hang if the
    // import waited or read on.
    if (kind == 0) std::filesystem::create_directory(p);
    if (kind == 1) {
      ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0);
    }
    if (kind == 2) std::filesystem::create_symlink("/dev/zero", p);
    ImportRun run = Import(s, {ENTER, "1", ENTER});
    EXPECT_TRUE(run.scriptEnded) << kind;
    EXPECT_EQ(s.backend.pauses, (std::vector<int>{1000, 1000})) << kind;
    EXPECT_TRUE(s.rs->PricesChanged);
  }
}

TEST(PriceImport, BrokenFilesEndWithDataErrorKeepingWhatWasStored) {
  struct Case {
    std::string file;
    std::vector<int> pauses;
    float period2;
  };
  const Case cases[] = {
      {"TITLE\r\nHEADING\r\n", {1000, 1000}, Listed(1, 2)},          // no data line
      {"860\r\n", {200, 1000, 1000}, Listed(1, 2)},                  // too short
      {" 860110 1 2 3 4\r\n", {200, 1000, 1000}, Listed(1, 2)},      // begins with a blank
      {"860110 1 2 3\r\n", {200, 1000, 1000}, Listed(1, 2)},         // three fields
      {"1/10/86 1 2 3 4\r\n1/17/86 1 2\r\n", {200, 1000, 1000}, 4},  // later line too short
      // A refused date shows its notice first.
      {"1/10/86 1 2 3 4\r\n1/32/86 1 2 3 5\r\n", {200, 1500, 1000, 1000}, 4},
      {"1/10/86 1 2 3 4\r\n13/17/86 1 2 3 5\r\n", {200, 1500, 1000, 1000}, 4},
      {"1/10/86 1 2 3 4\r\n1-17-86 1 2 3 5\r\n", {200, 1500, 1000, 1000}, 4},
  };
  for (const Case& c : cases) {
    Session s;
    LoadList(s, {860103, 860110, 860117});
    s.WriteFile("CHPS.DAT", c.file);
    ImportRun run = Import(s, {ENTER, "1", ENTER});
    EXPECT_TRUE(run.scriptEnded) << c.file;
    EXPECT_EQ(run.callerHandled, 0) << c.file;
    EXPECT_EQ(s.backend.pauses, c.pauses) << c.file;
    EXPECT_EQ(Price(s, 1, 2), c.period2) << c.file;
    EXPECT_EQ(Price(s, 1, 3), Listed(1, 3)) << c.file;
    EXPECT_TRUE(s.rs->PricesChanged);
    EXPECT_EQ(s.Text(15, 26, 27), "SELECT STOCK TO BE UPDATED:") << c.file;
  }
}

// A failure elsewhere in the price update continues here, with the closing
// step and the stock selection, and no drive prompt.
TEST(PriceImport, ClosingStepAfterAFailureElsewhere) {
  Session s;
  LoadList(s, {860103, 860110});
  s.WriteFile("IBM.DAT", Line(860103, 7) + Line(860110, 8));
  ImportRun run = Import(s, {"2", ENTER, ENTER}, FinishImport);
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_EQ(run.state.drive, "C");
  EXPECT_EQ(s.backend.pauses, (std::vector<int>{1000, 200, 1000}));
  EXPECT_EQ(Saved(s).PriceTable[2][2], 8);
}

class FailingOpen : public FileOps {
 public:
  int Open(const char*, int, mode_t) override {
    errno = EACCES;
    return -1;
  }
};

TEST(PriceImport, FailedSaveEmptiesTheStore) {
  Session s;
  LoadList(s, {860103, 860110});
  const std::string before = s.ReadFile("DATA1.LIS");
  s.WriteFile("CHPS.DAT", Line(860103, 7) + Line(860110, 8));
  FailingOpen ops;
  // The failing open is put in place only after the list and the price file are written, so that
  // the setup works. ops is declared before scope because it has to outlive it.
  ScopedFileOps scope(ops);
  ImportRun run = Import(s, {ENTER, "1", ENTER, ENTER});
  EXPECT_TRUE(run.toMainMenu);
  EXPECT_EQ(run.callerHandled, 0);
  // The failed save is dealt with inside the import, which still goes to the main menu. Only the
  // memory is emptied; the old file stays as it was.
  EXPECT_EQ(s.rs->list.StockCount, 0);
  EXPECT_EQ(s.rs->list.StockNames[1], "");
  EXPECT_EQ(Price(s, 1, 2), 0);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), before);
}

}  // namespace
}  // namespace tarvex
