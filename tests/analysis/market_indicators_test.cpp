// The market indicator update and the bull/bear chart as a user meets them:
// main-menu choice 0, the seven prompts, the chart, the save of the list,
// and the hand-over from a new period's price entry.
#include "analysis/market_indicators.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/conversions.h"
#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "support/sample_list.h"
#include "support/screen_picture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kMenuPrompt = "ENTER CHOICE (<ESCAPE> TO EXIT): ";
const std::string kSaving = "     SAVING DATA    ";
const std::string kTitle = "STOCK MARKET BULL/BEAR INDICATOR ----- DATE: ";
const std::string kKeyHint = "Press F1 for Form Feed, ENTER to go to Menu";
const std::string kNeutral = "INDICATORS ARE NEUTRAL----USE SELECTIVE INVESTMENT";
const std::string kExtreme = "INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED";

// In the order asked, so an index here is also a question's number. Each text is padded to 36
// characters: printed from column 21, it puts the start of every answer at column 57.
const std::vector<std::string> kPrompts = {
    "INVESTOR'S DAILY 6000 (FRI. CLOSE): ", "PUT/CALL PRICE PREMIUM (0 to 2.0):  ",
    "ENTER DOW INDUSTRIALS P/E RATIO :   ", "PRIME RATE (8 for 8%)               ",
    "FED DISCOUNT RATE (5.5 for 5.5%):   ", "3 MONTH T-BILL RATE (6 for 6.0%):   ",
    "TAX EXEMPT MUNI BOND RATE:          ",
};

// Figures after the index that score 0: put/call 1, P/E 18, a discount
// spread of -0.15, prime rate equal to the bond rate.
const std::vector<std::string> kNeutralRest = {"1", "18", "8", "5.85", "6", "8"};
// Figures after the index that score 1 + 2 + 2 + 2 after a previous
// spread of 0.3: P/E 16, put/call 1.31, spread 0.5, prime gap 0.4.
const std::vector<std::string> kBullishRest = {"1.31", "16", "8", "6", "5.5", "7.6"};

// Main-menu choice 0 and the given answers, each ended with ENTER.
std::vector<std::string> UpdateKeys(const std::string& index,
                                    const std::vector<std::string>& rest = kNeutralRest) {
  // The menu choice takes no ENTER, unlike the answers. The keys stop at the chart; the ENTER that
  // leaves it, and with it the save, is left to the caller, so a test can look at the chart first.
  std::vector<std::string> keys = {"0", index, ENTER};
  for (const std::string& a : rest) {
    keys.push_back(a);
    keys.push_back(ENTER);
  }
  return keys;
}

// A list-1 file of three stocks and `periods` periods (the latest dated
// 06/20/88) holding `readings` and the carried values PREV, the large-move
// value, the carried value and PREVSPREAD.
std::string ListFile(int periods, const std::vector<float>& readings,
                     std::array<float, 4> carried) {
  // The file is made by the program's own save from a filled store, so the tests need not know its
  // layout.
  Session s;
  StockList& sl = s.rs->list;
  FillRichList(sl, 3, periods);
  sl.PeriodDates[periods] = 880620;
  sl.IndicatorHistory = {};
  // Readings start at entry 1; entry 0 stays 0 from the reset above.
  for (std::size_t i = 0; i < readings.size(); ++i) sl.IndicatorHistory[i + 1] = readings[i];
  // The count must match the readings just placed, as it decides where the next one goes and which
  // is the latest.
  sl.IndicatorState = {carried[0], carried[1], carried[2], carried[3],
                       static_cast<float>(readings.size())};
  sl.CurrentList = 1;
  // WriteList leaves by this exception after a save as well, so the throw is the normal end and
  // not an error.
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  return s.ReadFile("DATA1.LIS");
}

// The store after loading `bytes` as list 1.
StockList LoadBack(const std::string& bytes) {
  Session s;
  s.WriteFile("DATA1.LIS", bytes);
  s.rs->list.CurrentList = 1;
  // Loading also ends by a jump to the main menu; the bell count below is what tells a good load
  // from a complaint.
  EXPECT_THROW(LoadList(*s.rs), ToMainMenu);
  EXPECT_EQ(s.backend.bells, 0) << "the saved file loads";
  // Returned as a copy, since the session ends with this function.
  return s.rs->list;
}

