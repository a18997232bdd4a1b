// The stock sort: the order the two passes give a table of name sets, and
// sessions sorting the current list and all three lists, with every stock's
// EPS rank, timeliness and prices following its name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "analysis/sort_passes.h"
#include "base/failure.h"
#include "devices/file_ops.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

using Names = std::vector<std::string>;

// ---- the passes ---------------------------------------------------------------

// The named stocks in the order the sort gives slots 1..30 holding `names`
// and then unused slots marked `empty`.
Names SortedNames(const Names& names, const std::string& empty) {
  Names slots = names;
  slots.resize(30, empty);
  const std::vector<int> order = SortPasses(slots);
  EXPECT_EQ(order.size(), slots.size());
  std::vector<int> seen = order;
  std::sort(seen.begin(), seen.end());
  for (int i = 0; i < static_cast<int>(seen.size()); ++i)
    EXPECT_EQ(seen[i], i) << "not a permutation";
  Names named;
  bool emptySeen = false;
  for (int index : order) {
    if (IsEmptySlot(slots[index])) {
      emptySeen = true;
    } else {
      EXPECT_FALSE(emptySeen) << "a named stock after an unused slot";
      named.push_back(slots[index]);
    }
  }
  return named;
}

struct PassCase {
  const char* what;
  Names names;
  Names expected;
};

TEST(SortPasses, OrderOfTheTwoPasses) {
  const PassCase cases[] = {
      {"groups by exchange, descending; names ascending within",
       {"DELTA-DLT(N)", "BRAVO-BRV(O)", "CHARLIE-CHR(N)", "ALPHA-ALP(N)", "ECHO-ECH(O)",
        "FOXTROT-FXT(A)", "GOLF-GLF(N)"},
       {"BRAVO-BRV(O)", "ECHO-ECH(O)", "ALPHA-ALP(N)", "CHARLIE-CHR(N)", "DELTA-DLT(N)",
        "GOLF-GLF(N)", "FOXTROT-FXT(A)"}},
      {"a name without exchange lands between the groups",
       {"DELTA-DLT(N)", "BRAVO-BRV(O)", "CHARLIE-CHR(N)", "ALPHA-ALP(N)", "ECHO-ECH(O)",
        "FOXTROT-FXT(A)", "GOLF-GLF(N)", "CASH FUND"},
       {"BRAVO-BRV(O)", "ECHO-ECH(O)", "CASH FUND", "ALPHA-ALP(N)", "CHARLIE-CHR(N)",
        "DELTA-DLT(N)", "GOLF-GLF(N)", "FOXTROT-FXT(A)"}},
      {"names without exchange in plain ascending order",
       {"ZED", "ABC", "MMM"},
       {"ABC", "MMM", "ZED"}},
      // Names of both kinds mixed: the passes are no consistent ordering, and
      // these are what they give, not what an ordinary sort would.
      {"mixed kinds 1", {"B(N)", "A", "C(O)", "Z", "A(N)"}, {"Z", "C(O)", "A(N)", "B(N)", "A"}},
      {"mixed kinds 2",
       {"X(A)", "X(O)", "ABC", "X(N)", "Q(N)"},
       {"X(O)", "Q(N)", "X(N)", "ABC", "X(A)"}},
      {"mixed kinds 3", {"FOO", "BAR(N)", "BAZ", "QUX(O)"}, {"FOO", "QUX(O)", "BAR(N)", "BAZ"}},
      {"a text that begins another",
       {"ALPHA FUND", "ALPHA", "ALPH(N)", "ALPHA(N)"},
       {"ALPHA FUND", "ALPH(N)", "ALPHA(N)", "ALPHA"}},
      {"unused slots among the stocks are gathered behind them",
       {"A(N)", "B", "----", "C(N)", "", "D"},
       {"A(N)", "C(N)", "B", "D"}},
      {"names of one or two characters",
       {"AB", "A", "B)", "A)", ")"},
       {"B)", "AB", "A)", "A", ")"}},
      {"character codes above 127 come after the letters",
       {"\x8EPFEL-APF(N)", "ZINC-ZNC(N)", "\x8ERGER", "ZEBRA"},
       {"ZEBRA", "ZINC-ZNC(N)", "\x8EPFEL-APF(N)", "\x8ERGER"}},
      {"equal names both kept", {"SAME(N)", "B", "SAME(N)", "B"}, {"SAME(N)", "SAME(N)", "B", "B"}},
      {"no stocks", {}, {}},
  };
  for (const PassCase& c : cases) {
    for (const std::string empty : {"", "----"}) {
      EXPECT_EQ(SortedNames(c.names, empty), c.expected)
          << c.what << " (unused slots \"" << empty << "\")";
    }
  }
}

