// Every prompt that asks again after a refused answer, as a user meets it:
// the refused answer (long enough to run past its field, over a window's
// frame or onto the next row) is gone from the screen when the question
// waits again, and the frames it ran over are whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/fixed_today.h"
#include "support/price_fixture.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

struct Prompt {
  const char* what;
  std::vector<std::string> keys;  // after the start (list 1 is loaded by "1")
  std::string refused;            // typed, then ENTER
  std::string mark;               // a part of it no screen shows otherwise
  const char* again;              // the question, on the screen again
};

TEST(RefusedAnswers, AreErasedBeforeTheQuestionIsAskedAgain) {
  const std::string held = FixtureDateText(3);
  const std::vector<Prompt> prompts = {
      {"the market index", {"0"}, "98765432109876", "987", "INVESTOR'S DAILY 6000"},
      {"the index, a wrapped answer",
       {"0"},
       "98765432109876543210987654321098",
       "987",
       "INVESTOR'S DAILY 6000"},
      {"the put/call premium", {"0", "4800", ENTER}, "0.000098765432109", "987", "PUT/CALL"},
      {"the bond rate",
       {"0", "4800", ENTER, "1", ENTER, "18", ENTER, "8", ENTER, "5.85", ENTER, "6", ENTER},
       "0.000098765432109",
       "987",
       "TAX EXEMPT"},
      {"an EPS rank", {"9"}, "0.000098765432109", "987", "ENTER EPS FOR ALPHA-ABC:"},
      {"a timeliness number", {"9", ENTER}, "98765432109876", "987", "ENTER TIMELINESS:"},
      {"a timeliness letter", {"9", ENTER}, "ZYXWVUTSRQPONMLKJ", "ZYX", "ENTER TIMELINESS:"},
      {"the stock to delete", {"1", "2", ENTER}, "98765432109876", "987", "STOCK # TO DELETE:"},
      {"the stock to delete, two fields", {"1", "2", ENTER}, "98,765", "98,", "STOCK # TO DELETE:"},
      {"the stock to edit", {"1", "3", ENTER}, "98765432109876", "987", "STOCK # TO EDIT:"},
      {"a new stock's name", {"1", "1", ENTER}, "ZYX,WVU", "ZYX", "STOCK #  4 :"},
      {"the revised name",
       {"1", "3", ENTER, "1", ENTER},
       "ZYX,WVU",
       "ZYX",
       "ENTER REVISED STOCK NAME:"},
      {"the stock to graph", {"3"}, "98765432109876", "987", "ENTER # TO BE GRAPHED"},
      {"a new period's price",
       {"2", "1", ENTER, "3/1/87", ENTER, ENTER},
       "98765432109876",
       "987",
       "ALPHA-ABC:"},
      {"a new period's price, two fields",
       {"2", "1", ENTER, "3/1/87", ENTER, ENTER},
       "12,75",
       "12,",
       "ALPHA-ABC:"},
      {"the stock to correct",
       {"2", "1", ENTER, held, ENTER},
       "98765432109876",
       "987",
       "SELECT STOCK TO BE EDITED:"},
      {"the split question",
       {"2", "1", ENTER, held, ENTER, "1", ENTER},
       "Z",
       "Z",
       "EDIT FOR SPLIT (Y/N)?"},
      {"the split factor",
       {"2", "1", ENTER, held, ENTER, "1", ENTER, "Y"},
       "98765432109876",
       "987",
       "ENTER SPLIT FACTOR"},
      {"the corrected price",
       {"2", "1", ENTER, held, ENTER, "1", ENTER, "N"},
       "98765432109876",
       "987",
       "ENTER NEW PRICE FOR ALPHA-ABC:"},
  };
  for (const Prompt& p : prompts) {
    SCOPED_TRACE(p.what);
    Session s;
    s.WriteFile("DATA1.LIS", FixtureFile(3, 10));
    s.Keys({"1"});
    s.Keys(p.keys);
    s.Keys({p.refused, ENTER});
    EXPECT_FALSE(s.Run());
    const std::string screen = s.Dump();
    EXPECT_EQ(screen.find(p.mark), std::string::npos) << screen;
    EXPECT_NE(screen.find(p.again), std::string::npos) << screen;
    // The frames of the windows it ran over are whole: on each row, a left
    // side has its right side.
    for (int r = 1; r <= 24; ++r) {
      const std::string row = s.RawRow(r);
      const std::size_t left = row.find('\xBA');
      if (left != std::string::npos) {
        EXPECT_NE(row.find('\xBA', left + 1), std::string::npos) << "row " << r << "\n" << screen;
      }
    }
  }
}

// The list selection echoes the key typed; a refused one goes, also a key
// without a character, which shows as two cells.
TEST(RefusedAnswers, TheListSelectionErasesAKeyItRefuses) {
  for (const std::string& key : {std::string("7"), std::string("x"), std::string("\x00\x3d", 2)}) {
    SCOPED_TRACE(static_cast<int>(key.back()));
    Session s;
    s.Keys({key});
    EXPECT_FALSE(s.Run());
    const std::string prompt = "WHICH STOCK LIST DO YOU WANT (1,2,OR 3) ";
    const int row = s.rs->con.CursorRow();
    EXPECT_EQ(s.Text(row, 21, static_cast<int>(prompt.size()) + 3), prompt + "   ");
    EXPECT_EQ(s.rs->con.CursorColumn(), 21 + static_cast<int>(prompt.size()));
  }
}

}  // namespace
}  // namespace tarvex