std::string LastLine(const std::string& file) {
  // The last line end closes the wanted line and the one before it opens it. In A, CRLF, B, CRLF
  // the ends lie at 4 and 1, which gives one character from position 3, the B. The text needs at
  // least two line ends.
  const std::size_t end = file.rfind("\r\n");
  const std::size_t start = file.rfind("\r\n", end - 1);
  return file.substr(start + 2, end - start - 2);
}

// Text that a load reads past: a save of the list drops it, so it tells
// whether the file was written again.
const std::string kUnsavedMark = "NOT SAVED AGAIN\r\n";

// The chart draws one star per reading and uses the character nowhere else, so the count shows
// stray or missing points that checks of single cells would miss.
int StarsOnScreen(const Session& s) {
  int n = 0;
  for (int r = 1; r <= 25; ++r) {
    for (int c = 1; c <= 80; ++c) n += s.At(r, c).ch == '*';
  }
  return n;
}

// ---- the update screen and its dialogue -------------------------------------

TEST(UpdateScreen, TextsWindowAndFirstPrompt) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {1, 2}, {4800, 0, 0, 0}));
  s.Run({"1", "0"});
  // The standard window: rows 9..15, columns 16..65, double sides; the
  // first prompt on row 12.
  EXPECT_TRUE(ScreenShows(s, 1, 15, R"(

                        UPDATE STOCK MARKET INDICATORS


                        ENTER 0 TO SHOW PREVIOUS ANALYSIS



               ╓────────────────────────────────────────────────╖
               ║                                                ║
               ║                                                ║
               ║    INVESTOR'S DAILY 6000 (FRI. CLOSE):         ║
               ║                                                ║
               ║                                                ║
               ╙────────────────────────────────────────────────╜
)"));
  EXPECT_EQ(s.At(2, 25).fg, 7);
  EXPECT_EQ(s.At(2, 25).bg, 0);
  // The standard window: rows 9..15, columns 16..65, double sides.
  EXPECT_EQ(s.At(9, 16).ch, 214);
  EXPECT_EQ(s.At(9, 65).ch, 183);
  EXPECT_EQ(s.At(15, 16).ch, 211);
  EXPECT_EQ(s.At(15, 65).ch, 189);
  EXPECT_EQ(s.At(11, 16).ch, 186);
  EXPECT_EQ(s.Text(12, 21, 36), kPrompts[0]);
  EXPECT_EQ(s.rs->con.CursorRow(), 12);
  EXPECT_EQ(s.rs->con.CursorColumn(), 57);
  EXPECT_TRUE(s.rs->IndicatorUpdateDone);
}

TEST(UpdateScreen, EachPromptInTurnAfterEightBlanksEraseTheLastAnswer) {
  // Nine-character answers: the eight blanks leave the ninth character.
  const std::vector<std::string> answers = {"4800.0000", "1.0000000", "18.000000",
                                            "8.0000000", "5.8500000", "6.0000000"};
  // Each round starts a new session, answers the first i prompts and stops at the next one.
  for (std::size_t i = 1; i < kPrompts.size(); ++i) {
    SCOPED_TRACE(kPrompts[i]);
    Session s;
    s.Keys({"1", "0"});
    for (std::size_t a = 0; a < i; ++a) s.Keys({answers[a], ENTER});
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.Text(12, 21, 36), kPrompts[i]);
    // The blanks cover columns 57 to 64. Each answer has nine characters and ends in 0, so that 0
    // remains in column 65 and shows that exactly eight were written.
    EXPECT_EQ(s.Text(12, 57, 9), Blanks(8) + "0");
    EXPECT_EQ(s.rs->con.CursorRow(), 12);
    EXPECT_EQ(s.rs->con.CursorColumn(), 57);
  }
}

// A pair for one prompt, mostly just outside and just inside its limit.
struct Refusal {
  std::size_t prompt;  // 0-based
  std::string refused;
  std::string accepted;
};