TEST(SortPasses, TextComparisonOnCharacterCodes) {
  struct Case {
    std::string a, b;
    int sign;
  };
  const Case cases[] = {
      {"ABC", "ABD", -1}, {"ABD", "ABC", 1}, {"AB", "ABC", -1}, {"ABC", "AB", 1}, {"", "A", -1},
      {"", "", 0},        {"N)", "N)", 0},   {"Z", "\x8E", -1}, {"a", "Z", 1},    {"--", "A)", -1},
  };
  for (const Case& c : cases) {
    const int r = CompareText(c.a, c.b);
    EXPECT_EQ((r > 0) - (r < 0), c.sign) << '"' << c.a << "\" vs \"" << c.b << '"';
  }
  EXPECT_TRUE(IsEmptySlot(""));
  EXPECT_TRUE(IsEmptySlot("----"));
  EXPECT_FALSE(IsEmptySlot("---"));
  EXPECT_FALSE(IsEmptySlot(" "));
}

// ---- sessions ---------------------------------------------------------------

const Names kSevenAndCash = {"DELTA-DLT(N)", "BRAVO-BRV(O)",   "CHARLIE-CHR(N)", "ALPHA-ALP(N)",
                             "ECHO-ECH(O)",  "FOXTROT-FXT(A)", "GOLF-GLF(N)",    "CASH FUND"};
const Names kSevenAndCashSorted = {"BRAVO-BRV(O)", "ECHO-ECH(O)",    "CASH FUND",
                                   "ALPHA-ALP(N)", "CHARLIE-CHR(N)", "DELTA-DLT(N)",
                                   "GOLF-GLF(N)",  "FOXTROT-FXT(A)"};
const std::vector<float> kDates = {880606, 880613, 880620};

// The values a stock carries, made from a number of its own, so that after
// the sort each name can be checked against what it came with.
float EpsOf(int key) { return static_cast<float>(key % 99 + 1); }
float TimelinessOf(int key) { return static_cast<float>(key % 5 + 1); }
float PriceOf(int key, int period) {
  return static_cast<float>(key) + 0.25f * static_cast<float>(period);
}

class Lists {
 public:
  // The bytes of list file `list` holding `names` over the periods `dates`.
  std::string File(int list, const Names& names, const std::vector<float>& dates = kDates) {
    Session s;
    StockList& sl = s.rs->list;
    sl.StockCount = static_cast<float>(names.size());
    sl.PeriodCount = static_cast<float>(dates.size());
    for (std::size_t p = 0; p < dates.size(); ++p) {
      sl.PeriodDates[p + 1] = dates[p];
      sl.IndicatorHistory[p + 1] = static_cast<float>(list + static_cast<int>(p)) - 3;
    }
    sl.IndicatorState = {1500.5f, 2, 1, 0.5f, static_cast<float>(dates.size())};
    for (std::size_t i = 0; i < names.size(); ++i) {
      const int slot = static_cast<int>(i) + 1;
      const int key = static_cast<int>(keys_.size()) + 1;
      keys_[names[i]] = key;
      sl.StockNames[slot] = names[i];
      sl.EpsRank[slot] = EpsOf(key);
      sl.Timeliness[slot] = TimelinessOf(key);
      for (std::size_t p = 1; p <= dates.size(); ++p)
        sl.PriceTable[slot][p] = PriceOf(key, static_cast<int>(p));
    }
    sl.CurrentList = list;
    EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
    return s.ReadFile(ListFileName(list));
  }

  // Every named stock in slots offset+1..offset+30 carries its own values.
  void ExpectCarried(const StockList& sl, int offset = 0) const {
    const int periods = static_cast<int>(sl.PeriodCount);
    for (int slot = offset + 1; slot <= offset + 30; ++slot) {
      const std::string& name = sl.StockNames[slot];
      if (IsEmptySlot(name)) continue;
      const auto it = keys_.find(name);
      ASSERT_NE(it, keys_.end()) << name;
      EXPECT_EQ(sl.EpsRank[slot], EpsOf(it->second)) << name;
      EXPECT_EQ(sl.Timeliness[slot], TimelinessOf(it->second)) << name;
      for (int p = 1; p <= periods; ++p)
        EXPECT_EQ(sl.PriceTable[slot][p], PriceOf(it->second, p)) << name << " period " << p;
    }
  }

 private:
  std::map<std::string, int> keys_;
};

// List `list` as its file in the session's directory loads.
StockList Loaded(const Session& s, int list) {
  Session t;
  const std::string name = ListFileName(list);
  t.WriteFile(name, s.ReadFile(name));
  t.rs->list.CurrentList = list;
  EXPECT_THROW(LoadList(*t.rs), ToMainMenu);
  return t.rs->list;
}

Names NamesOf(const StockList& sl, int offset = 0) {
  Names names;
  for (int slot = offset + 1; slot <= offset + static_cast<int>(sl.StockCount); ++slot)
    names.push_back(sl.StockNames[slot]);
  return names;
}

Names DatesOf(const StockList& sl) {
  Names dates;
  for (int p = 1; p <= static_cast<int>(sl.PeriodCount); ++p)
    dates.push_back(std::to_string(sl.PeriodDates[p]));
  return dates;
}

