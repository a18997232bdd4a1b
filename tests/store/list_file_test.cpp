// The list files: exact bytes of a save, loads of good, odd and broken
// files, the list-number question and runs over all three lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "base/conversions.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

// The padding is part of what is checked: the loading text is 15 + 12 + 15 = 42 characters and the
// saving text 5 + 11 + 4 = 20, the widths the tests read from row 24.
const std::string kLoading = "               LOADING DATA               ";
const std::string kSaving = "     SAVING DATA    ";
const std::string kCrLf = "\r\n";

// Writes the store as list `list` (outside a multi-list run, so the save
// ends in the main menu) and returns the file's bytes.
std::string Save(Session& s, int list) {
  // This changes the session's store: the list number stays as set here, and the save itself marks
  // unused slots. A test that wants the state from before the save must copy it first.
  s.rs->list.CurrentList = list;
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  return s.ReadFile(ListFileName(list));
}

// Loads list `list`; true when it gave the "NO STOCKS IN LIST" notice.
bool LoadNoticed(Session& s, int list) {
  // A good load and a failed one both end in ToMainMenu outside a multi-list run, so the exception
  // can't tell them apart; the bell can. The count runs on through a session, so only its change
  // matters when one session loads many files.
  const int bells = s.backend.bells;
  s.rs->list.CurrentList = list;
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  const bool noticed = s.backend.bells != bells;
  if (noticed) {
    EXPECT_EQ(s.backend.pauses.back(), 1500);
    EXPECT_NE(s.Dump().find("NO STOCKS IN LIST"), std::string::npos);
  }
  return noticed;
}

// The bytes of a list saved from a store filled by FillRichList.
std::string RichFile(int stocks, int periods, int list = 1, int seed = 0) {
  // The list is built in a session of its own, so the caller's store and files are not touched by
  // making the bytes.
  Session s;
  FillRichList(s.rs->list, stocks, periods, seed);
  return Save(s, list);
}

// Splits at CR LF pairs only, so a lone CR or LF stays inside its line, where a test can look for
// it. Text after the last pair is not returned but fails the check at the end.
std::vector<std::string> Lines(const std::string& file) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = file.find(kCrLf, start);
    if (end == std::string::npos) break;
    lines.push_back(file.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, file.size()) << "the file ends with a line end";
  return lines;
}

// Compares the whole arrays, unused slots included, so "----" and an empty name count as
// different. CurrentList, SlotOffset and AllListsMode are left out; a test that cares about them
// checks them itself.
void ExpectSameList(const StockList& a, const StockList& b) {
  EXPECT_EQ(a.StockCount, b.StockCount);
  EXPECT_EQ(a.PeriodCount, b.PeriodCount);
  EXPECT_EQ(a.StockNames, b.StockNames);
  EXPECT_EQ(a.PriceTable, b.PriceTable);
  EXPECT_EQ(a.PeriodDates, b.PeriodDates);
  EXPECT_EQ(a.EpsRank, b.EpsRank);
  EXPECT_EQ(a.Timeliness, b.Timeliness);
  EXPECT_EQ(a.IndicatorHistory, b.IndicatorHistory);
  EXPECT_EQ(a.IndicatorState, b.IndicatorState);
}

// ---- save -------------------------------------------------------------------

TEST(WriteList, FreshStoreAsListOne) {
  Session s;
  EXPECT_EQ(Save(s, 1), FreshListFile());
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.PeriodCount, 1);
  EXPECT_EQ(sl.StockCount, 0);
  for (int slot = 1; slot <= 30; ++slot) EXPECT_EQ(sl.StockNames[slot], "----");
  EXPECT_TRUE(s.TempFiles().empty());

  // The status line: 64 blanks from column 1, the words at column 29 in
  // blinking yellow, the cursor hidden, the colour left at 30 on 0.
  EXPECT_EQ(s.Text(24, 1, 28), std::string(28, ' '));
  EXPECT_EQ(s.Text(24, 29, 20), kSaving);
  EXPECT_EQ(s.Text(24, 49, 16), std::string(16, ' '));
  // The text starts at column 29 with five blanks, so column 34 holds the S of SAVING.
  EXPECT_EQ(s.At(24, 34).fg, 30);
  EXPECT_FALSE(s.rs->con.Screen().cursorVisible);
  EXPECT_EQ(s.rs->con.Foreground(), 30);
}