TEST(UpdateScreen, RefusedAnswersAreErasedAndAskedAgainAtOnce) {
  const Refusal cases[] = {
      {0, "10000000", "9999999"},  // beyond seven digits
      {0, "-10000000", "-9999999"},
      {0, "9999999.5", "9999999.4"},              // 10,000,000 as a binary32 number
      {0, "1E39", "4800"},                        // beyond any number
      {0, "10000000.0000000000000001", "48123"},  // over the frame, then wrapped
      {1, "0.009", "0.01"},
      {1, "", "2.5"},
      {1, "0.00000000000001", "2.5"},  // over the window's frame
      {2, "0.99", "1"},
      {3, "0", "1"},
      {4, "0.49", "0.5"},
      {5, "-6", "1"},
      {6, "ABC", "1.5"},
  };
  const std::vector<std::string> before = {"4800", "1", "18", "8", "5.85", "6"};
  const std::string file = ListFile(12, {}, {4800, 0, 0, 0});
  for (const Refusal& c : cases) {
    SCOPED_TRACE(kPrompts[c.prompt] + "[" + c.refused + "]");
    // The screen as the question first stood ...
    Session asked;
    asked.WriteFile("DATA1.LIS", file);
    asked.Keys({"1", "0"});
    for (std::size_t a = 0; a < c.prompt; ++a) asked.Keys({before[a], ENTER});
    EXPECT_FALSE(asked.Run());

    // ... is the screen after the refused answer, cell for cell: the same
    // prompt, its answer gone, the frame whole.
    Session s;
    s.WriteFile("DATA1.LIS", file);
    s.Keys({"1", "0"});
    for (std::size_t a = 0; a < c.prompt; ++a) s.Keys({before[a], ENTER});
    s.Keys({c.refused, ENTER});
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.Text(12, 21, 36), kPrompts[c.prompt]);
    EXPECT_EQ(s.Dump(), asked.Dump());
    for (int r = 1; r <= 25; ++r) {
      for (int col = 1; col <= 80; ++col) {
        ASSERT_EQ(s.At(r, col).fg, asked.At(r, col).fg) << r << "," << col;
      }
    }
    EXPECT_EQ(s.rs->con.CursorRow(), 12);
    EXPECT_EQ(s.rs->con.CursorColumn(), 57);
    EXPECT_EQ(s.backend.bells, 0);
    EXPECT_EQ(s.backend.pauses, std::vector<int>{3000}) << "no notice, only the title's pause";

    // The accepted answer then leads on.
    Session t;
    t.Keys({"1", "0"});
    for (std::size_t a = 0; a < c.prompt; ++a) t.Keys({before[a], ENTER});
    t.Keys({c.refused, ENTER, c.accepted, ENTER});
    EXPECT_FALSE(t.Run());
    if (c.prompt + 1 < kPrompts.size()) {
      EXPECT_EQ(t.Text(12, 21, 36), kPrompts[c.prompt + 1]);
    } else {
      EXPECT_EQ(t.Text(1, 14, static_cast<int>(kTitle.size())), kTitle);
    }
  }
}

TEST(UpdateScreen, AFigureBeyondAnyNumberEndsInTheMenuWithoutASave) {
  Session s;
  // The mark makes a rewrite visible even if the saved data would be the same.
  const std::string file = ListFile(12, {1}, {4800, 0, 0, 0}) + kUnsavedMark;
  s.WriteFile("DATA1.LIS", file);
  // 1E39 exceeds the single-precision range of about 3.4E38. At the index prompt it is merely
  // asked again, as the refusals above show; at the put/call prompt it ends the update.
  s.Keys({"1", "0", "5000", ENTER, "1E39", ENTER});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(24, 25, static_cast<int>(kMenuPrompt.size())), kMenuPrompt);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
  // The count is still 1: the index of 5000 was typed, but no reading was added.
  EXPECT_EQ(s.rs->list.IndicatorState[4], 1);
}

// ---- the previous analysis ------------------------------------------------

TEST(PreviousAnalysis, ZeroShowsTheChartAndTheMenuWithoutASave) {
  for (const std::string answer : {"", "0", "ABC", "0.4", "-0.5"}) {
    SCOPED_TRACE("[" + answer + "]");
    Session s;
    const std::string file = ListFile(12, {2, -3, 4}, {4800, 1, 2, 0.5f}) + kUnsavedMark;
    s.WriteFile("DATA1.LIS", file);
    s.Run({"1", "0", answer, ENTER});
    // No further prompt: the chart of the readings held.
    EXPECT_EQ(s.Row(1), Blanks(13) + kTitle + "06/20/88");
    EXPECT_EQ(StarsOnScreen(s), 3);
    EXPECT_EQ(s.At(11, 5).ch, '*');
    EXPECT_EQ(s.At(16, 6).ch, '*');
    EXPECT_EQ(s.At(9, 7).ch, '*');
    EXPECT_EQ(s.Row(22), Blanks(14) + "INDICATORS ARE VERY BULLISH----GO TO 90% INVESTED");

    Session t;
    t.WriteFile("DATA1.LIS", file);
    t.Run({"1", "0", answer, ENTER, ENTER});
    EXPECT_EQ(t.Text(24, 25, static_cast<int>(kMenuPrompt.size())), kMenuPrompt);
    EXPECT_EQ(t.ReadFile("DATA1.LIS"), file);
    EXPECT_EQ(t.rs->list.IndicatorState, (std::array<float, 5>{4800, 1, 2, 0.5f, 3}));
    EXPECT_TRUE(t.rs->IndicatorUpdateDone);
  }
}