// Whether a pause of `counts` showed `text` anywhere on the screen.
bool PauseShowed(const Session& s, int counts, const std::string& text) {
  for (std::size_t i = 0; i < s.backend.pauseScreens.size(); ++i) {
    if (s.backend.pauses[i] != counts) continue;
    for (int r = 1; r <= 25; ++r) {
      if (s.backend.pauseScreens[i].RowText(r).find(text) != std::string::npos) return true;
    }
  }
  return false;
}

// The screen at the first pause of `counts` that shows `text` at (row, column).
const ScreenModel* PauseScreenWith(const Session& s, int counts, int row, int column,
                                   const std::string& text) {
  for (std::size_t i = 0; i < s.backend.pauseScreens.size(); ++i) {
    const ScreenModel& screen = s.backend.pauseScreens[i];
    if (s.backend.pauses[i] == counts &&
        screen.RowText(row).substr(column - 1, text.size()) == text)
      return &screen;
  }
  return nullptr;
}

const std::string kMenuPrompt = "ENTER CHOICE (<ESCAPE> TO EXIT): ";

bool AtMainMenu(const Session& s) {
  return s.Text(24, 25, static_cast<int>(kMenuPrompt.size())) == kMenuPrompt;
}

TEST(SortSession, ChoiceScreen) {
  Session s;
  Lists lists;
  s.WriteFile("DATA1.LIS", lists.File(1, {"ZED", "ABC"}));
  EXPECT_FALSE(s.Run({"1", "6"}));
  EXPECT_EQ(s.Text(12, 28, 25), "1) SORT PRESENT DATA LIST");
  EXPECT_EQ(s.Text(13, 28, 22), "2) SORT ALL DATA LISTS");
  EXPECT_EQ(s.Text(16, 30, 22), "ENTER DESIRED NUMBER: ");
  EXPECT_EQ(s.rs->con.CursorRow(), 16);
  EXPECT_EQ(s.rs->con.CursorColumn(), 52);
  // The standard window's frame, one cell outside rows 10..14, columns 17..64;
  // nothing of the main menu is left.
  EXPECT_EQ(s.At(9, 16).ch, 214);
  EXPECT_EQ(s.At(15, 65).ch, 189);
  EXPECT_EQ(s.Row(24), "");
}

// The whole screen: the window with the two choices and the prompt on a
// cleared screen.
TEST(SortSession, ChoiceScreenAsAWhole) {
  Session s;
  Lists lists;
  s.WriteFile("DATA1.LIS", lists.File(1, {"ZED", "ABC"}));
  EXPECT_FALSE(s.Run({"1", "6"}));
  EXPECT_TRUE(ScreenShows(s, 1, 25, R"(








               ╓────────────────────────────────────────────────╖
               ║                                                ║
               ║                                                ║
               ║           1) SORT PRESENT DATA LIST            ║
               ║           2) SORT ALL DATA LISTS               ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
                             ENTER DESIRED NUMBER:









)"));
}

TEST(SortSession, AnswersOtherThanOneOrTwoSortNothing) {
  for (const std::string answer : {"1.0", " 1", "", "3", "12", "2 ", "1 "}) {
    Session s;
    Lists lists;
    const std::string file = lists.File(1, kSevenAndCash);
    s.WriteFile("DATA1.LIS", file);
    s.backend.keepPauseScreens = true;
    EXPECT_FALSE(s.Run({"1", "6", answer, ENTER}));
    EXPECT_TRUE(AtMainMenu(s)) << '"' << answer << '"';
    EXPECT_EQ(s.ReadFile("DATA1.LIS"), file) << '"' << answer << '"';
    EXPECT_EQ(NamesOf(s.rs->list), kSevenAndCash) << '"' << answer << '"';
    EXPECT_EQ(PauseScreenWith(s, 1500, 23, 32, "SORT COMPLETE"), nullptr);
  }
}

