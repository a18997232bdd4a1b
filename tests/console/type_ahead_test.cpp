// Keys typed ahead. While the program reads it takes them as it uses them,
// so that a paste of any length reaches a prompt whole; a pause cuts what
// waits to fifteen keys, as the PC's keyboard buffer held, and keeps no more
// of those typed during it, so that a burst of stray keys costs at most
// sixteen answers. The event keys are never dropped.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/load_back.h"
#include "support/price_fixture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

const std::string kQuestion = "LIST 1 HAS UNSAVED CHANGES - SAVE (Y/N)? ";

// A session that stands at the exit's yes/no question (a date corrected,
// not saved, then ESC); `burst` is typed all at once when the question
// shows, then `answer` comes.
int NoticesAfterBurst(Session& s, const std::vector<Key>& burst, const std::string& answer) {
  s.WriteFile("DATA1.LIS", SavedListText(3, 4, 1));
  s.Keys({"1", "1", "4", ENTER, "01/03/87", ENTER, "01/09/87", ENTER, ESC, answer});
  std::size_t next = 0;
  bool started = false;
  s.backend.typedBetweenSteps = [&]() -> std::optional<Key> {
    if (!started && s.Text(24, 20, static_cast<int>(kQuestion.size())) == kQuestion) started = true;
    if (!started || next >= burst.size()) return std::nullopt;
    return burst[next++];
  };
  const std::size_t pausesBefore = s.backend.pauses.size();
  EXPECT_TRUE(s.Run());
  // The notices: "Y OR N PLEASE" pauses for 1000 counts; the date's result
  // pause came before the question.
  return static_cast<int>(std::count(s.backend.pauses.begin() + static_cast<long>(pausesBefore),
                                     s.backend.pauses.end(), 1000)) -
         1;
}

TEST(TypeAhead, AtMostSixteenStrayKeysAreAnswered) {
  // The question takes the first key; its notice's pause keeps fifteen of
  // the others.
  for (int typed : {1, 15, 16, 17, 300, 20000}) {
    SCOPED_TRACE(typed);
    Session s;
    const int notices =
        NoticesAfterBurst(s, std::vector<Key>(static_cast<std::size_t>(typed), "x"), "n");
    EXPECT_EQ(notices, std::min(typed, 16));
    EXPECT_EQ(s.backend.bells, typed > 16 ? 1 : 0);  // one beep for the dropped ones
  }
}

TEST(TypeAhead, KeptKeysComeInOrderAndAnAnswerAmongThemActs) {
  struct Case {
    int strays;  // stray keys before "n", then "y" follows
    int notices;
    bool answered;  // the burst's "n" ended the question
  } cases[] = {{14, 14, true}, {15, 15, true}, {16, 16, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.strays);
    Session s;
    std::vector<Key> burst(static_cast<std::size_t>(c.strays), "x");
    burst.push_back("n");
    burst.push_back("y");
    EXPECT_EQ(NoticesAfterBurst(s, burst, "y"), c.notices);
    // The scripted answer is left over when the burst answered.
    EXPECT_EQ(s.backend.KeysLeft(), c.answered ? 1u : 0u);
  }
}

TEST(TypeAhead, EventKeysInABurstAreNeverDropped) {
  Session s;
  std::vector<Key> burst(40, "x");
  burst.push_back(F1);
  NoticesAfterBurst(s, burst, "n");
  EXPECT_EQ(s.Printer(), "\f\r\n");  // F1's form feed
}

// ---- pastes into line prompts -------------------------------------------------

// `n` characters of `pattern` repeated.
std::string Repeated(const std::string& pattern, std::size_t n) {
  std::string out;
  while (out.size() < n) out += pattern;
  out.resize(n);
  return out;
}

// A prompt reached by `before` from the start on a list of six stocks and
// ten periods; `after` follows the typed line.
struct PromptCase {
  const char* what;
  std::vector<std::string> before;
  std::string line;
  std::vector<std::string> after;
};

