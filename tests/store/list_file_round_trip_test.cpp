// Lists that a load accepts come back whole from a save and the next load:
// names from hand-made files that only quotes can hold, and list 1's
// indicator values carried into another list's file.
#include <gtest/gtest.h>

#include <string>

#include "base/failure.h"
#include "run/control_transfers.h"
#include "session/list_load_save.h"
#include "store/list_file.h"
#include "support/sample_list.h"
#include "support/session.h"

namespace tarvex {
namespace {

using namespace tarvex::testing;

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The bytes WriteList gives for a store filled by FillRichList.
std::string SavedList(int stocks, int periods, int list, float indexValue = 1234.5f) {
  Session s;
  FillRichList(s.rs->list, stocks, periods);
  s.rs->list.IndicatorState[0] = indexValue;
  s.rs->list.CurrentList = list;
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  return s.ReadFile(ListFileName(list));
}

TEST(ListFileRoundTrip, NamesThatOnlyQuotesHoldSurviveASave) {
  // A hand-made list 1 whose names hold commas, leading blanks or nothing
  // but blanks, one in a quote left open to the end of its line.
  std::string file = SavedList(30, 2, 1);
  file = Replace(file, "STOCK 1-AB,STOCK 2-AB,", "\"SMITH, JONES\",\"  LEADING\",");
  file = Replace(file, "STOCK 4-AB,", "\"   \",");
  file = Replace(file, "STOCK 30(N),", "\"TAIL, OPEN QUOTE");

  Session s;
  s.WriteFile("DATA1.LIS", file);
  s.Run({"1"});
  const StockList loaded = s.rs->list;
  ASSERT_EQ(s.backend.bells, 0) << s.Dump();
  EXPECT_EQ(loaded.StockNames[1], "SMITH, JONES");
  EXPECT_EQ(loaded.StockNames[2], "  LEADING");
  EXPECT_EQ(loaded.StockNames[4], "   ");
  EXPECT_EQ(loaded.StockNames[30], "TAIL, OPEN QUOTE");

  // Saved, such a name goes in quotes; the others stand as they are.
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  const std::string saved = s.ReadFile("DATA1.LIS");
  EXPECT_NE(saved.find("\r\n\"SMITH, JONES\",\"  LEADING\",STOCK 3(N),\r\n\"   \",STOCK 5-AB,"),
            std::string::npos)
      << saved;
  EXPECT_NE(saved.find(",\"TAIL, OPEN QUOTE\",\r\n"), std::string::npos) << saved;

  // Loaded again, every name, price and rank is back in its slot.
  Session t;
  t.WriteFile("DATA1.LIS", saved);
  t.Run({"1"});
  EXPECT_EQ(t.backend.bells, 0) << t.Dump();
  const StockList& again = t.rs->list;
  EXPECT_EQ(again.StockNames, loaded.StockNames);
  EXPECT_EQ(again.PeriodDates, loaded.PeriodDates);
  EXPECT_EQ(again.PriceTable, loaded.PriceTable);
  EXPECT_EQ(again.EpsRank, loaded.EpsRank);
  EXPECT_EQ(again.Timeliness, loaded.Timeliness);
  EXPECT_EQ(again.IndicatorHistory, loaded.IndicatorHistory);
  EXPECT_EQ(again.IndicatorState, loaded.IndicatorState);
}

TEST(ListFileRoundTrip, ListOnesLargeIndexValueInAnotherListsFileLoads) {
  // List 1 holds an index value beyond the whole numbers. The store keeps
  // list 1's indicator values when list 2 is loaded, and list 2's save
  // writes them into DATA2.LIS, which must load again.
  Session s;
  s.WriteFile("DATA1.LIS", SavedList(3, 2, 1, 3e9f));
  s.WriteFile("DATA2.LIS", SavedList(5, 4, 2));
  s.Run({"1", "8", "2"});
  ASSERT_EQ(s.backend.bells, 0) << s.Dump();
  ASSERT_EQ(s.rs->list.IndicatorState[0], 3e9f);
  EXPECT_THROW(WriteList(*s.rs), ToMainMenu);
  const StockList saved = s.rs->list;

  // The next run loads list 1, then list 2 from that file, without a notice.
  Session t;
  t.WriteFile("DATA1.LIS", s.ReadFile("DATA1.LIS"));
  t.WriteFile("DATA2.LIS", s.ReadFile("DATA2.LIS"));
  t.Run({"1", "8", "2"});
  EXPECT_EQ(t.backend.bells, 0) << t.Dump();
  EXPECT_EQ(t.rs->list.CurrentList, 2);
  EXPECT_EQ(t.rs->list.StockCount, 5);
  for (int slot = 1; slot <= 5; ++slot) {
    EXPECT_EQ(t.rs->list.StockNames[slot], saved.StockNames[slot]);
    EXPECT_EQ(t.rs->list.PriceTable[slot], saved.PriceTable[slot]);
  }
  EXPECT_EQ(t.Text(12, 23, 18), "[TARVEX MAIN MENU]");
}

}  // namespace
}  // namespace tarvex