TEST(SortSession, CurrentListIsSortedAndSaved) {
  struct Case {
    Names names, expected;
  };
  const Case cases[] = {{kSevenAndCash, kSevenAndCashSorted},
                        {{"ZED", "ABC", "MMM"}, {"ABC", "MMM", "ZED"}}};
  for (const Case& c : cases) {
    for (int list : {1, 3}) {
      Session s;
      Lists lists;
      s.WriteFile(ListFileName(list), lists.File(list, c.names));
      s.backend.keepPauseScreens = true;
      EXPECT_FALSE(s.Run({std::to_string(list), "6", "1", ENTER}));
      ASSERT_TRUE(AtMainMenu(s)) << s.Dump();

      // The status lines, as shown during the pause after the sort.
      const ScreenModel* shown = PauseScreenWith(s, 1500, 23, 32, "SORT COMPLETE");
      ASSERT_NE(shown, nullptr) << s.Dump();
      EXPECT_EQ(shown->At(23, 32).fg, 14);
      EXPECT_EQ(shown->RowText(24).substr(29, 23), "       SORTING         ");
      EXPECT_EQ(shown->At(24, 37).fg, 30);
      EXPECT_EQ(shown->RowText(16).substr(29, 23), "ENTER DESIRED NUMBER: 1");

      const StockList& sl = s.rs->list;
      EXPECT_EQ(sl.StockCount, static_cast<float>(c.names.size()));
      EXPECT_EQ(sl.CurrentList, list);
      EXPECT_EQ(NamesOf(sl), c.expected);
      lists.ExpectCarried(sl);

      const StockList saved = Loaded(s, list);
      EXPECT_EQ(NamesOf(saved), c.expected);
      EXPECT_EQ(saved.StockCount, static_cast<float>(c.names.size()));
      // The save marked the slots behind the stocks unused.
      for (int slot = static_cast<int>(c.names.size()) + 1; slot <= 30; ++slot) {
        EXPECT_EQ(sl.StockNames[slot], "----");
      }
      EXPECT_EQ(DatesOf(saved), DatesOf(sl));
      lists.ExpectCarried(saved);
      // The main menu's overview shows the new order.
      EXPECT_NE(s.Row(1).find(c.expected[0]), std::string::npos) << s.Row(1);
    }
  }
}

TEST(SortSession, CurrentListWithoutStocksGivesTheNotice) {
  Session s;
  Lists lists;
  const std::string file = lists.File(1, {});
  s.WriteFile("DATA1.LIS", file);
  s.backend.keepPauseScreens = true;
  EXPECT_FALSE(s.Run({"1", "6", "1", ENTER}));
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_TRUE(PauseShowed(s, 1500, "NO STOCKS IN LIST"));
  EXPECT_EQ(PauseScreenWith(s, 1500, 23, 32, "SORT COMPLETE"), nullptr);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
}

const Names kList1 = {"DELTA-DLT(N)", "BRAVO-BRV(O)", "CASH FUND", "ALPHA-ALP(N)"};
const Names kList2 = {"ECHO-ECH(O)", "FOXTROT-FXT(A)", "GOLF-GLF(N)"};
const Names kList3 = {"CHARLIE-CHR(N)", "HOTEL-HTL(A)"};
const Names kNineSorted = {"BRAVO-BRV(O)", "ECHO-ECH(O)",    "CASH FUND",
                           "ALPHA-ALP(N)", "CHARLIE-CHR(N)", "DELTA-DLT(N)",
                           "GOLF-GLF(N)",  "FOXTROT-FXT(A)", "HOTEL-HTL(A)"};

void WriteThreeLists(Session& s, Lists& lists, const Names& a, const Names& b, const Names& c) {
  s.WriteFile("DATA1.LIS", lists.File(1, a));
  s.WriteFile("DATA2.LIS", lists.File(2, b));
  s.WriteFile("DATA3.LIS", lists.File(3, c));
}

// The run of an all-lists sort has ended: list 1 current, no side-by-side state.
void ExpectListOneCurrent(const Session& s, float stockCount) {
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.CurrentList, 1);
  EXPECT_EQ(sl.StockCount, stockCount);
  EXPECT_FALSE(sl.AllListsMode);
  EXPECT_EQ(sl.SlotOffset, 0);
}

// Each list file holds what the list writer gives for its slots of the
// sorted store, with the stock count it received.
void ExpectFilesAsWritten(const Session& s, const std::vector<int>& counts) {
  for (int n = 1; n <= 3; ++n) {
    Session r;
    r.rs->list = s.rs->list;
    r.rs->list.AllListsMode = true;
    r.rs->list.SlotOffset = 30 * (n - 1);
    r.rs->list.StockCount = static_cast<float>(counts[n - 1]);
    r.rs->list.CurrentList = n;
    WriteList(*r.rs);
    const std::string name = ListFileName(n);
    EXPECT_EQ(s.ReadFile(name), r.ReadFile(name)) << name;
  }
}