TEST(WriteList, OnePeriodList) {
  Session s;
  StockList& sl = s.rs->list;
  sl.StockCount = 3;
  sl.PeriodCount = 1;
  sl.StockNames[1] = "ALPHA";
  sl.StockNames[2] = "BETA";
  sl.StockNames[3] = "GAMMA";
  sl.PeriodDates[1] = 880620;
  sl.PriceTable[1][1] = 12.5f;
  sl.PriceTable[2][1] = 7;
  sl.PriceTable[3][1] = 0.5f;
  sl.EpsRank[1] = 45;
  sl.EpsRank[2] = 99;
  sl.EpsRank[3] = 1;
  sl.Timeliness[1] = 5;
  sl.Timeliness[2] = 4;
  sl.IndicatorHistory[1] = 3;
  sl.IndicatorHistory[2] = 4;  // beyond the period count: not written
  sl.IndicatorState = {100, 0, 2, 1.5f, 1};
  // The file has a place for all 30 slots however few stocks there are. Names run 3 + 6 * 4 + 3 =
  // 30, prices 9 + 2 * 10 + 1 = 30, EPS ranks 3 * 10 and timeliness 2 * 15. Each item ends in a
  // comma except the two header counts and the last value of the file.
  const std::string expected =
      "++" + kCrLf + " 3  1 " + kCrLf + "ALPHA,BETA,GAMMA," + kCrLf +
      Times(6, "----,----,----,----," + kCrLf) + "----,----,----," + kCrLf + " 880620 ," + kCrLf +
      " 12.50,  7.00,  0.50," + Times(6, "  0.00,") + kCrLf +
      Times(2, Times(10, "  0.00,") + kCrLf) + "  0.00," + kCrLf + " 45 , 99 , 1 ," +
      Times(7, " 0 ,") + kCrLf + Times(2, Times(10, " 0 ,") + kCrLf) + " 5 , 4 , 0 ," +
      Times(12, " 0 ,") + kCrLf + Times(15, " 0 ,") + kCrLf + " 3 , 100 , 0 , 2 , 1.5 , 1 " + kCrLf;
  EXPECT_EQ(Save(s, 1), expected);
}

// Item counts per line of n items: `first` on the first line, then `per`.
std::vector<int> Split(int n, int first, int per) {
  // Split(30, 3, 4) gives 3, six times 4, then 3; Split(15, 14, 15) gives 14, 1. When n fits on
  // the first line there is one entry and the loop does not run, because the entry just added is
  // taken off n before each test.
  std::vector<int> out;
  out.push_back(std::min(n, first));
  for (n -= out.back(); n > 0; n -= out.back()) out.push_back(std::min(n, per));
  return out;
}

TEST(WriteList, LineBreaksOfFullLists) {
  // Several counts sit on either side of a line break: 5 dates fill the first date line and 6 open
  // a second; 14 history entries fill the first history line and 15 open a second, which is full
  // at 14 + 15 = 29. 52 is the most periods a load accepts.
  for (int periods : {1, 2, 5, 6, 13, 14, 15, 29, 30, 52}) {
    const std::vector<std::string> lines = Lines(RichFile(30, periods));
    std::vector<int> expected = {0, 0};  // marker, header
    for (int n : Split(30, 3, 4)) expected.push_back(n);
    for (int n : Split(periods, 5, 6)) expected.push_back(n);
    // Prices are broken as one run over all slots and periods, not per stock: 2 periods give 60
    // prices, on lines of 9, five times 10, and 1.
    for (int n : Split(30 * periods, 9, 10)) expected.push_back(n);
    for (int n : {10, 10, 10, 15, 15}) expected.push_back(n);
    std::vector<int> history = Split(periods, 14, 15);
    // With h history entries on the last line there are h + 5 values and no comma after the last
    // one, so h + 4 commas: a single period gives 5.
    history.back() += 4;  // the five state values follow the last entry
    for (int n : history) expected.push_back(n);
    std::vector<int> counts;
    for (const std::string& line : lines) {
      // Counting commas counts items only while no name holds a comma, which is true of the sample
      // names.
      counts.push_back(static_cast<int>(std::count(line.begin(), line.end(), ',')));
      EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos);
    }
    EXPECT_EQ(counts, expected) << periods << " periods";
    EXPECT_EQ(lines[1], " 30  " + std::to_string(periods) + " ");
  }
}