// The session with the line typed slowly (each key arrives when the program
// asks for it) or pasted (all keys arrive at once).
void RunPrompt(Session& s, const PromptCase& c, bool pasted) {
  s.WriteFile("DATA1.LIS", FixtureFile(6, 10));
  s.Keys(c.before);
  if (pasted) {
    s.Paste(c.line);
  } else {
    s.Keys({c.line});
  }
  s.Keys(c.after);
  s.Run();
}

const std::vector<std::string> kToNamePrompt = {"1", "1", "1", ENTER};
const std::vector<std::string> kToDatePrompt = {"1", "2", "1", ENTER};
const std::vector<std::string> kToSelection = {"1", "7", "3", ENTER};

// A date whose year comes after blanks: cut at fifteen keys it has none.
std::string DateAfterBlanks(int blanks, std::size_t length) {
  std::string text = "3/1/" + std::string(static_cast<std::size_t>(blanks), ' ') + "87";
  return text + Repeated("x", length - text.size());
}

TEST(TypeAhead, APasteIntoALinePromptGivesWhatTypingItSlowlyGives) {
  const PromptCase cases[] = {
      {"a name of 17", kToNamePrompt, "Alphabet-GOOGL(O)", {ENTER, ENTER}},
      {"a name of 5,000 (too long)",
       kToNamePrompt,
       Repeated("Alphabet-GOOGL(O)", 5000),
       {ENTER, "GOOD", ENTER, ENTER}},
      {"a date of 36", kToDatePrompt, DateAfterBlanks(30, 36), {ENTER, "y", ENTER}},
      {"a date of 5,000", kToDatePrompt, DateAfterBlanks(245, 5000), {ENTER, "y", ENTER}},
      {"a selection of 53", kToSelection, Repeated("1,2,3,4,5,6,", 53), {ENTER, "1", ENTER}},
      {"a selection of 5,000 (too many)",
       kToSelection,
       Repeated("1,2,3,4,5,6,", 5000),
       {ENTER, "4", ENTER}},
  };
  for (const PromptCase& c : cases) {
    SCOPED_TRACE(c.what);
    Session slow;
    RunPrompt(slow, c, false);
    Session pasted;
    RunPrompt(pasted, c, true);
    EXPECT_EQ(pasted.Dump(), slow.Dump());
    // The files whole, without their bytes in the message.
    EXPECT_TRUE(pasted.ReadFile("DATA1.LIS") == slow.ReadFile("DATA1.LIS")) << "DATA1.LIS differs";
    EXPECT_TRUE(pasted.Printer() == slow.Printer()) << "the printed bytes differ";
    EXPECT_EQ(pasted.backend.pauses, slow.backend.pauses);
    EXPECT_EQ(pasted.backend.bells, slow.backend.bells);
    EXPECT_EQ(pasted.rs->list.StockNames, slow.rs->list.StockNames);
    EXPECT_EQ(pasted.rs->list.PeriodDates, slow.rs->list.PeriodDates);
  }
}