TEST(SortSession, AllListsWithFourThreeAndTwoStocks) {
  // From list 2: the sort of all lists leaves list 1 current, whichever was.
  Session s;
  Lists lists;
  WriteThreeLists(s, lists, kList1, kList2, kList3);
  const StockList firstBefore = Loaded(s, 1);
  s.backend.keepPauseScreens = true;
  EXPECT_FALSE(s.Run({"2", "6", "2", ENTER}));
  ASSERT_TRUE(AtMainMenu(s)) << s.Dump();
  EXPECT_NE(PauseScreenWith(s, 1500, 23, 32, "SORT COMPLETE"), nullptr);

  ExpectListOneCurrent(s, 9);
  const StockList& sl = s.rs->list;
  EXPECT_EQ(NamesOf(sl), kNineSorted);
  lists.ExpectCarried(sl);
  // Slots 31..90 still hold lists 2 and 3 as saved.
  for (int slot = 31; slot <= 90; ++slot) EXPECT_EQ(sl.StockNames[slot], "----") << slot;

  const StockList first = Loaded(s, 1);
  EXPECT_EQ(NamesOf(first), kNineSorted);
  lists.ExpectCarried(first);
  EXPECT_EQ(DatesOf(first), DatesOf(firstBefore));
  // List 1 keeps its market indicator readings.
  EXPECT_EQ(first.IndicatorHistory, firstBefore.IndicatorHistory);
  EXPECT_EQ(first.IndicatorState, firstBefore.IndicatorState);
  for (int list : {2, 3}) {
    const StockList other = Loaded(s, list);
    EXPECT_EQ(other.StockCount, 0) << list;
    EXPECT_EQ(DatesOf(other), DatesOf(firstBefore)) << list;
    for (int slot = 1; slot <= 30; ++slot) EXPECT_EQ(other.StockNames[slot], "") << list;
  }
  ExpectFilesAsWritten(s, {9, 0, 0});
}

TEST(SortSession, AllListsWithFortyStocks) {
  const char* const exchanges[] = {"(N)", "(O)", "(A)", "(X)"};
  Names names[3];
  Names all;
  for (int i = 0; i < 40; ++i) {
    // Names spread over the lists in no particular order.
    const std::string name = std::string(1, static_cast<char>('A' + (i * 7) % 26)) + "CO" +
                             std::to_string(i) + "-T" + exchanges[(i * 3) % 4];
    names[i < 15 ? 0 : i < 30 ? 1 : 2].push_back(name);
    all.push_back(name);
  }
  // All names end with ")": the groups come in descending order of their
  // last two characters, the names within a group in ascending order.
  Names expected = all;
  std::sort(expected.begin(), expected.end(), [](const std::string& a, const std::string& b) {
    const std::string ga = a.substr(a.size() - 2), gb = b.substr(b.size() - 2);
    return ga != gb ? ga > gb : a < b;
  });

  Session s;
  Lists lists;
  WriteThreeLists(s, lists, names[0], names[1], names[2]);
  EXPECT_FALSE(s.Run({"3", "6", "2", ENTER}));
  ASSERT_TRUE(AtMainMenu(s)) << s.Dump();
  ExpectListOneCurrent(s, 30);

  const StockList first = Loaded(s, 1), second = Loaded(s, 2), third = Loaded(s, 3);
  EXPECT_EQ(NamesOf(first), Names(expected.begin(), expected.begin() + 30));
  EXPECT_EQ(NamesOf(second), Names(expected.begin() + 30, expected.end()));
  EXPECT_EQ(third.StockCount, 0);
  lists.ExpectCarried(first);
  lists.ExpectCarried(second);
  // In memory, list 2 stands in slots 31..60 as saved.
  const auto& inMemory = s.rs->list.StockNames;
  EXPECT_EQ(Names(inMemory.begin() + 31, inMemory.begin() + 41), NamesOf(second));
  EXPECT_EQ(inMemory[41], "----");
  ExpectFilesAsWritten(s, {30, 10, 0});
}

// Every early end of the sort of all lists leaves the files as they were and
// list 1 current on its own, with its own counts and dates.
TEST(SortSession, AllListsEndingEarlyLeavesListOneCurrent) {
  const std::string kDiffer = "LISTS HAVE DIFFERENT DATES - NOT SORTED";
  struct Case {
    const char* what;
    std::function<void(Session&, Lists&)> files;
    std::string notice;
    const char* start = "3";  // the list chosen before the sort
  };
  const Case cases[] = {
      {"a date of list 2 differs",
       [](Session& s, Lists& l) {
         WriteThreeLists(s, l, kList1, kList2, kList3);
         s.WriteFile("DATA2.LIS", l.File(2, kList2, {880606, 880613, 880621}));
       },
       kDiffer},
      {"list 3 has fewer periods",
       [](Session& s, Lists& l) {
         WriteThreeLists(s, l, kList1, kList2, kList3);
         s.WriteFile("DATA3.LIS", l.File(3, kList3, {880606, 880613}));
       },
       kDiffer},
      {"list 1 has more periods",
       [](Session& s, Lists& l) {
         WriteThreeLists(s, l, kList1, kList2, kList3);
         s.WriteFile("DATA1.LIS", l.File(1, kList1, {880606, 880613, 880620, 880627}));
       },
       kDiffer},
      {"list 2 has stocks but no period",
       [](Session& s, Lists& l) {
         WriteThreeLists(s, l, kList1, kList2, kList3);
         s.WriteFile("DATA2.LIS", "++\r\n 3  0 \r\n");
       },
       kDiffer},
      {"list 3 ends early",
       [](Session& s, Lists& l) {
         WriteThreeLists(s, l, kList1, kList2, kList3);
         s.WriteFile("DATA3.LIS", s.ReadFile("DATA3.LIS").substr(0, 200));
       },
       "NO STOCKS IN LIST", "2"},
  };
  for (const Case& c : cases) {
    Session s;
    Lists lists;
    c.files(s, lists);
    const StockList first = Loaded(s, 1);
    std::map<std::string, std::string> before;
    for (const char* name : {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}) {
      if (s.FileExists(name)) before[name] = s.ReadFile(name);
    }
    s.backend.keepPauseScreens = true;
    EXPECT_FALSE(s.Run({c.start, "6", "2", ENTER})) << c.what;
    EXPECT_TRUE(AtMainMenu(s)) << c.what << "\n" << s.Dump();
    EXPECT_TRUE(PauseShowed(s, 1500, c.notice)) << c.what;
    EXPECT_EQ(s.backend.bells, 1) << c.what;
    EXPECT_FALSE(PauseShowed(s, 1500, "SORT COMPLETE")) << c.what;

    std::map<std::string, std::string> after;
    for (const char* name : {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}) {
      if (s.FileExists(name)) after[name] = s.ReadFile(name);
    }
    EXPECT_EQ(after, before) << c.what;

    ExpectListOneCurrent(s, first.StockCount);
    const StockList& sl = s.rs->list;
    EXPECT_EQ(sl.PeriodCount, first.PeriodCount) << c.what;
    EXPECT_EQ(DatesOf(sl), DatesOf(first)) << c.what;
    EXPECT_EQ(NamesOf(sl), kList1) << c.what;
    for (int slot = 5; slot <= 30; ++slot) EXPECT_EQ(sl.StockNames[slot], "") << c.what;
    lists.ExpectCarried(sl);
  }
}

