// The console on its own: screen writing, scrolling, tabulation, line input
// and the event keys, driven by the scripted backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "console/console.h"
#include "support/scripted_backend.h"

namespace tarvex {
namespace {

using testing::ScriptedBackend;

class ConsoleTest : public ::testing::Test {
 protected:
  std::string Row(int r) {
    std::string s = con.Screen().RowText(r);
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  }
  void Type(const std::string& text) {
    for (char c : text) backend.Push(std::string(1, c));
  }
  ScriptedBackend backend;
  Console con{backend};
};

TEST_F(ConsoleTest, TextWrapsAtColumn80AndRow24Scrolls) {
  con.ClearScreen();
  con.MoveCursor(1, 1);
  con.PrintText("top");
  con.MoveCursor(24, 79);
  con.PrintText("ABC");  // A at 79, B at 80, C wraps: rows 1..24 scroll
  EXPECT_EQ(con.CursorRow(), 24);
  EXPECT_EQ(con.CursorColumn(), 2);
  EXPECT_EQ(Row(23).substr(78), "AB");
  EXPECT_EQ(Row(24), "C");
  EXPECT_EQ(Row(1), "");  // "top" scrolled off
}

TEST_F(ConsoleTest, Row25NeverScrollsButEndingItsLineScrollsTheRest) {
  con.ClearScreen();
  con.MoveCursor(1, 1);
  con.PrintText("first");
  con.MoveCursor(2, 1);
  con.PrintText("second");
  con.MoveCursor(25, 32);
  con.PrintText("FORM FEED SENT");
  con.EndLine();
  EXPECT_EQ(Row(25), std::string(31, ' ') + "FORM FEED SENT");
  EXPECT_EQ(Row(1), "second");
  EXPECT_EQ(con.CursorRow(), 24);
  EXPECT_EQ(con.CursorColumn(), 1);
}

TEST_F(ConsoleTest, LineFillingAllEightyColumnsMovesDownOneRowOnly) {
  const std::string full(80, '=');
  con.ClearScreen();
  con.MoveCursor(1, 1);
  con.PrintText("top");
  // Two full rows ended one after the other: no empty row between them.
  con.MoveCursor(5, 1);
  con.PrintText(full);
  EXPECT_EQ(con.CursorRow(), 5);
  EXPECT_EQ(con.CursorColumn(), 80);
  con.EndLine();
  con.PrintText(full);
  con.EndLine();
  EXPECT_EQ(Row(5), full);
  EXPECT_EQ(Row(6), full);
  EXPECT_EQ(con.CursorRow(), 7);
  EXPECT_EQ(con.CursorColumn(), 1);

  // A full row 24 ended scrolls once; a full row 25 scrolls nothing.
  con.MoveCursor(24, 1);
  con.PrintText(full);
  con.EndLine();
  EXPECT_EQ(Row(23), full);
  EXPECT_EQ(Row(4), full);
  EXPECT_EQ(con.CursorRow(), 24);
  con.MoveCursor(25, 1);
  con.PrintText(full);
  EXPECT_EQ(Row(25), full);
  EXPECT_EQ(Row(4), full);
  EXPECT_EQ(con.CursorRow(), 25);

  // The next character after column 80 starts the next row.
  con.MoveCursor(10, 79);
  con.PrintText("ab");
  con.PrintText("c");
  EXPECT_EQ(Row(10).substr(78), "ab");
  EXPECT_EQ(Row(11), "c");
  EXPECT_EQ(con.CursorColumn(), 2);
}

TEST_F(ConsoleTest, ReadLineToColumnEightyEndsOnTheNextRow) {
  con.ClearScreen();
  con.MoveCursor(3, 78);
  Type("xyz");
  backend.Push(kKeyBackspace);  // erases z in column 80
  Type("Z");
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadLine(""), "xyZ");
  EXPECT_EQ(Row(3).substr(77), "xyZ");
  EXPECT_EQ(con.CursorRow(), 4);
  EXPECT_EQ(con.CursorColumn(), 1);
}

TEST_F(ConsoleTest, CellsCarryTheCurrentColourAndClearUsesTheBackground) {
  con.SetColour(30, 1);
  con.ClearScreen();
  EXPECT_EQ(con.Screen().At(25, 80), (Cell{' ', 30, 1}));
  con.SetColour(14);  // background kept
  con.PrintText("X");
  EXPECT_EQ(con.Screen().At(1, 1), (Cell{'X', 14, 1}));
  con.SetColour(std::nullopt, 0);
  EXPECT_EQ(con.Foreground(), 14);
  EXPECT_EQ(con.Background(), 0);
}

TEST_F(ConsoleTest, MoveCursorKeepsWhatIsOmitted) {
  con.MoveCursor(5, 10, false);
  con.MoveCursor(7);
  EXPECT_EQ(con.CursorRow(), 7);
  EXPECT_EQ(con.CursorColumn(), 10);
  EXPECT_FALSE(con.Screen().cursorVisible);
  con.MoveCursor(std::nullopt, 3, true);
  EXPECT_EQ(con.CursorRow(), 7);
  EXPECT_EQ(con.CursorColumn(), 3);
  EXPECT_TRUE(con.Screen().cursorVisible);
}

TEST_F(ConsoleTest, TabToRules) {
  struct Case {
    int start;
    int n;
    int row;
    int column;
  } cases[] = {
      {1, 10, 5, 10},   // blanks up to column 10
      {10, 10, 5, 10},  // already there: nothing written
      {15, 10, 6, 10},  // beyond: new line, then 9 blanks
      {1, 85, 5, 5},    // above 80 counts as n - 80
      {1, 170, 5, 10},  // repeatedly
      {3, 0, 6, 1},     // below 1 counts as 1; column 3 is beyond it
  };
  for (const Case& c : cases) {
    con.MoveCursor(5, c.start);
    con.TabTo(c.n);
    EXPECT_EQ(con.CursorRow(), c.row) << "start " << c.start << " n " << c.n;
    EXPECT_EQ(con.CursorColumn(), c.column) << "start " << c.start << " n " << c.n;
  }
}

TEST_F(ConsoleTest, ReadLineEchoesEditsAndEndsTheLine) {
  con.ClearScreen();
  Type("12x");
  backend.Push(kKeyBackspace);
  Type("3");
  backend.Push(kKeyF1);  // no handler enabled: ignored, not typed
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadLine("PRICE "), "123");
  EXPECT_EQ(Row(1), "PRICE 123");
  EXPECT_EQ(con.CursorRow(), 2);
  EXPECT_EQ(con.CursorColumn(), 1);
}

