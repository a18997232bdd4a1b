// Weeks of today as a user meets them: periods of 2000 and later typed,
// placed, saved and loaded again, imported from price files into dated and
// fresh lists, and shown on the graph and the bull/bear chart.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "support/price_fixture.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;
using namespace std::chrono;

// The stored date YYMMDD of a calendar day.
float Stored(sys_days day) {
  const year_month_day ymd{day};
  return static_cast<float>(static_cast<int>(ymd.year()) % 100 * 10000 +
                            static_cast<int>(static_cast<unsigned>(ymd.month())) * 100 +
                            static_cast<int>(static_cast<unsigned>(ymd.day())));
}

// `n` stored dates `step` days apart from `first`.
std::vector<float> Days(year_month_day first, int n, int step) {
  std::vector<float> dates;
  for (int i = 0; i < n; ++i) dates.push_back(Stored(sys_days{first} + days{i * step}));
  return dates;
}

// A list of `stocks` stocks with the given period dates; stock s holds
// FixturePrice(s, p) in period p. The stock of slot 3 has the ticker CHPS.
StockList DatedList(int stocks, const std::vector<float>& dates) {
  StockList sl;
  FillFixture(sl, stocks, static_cast<int>(dates.size()));
  for (std::size_t p = 1; p <= dates.size(); ++p) sl.PeriodDates[p] = dates[p - 1];
  if (stocks >= 3) sl.StockNames[3] = "ChipsTec-CHPS(O)";
  return sl;
}

// The list that a new run loads from the given file.
StockList Reloaded(const std::string& file) {
  Session next;
  next.WriteFile("DATA1.LIS", file);
  next.Run({"1"});
  return next.rs->list;
}

// The week's figures of the indicator update, each with ENTER.
const std::vector<std::string> kFigures = {"5000", ENTER, "1.31", ENTER, "16",  ENTER, "8",
                                           ENTER,  "6",   ENTER,  "5.5", ENTER, "7.6", ENTER};

// Types a new period's date and three prices, the figures, and ENTER at the
// chart, which saves the list.
void EnterWeek(Session& s, const std::string& typed) {
  s.Keys({"1", "2", "1", ENTER, typed, ENTER, ENTER, "11.25", ENTER, "12.5", ENTER, "13", ENTER});
  s.Keys(kFigures);
}