// A list without a file is an empty list: the other lists are sorted into
// list 1, which gets a file; no notice.
TEST(SortSession, AllListsWithoutAFileForListOne) {
  Session s;
  Lists lists;
  WriteThreeLists(s, lists, kList1, kList2, kList3);
  std::filesystem::remove(s.dir / "DATA1.LIS");
  s.backend.keepPauseScreens = true;
  EXPECT_FALSE(s.Run({"2", "6", "2", ENTER}));
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.backend.bells, 0);
  EXPECT_TRUE(PauseShowed(s, 1500, "SORT COMPLETE"));
  const Names five = {"ECHO-ECH(O)", "CHARLIE-CHR(N)", "GOLF-GLF(N)", "FOXTROT-FXT(A)",
                      "HOTEL-HTL(A)"};
  ExpectListOneCurrent(s, 5);
  EXPECT_EQ(NamesOf(s.rs->list), five);
  const StockList first = Loaded(s, 1);
  EXPECT_EQ(NamesOf(first), five);
  lists.ExpectCarried(first);
  EXPECT_EQ(DatesOf(first), DatesOf(Loaded(s, 2)));
  EXPECT_EQ(Loaded(s, 2).StockCount, 0);
  EXPECT_EQ(Loaded(s, 3).StockCount, 0);
  ExpectFilesAsWritten(s, {5, 0, 0});
}