TEST_F(ConsoleTest, ReadLineShowsTheCursorWhileTypingAndRestoresItAfter) {
  struct Seen : ScriptedBackend {
    std::vector<bool> visible;
    void Present(const ScreenModel& screen) override { visible.push_back(screen.cursorVisible); }
  } seen;
  Console c(seen);
  c.MoveCursor(std::nullopt, std::nullopt, false);
  seen.Push("a");
  seen.Push(kKeyEnter);
  EXPECT_EQ(c.ReadLine("? "), "a");
  ASSERT_FALSE(seen.visible.empty());
  for (bool v : seen.visible) EXPECT_TRUE(v);
  EXPECT_FALSE(c.Screen().cursorVisible);
}

// What a 24-row terminal chooses its view by: a line read right after a text
// on row 25 is marked while it is read (not after, and not for a line after
// text elsewhere, nor for one after F1's notice); every row-25 text counts.
TEST_F(ConsoleTest, ALineReadAfterATextOnRow25IsMarkedWhileItIsRead) {
  struct Seen : ScriptedBackend {
    std::vector<bool> marked;
    void Present(const ScreenModel& screen) override { marked.push_back(screen.lineAfterRow25); }
  } seen;
  Console c(seen);
  c.SetEventHandlers(
      [&c] {
        c.MoveCursor(25, 32);
        c.PrintText("FORM FEED SENT");
        c.EndLine();
      },
      [] {});
  c.EnableF1();
  const auto read = [&](const std::vector<Key>& keys) {
    seen.marked.clear();
    for (const Key& k : keys) seen.Push(k);
    c.ReadLine("");
    const bool all = !seen.marked.empty() &&
                     std::all_of(seen.marked.begin(), seen.marked.end(), [](bool m) { return m; });
    const bool none =
        std::none_of(seen.marked.begin(), seen.marked.end(), [](bool m) { return m; });
    EXPECT_FALSE(c.Screen().lineAfterRow25);
    return all ? 1 : none ? 0 : -1;
  };

  c.MoveCursor(25, 27);
  c.PrintText("PRESS <ENTER> TO CONTINUE");
  const unsigned writes = c.Screen().row25Writes;
  EXPECT_EQ(writes, 25u);
  c.EndLine();  // the cursor goes to row 24: it cannot tell
  EXPECT_EQ(read({"x", kKeyEnter}), 1);

  c.MoveCursor(10, 1);
  c.PrintText("DATE? ");
  EXPECT_EQ(read({kKeyEnter}), 0);

  // F1 during the wait of a line after text on row 10: its notice on row
  // 25 does not make the next line one that answers it.
  EXPECT_EQ(read({kKeyF1, kKeyEnter}), 0);
  EXPECT_EQ(c.Screen().row25Writes, writes + 14);
  EXPECT_EQ(read({kKeyEnter}), 0);
}