TEST(DatesAfter1999, AFullListOf2026GetsTheWeekOfChristmas) {
  // 52 Fridays from 12/26/25 to 12/18/26.
  const std::vector<float> weeks = Days(2025y / December / 26d, 52, 7);
  ASSERT_EQ(weeks.back(), 261218);
  const StockList before = DatedList(3, weeks);
  for (const std::string typed : {"12/25/26", "12/25/2026"}) {
    SCOPED_TRACE(typed);
    // Up to the chart, which shows the new week's date.
    Session chart;
    chart.WriteFile("DATA1.LIS", SavedBytes(before));
    EnterWeek(chart, typed);
    EXPECT_FALSE(chart.Run());
    EXPECT_EQ(chart.rs->LastDateText, typed);
    EXPECT_TRUE(ScreenShows(chart, 1, 1, R"(
             STOCK MARKET BULL/BEAR INDICATOR ----- DATE: 12/25/26
)"));

    // The same week with ENTER at the chart: saved, then the main menu.
    Session s;
    s.WriteFile("DATA1.LIS", SavedBytes(before));
    EnterWeek(s, typed);
    s.Keys({ENTER});
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");

    const StockList got = Reloaded(s.ReadFile("DATA1.LIS"));
    ASSERT_EQ(got.PeriodCount, 52);
    // The oldest week is gone, the others moved down, the new one is last.
    for (int p = 1; p <= 51; ++p) {
      EXPECT_EQ(got.PeriodDates[p], weeks[p]) << p;
      EXPECT_EQ(got.PriceTable[2][p], FixturePrice(2, p + 1)) << p;
    }
    EXPECT_EQ(got.PeriodDates[52], 261225);
    EXPECT_EQ(got.PriceTable[1][52], 11.25f);
    EXPECT_EQ(got.PriceTable[2][52], 12.5f);
    EXPECT_EQ(got.PriceTable[3][52], 13);
  }
}

TEST(DatesAfter1999, AWeekAfterTheLastOf1999ComesNext) {
  const std::vector<float> weeks = Days(1999y / November / 12d, 8, 7);
  ASSERT_EQ(weeks.back(), 991231);
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(DatedList(3, weeks)));
  EnterWeek(s, "1/7/00");
  s.Keys({ENTER});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");

  // The date of 2000 is written as its number, as every date was before.
  const std::string file = s.ReadFile("DATA1.LIS");
  EXPECT_NE(file.find(" 991231 , 107 ,"), std::string::npos) << file;
  const StockList got = Reloaded(file);
  ASSERT_EQ(got.PeriodCount, 9);
  for (int p = 1; p <= 8; ++p) EXPECT_EQ(got.PeriodDates[p], weeks[p - 1]);
  EXPECT_EQ(got.PeriodDates[9], 107);
  EXPECT_EQ(got.PriceTable[3][9], 13);
  EXPECT_EQ(got.PriceTable[3][8], FixturePrice(3, 8));

  // A week typed between two periods goes between them, not before 1999.
  Session between;
  between.WriteFile("DATA1.LIS", file);
  EnterWeek(between, "12/28/1999");
  between.Keys({ENTER});
  EXPECT_FALSE(between.Run());
  const StockList again = Reloaded(between.ReadFile("DATA1.LIS"));
  ASSERT_EQ(again.PeriodCount, 10);
  EXPECT_EQ(again.PeriodDates[8], 991231 - 3);
  EXPECT_EQ(again.PeriodDates[9], 991231);
  EXPECT_EQ(again.PeriodDates[10], 107);
}

TEST(DatesAfter1999, AFourDigitYearFindsThePeriodForTheEditScreen) {
  const std::vector<float> weeks = Days(2026y / November / 27d, 4, 7);
  ASSERT_EQ(weeks.back(), 261218);
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(DatedList(3, weeks)));
  s.Run({"1", "2", "1", ENTER, "12/18/2026", ENTER});
  EXPECT_NE(s.Row(1).find("EDIT STOCK PRICES FOR: 12/18/2026"), std::string::npos) << s.Dump();
}

TEST(DatesAfter1999, ADateBeforeAFullListAcross2000IsTooEarly) {
  // 52 Fridays from 6/4/99 to 5/26/00; the date typed is the week before.
  const std::vector<float> weeks = Days(1999y / June / 4d, 52, 7);
  ASSERT_EQ(weeks.back(), 526);
  const StockList before = DatedList(3, weeks);
  Session s;
  s.backend.keepPauseScreens = true;
  s.WriteFile("DATA1.LIS", SavedBytes(before));
  s.Run({"1", "2", "1", ENTER, "5/28/99", ENTER, ENTER});
  const ScreenModel* shown = nullptr;
  for (const ScreenModel& screen : s.backend.pauseScreens) {
    if (screen.RowText(8).substr(19, 41) == "DATE TOO EARLY; WOULD DESTROY LATEST DATA") {
      shown = &screen;
    }
  }
  EXPECT_NE(shown, nullptr) << s.Dump();
  EXPECT_EQ(s.rs->list.PeriodDates, before.PeriodDates);
}

// A price file line: the date text, three numbers and the price.
std::string FileLine(const std::string& date, float price) {
  char text[64];
  std::snprintf(text, sizeof text, "%s 30.10 31.20 29.80 %.2f\r\n", date.c_str(), price);
  return text;
}