// ---- the chart ----------------------------------------------------------

TEST(Chart, ScaleLinePointsAndKeyHint) {
  // Eleven readings from -5 up to 5, one per column from column 5.
  std::vector<float> readings;
  for (int r = -5; r <= 5; ++r) readings.push_back(static_cast<float>(r));
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, readings, {4800, 0, 0, 0}));
  s.Run({"1", "0", ENTER});

  // The scale from 5 down to -5; the zero line in columns 1..76, its start
  // under the scale's 0 and the reading of 0 in column 10.
  EXPECT_TRUE(ScreenShows(s, 1, 23, R"(
             STOCK MARKET BULL/BEAR INDICATOR ----- DATE: 06/20/88
              ABOVE LINE IS BULLISH, BELOW LINE IS BEARISH





 5            *
 4           *
 3          *
 2         *
 1        *
 0 ------*------------------------------------------------------------------
-1      *
-2     *
-3    *
-4   *
-5  *



              INDICATORS ARE EXTREMELY BULLISH----GO TO 100% INVESTED
                  Press F1 for Form Feed, ENTER to go to Menu
)"));
  for (int k = 1; k <= 11; ++k) {
    const int row = 13 - (k - 6);
    EXPECT_EQ(s.At(row, k + 4).ch, '*') << k;
  }
  EXPECT_EQ(StarsOnScreen(s), 11);
  EXPECT_EQ(s.rs->con.CursorRow(), 23);
  EXPECT_EQ(s.rs->con.CursorColumn(), 62);
}

TEST(Chart, RecommendationOfTheLatestReading) {
  struct Case {
    std::vector<float> readings;
    int column;
    std::string text;  // empty: no line
  };
  // Where there are several readings, the earlier ones would mostly give another line, so a chart
  // that used the first or an average would fail. With none, the count of 0 leads to entry 0,
  // whose 0 is neutral. 7 gives V 7 and -8 gives V -1, both without a line.
  const Case cases[] = {
      {{5, -4}, 17, "INDICATORS ARE VERY BEARISH---GO TO 100% CASH"},
      {{-5, -2}, 14, "INDICATORS ARE MODERATELY BEARISH----GO TO 50% CASH"},
      {{3, -1}, 15, kNeutral},
      {{}, 15, kNeutral},  // no readings: entry 0
      {{0, 2}, 12, "INDICATORS ARE MODERATELY BULLISH----GO TO 75% INVESTED"},
      {{1, 2, 4}, 15, "INDICATORS ARE VERY BULLISH----GO TO 90% INVESTED"},
      {{5}, 15, kExtreme},
      {{1, 7}, 0, ""},  // an edited file
      {{1, -8}, 0, ""},
  };
  for (const Case& c : cases) {
    // back() on an empty vector is undefined, so 99 marks that case in the trace.
    SCOPED_TRACE(c.readings.empty() ? 99 : c.readings.back());
    Session s;
    s.WriteFile("DATA1.LIS", ListFile(12, c.readings, {4800, 0, 0, 0}));
    s.Run({"1", "0", ENTER});
    if (c.text.empty()) {
      EXPECT_EQ(s.Row(22), "");
    } else {
      EXPECT_EQ(s.Row(22), Blanks(c.column - 1) + c.text);
    }
    // The key hint must appear even when no recommendation is written.
    EXPECT_EQ(s.Row(23), Blanks(18) + kKeyHint);
  }
}