TEST(WriteList, PricesByCentsAndPricesThatDoNotFit) {
  Session s;
  StockList& sl = s.rs->list;
  sl.StockCount = 1;
  sl.PeriodCount = 9;
  sl.StockNames[1] = "ONE";
  const float prices[9] = {12.345f, 12.3456f, 999.99f, -99.99f, 1234.5f, -100, 0.5f, -1.5f, 0.004f};
  for (int p = 1; p <= 9; ++p) sl.PriceTable[1][p] = prices[p - 1];
  const std::vector<std::string> lines = Lines(Save(s, 1));
  // Marker, header, eight lines of names, two of dates: the prices follow.
  EXPECT_EQ(lines[12], " 12.35, 12.35,999.99,-99.99,1234.50,-100.00,  0.50, -1.50,  0.00,");

  Session t;
  t.WriteFile("DATA1.LIS", s.ReadFile("DATA1.LIS"));
  EXPECT_FALSE(LoadNoticed(t, 1));
  // What comes back is the price as printed, not as it was held: 12.3456 returns as 12.35 and
  // 0.004 as 0.
  const float back[9] = {12.35f, 12.35f, 999.99f, -99.99f, 1234.5f, -100, 0.5f, -1.5f, 0};
  for (int p = 1; p <= 9; ++p) EXPECT_EQ(t.rs->list.PriceTable[1][p], back[p - 1]) << p;
}

TEST(WriteList, UnusedSlotsAreMarkedInMemory) {
  Session s;
  StockList& sl = s.rs->list;
  FillRichList(sl, 14, 3);
  // Slot 12 lies within the stock count of 14, so it is the empty name, not the slot's number,
  // that makes it unused. The rank and timeliness are set first so that their reset to 0 shows.
  sl.StockNames[12].clear();
  sl.EpsRank[12] = 50;
  sl.Timeliness[12] = 3;
  const std::vector<std::string> lines = Lines(Save(s, 2));
  EXPECT_EQ(sl.StockNames[12], "----");
  EXPECT_EQ(sl.EpsRank[12], 0);
  EXPECT_EQ(sl.Timeliness[12], 0);
  // Slot 12 opens the line of slots 12..15.
  EXPECT_EQ(lines[5].substr(0, 5), "----,");
}