TEST(DatesAfter1999, ImportIntoAListOf2024WeeksKeepsEveryOtherPrice) {
  // 13 Fridays from 5/3/24 to 7/26/24, ten stocks priced by hand.
  const std::vector<float> weeks = Days(2024y / May / 3d, 13, 7);
  const StockList before = DatedList(10, weeks);
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(before));
  s.WriteFile("CHPS.DAT", "DATE OPEN HIGH LOW CLOSE\r\n" + FileLine("240614", 31.05f) +
                              FileLine("240621", 32.05f) + FileLine("240628", 33.05f) +
                              FileLine("240705", 34.05f));
  s.Keys({"1", "2", "2", ENTER, ENTER, "3", ENTER, ENTER});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(24, 25, 33), "ENTER CHOICE (<ESCAPE> TO EXIT): ");
  EXPECT_EQ(s.backend.bells, 0);  // no question, no data error

  const StockList got = Reloaded(s.ReadFile("DATA1.LIS"));
  ASSERT_EQ(got.PeriodCount, 13);
  EXPECT_EQ(got.PeriodDates, before.PeriodDates);
  // 6/14/24 is period 7; the file's four weeks go into periods 7..10.
  const float imported[] = {31.05f, 32.05f, 33.05f, 34.05f};
  for (int st = 1; st <= 10; ++st) {
    for (int p = 1; p <= 13; ++p) {
      SCOPED_TRACE(std::to_string(st) + " " + std::to_string(p));
      const bool fromFile = st == 3 && p >= 7 && p <= 10;
      EXPECT_EQ(got.PriceTable[st][p], fromFile ? imported[p - 7] : FixturePrice(st, p));
    }
  }
}

TEST(DatesAfter1999, ImportAcross2000MatchesEveryWeek) {
  // Five Fridays from 12/17/99 to 1/14/00.
  const std::vector<float> weeks = Days(1999y / December / 17d, 5, 7);
  ASSERT_EQ(weeks[3], 107);
  const struct {
    const char* what;
    std::vector<std::string> lines;
    int firstPeriod;  // of the file's first stored price; 0: none stored
  } cases[] = {
      {"in range", {"991224", "991231", "000107", "000114"}, 2},
      {"eight digits", {"19991224", "19991231", "20000107", "20000114"}, 2},
      {"early start", {"991210", "991217", "991224", "991231", "000107"}, 1},
      {"after the end", {"000114", "000121"}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StockList before = DatedList(3, weeks);
    std::string bytes;
    for (std::size_t i = 0; i < c.lines.size(); ++i) {
      bytes += FileLine(c.lines[i], static_cast<float>(i + 1));
    }
    Session s;
    s.WriteFile("DATA1.LIS", SavedBytes(before));
    s.WriteFile("CHPS.DAT", bytes);
    s.Keys({"1", "2", "2", ENTER, ENTER, "3", ENTER, ENTER});
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.Dump().find("NON MATCHING DATE"), std::string::npos) << s.Dump();
    const StockList& got = s.rs->list;
    EXPECT_EQ(got.PeriodDates, before.PeriodDates);
    if (c.firstPeriod == 0) {
      EXPECT_EQ(s.backend.bells, 1);
      EXPECT_EQ(got.PriceTable[3], before.PriceTable[3]);
      EXPECT_EQ(s.ReadFile("DATA1.LIS"), SavedBytes(before));  // nothing saved
      continue;
    }
    EXPECT_EQ(s.backend.bells, 0);
    const StockList saved = Reloaded(s.ReadFile("DATA1.LIS"));
    // The file's lines from 12/17/99 on, one a week, period by period.
    const int skipped = c.firstPeriod == 1 ? 1 : 0;  // the early line of 12/10/99
    for (int p = 1; p <= 5; ++p) {
      const int line = p - c.firstPeriod + skipped;  // 0-based line of period p
      const bool fromFile = p >= c.firstPeriod && line < static_cast<int>(c.lines.size());
      EXPECT_EQ(saved.PriceTable[3][p], fromFile ? line + 1.0f : FixturePrice(3, p)) << p;
      EXPECT_EQ(saved.PriceTable[2][p], FixturePrice(2, p)) << p;
    }
  }
}