TEST(Chart, AListWithoutPeriodsHasTheDateOfPeriodZero) {
  Session s;
  // ENTER at the list selection: the empty store, no periods.
  s.Run({ENTER, "0", ENTER});
  EXPECT_EQ(s.Row(1), Blanks(13) + kTitle + "/ 0/0");
  EXPECT_EQ(BullBearDateText(*s.rs), "/ 0/0");
  EXPECT_EQ(StarsOnScreen(s), 0);
  // No star is drawn, yet a recommendation appears, because entry 0 holds 0.
  EXPECT_EQ(s.Row(22), Blanks(14) + kNeutral);
}

TEST(Chart, TheDateTextAloneInAMultiListRun) {
  Session s;
  StockList& sl = s.rs->list;
  sl.PeriodCount = 3;
  sl.PeriodDates[2] = 880613;
  sl.PeriodDates[3] = 880620;
  EXPECT_EQ(BullBearDateText(*s.rs), "06/20/88");
  sl.AllListsMode = true;
  ShowBullBearChart(*s.rs);  // returns without drawing or waiting
  EXPECT_EQ(s.Dump().find("BULL/BEAR"), std::string::npos);
  EXPECT_EQ(s.backend.presents, 0);
}

TEST(Chart, F1SendsAFormFeedAndTheChartStillEndsInTheSave) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {}, {4800, 0, 0, 0}));
  s.Keys({"1"});
  s.Keys(UpdateKeys("4800"));
  // F1 does not leave the chart; it prints and goes on waiting, so the ENTER after it is still
  // needed to reach the save.
  s.Keys({F1, ENTER});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Printer(), "\f\r\n");
  EXPECT_EQ(s.Text(24, 25, static_cast<int>(kMenuPrompt.size())), kMenuPrompt);
  EXPECT_EQ(LoadBack(s.ReadFile("DATA1.LIS")).IndicatorState[4], 1);
}

// ---- updates and the save -------------------------------------------------

TEST(Update, FirstUpdateWithPrevZeroSavesTheReadingAndState) {
  // PREV is 0, so 4800 has nothing to be compared with: the index scores 0 and the 7 stays. The
  // previous spread of 0.3 is there to be overwritten.
  const std::string original = ListFile(12, {1, 2, 3}, {0, 7, 3, 0.3f});
  Session s;
  s.WriteFile("DATA1.LIS", original);
  s.Keys({"1"});
  s.Keys(UpdateKeys("4800"));
  EXPECT_FALSE(s.Run());
  // The chart: the new reading 0 on the line in column 8.
  EXPECT_EQ(s.At(13, 8).ch, '*');
  EXPECT_EQ(StarsOnScreen(s), 4);
  EXPECT_EQ(s.Row(22), Blanks(14) + kNeutral);
  EXPECT_EQ(s.ReadFile("DATA1.LIS"), original) << "nothing is saved before ENTER";

  // The same update again, this time with the ENTER that leaves the chart and saves.
  Session t;
  t.WriteFile("DATA1.LIS", original);
  t.Keys({"1"});
  t.Keys(UpdateKeys("4800"));
  t.Keys({ENTER});
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(t.Text(24, 25, static_cast<int>(kMenuPrompt.size())), kMenuPrompt);
  EXPECT_EQ(t.rs->IndexMoveScore, 0);
  const std::string file = t.ReadFile("DATA1.LIS");
  // Twelve history entries for the list's twelve periods, then the five state values: PREV, the
  // large-move value, the carried value, the spread and the count.
  EXPECT_EQ(LastLine(file),
            " 1 , 2 , 3 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 0 , 4800 , 7 , 3 ,-.1500001 , 4 ");
  const StockList back = LoadBack(file);
  EXPECT_EQ(back.IndicatorHistory[4], 0);
  // The seven digits of -.1500001 read back as the same float as 5.85f - 6.0f, so the spread
  // survives the file exactly.
  EXPECT_EQ(back.IndicatorState, (std::array<float, 5>{4800, 7, 3, 5.85f - 6.0f, 4}));
  // The rest of the list is saved as it was loaded.
  EXPECT_EQ(back.PriceTable, t.rs->list.PriceTable);
  for (int slot = 1; slot <= 3; ++slot)
    EXPECT_EQ(back.StockNames[slot], t.rs->list.StockNames[slot]);
}