TEST_F(ConsoleTest, ReadLineStopsAt255Characters) {
  con.ClearScreen();
  Type(std::string(300, 'a'));
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadLine(""), std::string(255, 'a'));
  EXPECT_EQ(backend.bells, 45);
}

TEST_F(ConsoleTest, ReadLineBackspaceAcrossAWrappedLine) {
  con.ClearScreen();
  con.MoveCursor(3, 79);
  Type("ab");
  backend.Push(kKeyBackspace);
  backend.Push(kKeyBackspace);
  Type("z");
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadLine(""), "z");
  EXPECT_EQ(Row(3).substr(78), "z");
  EXPECT_EQ(Row(4), "");
}

TEST_F(ConsoleTest, ReadLineFromAnyPlaceKeepsTheTextAndTheCursorOnTheScreen) {
  // Random typing with BACKSPACE, keys without a character and F1 (whose
  // handler ends a line on row 25), started anywhere, row 25 column 80
  // included: the line holds what was typed and not erased.
  con.SetEventHandlers(
      [&] {
        con.MoveCursor(25, 32);
        con.PrintText("FORM FEED SENT");
        con.EndLine();
      },
      [] {});
  con.EnableF1();
  std::mt19937 random(7);
  for (int round = 0; round < 300; ++round) {
    con.ClearScreen();
    con.MoveCursor(static_cast<int>(random() % 25) + 1, static_cast<int>(random() % 80) + 1);
    std::string expected;
    const int keys = static_cast<int>(random() % 400);
    for (int k = 0; k < keys; ++k) {
      const unsigned pick = random() % 10;
      if (pick == 0) {
        backend.Push(kKeyBackspace);
        if (!expected.empty()) expected.pop_back();
      } else if (pick == 1) {
        backend.Push(std::string("\0H", 2));
      } else if (pick == 2) {
        backend.Push(kKeyF1);
      } else {
        const char ch = static_cast<char>('a' + random() % 26);
        backend.Push(std::string(1, ch));
        if (expected.size() < 255) expected.push_back(ch);
      }
    }
    backend.Push(kKeyEnter);
    EXPECT_EQ(con.ReadLine("?"), expected) << "round " << round;
    EXPECT_GE(con.CursorRow(), 1);
    EXPECT_LE(con.CursorRow(), 25);
    EXPECT_EQ(con.CursorColumn(), 1);
  }
}

TEST_F(ConsoleTest, ReadFieldTakesOneFieldAndRedoesOnTwoInThePromptsPlace) {
  con.ClearScreen();
  con.MoveCursor(5, 10);
  con.PrintText("X");
  Type("3,2");
  backend.Push(kKeyEnter);
  Type("  \"A,B\"  ");
  backend.Push(kKeyEnter);
  backend.keepPauseScreens = true;
  EXPECT_EQ(con.ReadField("NUMBER", true), "A,B");
  // The message under the refused line for a short notice's pause ...
  ASSERT_EQ(backend.pauses, std::vector<int>{1000});
  EXPECT_EQ(backend.pauseScreens[0].RowText(5).substr(9, 13), "XNUMBER? 3,2 ");
  EXPECT_EQ(backend.pauseScreens[0].RowText(6).substr(0, 17), "?Redo from start ");
  // ... then both are gone and the prompt came again in its place.
  EXPECT_EQ(Row(5), std::string(9, ' ') + "XNUMBER?   \"A,B\"");
  EXPECT_EQ(Row(6), "");
  EXPECT_EQ(con.CursorRow(), 6);

  Type(" 12  ");
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadField("", false), "12");
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadField("", false), "");
}