TEST(WriteList, SideBySideSlotsAndAnyOtherListNumberGoesToListOne) {
  Session s;
  StockList& sl = s.rs->list;
  // The five stocks go into slots 61 to 65. With SlotOffset 60 the file's slot k is the store's
  // slot 60 + k, so 66 is the first unused one. The file is chosen by CurrentList alone: 0 gives
  // DATA1.LIS in spite of the offset.
  FillRichList(sl, 5, 2, 0, 60);
  sl.SlotOffset = 60;
  sl.AllListsMode = true;
  sl.CurrentList = 0;  // the sort writes without asking
  WriteList(*s.rs);    // returns in a multi-list run
  const std::vector<std::string> lines = Lines(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(lines[2], "STOCK 1-AB,STOCK 2-AB,STOCK 3(N),");
  EXPECT_EQ(sl.StockNames[66], "----");
  EXPECT_EQ(sl.StockNames[6], "");  // slots outside the offset are not touched
}

// ---- load -------------------------------------------------------------------

TEST(LoadList, RoundTripOfARichList) {
  Session s;
  FillRichList(s.rs->list, 17, 52);
  const std::string file = Save(s, 1);

  Session t;
  t.WriteFile("DATA1.LIS", file);
  EXPECT_FALSE(LoadNoticed(t, 1));
  // Copied after the save, which has put "----" into slots 18 to 30 of the source. A load outside
  // a multi-list run empties those slots instead, hence the change below; the next save marks them
  // again, so the bytes still agree.
  StockList expected = s.rs->list;
  for (int slot = 18; slot <= 30; ++slot) expected.StockNames[slot] = "";  // emptied by the load
  ExpectSameList(t.rs->list, expected);
  EXPECT_EQ(t.rs->list.CurrentList, 1);
  // Saved again, the loaded list gives the same bytes.
  EXPECT_EQ(Save(t, 1), file);
}

TEST(LoadList, StatusLineInAMultiListRunThatReturns) {
  Session s;
  s.WriteFile("DATA2.LIS", RichFile(3, 2, 2));
  s.rs->list.AllListsMode = true;
  s.rs->list.CurrentList = 2;
  LoadList(*s.rs);  // returns to the run
  EXPECT_EQ(s.Text(24, 20, 42), kLoading);
  // Column 30 is one of the 15 blanks before the words, so the colour is checked on the padding
  // too.
  EXPECT_EQ(s.At(24, 30).fg, 30);
  EXPECT_EQ(s.At(24, 30).bg, 0);
  EXPECT_FALSE(s.rs->con.Screen().cursorVisible);
  EXPECT_EQ(s.rs->list.StockCount, 3);
  // In a multi-list run the slots above the count keep what the file had.
  EXPECT_EQ(s.rs->list.StockNames[4], "----");
}

TEST(LoadList, OddFilesLoadAsTheirPlainForm) {
  const std::string file = RichFile(6, 8);
  auto replaceAll = [](std::string text, const std::string& from, const std::string& to) {
    // The search goes on behind the inserted text. One replacement itself contains CR LF, and
    // searching from the same place again would find it without end.
    for (std::size_t i = text.find(from); i != std::string::npos;
         i = text.find(from, i + to.size())) {
      text.replace(i, from.size(), to);
    }
    return text;
  };
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"text before the marker", "JUNK LINE\r\nmore, stuff ++\r\n\"+ +\" x\r\n" + file},
      {"lines ended by LF", replaceAll(file, kCrLf, "\n")},
      {"lines ended by CR", replaceAll(file, kCrLf, "\r")},
      {"lines ended by LF CR", replaceAll(file, kCrLf, "\n\r")},
      {"empty items and empty lines", replaceAll(file, kCrLf, ",,\r\n\r\n , ,")},
      {"no line end at the end", file.substr(0, file.size() - 2)},
  };
  // The reference is a load of the plain file, not the store it was saved from, so both sides have
  // been through the same rounding and emptying of slots.
  Session plain;
  plain.WriteFile("DATA1.LIS", file);
  LoadNoticed(plain, 1);
  for (const auto& c : cases) {
    Session s;
    s.WriteFile("DATA1.LIS", c.bytes);
    EXPECT_FALSE(LoadNoticed(s, 1)) << c.name;
    ExpectSameList(s.rs->list, plain.rs->list);
    // The oddities do not outlive a load: the next save writes the plain form.
    EXPECT_EQ(Save(s, 1), file) << c.name;
  }
}

TEST(LoadList, MissingFileKeepsTheStoreUnderTheNewListNumber) {
  Session s;
  FillRichList(s.rs->list, 5, 3);
  s.rs->list.CurrentList = 1;
  const StockList before = s.rs->list;
  EXPECT_TRUE(LoadNoticed(s, 3));
  EXPECT_EQ(s.backend.bells, 1);
  // A failed load does not put the old list number back.
  EXPECT_EQ(s.rs->list.CurrentList, 3);
  ExpectSameList(s.rs->list, before);
  // The next save writes the list shown before into the new list's file.
  const std::string file = Save(s, 3);
  EXPECT_EQ(Lines(file)[2], "STOCK 1-AB,STOCK 2-AB,STOCK 3(N),");
}

TEST(LoadList, FailureInAMultiListRunEndsInTheMainMenu) {
  // The notice does not return to the run: the menu loop winds it up.
  Session s;
  s.rs->list.AllListsMode = true;
  s.rs->list.SlotOffset = 30;
  s.rs->list.CurrentList = 2;
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.backend.bells, 1);
}