TEST(TypeAhead, PastedLinesReachTheirPromptsWhole) {
  {
    Session s;
    RunPrompt(s, {"name", kToNamePrompt, "Alphabet-GOOGL(O)", {ENTER, ENTER}}, true);
    EXPECT_EQ(s.rs->list.StockNames[7], "Alphabet-GOOGL(O)");
    EXPECT_NE(s.ReadFile("DATA1.LIS").find("Alphabet-GOOGL(O),"), std::string::npos);
  }
  {
    // 255 characters reach the line, and the others beep as typed ones do.
    Session s;
    RunPrompt(s, {"long name", kToNamePrompt, Repeated("Alphabet-GOOGL(O)", 5000), {}}, true);
    EXPECT_EQ(s.backend.bells, 5000 - 255);
    EXPECT_EQ(s.Text(7, 41, 17), "Alphabet-GOOGL(O)");
  }
  {
    Session s;
    RunPrompt(s, {"date", kToDatePrompt, DateAfterBlanks(245, 5000), {ENTER, "y", ENTER}}, true);
    EXPECT_EQ(s.rs->list.PeriodCount, 11);
    EXPECT_EQ(s.rs->list.PeriodDates[11], 870301);
  }
  {
    // Twenty-seven stocks: nine groups of three names on the printer.
    Session s;
    RunPrompt(s, {"selection", kToSelection, Repeated("1,2,3,4,5,6,", 53), {ENTER, "1", ENTER}},
              true);
    const std::string printed = s.Printer();
    std::size_t groups = 0;
    for (std::size_t at = printed.find(FixtureName(1)); at != std::string::npos;
         at = printed.find(FixtureName(1), at + 1)) {
      ++groups;
    }
    EXPECT_EQ(groups, 5u) << printed;  // stock 1 is chosen five times
  }
}

// ---- the bound itself -----------------------------------------------------------

TEST(TypeAhead, WhileReadingKeysWaitInTheTerminalAndNoneIsLost) {
  Session s;
  Console& con = s.rs->con;
  std::vector<Key> burst;
  for (int i = 0; i < 10000; ++i) burst.push_back(std::string(1, static_cast<char>('a' + i % 26)));
  s.backend.PushBurst(burst);
  ASSERT_EQ(con.WaitKey(), "a");
  con.PrintText("x");  // a step of the program between two keys
  // The program holds at most 4,096 keys; the others wait in the terminal.
  EXPECT_GE(s.backend.KeysWaiting(), 9999u - 4096u);
  for (int i = 1; i < 10000; ++i) {
    ASSERT_EQ(con.WaitKey(), burst[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_EQ(s.backend.bells, 0);
}

TEST(TypeAhead, APauseCutsWhatWaitsToFifteenAndKeepsNoMore) {
  struct Case {
    const char* what;
    int waiting;      // keys of a burst waiting when the pause starts
    int duringPause;  // keys typed during the pause
    int kept;
  } cases[] = {
      {"a few wait", 5, 0, 5},
      {"many wait", 5000, 0, 15},
      {"some wait, more come", 10, 10, 15},
      {"none wait, many come", 0, 40, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Session s;
    Console& con = s.rs->con;
    std::vector<Key> burst(static_cast<std::size_t>(c.waiting) + 1, "w");
    burst.front() = "first";
    s.backend.PushBurst(burst);
    for (int i = 0; i < c.duringPause; ++i) s.backend.typedDuringPauses.push_back({10 + i, "p"});
    ASSERT_EQ(con.WaitKey(), "first");
    con.Pause(1000);
    int kept = 0;
    while (!con.PollKey().empty()) ++kept;
    EXPECT_EQ(kept, c.kept);
    EXPECT_EQ(s.backend.bells, c.waiting + c.duringPause > 15 ? 1 : 0);
    EXPECT_EQ(s.backend.slept, 1000);
  }
}

TEST(TypeAhead, AnEventKeyHandlerDuringAPauseReadsByTheRulesOfReading) {
  // F1 is pressed during a pause; its handler reads a pasted line, which
  // arrives whole, and the pause goes on with its own bound.
  Session s;
  Console& con = s.rs->con;
  std::string line;
  con.SetEventHandlers([&] { line = con.ReadLine(""); }, [] {});
  con.EnableF1();
  const std::string pasted = Repeated("0123456789", 40);
  s.backend.typedDuringPauses.push_back({100, F1});
  s.Paste(pasted + "\r");
  con.Pause(1000);
  EXPECT_EQ(line, pasted);
  EXPECT_EQ(s.backend.bells, 0);
  EXPECT_EQ(s.backend.slept, 1000);
}

}  // namespace
}  // namespace tarvex