TEST_F(ConsoleTest, ARedoOnTheLastRowFollowsTheRowsItScrolled) {
  con.ClearScreen();
  con.MoveCursor(23, 1);
  con.PrintText("ABOVE");
  con.MoveCursor(24, 1);
  con.PrintText("PRICE:");
  Type("1,5");
  backend.Push(kKeyEnter);
  Type("1.5");
  backend.Push(kKeyEnter);
  EXPECT_EQ(con.ReadField(" ", false), "1.5");
  // The refused answer's ENTER scrolled the screen up one row; the prompt
  // is asked again on the row it moved to, as a good answer would have left it.
  EXPECT_EQ(Row(22), "ABOVE");
  EXPECT_EQ(Row(23), "PRICE: 1.5");
  EXPECT_EQ(Row(24), "");
  EXPECT_EQ(con.CursorRow(), 24);
}

TEST_F(ConsoleTest, F1RunsItsHandlerDuringAWaitAndTheWaitGoesOn) {
  int f1 = 0;
  con.SetEventHandlers([&] { ++f1; }, [] {});
  con.EnableF1();
  backend.Push(kKeyF1);
  backend.Push("7");
  EXPECT_EQ(con.WaitKey(), "7");
  EXPECT_EQ(f1, 1);
}

TEST_F(ConsoleTest, F1PressedDuringItsHandlerRunsAfterIt) {
  int f1 = 0;
  int depth = 0;
  int maxDepth = 0;
  con.SetEventHandlers(
      [&] {
        ++f1;
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        // The handler's own wait sees another F1: held back, not nested.
        if (f1 == 1) {
          EXPECT_EQ(con.WaitKey(), "x");
        }
        --depth;
      },
      [] {});
  con.EnableF1();
  backend.Push(kKeyF1);
  backend.Push(kKeyF1);  // typed while the first handler waits
  backend.Push("x");
  backend.Push("y");
  EXPECT_EQ(con.WaitKey(), "y");
  EXPECT_EQ(f1, 2);
  EXPECT_EQ(maxDepth, 1);
}

struct F2Done {};

TEST_F(ConsoleTest, F2LatchesUntilEnabledAgainAndRemembersOnePress) {
  int f2 = 0;
  con.SetEventHandlers([] {},
                       [&] {
                         ++f2;
                         throw F2Done{};
                       });
  con.EnableF2();
  backend.Push(kKeyF2);
  EXPECT_THROW(con.WaitKey(), F2Done);
  EXPECT_EQ(f2, 1);
  EXPECT_FALSE(con.F2Enabled());
  backend.Push(kKeyF2);
  backend.Push(kKeyF2);
  backend.Push("k");
  EXPECT_EQ(con.WaitKey(), "k");  // latched: nothing happens
  EXPECT_EQ(f2, 1);
  EXPECT_THROW(con.EnableF2(), F2Done);  // the remembered press acts now
  EXPECT_EQ(f2, 2);
}

TEST_F(ConsoleTest, EventsAreHeldDuringAHoldAndActOnRelease) {
  int f1 = 0;
  con.SetEventHandlers([&] { ++f1; }, [] {});
  con.EnableF1();
  {
    EventHold hold(con);
    backend.Push(kKeyF1);
    backend.Push("a");
    EXPECT_EQ(con.WaitKey(), "a");
    EXPECT_EQ(f1, 0);
    hold.Release();
    EXPECT_EQ(f1, 1);
  }
}

TEST_F(ConsoleTest, PausesAreRecorded) {
  con.Pause(1500);
  con.Pause(200);
  EXPECT_EQ(backend.pauses, (std::vector<int>{1500, 200}));
}

TEST_F(ConsoleTest, PauseCutShortByTypedKeysLastsItsWholeLength) {
  backend.typedDuringPauses = {{1000, "a"}, {1500, "b"}};
  con.Pause(3000);
  EXPECT_EQ(backend.pauses, (std::vector<int>{3000, 2000, 500}));
  EXPECT_EQ(backend.slept, 3000);
  // The keys wait, in the order typed, for the next read.
  EXPECT_EQ(con.WaitKey(), "a");
  EXPECT_EQ(con.WaitKey(), "b");
}

}  // namespace
}  // namespace tarvex