TEST(LoadList, FileEndingEarlyKeepsWhatWasRead) {
  const std::string file = RichFile(5, 4);
  // Up to and including the second date.
  const std::size_t cut = file.find(',', file.find(" 87")) + 1;
  const std::size_t cut2 = file.find(',', cut) + 1;
  Session s;
  // The store starts with another seed and larger counts, so a value kept from before can be told
  // from one read from the file.
  FillRichList(s.rs->list, 20, 10, 7);
  const StockList before = s.rs->list;
  s.WriteFile("DATA1.LIS", file.substr(0, cut2));
  EXPECT_TRUE(LoadNoticed(s, 1));

  Session full;
  full.WriteFile("DATA1.LIS", file);
  LoadNoticed(full, 1);
  // A load puts values into the store as it reads them and takes nothing back on failure. The
  // result is a mix: counts, names and two dates from the file, the rest from the old list.
  const StockList& got = s.rs->list;
  const StockList& ref = full.rs->list;
  EXPECT_EQ(got.StockCount, 5);
  EXPECT_EQ(got.PeriodCount, 4);
  for (int slot = 1; slot <= 5; ++slot) EXPECT_EQ(got.StockNames[slot], ref.StockNames[slot]);
  // Not emptied after a failed load: the slots above the count are as read.
  for (int slot = 6; slot <= 30; ++slot) EXPECT_EQ(got.StockNames[slot], "----");
  EXPECT_EQ(got.PeriodDates[1], ref.PeriodDates[1]);
  EXPECT_EQ(got.PeriodDates[2], ref.PeriodDates[2]);
  EXPECT_EQ(got.PeriodDates[3], before.PeriodDates[3]);
  EXPECT_EQ(got.PriceTable, before.PriceTable);
  EXPECT_EQ(got.EpsRank, before.EpsRank);
  EXPECT_EQ(got.IndicatorHistory, before.IndicatorHistory);
  EXPECT_EQ(got.IndicatorState, before.IndicatorState);
}

TEST(LoadList, CountsOutOfRangeAndCountsMadeWhole) {
  Session src;
  FillRichList(src.rs->list, 3, 2);
  src.rs->list.IndicatorState[4] = 2;
  const std::string file1 = Save(src, 1);
  const std::string file2 = Save(src, 2);
  const std::string header = " 3  2 ";
  const std::string tail = " 2 \r\n";
  // The header starts at byte 4, behind "++" and its line end. These asserts guard the cuts below:
  // if the format changed, the cases would otherwise patch the wrong bytes.
  ASSERT_EQ(file1.substr(4, header.size()), header);
  ASSERT_EQ(file1.substr(file1.size() - tail.size()), tail);
  // Only the header changes; the body still holds 30 slots of 2 periods. Another stock count
  // therefore still fits it, but another period count would shift everything behind the dates. So
  // the cases that load cleanly have 2 periods, or none, when the body is not read.
  auto withHeader = [&](const std::string& file, const std::string& h) {
    return file.substr(0, 4) + h + file.substr(4 + header.size());
  };
  auto withCount = [&](const std::string& file, const std::string& t) {
    return file.substr(0, file.size() - tail.size()) + t;
  };
  const struct {
    const char* name;
    int list;
    std::string bytes;
    bool noticed;
    float stocks;   // StockCount afterwards
    float periods;  // PeriodCount afterwards
  } cases[] = {
      {"31 stocks", 1, withHeader(file1, " 31  2 "), true, 9, 9},
      {"-1 stocks", 1, withHeader(file1, " -1  2 "), true, 9, 9},
      {"a count too large for a whole number", 1, withHeader(file1, " 1E+30  2 "), true, 9, 9},
      {"53 periods", 1, withHeader(file1, " 3  53 "), true, 3, 9},
      {"41 readings in list 1", 1, withCount(file1, " 41 \r\n"), true, 3, 2},
      {"-1 readings in list 1", 1, withCount(file1, " -1 \r\n"), true, 3, 2},
      {"41 readings in list 2 are ignored", 2, withCount(file2, " 41 \r\n"), false, 3, 2},
      {"2.5 stocks are 2", 1, withHeader(file1, " 2.5  2 "), false, 2, 2},
      {"40 readings", 1, withCount(file1, " 40 \r\n"), false, 3, 2},
      {"0.4 periods are none", 1, withHeader(file1, " 3  .4 "), false, 3, 0},
      {"0.6 periods are none: below 1 before rounding", 1, withHeader(file1, " 3  .6 "), false, 3,
       0},
      {"no periods", 1, withHeader(file1, " 3  -7 "), false, 3, 0},
  };
  for (const auto& c : cases) {
    Session s;
    StockList& sl = s.rs->list;
    sl.StockCount = 9;
    sl.PeriodCount = 9;
    sl.IndicatorState[4] = 7;
    for (int slot = 1; slot <= 30; ++slot) sl.StockNames[slot] = "OLD";
    s.WriteFile(ListFileName(c.list), c.bytes);
    EXPECT_EQ(LoadNoticed(s, c.list), c.noticed) << c.name;
    EXPECT_EQ(sl.StockCount, c.stocks) << c.name;
    EXPECT_EQ(sl.PeriodCount, c.periods) << c.name;
    if (c.noticed) {
      // The refused reading count is not stored either.
      EXPECT_EQ(sl.IndicatorState[4], 7) << c.name;
    }
  }

  // 1.5 periods are 2; with no periods nothing after the header is read and
  // only the slots above the count are emptied.
  Session s;
  s.WriteFile("DATA1.LIS", withHeader(file1, " 3  1.5 "));
  EXPECT_FALSE(LoadNoticed(s, 1));
  EXPECT_EQ(s.rs->list.PeriodCount, 2);
  Session none;
  for (int slot = 1; slot <= 30; ++slot) none.rs->list.StockNames[slot] = "OLD";
  none.WriteFile("DATA1.LIS", "++\r\n 3  0 \r\n");
  EXPECT_FALSE(LoadNoticed(none, 1));
  EXPECT_EQ(none.rs->list.StockNames[3], "OLD");
  EXPECT_EQ(none.rs->list.StockNames[4], "");
}