// Index values of today, up to seven digits: the move is scored on them,
// the list file holds them exactly, and they read back.
TEST(Update, IndexValuesUpToSevenDigitsAreScoredAndSavedExactly) {
  struct Case {
    float previous;
    std::string typed;
    float index;  // stored as PREV
    float move;   // IndexMoveScore
    std::string stateLine;
  };
  const Case cases[] = {
      {46000, "48123", 48123, 1, " 48123 , 0 , 3 ,-.1500001 , 1 "},   // +4.6%
      {48123, "48,123", 48123, 0, " 48123 , 7 , 3 ,-.1500001 , 1 "},  // grouped digits
      {48123, "46500", 46500, 0, " 46500 , 7 , 3 ,-.1500001 , 1 "},   // -3.4%
      {9600000, "9999999", 9999999, 1, " 9999999 , 0 , 3 ,-.1500001 , 1 "},
      {9999999, "9999999.4", 9999999, 0, " 9999999 , 7 , 3 ,-.1500001 , 1 "},
      {40000, "-9999999", -9999999, -1, "-9999999 , 0 , 3 ,-.1500001 , 1 "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    Session s;
    s.WriteFile("DATA1.LIS", ListFile(12, {}, {c.previous, 7, 3, 0}));
    s.Keys({"1"});
    s.Keys(UpdateKeys(c.typed));
    s.Keys({ENTER});
    EXPECT_FALSE(s.Run());
    EXPECT_EQ(s.Text(24, 25, static_cast<int>(kMenuPrompt.size())), kMenuPrompt);
    EXPECT_EQ(s.rs->IndexMoveScore, c.move);
    const std::string file = s.ReadFile("DATA1.LIS");
    const std::string last = LastLine(file);
    EXPECT_EQ(last.substr(last.size() - c.stateLine.size()), c.stateLine) << last;
    const StockList back = LoadBack(file);
    EXPECT_EQ(back.IndicatorState[0], c.index);
    EXPECT_EQ(back.IndicatorHistory[1], c.move) << "the other figures score 0";
  }
}

// A refused index is erased and asked again until one is taken; the
// reading's point is drawn on the chart as for any index.
TEST(Update, TenMillionIsRefusedAndErasedThenSevenDigitsGoOn) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {2}, {9600000, 7, 3, 0}));
  s.Keys({"1", "0", "10000000", ENTER});
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(s.Text(12, 21, 44), kPrompts[0] + Blanks(8));
  EXPECT_EQ(s.At(12, 65).ch, 186);

  Session t;
  t.WriteFile("DATA1.LIS", ListFile(12, {2}, {9600000, 7, 3, 0}));
  t.Keys({"1", "0", "10000000", ENTER, "9999999", ENTER});
  for (const std::string& a : kNeutralRest) t.Keys({a, ENTER});
  EXPECT_FALSE(t.Run());
  EXPECT_EQ(t.At(13 - 2, 5).ch, '*');
  EXPECT_EQ(t.At(13 - 1, 6).ch, '*');  // +4.2%: the move scores 1
  EXPECT_EQ(t.Row(22), Blanks(11) + "INDICATORS ARE MODERATELY BULLISH----GO TO 75% INVESTED");
}

TEST(Update, EightBullishPointsAreStoredAsFive) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {-1}, {4800, 7, 3, 0.3f}));
  s.Keys({"1"});
  s.Keys(UpdateKeys("5000", kBullishRest));
  EXPECT_FALSE(s.Run());
  // The 5 stands in row 8, the top of the scale; an unlimited 8 would land in row 5, above it.
  EXPECT_EQ(s.At(8, 6).ch, '*');
  EXPECT_EQ(s.At(14, 5).ch, '*');
  EXPECT_EQ(s.Row(22), Blanks(14) + kExtreme);

  Session t;
  t.WriteFile("DATA1.LIS", ListFile(12, {-1}, {4800, 7, 3, 0.3f}));
  t.Keys({"1"});
  t.Keys(UpdateKeys("5000", kBullishRest));
  t.Keys({ENTER});
  EXPECT_FALSE(t.Run());
  const StockList back = LoadBack(t.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.IndicatorHistory[1], -1);
  EXPECT_EQ(back.IndicatorHistory[2], 5);
  // 5000 after 4800 is a large move and clears the 7; 0.5 is the new spread of 6 less 5.5, and the
  // 3 is passed on untouched.
  EXPECT_EQ(back.IndicatorState, (std::array<float, 5>{5000, 0, 3, 0.5f, 2}));
}