// The stocks of all three lists count: any list with stocks is sorted. A
// list without stocks (or without a file) shares the periods of any list:
// it neither stops the sort nor gives the others its dates, and when it
// receives no stocks its file stays as it was.
TEST(SortSession, AllListsEmptyListsShareAnyPeriods) {
  const std::vector<float> kOther = {870101, 870108};
  struct Case {
    const char* what;
    Names lists[3];
    std::vector<float> dates[3];
    Names sorted;                // list 1 afterwards
    std::vector<int> untouched;  // files left as they were
  };
  const Names kSevenSorted = {"BRAVO-BRV(O)", "ECHO-ECH(O)", "CASH FUND",     "ALPHA-ALP(N)",
                              "DELTA-DLT(N)", "GOLF-GLF(N)", "FOXTROT-FXT(A)"};
  const Names kFiveSorted = {"ECHO-ECH(O)", "CHARLIE-CHR(N)", "GOLF-GLF(N)", "FOXTROT-FXT(A)",
                             "HOTEL-HTL(A)"};
  const Case cases[] = {
      {"list 3 without stocks", {kList1, kList2, {}}, {kDates, kDates, kDates}, kSevenSorted, {3}},
      {"list 3 without stocks, with other dates",
       {kList1, kList2, {}},
       {kDates, kDates, kOther},
       kSevenSorted,
       {3}},
      {"list 2 without stocks, with other dates",
       {kList1, {}, kList3},
       {kDates, kOther, kDates},
       {"BRAVO-BRV(O)", "CASH FUND", "ALPHA-ALP(N)", "CHARLIE-CHR(N)", "DELTA-DLT(N)",
        "HOTEL-HTL(A)"},
       {2}},
      {"list 1 without stocks, with other dates",
       {{}, kList2, kList3},
       {kOther, kDates, kDates},
       kFiveSorted,
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    Lists lists;
    for (int n = 1; n <= 3; ++n) {
      s.WriteFile(ListFileName(n), lists.File(n, c.lists[n - 1], c.dates[n - 1]));
    }
    std::map<int, std::string> before;
    for (int n = 1; n <= 3; ++n) before[n] = s.ReadFile(ListFileName(n));
    s.backend.keepPauseScreens = true;
    EXPECT_FALSE(s.Run({"3", "6", "2", ENTER}));
    EXPECT_TRUE(AtMainMenu(s)) << s.Dump();
    EXPECT_EQ(s.backend.bells, 0);
    EXPECT_TRUE(PauseShowed(s, 1500, "SORT COMPLETE"));
    const StockList first = Loaded(s, 1);
    EXPECT_EQ(NamesOf(first), c.sorted);
    EXPECT_EQ(first.StockCount,
              static_cast<float>(c.lists[0].size() + c.lists[1].size() + c.lists[2].size()));
    lists.ExpectCarried(first);
    // List 1 has the dates of the lists with stocks, whatever its own were.
    EXPECT_EQ(first.PeriodCount, 3);
    for (int p = 1; p <= 3; ++p) EXPECT_EQ(first.PeriodDates[p], kDates[p - 1]) << p;
    EXPECT_EQ(s.rs->list.PeriodCount, 3);
    EXPECT_EQ(s.rs->list.PeriodDates[3], 880620);
    for (int n = 1; n <= 3; ++n) {
      const bool untouched =
          std::find(c.untouched.begin(), c.untouched.end(), n) != c.untouched.end();
      if (untouched) {
        EXPECT_EQ(s.ReadFile(ListFileName(n)), before[n]) << n;
      } else {
        EXPECT_EQ(DatesOf(Loaded(s, n)), DatesOf(first)) << n;
      }
    }
  }
}

// No stock in any list: the notice, and nothing is written.
TEST(SortSession, AllListsWithoutAnyStockGiveTheNotice) {
  Session s;
  Lists lists;
  WriteThreeLists(s, lists, {}, {}, {});
  s.WriteFile("DATA2.LIS", lists.File(2, {}, {870101}));
  std::map<std::string, std::string> before;
  for (const char* name : {"DATA1.LIS", "DATA2.LIS", "DATA3.LIS"}) before[name] = s.ReadFile(name);
  s.backend.keepPauseScreens = true;
  EXPECT_FALSE(s.Run({"2", "6", "2", ENTER}));
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_EQ(s.backend.bells, 1);
  EXPECT_TRUE(PauseShowed(s, 1500, "NO STOCKS IN LIST"));
  EXPECT_FALSE(PauseShowed(s, 1500, "SORT COMPLETE"));
  for (const auto& [name, bytes] : before) EXPECT_EQ(s.ReadFile(name), bytes) << name;
  ExpectListOneCurrent(s, 0);
  EXPECT_EQ(DatesOf(s.rs->list), DatesOf(Loaded(s, 1)));
}

// Calls a test's function at the first write of a file.
class FirstWriteHook : public FileOps {
 public:
  std::function<void()> onFirstWrite;
  ssize_t Write(int fd, const void* data, std::size_t size) override {
    if (onFirstWrite) {
      auto hook = std::move(onFirstWrite);
      onFirstWrite = nullptr;
      hook();
    }
    return FileOps::Write(fd, data, size);
  }
};

int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(SortSession, F2DuringTheSaveWaitsUntilAllThreeListsAreInPlace) {
  Session s;
  Lists lists;
  WriteThreeLists(s, lists, kList1, kList2, kList3);
  FirstWriteHook ops;
  bool pressed = false;
  // F2 is pressed while the first list file is being written.
  ops.onFirstWrite = [&] {
    pressed = true;
    s.rs->con.PollKey();
    EXPECT_EQ(s.Printer(), "") << "F2 acted in the middle of the save";
  };
  ScopedFileOps scope(ops);
  EXPECT_FALSE(s.Run({"1", "6", "2", ENTER, F2}));
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(AtMainMenu(s));
  // The input form printed by F2 shows the lists as sorted and saved: all
  // nine stocks on list 1's form, each once, and empty forms for lists 2, 3.
  const std::string form = s.Printer();
  for (const std::string& name : kNineSorted) EXPECT_EQ(Count(form, name), 1) << name;
  EXPECT_EQ(Count(form, ") ----"), 21 + 30 + 30);
  EXPECT_EQ(NamesOf(Loaded(s, 1)), kNineSorted);
  EXPECT_EQ(Loaded(s, 2).StockCount, 0);
  // F2 leaves list 3 current, as it always does.
  EXPECT_EQ(s.rs->list.CurrentList, 3);
  EXPECT_FALSE(s.rs->list.AllListsMode);
}

TEST(SortSession, F2DuringTheNoStocksNoticeEndsTheRunItsOwnWay) {
  Session s;
  Lists lists;
  WriteThreeLists(s, lists, {}, {}, {});
  const std::vector<std::string> before = {s.ReadFile("DATA1.LIS"), s.ReadFile("DATA2.LIS"),
                                           s.ReadFile("DATA3.LIS")};
  // F2 is pressed while the notice shows.
  bool pressed = false;
  s.backend.typedBetweenSteps = [&]() -> std::optional<Key> {
    if (pressed || s.Dump().find("NO STOCKS IN LIST") == std::string::npos) return std::nullopt;
    pressed = true;
    return F2;
  };
  EXPECT_FALSE(s.Run({"2", "6", "2", ENTER}));
  EXPECT_TRUE(pressed);
  EXPECT_TRUE(AtMainMenu(s));
  EXPECT_NE(s.Printer().find("CLOSE PRC."), std::string::npos);
  // The printout loaded the lists one after the other and left list 3
  // current; list 1 is not loaded again behind it.
  const StockList& sl = s.rs->list;
  EXPECT_EQ(sl.CurrentList, 3);
  EXPECT_EQ(sl.StockCount, 0);
  EXPECT_FALSE(sl.AllListsMode);
  EXPECT_EQ(sl.SlotOffset, 0);
  EXPECT_EQ(std::vector<std::string>(
                {s.ReadFile("DATA1.LIS"), s.ReadFile("DATA2.LIS"), s.ReadFile("DATA3.LIS")}),
            before);
}

// Every rename fails while `failing`.
class FailingRenames : public FileOps {
 public:
  bool failing = false;
  int Rename(const char* from, const char* to) override {
    if (failing) {
      errno = EIO;
      return -1;
    }
    return FileOps::Rename(from, to);
  }
};

// F1 with a printer that cannot be written is a failure in the middle of the
// run. Wherever it strikes, the run ends as its other early ends do: list 1
// current on its own, with its own counts and dates, and every file as it
// was; or, when it strikes after the save, with the lists as saved.
TEST(SortSession, F1WithAFailingPrinterEndsTheRunWithListOneCurrent) {
  struct Case {
    const char* what;
    std::string whenShown;  // F1 is pressed once this text shows
    bool saved;
    bool saveFails = false;
  };
  const Case cases[] = {
      {"while list 2 loads", "LOADING DATA", false},
      {"after the sort, before the save", "SORT COMPLETE", false},
      {"during the save", "SAVING DATA", true},
      {"during a save that fails", "SAVING DATA", false, true},
  };
  for (const Case& c : cases) {
    FailingRenames ops;
    ScopedFileOps scope(ops);
    Session s;
    Lists lists;
    WriteThreeLists(s, lists, kList1, kList2, kList3);
    const StockList first = Loaded(s, 1);
    const std::vector<std::string> before = {s.ReadFile("DATA1.LIS"), s.ReadFile("DATA2.LIS"),
                                             s.ReadFile("DATA3.LIS")};
    std::filesystem::create_directory(s.dir / "LPT1.PRN");  // the printer fails
    bool pressed = false;
    int loads = 0;
    s.backend.typedBetweenSteps = [&]() -> std::optional<Key> {
      if (pressed) return std::nullopt;
      const std::string shown = s.rs->con.Screen().RowText(24) + s.rs->con.Screen().RowText(23);
      if (shown.find(c.whenShown) == std::string::npos) return std::nullopt;
      if (c.whenShown == "LOADING DATA" && ++loads < 2) return std::nullopt;
      if (c.whenShown == "LOADING DATA" && s.rs->list.CurrentList != 2) return std::nullopt;
      pressed = true;
      return F1;
    };
    ops.failing = c.saveFails;
    EXPECT_FALSE(s.Run({"3", "6", "2", ENTER})) << c.what;
    ops.failing = false;
    EXPECT_TRUE(pressed) << c.what;
    EXPECT_TRUE(AtMainMenu(s)) << c.what << "\n" << s.Dump();
    const StockList& sl = s.rs->list;
    EXPECT_EQ(sl.CurrentList, 1) << c.what;
    EXPECT_FALSE(sl.AllListsMode) << c.what;
    EXPECT_EQ(sl.SlotOffset, 0) << c.what;
    if (c.saved) {
      EXPECT_EQ(NamesOf(sl), kNineSorted) << c.what;
      EXPECT_EQ(NamesOf(Loaded(s, 1)), kNineSorted) << c.what;
    } else {
      EXPECT_EQ(sl.StockCount, first.StockCount) << c.what;
      EXPECT_EQ(NamesOf(sl), kList1) << c.what;
      for (int slot = 5; slot <= 30; ++slot) EXPECT_EQ(sl.StockNames[slot], "") << c.what;
      EXPECT_EQ(std::vector<std::string>(
                    {s.ReadFile("DATA1.LIS"), s.ReadFile("DATA2.LIS"), s.ReadFile("DATA3.LIS")}),
                before)
          << c.what;
    }
    lists.ExpectCarried(sl);
  }
}

}  // namespace
}  // namespace tarvex