TEST(LoadList, IndicatorValuesComeFromListOneOnly) {
  Session one;
  // Three seeds give three sets of indicator values, so each value in the store can be traced to
  // list 1, list 2 or the store itself.
  FillRichList(one.rs->list, 4, 6, 1);
  const std::string file1 = Save(one, 1);
  Session two;
  FillRichList(two.rs->list, 4, 6, 2);
  const std::string file2 = Save(two, 2);

  Session s;
  FillRichList(s.rs->list, 9, 9, 3);
  const StockList mine = s.rs->list;
  s.WriteFile("DATA2.LIS", file2);
  s.WriteFile("DATA1.LIS", file1);
  EXPECT_FALSE(LoadNoticed(s, 2));
  EXPECT_EQ(s.rs->list.IndicatorHistory, mine.IndicatorHistory);
  EXPECT_EQ(s.rs->list.IndicatorState, mine.IndicatorState);
  EXPECT_EQ(s.rs->list.StockCount, 4);
  EXPECT_EQ(s.rs->list.PeriodCount, 6);
  for (int slot = 1; slot <= 4; ++slot) {
    EXPECT_EQ(s.rs->list.StockNames[slot], two.rs->list.StockNames[slot]);
  }

  EXPECT_FALSE(LoadNoticed(s, 1));
  for (int k = 0; k < kHistory; ++k) {
    // Readings beyond the period count are not in the file.
    const float expected =
        k >= 1 && k <= 6 ? one.rs->list.IndicatorHistory[k] : mine.IndicatorHistory[k];
    EXPECT_EQ(s.rs->list.IndicatorHistory[k], expected) << k;
  }
  EXPECT_EQ(s.rs->list.IndicatorState, one.rs->list.IndicatorState);

  // Saved as list 3, list 1's indicator values go into DATA3.LIS; loading
  // it again leaves the store's own.
  const std::string file3 = Save(s, 3);
  // Six history entries and the five state values fit on one line, so the last line holds all the
  // indicator values.
  EXPECT_EQ(Lines(file3).back(), Lines(file1).back());
  // Values found in no file, so a load that overwrote them would show.
  s.rs->list.IndicatorState = {9, 9, 9, 9, 9};
  EXPECT_FALSE(LoadNoticed(s, 3));
  EXPECT_EQ(s.rs->list.IndicatorState, (std::array<float, 5>{9, 9, 9, 9, 9}));
}