TEST(Update, FourWeeksInOneRunCarryTheIndexMove) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {}, {0, 7, 3, 0}));
  s.Keys({"1"});
  const char* const weeks[] = {"4800", "5000", "5100", "4890"};
  const float moves[] = {0, 1, 1, -1};
  for (const char* week : weeks) {
    s.Keys(UpdateKeys(week));
    // Leaves the chart, saves and returns to the menu, where the next week's choice 0 is read.
    s.Keys({ENTER});
  }
  EXPECT_FALSE(s.Run());
  // The score is held in the run's state and not among the five saved values. It lets 5100, only
  // +2%, repeat the 1 of the week before within one run.
  EXPECT_EQ(s.rs->IndexMoveScore, -1);
  const StockList back = LoadBack(s.ReadFile("DATA1.LIS"));
  for (int k = 1; k <= 4; ++k) EXPECT_EQ(back.IndicatorHistory[k], moves[k - 1]) << k;
  EXPECT_EQ(back.IndicatorState, (std::array<float, 5>{4890, 0, 3, 5.85f - 6.0f, 4}));
  EXPECT_EQ(back.IndicatorHistory, s.rs->list.IndicatorHistory);
}

TEST(Update, TheFortyFirstReadingDropsTheFirst) {
  std::vector<float> readings;
  for (int k = 1; k <= 40; ++k) readings.push_back(static_cast<float>(k % 11 - 5));
  // A 12-period file was seen above to hold 12 history entries, so this list has 45 periods to
  // carry all 40 readings.
  const std::string file = ListFile(45, readings, {5000, 0, 0, 0});
  Session s;
  s.WriteFile("DATA1.LIS", file);
  s.Keys({"1"});
  s.Keys(UpdateKeys("5300"));  // +6%: the reading is 1
  EXPECT_FALSE(s.Run());
  EXPECT_EQ(StarsOnScreen(s), 40);
  for (int k = 1; k <= 39; ++k) {
    // The vector counts from 0, so readings[k] is reading k + 1, which has moved down to entry k
    // and column k + 4.
    EXPECT_EQ(s.At(13 - readings[k], k + 4).ch, '*') << k;
  }
  // Entry 40 is the new reading of 1, in row 12 and column 44. The next column must hold no star,
  // as the history does not grow further.
  EXPECT_EQ(s.At(12, 44).ch, '*');
  for (int r = 3; r <= 21; ++r) EXPECT_NE(s.At(r, 45).ch, '*') << r;
  EXPECT_EQ(s.Row(22), Blanks(11) + "INDICATORS ARE MODERATELY BULLISH----GO TO 75% INVESTED");

  Session t;
  t.WriteFile("DATA1.LIS", file);
  t.Keys({"1"});
  t.Keys(UpdateKeys("5300"));
  t.Keys({ENTER});
  EXPECT_FALSE(t.Run());
  const StockList back = LoadBack(t.ReadFile("DATA1.LIS"));
  for (int k = 1; k <= 39; ++k) EXPECT_EQ(back.IndicatorHistory[k], readings[k]) << k;
  EXPECT_EQ(back.IndicatorHistory[40], 1);
  EXPECT_EQ(back.IndicatorState[4], 40);
}

TEST(Update, AListWithoutNumberAsksWhereToStore) {
  Session s;
  // ENTER at the list selection leaves the list without a number, so the save has to ask for one;
  // the 2 after the chart's ENTER answers it.
  s.Keys({ENTER});
  s.Keys(UpdateKeys("4800"));
  s.Keys({ENTER, "2", ENTER});
  EXPECT_FALSE(s.Run());
  ASSERT_TRUE(s.FileExists("DATA2.LIS"));
  // Without periods a single history entry comes before the five state values.
  EXPECT_EQ(LastLine(s.ReadFile("DATA2.LIS")), " 0 , 4800 , 0 , 0 ,-.1500001 , 1 ");
  EXPECT_EQ(s.rs->list.CurrentList, 2);
}

// ---- the hand-over from a new period's price entry ---------------------------