TEST(DatesAfter1999, FreshListImportOfSixtyDaysOf2026) {
  // Sixty days from 1/1/26, dated with eight digits or with six.
  const std::vector<float> days60 = Days(2026y / January / 1d, 60, 1);
  for (const bool eight : {true, false}) {
    SCOPED_TRACE(eight ? "YYYYMMDD" : "YYMMDD");
    std::string bytes;
    for (int i = 0; i < 60; ++i) {
      char date[16];
      std::snprintf(date, sizeof date, eight ? "20%06d" : "%06d", static_cast<int>(days60[i]));
      bytes += FileLine(date, static_cast<float>(i + 1));
    }
    Session s;
    s.WriteFile("DATA1.LIS", SavedBytes(DatedList(3, {0})));
    s.WriteFile("CHPS.DAT", bytes);
    s.Keys({"1", "2", "2", ENTER, ENTER, "3", ENTER, ENTER});
    EXPECT_FALSE(s.Run());

    const StockList got = Reloaded(s.ReadFile("DATA1.LIS"));
    ASSERT_EQ(got.PeriodCount, 52);
    // Lines 9..60 of the file: 1/9/26 to 3/1/26.
    for (int p = 1; p <= 52; ++p) {
      EXPECT_EQ(got.PeriodDates[p], days60[p + 7]) << p;
      EXPECT_EQ(got.PriceTable[3][p], static_cast<float>(p + 8)) << p;
    }
    EXPECT_EQ(got.PeriodDates[1], 260109);
    EXPECT_EQ(got.PeriodDates[52], 260301);
  }
}

TEST(DatesAfter1999, GraphShowsTheFirstAndLastDatesOfA2026Stock) {
  const struct {
    std::vector<float> dates;
    const char* texts;
  } cases[] = {
      {Days(2026y / January / 2d, 10, 7), "FIRST PRICE: 01/16/26   LAST PRICE: 02/27/26"},
      {Days(1999y / December / 3d, 10, 7), "FIRST PRICE: 12/17/99   LAST PRICE: 01/28/00"},
      {Days(2007y / January / 5d, 10, 1), "FIRST PRICE: 01/07/07   LAST PRICE: 01/13/07"},
  };
  for (const auto& c : cases) {
    StockList sl = DatedList(3, c.dates);
    // Stock 1 is priced in periods 3..9 only.
    for (int p = 1; p <= 10; ++p) sl.PriceTable[1][p] = p >= 3 && p <= 9 ? 10.0f + p : 0.0f;
    Session s;
    s.WriteFile("DATA1.LIS", SavedBytes(sl));
    s.Run({"1", "3", "1", ENTER});
    EXPECT_EQ(s.Text(1, 27, 44), c.texts) << s.Dump();
  }
}

TEST(DatesAfter1999, PriceHistoryPrintsTwoDigitsEach) {
  Session s;
  s.WriteFile("DATA1.LIS", SavedBytes(DatedList(3, {991231, 107, 70105, 261218, 0})));
  s.Run({"1", "7", "1", ENTER, "2", ENTER, "1", ENTER});
  const std::string printed = s.Printer();
  for (const char* line :
       {"\r\n12/31/99 ", "\r\n01/07/00 ", "\r\n01/05/07 ", "\r\n12/18/26 ", "\r\n/ 0/0 "}) {
    EXPECT_NE(printed.find(line), std::string::npos) << line << "\n" << printed;
  }
}

TEST(DatesAfter1999, DatesOf2000To2009AreWrittenAsTheirNumbers) {
  const std::string file = SavedBytes(DatedList(3, {991231, 107, 70105, 261218}));
  EXPECT_NE(file.find(" 991231 , 107 , 70105 , 261218 ,"), std::string::npos) << file;
  const StockList got = Reloaded(file);
  ASSERT_EQ(got.PeriodCount, 4);
  EXPECT_EQ(got.PeriodDates[2], 107);
  EXPECT_EQ(got.PeriodDates[3], 70105);
  EXPECT_EQ(SavedBytes(got), file);
}

}  // namespace
}  // namespace tarvex