TEST(LoadList, SideBySideRunLoadsAndSavesThreeLists) {
  // Three lists that share their periods, as when all are priced together.
  Session base;
  // The store has one set of dates and indicator values for all three lists. If the files differed
  // in them, the later saves could not give back each file's own bytes.
  FillRichList(base.rs->list, 1, 5);
  std::string files[4];
  int counts[4] = {0, 12, 30, 4};
  for (int n = 1; n <= 3; ++n) {
    Session s;
    // The seed shifts the numbers in the names: list 2 starts at STOCK 21 in slot 31 and ends at
    // STOCK 50 in slot 60, so a list loaded at the wrong offset is noticed.
    FillRichList(s.rs->list, counts[n], 5, n * 10);
    s.rs->list.PeriodDates = base.rs->list.PeriodDates;
    s.rs->list.IndicatorHistory = base.rs->list.IndicatorHistory;
    s.rs->list.IndicatorState = base.rs->list.IndicatorState;
    files[n] = Save(s, n);
  }
  Session s;
  StockList& sl = s.rs->list;
  for (int n = 1; n <= 3; ++n) s.WriteFile(ListFileName(n), files[n]);
  sl.AllListsMode = true;
  for (int n = 1; n <= 3; ++n) {
    sl.CurrentList = n;
    sl.SlotOffset = 30 * (n - 1);
    LoadList(*s.rs);  // returns to the run
  }
  EXPECT_EQ(s.backend.bells, 0);
  EXPECT_EQ(sl.StockCount, 4);
  EXPECT_EQ(sl.StockNames[1], "STOCK 11-AB");
  EXPECT_EQ(sl.StockNames[13], "----");
  EXPECT_EQ(sl.StockNames[31], "STOCK 21-AB");
  EXPECT_EQ(sl.StockNames[60], "STOCK 50(N)");
  EXPECT_EQ(sl.StockNames[61], "STOCK 31-AB");
  EXPECT_EQ(sl.StockNames[65], "----");
  EXPECT_EQ(sl.StockNames[0], "");
  EXPECT_EQ(sl.StockNames[91], "");

  for (int n = 1; n <= 3; ++n) {
    sl.CurrentList = n;
    sl.SlotOffset = 30 * (n - 1);
    // The store keeps a single stock count, that of the last list loaded, here 4. It must be set
    // again before each save, since the header is written from it.
    sl.StockCount = static_cast<float>(counts[n]);
    s.WriteFile(ListFileName(n), "");
    s.rs->ListFileSeen = {};  // emptied by the test, not by another program
    WriteList(*s.rs);         // returns to the run
    EXPECT_EQ(s.ReadFile(ListFileName(n)), files[n]) << "list " << n;
  }
}

TEST(LoadList, NeverCrashesOnRandomOrTruncatedFiles) {
  Session s;
  StockList& sl = s.rs->list;
  auto check = [&](const std::string& what) {
    EXPECT_GE(sl.StockCount, 0) << what;
    EXPECT_LE(sl.StockCount, 30) << what;
    EXPECT_GE(sl.PeriodCount, 0) << what;
    EXPECT_LE(sl.PeriodCount, 52) << what;
    EXPECT_GE(sl.IndicatorState[4], 0) << what;
    EXPECT_LE(sl.IndicatorState[4], 40) << what;
  };

  // Every truncation of a good file gives the notice, until the last
  // value of the file is complete.
  const std::string file = RichFile(3, 2);
  const std::size_t complete = file.find_last_not_of(" \r\n") + 1;
  for (std::size_t n = 0; n <= file.size(); ++n) {
    // A fresh store each time, so nothing from an earlier file can help this one load. It also
    // turns off AllListsMode, without which LoadNoticed would not get its exception.
    sl = StockList{};
    s.WriteFile("DATA1.LIS", file.substr(0, n));
    EXPECT_EQ(LoadNoticed(s, 1), n < complete) << n;
    check("truncated at " + std::to_string(n));
  }

  // Random files made of the characters the format uses.
  std::mt19937 rng(12345);
  const std::string alphabet = ",,,,\r\n\r\n      ++--..0123456789012345678901234567890E\"AZ%";
  int loaded = 0;
  for (int round = 0; round < 3000; ++round) {
    std::string bytes;
    // Half of the files get a valid start, with 0 to 32 stocks and 0 to 53 periods, so both sides
    // of the limits of 30 and 52 are tried.
    if (round % 2 == 0)
      bytes = "++\r\n " + std::to_string(rng() % 33) + " " + std::to_string(rng() % 54) + " ";
    const int length = static_cast<int>(rng() % 2500);
    for (int i = 0; i < length; ++i) bytes.push_back(alphabet[rng() % alphabet.size()]);
    // A part of a good file, never the whole, leads the random bytes, so that they also strike in
    // the later sections.
    if (round % 7 == 0) bytes = file.substr(0, rng() % file.size()) + bytes;
    sl = StockList{};
    const int list = static_cast<int>(rng() % 3) + 1;
    s.WriteFile(ListFileName(list), bytes);
    if (!LoadNoticed(s, list)) ++loaded;
    check("round " + std::to_string(round));
  }
  // Without one clean load the rounds would only have tried the failure path.
  EXPECT_GT(loaded, 0);
}