TEST(PriceEntry, AfterTheUpdateScreenWasShownItOnlySaves) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {2}, {4800, 0, 0, 0}));
  s.Run({"1"});
  s.rs->list.PriceTable[2][12] = 12.5f;
  s.rs->IndicatorUpdateDone = true;
  EXPECT_THROW(UpdateMarketIndicators(*s.rs, true), ToMainMenu);
  EXPECT_EQ(s.Text(24, 29, static_cast<int>(kSaving.size())), kSaving);
  EXPECT_EQ(s.Dump().find("UPDATE STOCK MARKET INDICATORS"), std::string::npos);
  const StockList back = LoadBack(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.PriceTable[2][12], 12.5f);
  EXPECT_EQ(back.IndicatorState[4], 1);
}

TEST(PriceEntry, AChartOnlyVisitIsEnoughToSkipTheQuestions) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {2}, {4800, 0, 0, 0}) + kUnsavedMark);
  s.Run({"1", "0", ENTER, ENTER});
  EXPECT_TRUE(s.rs->IndicatorUpdateDone);
  EXPECT_NE(s.ReadFile("DATA1.LIS").find(kUnsavedMark), std::string::npos);
  s.rs->list.PriceTable[1][12] = 99.25f;
  EXPECT_THROW(UpdateMarketIndicators(*s.rs, true), ToMainMenu);
  EXPECT_EQ(s.ReadFile("DATA1.LIS").find(kUnsavedMark), std::string::npos);
  EXPECT_EQ(LoadBack(s.ReadFile("DATA1.LIS")).PriceTable[1][12], 99.25f);
}

TEST(PriceEntry, TheFirstOfTheRunAsksThenTheNextOnlySaves) {
  Session s;
  s.WriteFile("DATA1.LIS", ListFile(12, {}, {4800, 0, 0, 0}));
  s.Run({"1"});
  // The keys of the update, without the menu choice.
  std::vector<std::string> keys = UpdateKeys("5000", kBullishRest);
  keys.erase(keys.begin());
  keys.push_back(ENTER);
  s.Keys(keys);
  EXPECT_THROW(UpdateMarketIndicators(*s.rs, true), ToMainMenu);
  EXPECT_EQ(s.backend.KeysLeft(), 0u);
  EXPECT_TRUE(s.rs->IndicatorUpdateDone);
  EXPECT_EQ(LoadBack(s.ReadFile("DATA1.LIS")).IndicatorHistory[1], 5);

  s.rs->list.PriceTable[3][12] = 1.5f;
  EXPECT_THROW(UpdateMarketIndicators(*s.rs, true), ToMainMenu);
  const StockList back = LoadBack(s.ReadFile("DATA1.LIS"));
  EXPECT_EQ(back.PriceTable[3][12], 1.5f);
  EXPECT_EQ(back.IndicatorState[4], 1);

  // Choice 0 of the main menu still asks in the same run.
  s.Keys({"4800", ENTER});
  EXPECT_THROW(UpdateMarketIndicators(*s.rs, false), ScriptEnded);
  EXPECT_EQ(s.Text(12, 21, 36), kPrompts[1]);
}

// 0 at the index prompt shows the chart without a new reading; after a
// price entry the prices just typed are saved, from menu choice 0 nothing.
TEST(PriceEntry, ZeroAtTheFirstPromptSavesThePricesOfAPriceEntryOnly) {
  for (bool priceEntry : {true, false}) {
    SCOPED_TRACE(priceEntry ? "after a price entry" : "menu choice 0");
    Session s;
    const std::string file = ListFile(12, {}, {4800, 0, 0, 0}) + kUnsavedMark;
    s.WriteFile("DATA1.LIS", file);
    s.Run({"1"});
    s.rs->list.PriceTable[1][12] = 7.75f;
    s.Keys({"0", ENTER, ENTER});
    EXPECT_THROW(UpdateMarketIndicators(*s.rs, priceEntry), ToMainMenu);
    EXPECT_EQ(s.backend.KeysLeft(), 0u);
    EXPECT_EQ(s.rs->list.PriceTable[1][12], 7.75f);
    EXPECT_TRUE(s.rs->IndicatorUpdateDone);
    if (priceEntry) {
      const StockList back = LoadBack(s.ReadFile("DATA1.LIS"));
      EXPECT_EQ(back.PriceTable[1][12], 7.75f);
      EXPECT_EQ(back.IndicatorState, s.rs->list.IndicatorState);  // no new reading
      EXPECT_EQ(back.IndicatorHistory[12], 0);
    } else {
      EXPECT_EQ(s.ReadFile("DATA1.LIS"), file);
    }
  }
}

}  // namespace
}  // namespace tarvex