// ---- the guarded save --------------------------------------------------------

TEST(SaveList, AsksForTheListWhileNoneIsChosen) {
  // The range is tested before rounding: 0.99 and 3.01 are refused although they would round to 1
  // and 3. Within it a half goes to the even number, so 1.5 and 2.5 both mean list 2.
  const struct {
    const char* reply;
    int list;  // 0: nothing saved
  } cases[] = {
      {"1.5", 2}, {"3", 3},    {"2.5", 2},  {" 1", 1}, {"", 0},      {"A", 0},     {"0", 0},
      {"4", 0},   {"0.99", 0}, {"3.01", 0}, {"-2", 0}, {"1E+99", 0}, {"\"2\"", 2},
  };
  for (const auto& c : cases) {
    Session s;
    s.Keys({c.reply, ENTER});
    EXPECT_THROW(SaveList(*s.rs), ToMainMenu) << c.reply;
    EXPECT_EQ(s.rs->list.CurrentList, c.list) << c.reply;
    for (int n = 1; n <= 3; ++n) {
      EXPECT_EQ(s.FileExists(ListFileName(n)), n == c.list) << c.reply;
    }
    // The question at row 24, column 11; the reply's line end scrolled it up.
    std::string question = std::string(10, ' ') +
                           "DATA LIST IS 0 - WHICH LIST DO YOU WANT TO STORE (1,2,3) ? " + c.reply;
    while (question.back() == ' ') question.pop_back();
    EXPECT_EQ(s.Row(23), question) << c.reply;
    if (c.list != 0) {
      EXPECT_EQ(s.Text(24, 29, 20), kSaving);
    }
  }
}

TEST(SaveList, ChosenListIsSavedWithoutAQuestion) {
  Session s;
  s.rs->list.CurrentList = 2;
  EXPECT_THROW(SaveList(*s.rs), ToMainMenu);
  // The list number is not in the bytes: a fresh store gives the same file for list 2 as for list
  // 1.
  EXPECT_EQ(s.ReadFile("DATA2.LIS"), FreshListFile());
  EXPECT_EQ(s.backend.KeysLeft(), 0u);
}

// ---- as the user meets it ------------------------------------------------------

TEST(ListFileSession, ChoosingListOneShowsItsNamesInTheOverview) {
  Session src;
  StockList& sl = src.rs->list;
  sl.StockCount = 30;
  sl.PeriodCount = 1;
  for (int slot = 1; slot <= 30; ++slot) sl.StockNames[slot] = "NAME" + std::to_string(slot);
  Session s;
  s.WriteFile("DATA1.LIS", Save(src, 1));
  s.Run({"1"});
  EXPECT_EQ(s.backend.bells, 0);
  EXPECT_EQ(s.rs->list.CurrentList, 1);
  for (int i = 1; i <= 10; ++i) {
    const std::string row = s.Row(i);
    for (int column : {0, 1, 2}) {
      // The overview fills downwards in three columns of ten, so row 5 shows stocks 5, 15 and 25.
      const int n = i + 10 * column;
      EXPECT_NE(row.find(" " + std::to_string(n) + " NAME" + std::to_string(n)), std::string::npos)
          << "row " << i << ": " << row;
    }
  }
  EXPECT_EQ(s.Text(5, 5, 8), " 5 NAME5");
}

TEST(ListFileSession, ChoosingAListWithoutAFileGivesTheNotice) {
  Session s;
  s.Run({"2"});
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_EQ(s.rs->list.CurrentList, 2);
  EXPECT_FALSE(s.rs->list.AllListsMode);
  // The main menu follows with the (empty) overview.
  EXPECT_EQ(s.Text(1, 5, 3), " 1 ");
}

}  // namespace
}  // namespace tarvex
